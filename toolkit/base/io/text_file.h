// Whole text files: UTF-16LE after the mark FF FE, 8-bit ANSI otherwise.
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/base/io/stream.h"

// The rest of the stream (at most max_octets) as UTF-16 text; empty after a short read.
// A UTF-16 text of odd length is taken for ANSI text.
std::wstring read_text_file(OctetStreamIn& in, uint32_t max_octets);
// The same text as 8-bit ANSI: a UTF-16 file is narrowed, an 8-bit file returned as read.
std::string read_text_file_narrow(OctetStreamIn& in, uint32_t max_octets);
