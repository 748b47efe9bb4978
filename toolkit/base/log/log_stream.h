// The process log. It goes to "%app_full_name%.txt" only while the DWORD "Log" under
// "HKEY_CURRENT_USER\Software\Zirk" is non-zero, read again at every use; each switch from off
// to on empties the file and starts it with FF FE.
#pragma once

#include <memory>

#include "toolkit/base/log/inserters.h"
#include "toolkit/base/log/text_stream.h"

// A hold on the current log stream. A statement that writes through it keeps that stream alive
// to its end, even when another thread switches the log meanwhile.
class LogStream {
  public:
    explicit LogStream(std::shared_ptr<TextStreamOut> stream) : stream_(std::move(stream)) {}

    template <class T> LogStream& operator<<(const T& value) {
        *stream_ << value;
        return *this;
    }
    void write(const wchar_t* begin, const wchar_t* end) { stream_->write(begin, end); }
    void flush() { stream_->flush(); }
    TextStreamOut& stream() { return *stream_; }

  private:
    std::shared_ptr<TextStreamOut> stream_;
};

LogStream log_stream();
