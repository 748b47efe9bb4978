#include "toolkit/base/log/log_stream.h"

#include <mutex>

#include "toolkit/base/registry/registry_helpers.h"

namespace {

// The log's state is created on first use and never destroyed: statics that log while the
// process exits still find it. Writes go straight to the file, so nothing waits for a flush.
struct LogState {
    std::mutex switching;
    std::shared_ptr<TextStreamOut> current = std::make_shared<NullTextStreamOut>();
    // The current stream while it is the log file.
    std::shared_ptr<LogFileStream> file;
    bool on = false;
};

LogState& state() {
    static auto* log = new LogState;
    return *log;
}

[[maybe_unused]] const bool log_ready_before_main = (state(), true);

bool logging_wanted() {
    DWORD value = 0;
    registry_get_dword(L"HKEY_CURRENT_USER\\Software\\Zirk", L"Log", value);
    return value != 0;
}

} // namespace

LogStream log_stream() {
    bool on = logging_wanted();
    LogState& log = state();
    // Writers hold the stream they got until their statement ends, so a switch here never
    // destroys a stream that another thread is writing through. Its file is closed here all
    // the same: a holder must not keep the next log from opening the file.
    std::lock_guard<std::mutex> hold(log.switching);
    if (on != log.on) {
        log.on = on;
        if (log.file) {
            log.file->close();
            log.file.reset();
        }
        if (on) {
            log.file = std::make_shared<LogFileStream>(L"%app_full_name%.txt");
            log.current = log.file;
        } else {
            log.current = std::make_shared<NullTextStreamOut>();
        }
    }
    return LogStream(log.current);
}
