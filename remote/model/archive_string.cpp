/*
 * Moves little-endian integers and length-prefixed UTF-16 strings between a CArchive and memory
 * byte by byte, so the stored form does not depend on the machine's byte order. A reader that gets
 * fewer bytes than it asked for returns FALSE, and the bytes taken until then stay consumed.
 * ReadArchiveString builds on ReadArchiveWord, while WriteArchiveString and ArchiveStringSize
 * apply the same cut, so a size computed beforehand matches what is written.
 */
#include "remote/model/archive_string.h"

#include <algorithm>
#include <vector>

#include "platform/classlib/file.h"

BOOL ReadArchiveByte(CArchive& ar, BYTE& value) {
    return ar.Read(&value, 1) == 1;
}

BOOL ReadArchiveWord(CArchive& ar, WORD& value) {
    BYTE bytes[2];
    if (ar.Read(bytes, 2) != 2)
        return FALSE;
    // The low byte comes first: bytes 34 12 (hex) give 0x1234. After a short read `value` keeps
    // its old content.
    value = static_cast<WORD>(bytes[0] | (bytes[1] << 8));
    return TRUE;
}

BOOL ReadArchiveDword(CArchive& ar, DWORD& value) {
    BYTE bytes[4];
    if (ar.Read(bytes, 4) != 4)
        return FALSE;
    // Each byte is widened before its shift, because a top byte of 0x80 or more shifted by 24
    // would not fit a signed int.
    value = static_cast<DWORD>(bytes[0]) | (static_cast<DWORD>(bytes[1]) << 8) |
            (static_cast<DWORD>(bytes[2]) << 16) | (static_cast<DWORD>(bytes[3]) << 24);
    return TRUE;
}

BOOL SkipArchiveBytes(CArchive& ar, UINT count) {
    BYTE scratch[64];
    while (count > 0) {
        UINT step = std::min<UINT>(count, sizeof scratch);
        if (ar.Read(scratch, step) != step)
            return FALSE;
        count -= step;
    }
    return TRUE;
}

BOOL ReadArchiveString(CArchive& ar, CString& text, UINT* bytes_read) {
    if (bytes_read)
        *bytes_read = 0;
    WORD byte_length = 0;
    if (!ReadArchiveWord(ar, byte_length))
        return FALSE;
    if (bytes_read)
        *bytes_read = 2;
    if (byte_length == 0)
        return TRUE;
    std::vector<BYTE> bytes(byte_length);
    UINT got = ar.Read(bytes.data(), byte_length);
    if (bytes_read)
        *bytes_read += got;
    if (got != byte_length)
        return FALSE;
    // Integer division drops an odd last byte: a length of 5 gives 2 units, though all 5 bytes
    // were read.
    int units = byte_length / 2;
    CString result;
    LPTSTR out = result.GetBuffer(units);
    for (int i = 0; i < units; ++i)
        out[i] = static_cast<wchar_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    result.ReleaseBuffer(units);
    // Assigned only once the whole string has arrived, so a failed read leaves the caller's text
    // untouched.
    text = result;
    return TRUE;
}

UINT ArchiveStringSize(const CString& text) {
    return 2 + 2 * static_cast<UINT>(std::min(text.GetLength(), kMaxArchiveStringUnits));
}

void WriteArchiveString(CArchive& ar, const CString& text) {
    int units = std::min(text.GetLength(), kMaxArchiveStringUnits);
    std::vector<BYTE> bytes(2 + 2 * static_cast<size_t>(units));
    // The length counts bytes, not units: 3 units store 06 00, and the maximum of 32767 units
    // stores 65534 as FE FF.
    bytes[0] = static_cast<BYTE>((2 * units) & 0xFF);
    bytes[1] = static_cast<BYTE>((2 * units) >> 8);
    LPCTSTR source = text;
    for (int i = 0; i < units; ++i) {
        auto unit = static_cast<uint32_t>(source[i]);
        bytes[2 + 2 * i] = static_cast<BYTE>(unit & 0xFF);
        bytes[3 + 2 * i] = static_cast<BYTE>((unit >> 8) & 0xFF);
    }
    ar.Write(bytes.data(), static_cast<UINT>(bytes.size()));
}

BOOL ReadArchiveMagic(CArchive& ar, ArchiveMagicTest test) {
    BYTE magic[3];
    if (ar.Read(magic, 3) != 3)
        return FALSE;
    return test ? test(magic) : TRUE;
}

BOOL IsArchiveAtEnd(CArchive& ar) {
    CFile* file = ar.GetFile();
    if (!file)
        return TRUE;
    // Hands the read-ahead back, so that the file's position is the archive's own.
    ar.Flush();
    return file->GetPosition() >= file->GetLength();
}
