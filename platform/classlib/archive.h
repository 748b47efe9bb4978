// CArchive: a buffered reader or writer of binary values over a CFile, little-endian.
//
// Read returns the bytes it could read, so a short read at the end of the file shows. A storing
// archive keeps what is written in its buffer and hands it to the file when the buffer is full,
// on Flush and on Close (the destructor closes too, unless bNoFlushOnDelete was given).
// Nothing throws: an extraction (>>) that meets the end of the file sets the value to 0 and
// IsReadFailed() tells; writes that the file refuses are dropped as CFile::Write drops them.
#pragma once

#include <cstdint>

#include "platform/kernel/types.h"

class CFile;
class CDocument;

class CArchive {
  public:
    enum Mode : UINT { store = 0, load = 1, bNoFlushOnDelete = 2, bNoByteSwap = 4 };

    // A buffer of `buffer_size` bytes (at least 1): the caller's `buffer` when given (it must
    // outlive the archive), else one of the archive's own.
    CArchive(CFile* file, UINT mode, int buffer_size = 4096, void* buffer = nullptr);
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;
    ~CArchive();

    BOOL IsLoading() const { return (mode_ & load) != 0; }
    BOOL IsStoring() const { return (mode_ & load) == 0; }
    CFile* GetFile() const { return file_; }

    UINT Read(void* buffer, UINT count);
    void Write(const void* buffer, UINT count);
    // Storing: hands the buffer to the file. Loading: drops what is buffered and moves the file
    // back to the archive's own position.
    void Flush();
    // Flushes and detaches from the file (the file stays open).
    void Close();
    // Detaches from the file at once; a storing archive's buffered bytes are dropped.
    void Abort();

    // Whether an extraction (>>) met the end of the file since the archive was made.
    BOOL IsReadFailed() const { return read_failed_; }

    CArchive& operator<<(BYTE value) { return put(value, 1); }
    CArchive& operator<<(char value) { return put(static_cast<uint8_t>(value), 1); }
    CArchive& operator<<(int8_t value) { return put(static_cast<uint8_t>(value), 1); }
    CArchive& operator<<(WORD value) { return put(value, 2); }
    CArchive& operator<<(SHORT value) { return put(static_cast<uint16_t>(value), 2); }
    CArchive& operator<<(DWORD value) { return put(value, 4); }
    CArchive& operator<<(LONG value) { return put(static_cast<uint32_t>(value), 4); }
    CArchive& operator<<(ULONGLONG value) { return put(value, 8); }
    CArchive& operator<<(LONGLONG value) { return put(static_cast<uint64_t>(value), 8); }
    CArchive& operator<<(bool value) { return put(value ? 1 : 0, 1); }
    CArchive& operator<<(float value);
    CArchive& operator<<(double value);
    // A wide character is 2 bytes on the handheld but 4 here: say which is meant.
    CArchive& operator<<(wchar_t value) = delete;

    CArchive& operator>>(BYTE& value) { return get(value); }
    CArchive& operator>>(char& value) { return get(value); }
    CArchive& operator>>(int8_t& value) { return get(value); }
    CArchive& operator>>(WORD& value) { return get(value); }
    CArchive& operator>>(SHORT& value) { return get(value); }
    CArchive& operator>>(DWORD& value) { return get(value); }
    CArchive& operator>>(LONG& value) { return get(value); }
    CArchive& operator>>(ULONGLONG& value) { return get(value); }
    CArchive& operator>>(LONGLONG& value) { return get(value); }
    CArchive& operator>>(bool& value);
    CArchive& operator>>(float& value);
    CArchive& operator>>(double& value);
    CArchive& operator>>(wchar_t& value) = delete;

    // The document being read or written, for the document classes of the window layer.
    CDocument* m_pDocument = nullptr;

  private:
    CArchive& put(uint64_t value, UINT size);
    bool take(uint64_t& value, UINT size);
    template <class T> CArchive& get(T& value) {
        uint64_t raw = 0;
        take(raw, sizeof(T));
        value = static_cast<T>(raw);
        return *this;
    }
    void fill_buffer();
    void write_buffer();

    CFile* file_;
    UINT mode_;
    BYTE* buffer_;
    bool owns_buffer_;
    UINT capacity_;
    UINT used_ = 0; // storing: bytes waiting; loading: bytes in the buffer
    UINT next_ = 0; // loading: next unread byte in the buffer
    bool read_failed_ = false;
};
