// The string form of every file the program writes: an unsigned 16-bit byte length, then that
// many bytes of UTF-16LE text, without terminator. Also the little-endian field readers the
// loaders share: each reports a short read instead of inventing a value.
#pragma once

#include "platform/classlib/archive.h"
#include "platform/classlib/cstring.h"

// The most units a stored string can hold: its byte length must fit 16 bits.
constexpr int kMaxArchiveStringUnits = 32767;

// Reads one string. A byte length of 0 leaves `text` as it is; an odd length keeps length / 2
// units (the odd byte is consumed). False on a short read. `bytes_read`, when given, receives the
// bytes taken from the archive.
BOOL ReadArchiveString(CArchive& ar, CString& text, UINT* bytes_read = nullptr);
// Writes `text`, cut to kMaxArchiveStringUnits so that the length field stays true.
void WriteArchiveString(CArchive& ar, const CString& text);
// The bytes WriteArchiveString writes for `text`.
UINT ArchiveStringSize(const CString& text);

// Reads three bytes; false on a short read, else the test's verdict (no test: true).
using ArchiveMagicTest = BOOL (*)(const BYTE* magic);
BOOL ReadArchiveMagic(CArchive& ar, ArchiveMagicTest test);

BOOL ReadArchiveByte(CArchive& ar, BYTE& value);
BOOL ReadArchiveWord(CArchive& ar, WORD& value);
BOOL ReadArchiveDword(CArchive& ar, DWORD& value);
// Reads and drops `count` bytes; false when the archive ends first.
BOOL SkipArchiveBytes(CArchive& ar, UINT count);
// Whether every byte of the archive's file has been read. An archive without a file cannot tell,
// and counts as read to its end.
BOOL IsArchiveAtEnd(CArchive& ar);
