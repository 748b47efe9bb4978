// Packs whole files, uncompressed, into a new zip archive that the zip reader and standard
// tools read. Entries carry the source's file name only, in the ANSI code page.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/base/io/file.h"

class ZipWriter : public File {
  public:
    // Creates (or empties) the archive.
    explicit ZipWriter(const std::wstring& archive_path);
    ~ZipWriter() override;

    // Adds one file; a file that cannot be read becomes an empty entry.
    void add_file(const std::wstring& path);
    // Writes the central directory and the end record and closes the archive. Nothing may be
    // added afterwards.
    void finish();

  private:
    static constexpr size_t local_header_size = 30;
    using LocalHeader = std::array<uint8_t, local_header_size>;

    std::vector<uint32_t> offsets_;
    std::vector<std::wstring> paths_;
    std::vector<LocalHeader> headers_;
    std::vector<std::string> names_;
    bool finished_ = false;
};
