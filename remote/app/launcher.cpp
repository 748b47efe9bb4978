#include "remote/app/launcher.h"

#include <cstdio>

#include "platform/classlib/app.h"
#include "platform/hardware/infrared.h"
#include "platform/hardware/learn_input.h"
#include "platform/host/desktop.h"
#include "platform/host/recording_presenter.h"
#include "platform/host/standard_handheld.h"
#include "platform/kernel/device_root.h"
#include "platform/kernel/process_exit.h"
#include "platform/kernel/threads.h"
#include "platform/kernel/unicode.h"
#include "remote/app/first_run.h"
#include "remote/app/quil_app.h"

namespace {

constexpr std::chrono::seconds kThreadsEndLimit{10};

int Fail(const std::string& text) {
    std::fprintf(stderr, "ZirkRemote: %s\n", text.c_str());
    return 1;
}

// A value the program cannot use is refused before anything starts, as a bad option is.
int Refuse(const std::string& text) {
    std::fprintf(stderr, "ZirkRemote: %s\n", text.c_str());
    return 2;
}

// The receiver reads the file afresh at each learn, so a file that does not exist yet is a
// recording still to be made. One that exists and cannot be played is a mistake best told now.
bool CheckInfraredInput(const std::filesystem::path& path, std::string* error) {
    handheld::infrared::LearnInput input = handheld::infrared::read_learn_input(path);
    if (input.problem.empty() || input.missing)
        return true;
    *error = "the infrared input " + path.string() + " " + input.problem;
    return false;
}

// The face library is built beside the program; the first start copies it into the program
// folder, where the program looks for it.
void InstallFaceLibrary() {
    std::error_code ec;
    auto built = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path() / "RoZurOdo.dll";
    auto installed = handheld::device_root::to_host(u"\\Program Files\\ZirkRemote\\RoZurOdo.dll");
    if (ec || !installed || std::filesystem::exists(*installed, ec) ||
        !std::filesystem::exists(built, ec))
        return;
    std::filesystem::copy_file(built, *installed, ec);
}

} // namespace

int RunLauncher(CQuilApp& app, const LauncherOptions& options) {
    handheld::host::StandardHandheld handheld;
    handheld.root = options.root;
    handheld.ir_output = options.irOutput;
    handheld.host_audio = !options.headless;
    handheld.open_on_host = !options.headless;
    // Without a window nobody can tap a message box: its default button answers.
    handheld.user_answers = !options.headless;
    std::string error;
    if (!options.irOutput.empty() && !handheld::host::prepare_ir_output(options.irOutput, &error))
        return Refuse(error);
    if (!options.irInput.empty() && !CheckInfraredInput(options.irInput, &error))
        return Fail(error);
    // Read again at each learn, always from the folder the program was started in.
    handheld.ir_input =
        options.irInput.empty() ? options.irInput : std::filesystem::absolute(options.irInput);
    // A window nobody can see is no run: refused before the device root is touched.
    std::unique_ptr<handheld::host::Presenter> shown;
    if (options.headless) {
        shown = std::make_unique<handheld::host::HeadlessPresenter>();
    } else {
        auto desktop = std::make_unique<handheld::host::DesktopPresenter>(
            handheld::host::DesktopPresenter::Options{});
        if (!desktop->ok())
            return Fail(desktop->why_not_shown() +
                        "; run it with --headless to keep the screen in memory");
        shown = std::move(desktop);
    }
    if (!handheld::host::start_standard_handheld(handheld, &error))
        return Fail(error);
    CString installError;
    if (!InstallOnFirstStart(&installError))
        return Fail("first start: " + handheld::to_utf8(installError.GetString()));
    InstallFaceLibrary();
    handheld::host::RecordingPresenter recording(*shown, options.quitAfter);
    int code = handheld::host::run(recording,
                                   [] { return AfxWinMain(nullptr, nullptr, nullptr, SW_SHOW); });
    // The program's own threads have been ended by their owners; each is waited for before main
    // returns and the static objects they use are destroyed. One that would not end must not
    // meet them: the process ends at once, as on the handheld.
    if (!handheld::threads::join_created_threads(kThreadsEndLimit)) {
        std::fprintf(stderr, "ZirkRemote: a thread of the program would not end\n");
        ExitProcess(1);
    }
    if (!options.screenshot.empty() && !recording.save_png(options.screenshot))
        std::fprintf(stderr, "ZirkRemote: cannot write the screenshot %s\n",
                     options.screenshot.c_str());
    // The failed write was said when it happened; the codes sent after it are lost.
    if (handheld::infrared::output_failed() && code == 0)
        code = 1;
    // A run told to end after a time may end while start-up waits in "Select device" (a first
    // start, or a current device that could not be opened): that is a clean quit, not a failed
    // start.
    if (!app.HasStarted() && app.WasNoDeviceChosen()) {
        if (recording.timed_out())
            return code;
        return Fail("start-up ended: no device was chosen in \"Select device\"");
    }
    if (!app.HasStarted())
        return Fail("start-up failed: the current device could not be opened (see the "
                    "devices in \"\\Program Files\\ZirkRemote\\Devices\" under " +
                    options.root.string() + ")");
    return code;
}
