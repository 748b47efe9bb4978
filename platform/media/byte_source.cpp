/*
 * Buffers what the read callback delivers and hands it out in order. The unread bytes lie between
 * begin_ and end_; read and skip take them, peek leaves them, and all three call refill when they
 * run short. Once the callback reports its end, ended_ stops further calls to it.
 */
#include "platform/media/byte_source.h"

#include <algorithm>
#include <cstring>

namespace handheld::media {
namespace {
constexpr size_t kOwnBufferSize = 4096;
}

ByteSource::ByteSource(GETIMAGEDATA read, LPARAM user, uint8_t* buffer, size_t capacity,
                       size_t prefilled)
    : read_(read), user_(user), buffer_(buffer), capacity_(capacity) {
    // Without a usable lent buffer the source owns one, and prefilled is reset because nothing
    // stands in it yet.
    if (!buffer_ || capacity_ == 0) {
        own_.resize(kOwnBufferSize);
        buffer_ = own_.data();
        capacity_ = own_.size();
        prefilled = 0;
    }
    end_ = std::min(prefilled, capacity_);
}

bool ByteSource::refill() {
    if (ended_ || !read_)
        return false;
    // Peeked bytes stay: move them to the front before reading more behind them.
    if (begin_ > 0) {
        std::memmove(buffer_, buffer_ + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    // The buffer is full of unread bytes. ended_ stays false, since room returns once some are
    // taken.
    if (end_ == capacity_)
        return false;
    DWORD room = static_cast<DWORD>(std::min<size_t>(capacity_ - end_, 0x7FFFFFFF));
    DWORD got = read_(reinterpret_cast<LPSTR>(buffer_ + end_), room, user_);
    // Zero bytes and the all-ones value both end the stream for good.
    if (got == 0 || got == 0xFFFFFFFFu) {
        ended_ = true;
        return false;
    }
    end_ += std::min<size_t>(got, room);
    return true;
}

size_t ByteSource::read(void* out, size_t size) {
    auto* dst = static_cast<uint8_t*>(out);
    size_t done = 0;
    while (done < size) {
        if (begin_ == end_ && !refill())
            break;
        size_t n = std::min(size - done, end_ - begin_);
        std::memcpy(dst + done, buffer_ + begin_, n);
        begin_ += n;
        done += n;
    }
    position_ += done;
    return done;
}

bool ByteSource::read_exact(void* out, size_t size) {
    return read(out, size) == size;
}

bool ByteSource::skip(size_t size) {
    while (size > 0) {
        if (begin_ == end_ && !refill())
            return false;
        size_t n = std::min(size, end_ - begin_);
        begin_ += n;
        position_ += n;
        size -= n;
    }
    return true;
}

size_t ByteSource::peek(void* out, size_t size) {
    // A peek cannot see further than the buffer holds, so a larger request is cut to its capacity.
    size = std::min(size, capacity_);
    while (end_ - begin_ < size && refill()) {
    }
    size_t n = std::min(size, end_ - begin_);
    std::memcpy(out, buffer_ + begin_, n);
    return n;
}

} // namespace handheld::media
