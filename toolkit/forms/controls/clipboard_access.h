// Scoped access to the platform clipboard by format: a reader of one format's data and a writer
// that hands a newly filled block to the clipboard when it closes.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/kernel/types.h"

// Formats by index: 0 CF_DIB, 1 CF_RIFF, 2 CF_TEXT, 3 CF_UNICODETEXT.
constexpr int kClipboardUnicodeText = 3;

class ClipboardReader {
  public:
    explicit ClipboardReader(int format_index);
    explicit ClipboardReader(const std::wstring& format_name);
    ~ClipboardReader();
    ClipboardReader(const ClipboardReader&) = delete;
    ClipboardReader& operator=(const ClipboardReader&) = delete;

    bool valid() const { return data_handle_ != nullptr; }
    size_t size();
    const void* data();

  private:
    void open(UINT format);
    void touch();

    bool opened_ = false;
    HANDLE data_handle_ = nullptr;
    const void* data_ = nullptr;
    size_t size_ = 0;
};

class ClipboardWriter {
  public:
    ClipboardWriter(int format_index, size_t size, bool empty_first);
    ClipboardWriter(const std::wstring& format_name, size_t size, bool empty_first);
    // Closes.
    ~ClipboardWriter();
    ClipboardWriter(const ClipboardWriter&) = delete;
    ClipboardWriter& operator=(const ClipboardWriter&) = delete;

    bool valid() const { return memory_ != nullptr; }
    void* data() const { return data_; }
    // Hands the block to the clipboard and closes it; later calls do nothing.
    void close();

  private:
    void open(UINT format, size_t size, bool empty_first);

    bool opened_ = false;
    HANDLE memory_ = nullptr;
    void* data_ = nullptr;
    UINT format_ = 0;
};

using ClipboardReaderHandle = std::unique_ptr<ClipboardReader>;
using ClipboardWriterHandle = std::unique_ptr<ClipboardWriter>;
