// Reads the stored entries of a zip archive in file order, one at a time, as a stream.
// The scan goes by local headers only and ends at the first entry that is not stored (its two
// sizes differ), at any other record, and at any header that does not fit in the archive.
#pragma once

#include <memory>
#include <string>

#include "toolkit/base/io/stream.h"

class ZipReader : public OctetStream {
  public:
    // Opens the archive read-only (path macros apply); a missing archive yields no entries.
    explicit ZipReader(const std::wstring& archive_path);
    // Reads an archive from any input stream.
    explicit ZipReader(std::unique_ptr<OctetStreamIn> archive);
    ~ZipReader() override;

    // The next entry's name, the reader standing at the start of its data; empty at the end.
    std::wstring next_entry();
    // Rewinds and scans for an entry whose name equals `name` as a path (case ignored).
    bool find(const std::wstring& name);

    uint32_t read(void* buffer, uint32_t n) override;
    int32_t skip(int32_t n) override;
    uint32_t size() override;
    bool seek(uint32_t position) override;
    uint32_t tell() override;
    uint32_t write_block(const void* buffer, uint32_t n) override;
    virtual uint32_t entry_offset();

  private:
    std::unique_ptr<OctetStreamIn> archive_;
    uint32_t next_header_ = 0;
    uint32_t position_ = 0;
    uint32_t data_offset_ = 0;
    uint32_t data_size_ = 0;
};
