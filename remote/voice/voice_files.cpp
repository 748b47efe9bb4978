/*
 * Reads and writes the files of voice samples in one piece, builds their paths and lays out the
 * sound file in memory. Both file functions hold their handle in a FileHandle, which closes it on
 * every return, and count a partial transfer as failure. The wave bytes are built separately, so a
 * caller joins MakeSampleWave and WriteWholeFile itself.
 */
#include "remote/voice/voice_files.h"

#include <cwchar>

#include "platform/kernel/files.h"
#include "platform/kernel/handles.h"
#include "remote/voice/little_endian.h"
#include "remote/voice/speech_constants.h"

namespace {

// Owns a file handle for one scope. Copying is deleted because two owners would close the same
// handle twice. CreateFileW reports failure as INVALID_HANDLE_VALUE rather than null; Valid
// refuses both.
class FileHandle {
  public:
    explicit FileHandle(HANDLE handle) : m_handle(handle) {}
    ~FileHandle() {
        if (Valid())
            CloseHandle(m_handle);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    bool Valid() const { return m_handle != INVALID_HANDLE_VALUE && m_handle != nullptr; }
    HANDLE Get() const { return m_handle; }

  private:
    HANDLE m_handle;
};

CString SamplePath(const CString& folder, int32_t id, const wchar_t* extension) {
    // The longest id, "-2147483648", has 11 characters; with the dot, a three-letter extension and
    // the terminator that makes 16, well within 32.
    wchar_t name[32];
    std::swprintf(name, 32, L"%d.%ls", id, extension);
    CString path = folder;
    if (path.IsEmpty() || path[path.GetLength() - 1] != L'\\')
        path += L"\\";
    path += name;
    return path;
}

// The array of 5 is four characters and the terminator, which is not written.
void PutTag(std::vector<uint8_t>& out, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(tag[i]));
}

} // namespace

bool ReadWholeFile(const CString& path, size_t limit, std::vector<uint8_t>& out) {
    FileHandle file(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid())
        return false;
    DWORD high = 0;
    const DWORD size = GetFileSize(file.Get(), &high);
    // A non-zero high part means 4 GiB or more. When GetFileSize fails it gives 0xFFFFFFFF, which
    // a smaller limit turns away here as well.
    if (high != 0 || size > limit)
        return false;
    out.resize(size);
    DWORD done = 0;
    // An empty file succeeds with no bytes. After a failed or short read `out` already has its
    // full size, so its contents count only when the answer is true.
    if (size > 0 && (!ReadFile(file.Get(), out.data(), size, &done, nullptr) || done != size))
        return false;
    return true;
}

bool WriteWholeFile(const CString& path, const std::vector<uint8_t>& bytes) {
    FileHandle file(CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid())
        return false;
    DWORD done = 0;
    const auto size = static_cast<DWORD>(bytes.size());
    return size == 0 || (WriteFile(file.Get(), bytes.data(), size, &done, nullptr) && done == size);
}

CString FeatureFilePath(const CString& folder, int32_t id) {
    return SamplePath(folder, id, L"tag");
}

CString SampleFilePath(const CString& folder, int32_t id) {
    return SamplePath(folder, id, L"wav");
}

std::vector<uint8_t> MakeSampleWave(const int16_t* samples, size_t count) {
    const auto dataBytes = static_cast<uint32_t>(count * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the data. One second of
    // 22050 samples has 44100 data bytes and gives 44136.
    PutU32(out, dataBytes + 36);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, 1); // PCM
    PutU16(out, 1); // mono
    PutU32(out, kSpeechSampleRate);
    // Bytes per second, then bytes per sample frame (2) and bits per sample (16): all three follow
    // from 16-bit mono and must change together.
    PutU32(out, kSpeechSampleRate * 2);
    PutU16(out, 2);
    PutU16(out, 16);
    PutTag(out, "data");
    PutU32(out, dataBytes);
    for (size_t i = 0; i < count; ++i)
        PutU16(out, static_cast<uint16_t>(samples[i]));
    return out;
}
