/*
 * Opens the clipboard in a constructor and closes it in the destructor, so it stays open, and shut
 * to other programs, as long as the object lives. A reader fetches its handle at once and its size
 * and data on first request; a writer allocates a block that the caller fills before close() hands
 * it over.
 */
#include "toolkit/forms/controls/clipboard_access.h"

#include "platform/controls/clipboard.h"
#include "platform/kernel/memory.h"

namespace {
UINT format_of_index(int index) {
    static constexpr UINT formats[] = {CF_DIB, CF_RIFF, CF_TEXT, CF_UNICODETEXT};
    // An index outside 0 to 3 gives 0, which no format uses: the reader then fetches nothing and
    // the writer frees its block.
    return index >= 0 && index < 4 ? formats[index] : 0;
}
} // namespace

ClipboardReader::ClipboardReader(int format_index) {
    open(format_of_index(format_index));
}

ClipboardReader::ClipboardReader(const std::wstring& format_name) {
    open(RegisterClipboardFormatW(format_name.c_str()));
}

void ClipboardReader::open(UINT format) {
    opened_ = OpenClipboard(nullptr) != FALSE;
    // The handle stays the clipboard's property: it is never freed here and must not be used once
    // the reader is gone.
    if (opened_ && format != 0)
        data_handle_ = GetClipboardData(format);
}

ClipboardReader::~ClipboardReader() {
    data_ = nullptr;
    if (opened_)
        CloseClipboard();
}

void ClipboardReader::touch() {
    if (data_ || !data_handle_)
        return;
    size_ = LocalSize(static_cast<HLOCAL>(data_handle_));
    data_ = data_handle_;
}

size_t ClipboardReader::size() {
    touch();
    return size_;
}

const void* ClipboardReader::data() {
    touch();
    return data_;
}

ClipboardWriter::ClipboardWriter(int format_index, size_t size, bool empty_first) {
    open(format_of_index(format_index), size, empty_first);
}

ClipboardWriter::ClipboardWriter(const std::wstring& format_name, size_t size, bool empty_first) {
    open(RegisterClipboardFormatW(format_name.c_str()), size, empty_first);
}

void ClipboardWriter::open(UINT format, size_t size, bool empty_first) {
    opened_ = OpenClipboard(nullptr) != FALSE;
    format_ = format;
    if (!opened_)
        return;
    // Emptying drops the data of every format, so a caller adding a second format passes false.
    if (empty_first)
        EmptyClipboard();
    memory_ = LocalAlloc(LMEM_MOVEABLE, size);
    data_ = memory_;
}

ClipboardWriter::~ClipboardWriter() {
    close();
}

void ClipboardWriter::close() {
    if (memory_) {
        data_ = nullptr;
        // From here on the clipboard owns the block; one it refuses is freed here.
        if (format_ == 0 || !SetClipboardData(format_, memory_))
            LocalFree(static_cast<HLOCAL>(memory_));
        memory_ = nullptr;
    }
    if (opened_)
        CloseClipboard();
    // With memory_ null and this false, the destructor's call after an explicit close() does
    // nothing.
    opened_ = false;
}
