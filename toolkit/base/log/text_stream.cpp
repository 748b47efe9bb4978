/*
 * Encodes wide text as UTF-16LE and writes it through a File. The log variant wraps each write,
 * flush and close in one lock, so a close waits for a write in progress and later writes find no
 * file and return.
 */
#include "toolkit/base/log/text_stream.h"

#include <mutex>
#include <vector>

#include "toolkit/base/io/file.h"

FileTextStreamOut::FileTextStreamOut(const std::wstring& path)
    : file_(std::make_unique<File>(path, 1)) {
    const uint8_t byte_order_mark[2] = {0xFF, 0xFE};
    file_->write_block(byte_order_mark, 2);
}

// Defined here because destroying the unique_ptr needs the full File type, which the header only
// declares.
FileTextStreamOut::~FileTextStreamOut() = default;

void FileTextStreamOut::write(const wchar_t* begin, const wchar_t* end) {
    if (!file_) {
        return;
    }
    // UTF-16LE on disk: two bytes a unit.
    std::vector<uint8_t> bytes;
    bytes.reserve(static_cast<size_t>(end - begin) * 2);
    for (const wchar_t* p = begin; p != end; ++p) {
        // Low byte first, whatever the width of wchar_t: 0x20AC becomes AC 20.
        bytes.push_back(static_cast<uint8_t>(*p & 0xFF));
        bytes.push_back(static_cast<uint8_t>((*p >> 8) & 0xFF));
    }
    file_->write_block(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

void FileTextStreamOut::flush() {
    if (file_) {
        file_->flush();
    }
}

void FileTextStreamOut::close_file() {
    // Destroying the File closes its handle; the null pointer then marks the stream as closed.
    file_.reset();
}

void LogFileStream::write(const wchar_t* begin, const wchar_t* end) {
    std::lock_guard<CriticalSection> hold(lock_);
    FileTextStreamOut::write(begin, end);
}

void LogFileStream::flush() {
    std::lock_guard<CriticalSection> hold(lock_);
    FileTextStreamOut::flush();
}

void LogFileStream::close() {
    std::lock_guard<CriticalSection> hold(lock_);
    close_file();
}
