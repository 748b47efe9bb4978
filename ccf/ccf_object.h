// The base of every object of the CCF tree, and the tree's 8-bit texts.
//
// The tree lives in its file's arena (ccf_arena.h): objects are made once when the file is
// opened and released together with it, never destroyed one by one, so they hold only numbers
// and pointers into the mapping or the arena.
#pragma once

#include <cstdint>
#include <string>

#include "ccf/ccf_arena.h"
#include "ccf/ccf_bytes.h"

class CCFObject {
  public:
    virtual ~CCFObject() = default;
    // The file offset of the record the object was read from (0 for actions, which keep none).
    uint32_t FileOffset() const { return offset_; }

  protected:
    explicit CCFObject(uint32_t offset) : offset_(offset) {}

  private:
    uint32_t offset_;
};

// A NUL-terminated copy of a text, kept in the tree's arena, or nothing (null) when not set.
class CCFString {
  public:
    CCFString() = default;

    // A CCF string: a length byte (0 to 255) and that many 8-bit characters, at the file offset
    // `reference`. Reference 0, or a text that runs past the end of the file, leaves it not set.
    static CCFString FromText(CCFArena& arena, const CCFBytes& bytes, uint32_t reference);
    // A fixed-length field of n characters (not set when the field runs past the end).
    static CCFString FromFixed(CCFArena& arena, const CCFBytes& bytes, uint64_t offset, size_t n);

    bool IsSet() const { return text_ != nullptr; }
    // The NUL-terminated text, or null when not set. A text holding NUL ends there.
    const char* Get() const { return text_; }
    // The text as a wide string in the handheld's ANSI code page (empty when not set).
    std::wstring ToWide() const;

  private:
    explicit CCFString(const char* text) : text_(text) {}
    static CCFString Copy(CCFArena& arena, const uint8_t* chars, size_t length);

    const char* text_ = nullptr;
};
