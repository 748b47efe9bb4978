/*
 * Moves bytes between callers and a CFile through one buffer, used in a single direction fixed by
 * the mode. The stream operators split numbers into bytes with put and rebuild them with take, and
 * both go through Write and Read. When loading, next_ chases used_ and the buffer is refilled once
 * they meet; when storing, used_ grows until the buffer is written out.
 */
#include "platform/classlib/archive.h"

#include <algorithm>
#include <cstring>

#include "platform/classlib/file.h"

// The capacity is at least 1 because Write would loop for ever on a buffer with no room.
CArchive::CArchive(CFile* file, UINT mode, int buffer_size, void* buffer)
    : file_(file), mode_(mode), capacity_(static_cast<UINT>(std::max(buffer_size, 1))) {
    owns_buffer_ = buffer == nullptr;
    buffer_ = owns_buffer_ ? new BYTE[capacity_] : static_cast<BYTE*>(buffer);
}

CArchive::~CArchive() {
    // After Close the file pointer is null, so an archive closed earlier is not flushed twice.
    if (file_ && !(mode_ & bNoFlushOnDelete))
        Close();
    Abort();
    if (owns_buffer_)
        delete[] buffer_;
}

void CArchive::fill_buffer() {
    next_ = 0;
    used_ = file_ ? file_->Read(buffer_, capacity_) : 0;
}

void CArchive::write_buffer() {
    if (file_ && used_ > 0)
        file_->Write(buffer_, used_);
    used_ = 0;
}

UINT CArchive::Read(void* buffer, UINT count) {
    if (!IsLoading() || !file_ || !buffer)
        return 0;
    auto* out = static_cast<BYTE*>(buffer);
    UINT done = 0;
    while (done < count) {
        if (next_ == used_) {
            // Reached only with the buffer empty, so order is kept. With 100 bytes buffered and
            // 10000 wanted at capacity 4096, the 100 are copied first and the other 9900 read
            // directly.
            if (count - done >= capacity_) {
                // A large read goes straight to the file, past the buffer.
                UINT got = file_->Read(out + done, count - done);
                if (got == 0)
                    break;
                done += got;
                continue;
            }
            fill_buffer();
            if (used_ == 0)
                break;
        }
        UINT take = std::min(count - done, used_ - next_);
        std::memcpy(out + done, buffer_ + next_, take);
        next_ += take;
        done += take;
    }
    return done;
}

void CArchive::Write(const void* buffer, UINT count) {
    if (!IsStoring() || !file_ || !buffer)
        return;
    const auto* in = static_cast<const BYTE*>(buffer);
    while (count > 0) {
        if (used_ == capacity_)
            write_buffer();
        UINT take = std::min(count, capacity_ - used_);
        std::memcpy(buffer_ + used_, in, take);
        used_ += take;
        in += take;
        count -= take;
    }
}

void CArchive::Flush() {
    if (!file_)
        return;
    if (IsStoring()) {
        write_buffer();
        file_->Flush();
        return;
    }
    UINT unread = used_ - next_;
    // The file is ahead of the reader by the unread bytes: with 4096 buffered and 100 used, it
    // moves back 3996. The cast comes before the minus because negating an unsigned count would
    // wrap.
    if (unread > 0)
        file_->Seek(-static_cast<LONG>(unread), CFile::current);
    used_ = next_ = 0;
}

void CArchive::Close() {
    Flush();
    file_ = nullptr;
}

void CArchive::Abort() {
    file_ = nullptr;
    used_ = next_ = 0;
}

CArchive& CArchive::put(uint64_t value, UINT size) {
    BYTE bytes[8];
    for (UINT i = 0; i < size; ++i)
        bytes[i] = static_cast<BYTE>(value >> (8 * i));
    Write(bytes, size);
    return *this;
}

bool CArchive::take(uint64_t& value, UINT size) {
    BYTE bytes[8] = {};
    // A partial read counts as failure, yet the bytes it got are already consumed.
    if (Read(bytes, size) != size) {
        read_failed_ = true;
        value = 0;
        return false;
    }
    value = 0;
    for (UINT i = 0; i < size; ++i)
        value |= static_cast<uint64_t>(bytes[i]) << (8 * i);
    return true;
}

CArchive& CArchive::operator<<(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return put(bits, 4);
}

CArchive& CArchive::operator<<(double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return put(bits, 8);
}

CArchive& CArchive::operator>>(bool& value) {
    uint64_t raw = 0;
    take(raw, 1);
    value = raw != 0;
    return *this;
}

CArchive& CArchive::operator>>(float& value) {
    uint64_t raw = 0;
    take(raw, 4);
    auto bits = static_cast<uint32_t>(raw);
    std::memcpy(&value, &bits, sizeof value);
    return *this;
}

CArchive& CArchive::operator>>(double& value) {
    uint64_t raw = 0;
    take(raw, 8);
    std::memcpy(&value, &raw, sizeof value);
    return *this;
}
