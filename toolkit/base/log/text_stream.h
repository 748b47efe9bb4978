// Output streams of UTF-16 text: the log's sinks.
#pragma once

#include <memory>
#include <string>

#include "toolkit/base/log/critical_section.h"

class File;

class TextStreamOut {
  public:
    virtual ~TextStreamOut() = default;
    // Writes the UTF-16 units [begin, end).
    virtual void write(const wchar_t* begin, const wchar_t* end) = 0;
    virtual void flush() = 0;
};

class NullTextStreamOut : public TextStreamOut {
  public:
    void write(const wchar_t*, const wchar_t*) override {}
    void flush() override {}
};

// Writes UTF-16LE straight to a file, one file write per call; the file is created (or
// emptied) and starts with FF FE. A file that cannot be opened drops every write.
class FileTextStreamOut : public TextStreamOut {
  public:
    explicit FileTextStreamOut(const std::wstring& path);
    ~FileTextStreamOut() override;
    void write(const wchar_t* begin, const wchar_t* end) override;
    void flush() override;

  protected:
    // Closes the file at once; later writes and flushes do nothing.
    void close_file();

  private:
    std::unique_ptr<File> file_;
};

// The log file: writes and flushes are serialised so that one write is never split.
class LogFileStream : public FileTextStreamOut {
  public:
    using FileTextStreamOut::FileTextStreamOut;
    void write(const wchar_t* begin, const wchar_t* end) override;
    void flush() override;
    // Closes the file after any write in progress, so that a new log can open it while this
    // stream is still held; what is written through it afterwards is dropped.
    void close();

  private:
    CriticalSection lock_;
};
