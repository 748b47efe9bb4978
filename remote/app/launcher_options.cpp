/*
 * Turns the command line into one options value, starting from defaults and overwriting a field
 * for each option recognised. The arguments are walked once from left to right, and an option with
 * a value consumes the next argument too, so a repeated option keeps its last value. The first
 * fault ends the walk with a message and no options.
 */
#include "remote/app/launcher_options.h"

#include <cmath>
#include <cstdlib>

namespace {

bool ParseSeconds(const std::string& text, std::chrono::milliseconds& out) {
    char* end = nullptr;
    double seconds = std::strtod(text.c_str(), &end);
    // Empty text is tested apart because strtod then stops at the terminating zero, just as after
    // a full match. "nan" passes both range comparisons, so only the finite test refuses it. The
    // upper bound keeps the product below within 1e9 milliseconds.
    if (text.empty() || *end != '\0' || !std::isfinite(seconds) || seconds < 0 || seconds > 1e6)
        return false;
    // Rounded to the nearest millisecond: "1.5" gives 1500, "0.0004" gives 0.
    out = std::chrono::milliseconds(static_cast<long long>(std::llround(seconds * 1000)));
    return true;
}

} // namespace

const char* LauncherUsage() {
    return "usage: ZirkRemote [options]\n"
           "  --root DIR            the emulated handheld's files and registry\n"
           "                        (default: ZirkRemote in the user's data folder)\n"
           "  --headless            run without a window\n"
           "  --quit-after SECONDS  end by itself after that time\n"
           "  --screenshot FILE     write the last screen as PNG when the program ends\n"
           "  --ir-output FILE      append the infrared transmitter's pulse/space lines here\n"
           "  --ir-input FILE       pulse/space text the infrared receiver plays when the\n"
           "                        program learns a code, read again at each learn\n"
           "  --help                this text\n";
}

// A variable set to an empty string counts as unset; with neither usable, the root goes under the
// current folder.
std::filesystem::path DefaultDeviceRoot() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
        return std::filesystem::path(data) / "ZirkRemote";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "ZirkRemote";
    return std::filesystem::current_path() / "ZirkRemote";
}

std::optional<LauncherOptions> ParseLauncherOptions(const std::vector<std::string>& arguments,
                                                    const std::filesystem::path& defaultRoot,
                                                    std::string* error) {
    LauncherOptions options;
    options.root = defaultRoot;
    auto fail = [error](std::string text) {
        if (error)
            *error = std::move(text);
        return std::nullopt;
    };
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        if (option == "--headless") {
            options.headless = true;
            continue;
        }
        // Parsing goes on after the help flag, so a bad option behind it still fails the call.
        if (option == "--help" || option == "-h") {
            options.help = true;
            continue;
        }
        // The name is checked before its value, so an unknown last argument is reported as
        // unknown, and the final else below can only be --ir-input.
        if (option != "--root" && option != "--quit-after" && option != "--screenshot" &&
            option != "--ir-output" && option != "--ir-input")
            return fail("unknown option " + option);
        // An empty value is refused here; an empty path in the result means the option was not
        // given.
        if (i + 1 >= arguments.size() || arguments[i + 1].empty())
            return fail(option + " needs a value");
        const std::string& value = arguments[++i];
        if (option == "--root") {
            options.root = value;
        } else if (option == "--quit-after") {
            std::chrono::milliseconds after{};
            if (!ParseSeconds(value, after))
                return fail("--quit-after needs a number of seconds, not " + value);
            options.quitAfter = after;
        } else if (option == "--screenshot") {
            options.screenshot = value;
        } else if (option == "--ir-output") {
            options.irOutput = value;
        } else {
            options.irInput = value;
        }
    }
    return options;
}
