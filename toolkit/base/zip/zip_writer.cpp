/*
 * Builds an archive in one pass: add_file appends a local header, the name and the bytes, and
 * keeps the header, its offset and the name in memory. finish turns those into the central
 * directory and the end record, then closes the file. The destructor does not call finish, so the
 * caller has to, or the archive is left without a directory. After finish both methods do nothing.
 */
#include "toolkit/base/zip/zip_writer.h"

#include "toolkit/base/fs/file_info.h"
#include "toolkit/base/path/path_macros.h"
#include "toolkit/base/path/paths.h"
#include "toolkit/base/text/ansi.h"
#include "toolkit/base/zip/crc32.h"

namespace {

void put16(uint8_t* at, uint32_t value) {
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

// Low half first, each half low byte first: 0x04034B50 is written as 50 4B 03 04, the signature
// the zip reader looks for.
void put32(uint8_t* at, uint32_t value) {
    put16(at, value & 0xFFFF);
    put16(at + 2, value >> 16);
}

constexpr uint32_t version_needed = 20;
constexpr uint32_t general_flags = 2;
constexpr uint32_t archive_attribute = 0x20;
// Byte offsets inside the local header, named because these three fields may be filled in a second
// time after the copy.
constexpr uint32_t crc_field = 14;
constexpr uint32_t compressed_size_field = 18;
constexpr uint32_t uncompressed_size_field = 22;

} // namespace

ZipWriter::ZipWriter(const std::wstring& archive_path) : File(archive_path, 1) {}

ZipWriter::~ZipWriter() = default;

void ZipWriter::add_file(const std::wstring& path) {
    if (finished_) {
        return;
    }
    FileInfo info(path);
    // The header starts at the current end of the archive. The offset is kept for the rewrite
    // below and for the directory record.
    uint32_t header_offset = File::size();
    // The entry's name in the ANSI code page; its length is counted in the bytes written.
    std::string name = narrow(file_name(expand_path_macros(path)));
    // The header's name length field has 16 bits, so a longer name is cut to the length that can
    // be recorded.
    if (name.size() > 0xFFFF) {
        name.resize(0xFFFF);
    }

    LocalHeader header{};
    put32(header.data(), 0x04034B50);
    put16(header.data() + 4, version_needed);
    put16(header.data() + 6, general_flags);
    put16(header.data() + 8, 0);  // stored
    put16(header.data() + 10, 0); // time
    put16(header.data() + 12, 0); // date
    // The file is read twice, here for the CRC and below for the copy, because the header goes out
    // before the data.
    uint32_t crc_before = file_crc32(path);
    put32(header.data() + crc_field, crc_before);
    put32(header.data() + compressed_size_field, info.size());
    put32(header.data() + uncompressed_size_field, info.size());
    put16(header.data() + 26, static_cast<uint32_t>(name.size()));
    put16(header.data() + 28, 0);
    write_block(header.data(), local_header_size);
    write_block(name.data(), static_cast<uint32_t>(name.size()));

    // The header's size and CRC are those of the bytes actually copied: a file that changed,
    // or could not be opened, after it was looked at must not leave a header that lies.
    Crc32 crc;
    uint32_t copied = 0;
    File source(path, 0);
    uint8_t block[4096];
    for (;;) {
        uint32_t count = source.read(block, sizeof block);
        if (count == 0) {
            break;
        }
        crc.update(block, count);
        copied += write_block(block, count);
    }
    // If a file of 100 bytes grew to 120 before the copy, the header is written again with 120 and
    // the new CRC. Header and name keep their length, so the data stays in place. The corrected
    // header is also the one stored for the directory, and the seek back to the end lets the next
    // entry follow the data.
    if (copied != info.size() || crc.value() != crc_before) {
        put32(header.data() + crc_field, crc.value());
        put32(header.data() + compressed_size_field, copied);
        put32(header.data() + uncompressed_size_field, copied);
        uint32_t end = File::tell();
        seek(header_offset);
        write_block(header.data(), local_header_size);
        seek(end);
    }
    // These lists run in parallel: index i means the same entry in each, so they must grow and be
    // cleared together.
    offsets_.push_back(header_offset);
    paths_.push_back(path);
    headers_.push_back(header);
    names_.push_back(name);
}

void ZipWriter::finish() {
    if (finished_) {
        return;
    }
    finished_ = true;
    uint32_t directory_offset = File::size();
    uint32_t directory_size = 0;
    for (size_t i = 0; i < headers_.size(); ++i) {
        uint8_t record[46] = {};
        put32(record, 0x02014B50);
        put16(record + 4, version_needed);
        for (size_t b = 4; b < local_header_size; ++b) {
            // A directory record repeats the local header from the version field on, two bytes
            // later, because it has one more version field in front. Byte b goes to b + 2: the CRC
            // moves from 14 to 16 and the name length from 26 to 28.
            record[6 + b - 4] = headers_[i][b];
        }
        put16(record + 32, 0); // comment length
        put16(record + 34, 0); // disk number start
        put16(record + 36, 0); // internal attributes
        put32(record + 38, archive_attribute);
        put32(record + 42, offsets_[i]);
        write_block(record, sizeof record);
        write_block(names_[i].data(), static_cast<uint32_t>(names_[i].size()));
        directory_size += static_cast<uint32_t>(sizeof record + names_[i].size());
    }
    uint8_t end[22] = {};
    put32(end, 0x06054B50);
    auto count = static_cast<uint32_t>(headers_.size());
    // The entries on this disk and the entries in total, equal because the archive is a single
    // piece.
    put16(end + 8, count);
    put16(end + 10, count);
    put32(end + 12, directory_size);
    put32(end + 16, directory_offset);
    write_block(end, sizeof end);
    offsets_.clear();
    paths_.clear();
    headers_.clear();
    names_.clear();
    close();
}
