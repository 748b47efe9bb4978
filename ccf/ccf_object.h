// The base of every object of the CCF tree, and the tree's 8-bit texts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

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

// An owned copy of a text, or nothing (null) when not set.
class CCFString {
  public:
    CCFString() = default;

    // A CCF string: a length byte (0 to 255) and that many 8-bit characters, at the file offset
    // `reference`. Reference 0, or a text that runs past the end of the file, leaves it not set.
    static CCFString FromText(const CCFBytes& bytes, uint32_t reference);
    // A fixed-length field of n characters (not set when the field runs past the end).
    static CCFString FromFixed(const CCFBytes& bytes, uint64_t offset, size_t n);

    bool IsSet() const { return text_.has_value(); }
    // The NUL-terminated text, or null when not set. A text holding NUL ends there.
    const char* Get() const { return text_ ? text_->c_str() : nullptr; }
    // The text as a wide string in the handheld's ANSI code page (empty when not set).
    std::wstring ToWide() const;

  private:
    explicit CCFString(std::string text) : text_(std::move(text)) {}
    std::optional<std::string> text_;
};
