/*
 * Walks an archive from one local header to the next and serves the current entry's data as a
 * stream of its own. next_entry checks a whole header before it stores the entry's offset and size
 * and the place of the next header; read, skip, seek and tell then count from that offset. The
 * entry position and the archive stream's own position have to move together, so nothing else
 * should move the archive stream between calls.
 */
#include "toolkit/base/zip/zip_reader.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "toolkit/base/io/file.h"
#include "toolkit/base/path/paths.h"
#include "toolkit/base/text/ansi.h"

namespace {

constexpr uint8_t local_header_signature[4] = {0x50, 0x4B, 0x03, 0x04};
// Version, flags, method, time, date and CRC-32: not needed to read a stored entry.
constexpr int32_t unread_header_octets = 14;
// Two sizes of 4 bytes and two lengths of 2 bytes. With the signature and the unread part this
// makes the fixed header of 4 + 14 + 12 = 30 bytes.
constexpr uint32_t size_fields_octets = 12;

// Starts from the last byte, the most significant: 34 12 with n = 2 gives 0x1234. The result holds
// at most 4 bytes.
uint32_t little_endian(const uint8_t* p, int n) {
    uint32_t value = 0;
    for (int i = n - 1; i >= 0; --i) {
        value = (value << 8) | p[i];
    }
    return value;
}

} // namespace

ZipReader::ZipReader(const std::wstring& archive_path)
    : ZipReader(std::make_unique<File>(archive_path, 0)) {}

ZipReader::ZipReader(std::unique_ptr<OctetStreamIn> archive) : archive_(std::move(archive)) {
    if (!archive_->ok()) {
        set_error(L"can't open file");
    }
}

ZipReader::~ZipReader() = default;

// Every early return leaves next_header_ and the entry fields as they were, though the archive
// stream itself has moved. After a failure, seek before reading the earlier entry again.
std::wstring ZipReader::next_entry() {
    // Reads are made in blocks and checked here, so a damaged header never marks the archive
    // stream failed: an earlier entry can still be found after a scan ran into the damage.
    if (!archive_->seek(next_header_)) {
        return {};
    }
    uint8_t signature[4];
    if (archive_->read(signature, 4) != 4 ||
        std::memcmp(signature, local_header_signature, 4) != 0) {
        return {};
    }
    if (archive_->skip(unread_header_octets) != unread_header_octets) {
        return {};
    }
    uint8_t fields[size_fields_octets];
    if (archive_->read(fields, size_fields_octets) != size_fields_octets) {
        return {};
    }
    uint32_t compressed_size = little_endian(fields, 4);
    uint32_t uncompressed_size = little_endian(fields + 4, 4);
    uint32_t name_length = little_endian(fields + 8, 2);
    auto extra_length = static_cast<int32_t>(little_endian(fields + 10, 2));

    std::vector<char> raw_name(name_length);
    if (archive_->read(raw_name.data(), name_length) != name_length) {
        return {};
    }
    if (extra_length != 0 && archive_->skip(extra_length) != extra_length) {
        return {};
    }
    if (compressed_size != uncompressed_size) {
        return {};
    }
    uint64_t data_offset = archive_->tell();
    // Added in 64 bits because a 32-bit sum could wrap: offset 100 with size 0xFFFFFFFF would come
    // out as 99 and pass the check below.
    uint64_t data_end = data_offset + uncompressed_size;
    // An entry that reaches past the archive would move the scan outside it.
    if (data_end > archive_->size()) {
        return {};
    }
    std::string name(raw_name.begin(), std::find(raw_name.begin(), raw_name.end(), '\0'));
    data_offset_ = static_cast<uint32_t>(data_offset);
    data_size_ = uncompressed_size;
    next_header_ = static_cast<uint32_t>(data_end);
    position_ = 0;
    return widen(name);
}

// The scan restarts at offset 0, so the first of several equal names wins and the current entry is
// lost even when nothing matches.
bool ZipReader::find(const std::wstring& name) {
    next_header_ = 0;
    for (;;) {
        std::wstring entry = next_entry();
        if (entry.empty()) {
            return false;
        }
        if (paths_equal(entry, name)) {
            return true;
        }
    }
}

uint32_t ZipReader::read(void* buffer, uint32_t n) {
    // seek can put the position past the end, where the subtraction below would wrap to a huge
    // count.
    if (position_ >= data_size_ || n == 0) {
        return 0;
    }
    uint32_t count = archive_->read(buffer, std::min(n, data_size_ - position_));
    position_ += count;
    return count;
}

int32_t ZipReader::skip(int32_t n) {
    // Keeps the position inside [0, size], so later reads stay within the entry.
    int64_t low = -static_cast<int64_t>(position_);
    // In an entry of 10 bytes at position 4, skip(20) moves 6 and skip(-9) moves -4. Past the end
    // only backward moves remain.
    int64_t high = position_ < data_size_ ? static_cast<int64_t>(data_size_ - position_) : 0;
    auto wanted = static_cast<int32_t>(std::clamp<int64_t>(n, low, high));
    if (wanted == 0) {
        return 0;
    }
    int32_t moved = archive_->skip(wanted);
    position_ = static_cast<uint32_t>(static_cast<int64_t>(position_) + moved);
    return moved;
}

uint32_t ZipReader::size() {
    return data_size_;
}

bool ZipReader::seek(uint32_t position) {
    position_ = position;
    uint64_t target = static_cast<uint64_t>(data_offset_) + position;
    if (target > UINT32_MAX) {
        return false;
    }
    return archive_->seek(static_cast<uint32_t>(target));
}

uint32_t ZipReader::tell() {
    return position_;
}

uint32_t ZipReader::write_block(const void*, uint32_t) {
    return 0;
}

uint32_t ZipReader::entry_offset() {
    return data_offset_;
}
