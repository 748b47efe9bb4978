// Octet streams: the byte-stream interfaces through which the toolkit reads and writes files
// and zip entries. A stream records errors in a list; once one is recorded it stays failed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class OctetStreamIn;
class OctetStreamOut;

class Stream {
  public:
    virtual void set_error(const std::wstring& message);
    virtual ~Stream() = default;

    bool ok() const { return errors_.empty(); }
    const std::vector<std::wstring>& errors() const { return errors_; }

    // Little-endian integers of n <= 4 octets.
    static uint32_t read_integer(OctetStreamIn& in, int n);
    static void write_integer(OctetStreamOut& out, uint32_t value, int n);

  private:
    std::vector<std::wstring> errors_;
};

class OctetStreamIn : public virtual Stream {
  public:
    virtual uint32_t read(void* buffer, uint32_t n) = 0;
    virtual int32_t skip(int32_t n) = 0;
    virtual uint32_t size() = 0;
    virtual bool seek(uint32_t position) = 0;
    virtual uint32_t tell() = 0;

    // Octets between the position and the end (0 when the position lies past the end).
    uint32_t remaining();
};

class OctetStreamOut : public virtual Stream {
  public:
    virtual uint32_t write_block(const void* buffer, uint32_t n) = 0;
    virtual uint32_t size() = 0;
    virtual bool seek(uint32_t position) = 0;
    virtual uint32_t tell() = 0;
};

class OctetStream : public OctetStreamIn, public OctetStreamOut {
  public:
    uint32_t size() override = 0;
    bool seek(uint32_t position) override = 0;
    uint32_t tell() override = 0;
};

// Length-prefixed UTF-16LE strings (one octet of length below 246, else 245 + k and k octets).
void write_octet_string(OctetStreamOut& out, const std::wstring& text);
std::wstring read_octet_string(OctetStreamIn& in);
