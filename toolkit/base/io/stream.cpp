/*
 * Builds integers and length-prefixed strings on top of the raw block calls of the streams.
 * Failures are recorded on the stream concerned, and since errors are never removed, a caller can
 * make several reads and check ok() once at the end. A failed integer read returns 0, which is
 * also a valid value.
 */
#include "toolkit/base/io/stream.h"

#include "toolkit/base/log/gluck.h"

void Stream::set_error(const std::wstring& message) {
    errors_.push_back(message);
}

uint32_t Stream::read_integer(OctetStreamIn& in, int n) {
    if (n <= 0) {
        return 0;
    }
    if (n > 4) {
        in.set_error(L"Stream::read_integer - asked too much");
        return 0;
    }
    uint8_t octets[4] = {};
    if (in.read(octets, static_cast<uint32_t>(n)) != static_cast<uint32_t>(n)) {
        in.set_error(L"Stream::read_integer - can't read some octets");
        return 0;
    }
    uint32_t value = 0;
    // The last octet is the most significant, so 2C 01 gives 0x012C, or 300.
    for (int i = n - 1; i >= 0; --i) {
        value = (value << 8) | octets[i];
    }
    return value;
}

void Stream::write_integer(OctetStreamOut& out, uint32_t value, int n) {
    if (n > 4) {
        // gluck does not return, so the four-octet buffer below is never overrun.
        gluck(L"", L"OctetStreamOut::write - octets > sizeof(int)");
    }
    if (n <= 0) {
        return;
    }
    uint8_t octets[4];
    for (int i = 0; i < n; ++i) {
        octets[i] = static_cast<uint8_t>(value >> (8 * i));
    }
    if (out.write_block(octets, static_cast<uint32_t>(n)) != static_cast<uint32_t>(n)) {
        out.set_error(L"Stream::write_integer - can't read some octets");
    }
}

uint32_t OctetStreamIn::remaining() {
    uint32_t total = size();
    uint32_t position = tell();
    return position < total ? total - position : 0;
}

namespace {

// The fewest octets that hold the value, from 1 (also for 0) to 4: 255 takes 1 and 256 takes 2.
int octets_needed(uint32_t value) {
    int k = 1;
    while (k < 4 && (value >> (8 * k)) != 0) {
        ++k;
    }
    return k;
}

} // namespace

void write_octet_string(OctetStreamOut& out, const std::wstring& text) {
    auto length = static_cast<uint32_t>(text.size() * 2);
    if (length < 246) {
        Stream::write_integer(out, length, 1);
    } else {
        // 150 units make 300 octets: k is 2, so the prefix is 247, then 2C 01.
        int k = octets_needed(length);
        Stream::write_integer(out, 245u + static_cast<uint32_t>(k), 1);
        Stream::write_integer(out, length, k);
    }
    for (wchar_t unit : text) {
        Stream::write_integer(out, static_cast<uint32_t>(unit) & 0xFFFF, 2);
    }
}

std::wstring read_octet_string(OctetStreamIn& in) {
    uint32_t length = Stream::read_integer(in, 1);
    if (length > 245) {
        // A prefix above 249 asks for more than 4 octets; read_integer then records an error and
        // the result is empty.
        length = Stream::read_integer(in, static_cast<int>(length - 245));
    }
    // A length from the stream is trusted only as far as the stream reaches.
    if (length > in.remaining()) {
        in.set_error(L"read_octet_string - length past the end of the stream");
        return {};
    }
    std::wstring text;
    text.reserve(length / 2);
    for (uint32_t i = 0; i < length / 2 && in.ok(); ++i) {
        text.push_back(static_cast<wchar_t>(Stream::read_integer(in, 2)));
    }
    // Units read before a failure are dropped rather than returned as a shortened string.
    return in.ok() ? text : std::wstring();
}
