// A file of the handheld as an octet stream. The path goes through the path macros.
// Modes: 0 read an existing file; 1 write, created or emptied; 2 write at the end, created when
// missing; any other read and write, created when missing. Others may only read it meanwhile.
#pragma once

#include <string>

#include "platform/kernel/types.h"
#include "toolkit/base/io/stream.h"

class File : public OctetStream {
  public:
    File(const std::wstring& path, int mode);
    ~File() override;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    uint32_t read(void* buffer, uint32_t n) override;
    uint32_t write_block(const void* buffer, uint32_t n) override;
    int32_t skip(int32_t n) override;
    uint32_t size() override;
    bool seek(uint32_t position) override;
    uint32_t tell() override;

    bool truncate(uint32_t n);
    void flush();

  protected:
    // Closes the file early; every later operation does nothing.
    void close();

  private:
    HANDLE handle_;
};
