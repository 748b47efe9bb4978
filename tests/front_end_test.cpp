// Help from the program's menu as the desktop program runs it: the host's viewer (here a
// stand-in xdg-open on PATH that writes down its argument) is started on the help page that the
// first start installed; when it cannot be, stderr says why and the program carries on.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/shell/launch_record.h"
#include "tests/program_fixture.h"

namespace program_test {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The desktop program's viewer, with PATH leading to a stand-in that records what it was given.
class FrontEnd : public ProgramTest {
  protected:
    FrontEnd() {
        tools_ = device_.root() / "host-tools";
        fs::create_directories(tools_);
        record_ = device_.root() / "viewer-argument.txt";
        const char* path = std::getenv("PATH");
        saved_path_ = path ? path : "";
        handheld::shell::set_open_on_host(true);
    }
    ~FrontEnd() override {
        handheld::shell::set_open_on_host(false);
        setenv("PATH", saved_path_.c_str(), 1);
    }

    void InstallStandInViewer() {
        fs::path viewer = tools_ / "xdg-open";
        std::ofstream(viewer) << "#!/bin/sh\nprintf '%s' \"$1\" > '" << record_.string()
                              << ".part'\n/bin/mv '" << record_.string() << ".part' '"
                              << record_.string() << "'\n";
        fs::permissions(viewer, fs::perms::owner_all);
    }
    // Only the stand-in's folder: a viewer installed on the host is not found.
    void UseOnlyTheTools() { setenv("PATH", tools_.c_str(), 1); }

    // The stand-in runs as a process of its own: waits a bounded time for its record.
    std::string ViewerArgument() {
        for (int i = 0; i < 200 && !fs::exists(record_); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        return fs::exists(record_) ? ReadText(record_) : std::string("<viewer not started>");
    }

    fs::path tools_;
    fs::path record_;
    std::string saved_path_;
};

TEST_F(FrontEnd, HelpStartsTheViewerOnTheHelpPageTheFirstStartInstalled) {
    const fs::path page = device_.host_path(L"\\Windows\\ZirkRemote.htm");
    ASSERT_TRUE(fs::is_regular_file(page)) << "the first start installs no help page";
    EXPECT_EQ(ReadText(page), ReadText(ZIRK_HELP_SOURCE));
    InstallStandInViewer();
    UseOnlyTheTools();
    ASSERT_TRUE(Start());
    handheld::shell::clear_launches();
    ChooseFromMenu(L"Help");
    EXPECT_EQ(ViewerArgument(), page.string());
    auto launches = handheld::shell::launches();
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_TRUE(launches[0].opened_on_host);
    EXPECT_TRUE(driver_.program_running());
    EXPECT_TRUE(Exit());
}

// Each failure is said on stderr with its cause; the program ignores it and goes on.
TEST_F(FrontEnd, AViewerThatCannotStartIsExplainedOnStderr) {
    const fs::path page = device_.host_path(L"\\Windows\\ZirkRemote.htm");
    // A missing page is named by its place on the host, where it can be put back.
    const std::string missing = "the file " + page.string() + " does not exist";
    struct Case {
        const char* what;
        bool help_page;
        bool viewer;
        std::string said;
    } cases[] = {
        {"no help page", false, true, missing},
        {"no viewer", true, false, "cannot start xdg-open"},
    };
    ASSERT_TRUE(Start());
    UseOnlyTheTools();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path aside = page.string() + ".aside";
        if (!c.help_page)
            fs::rename(page, aside);
        if (c.viewer)
            InstallStandInViewer();
        else
            fs::remove(tools_ / "xdg-open");
        testing::internal::CaptureStderr();
        ChooseFromMenu(L"Help");
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        EXPECT_FALSE(fs::exists(record_)) << "the viewer was started";
        EXPECT_TRUE(driver_.program_running());
        EXPECT_EQ(TopDialog(), nullptr) << "a failed Help shows something";
        if (!c.help_page)
            fs::rename(aside, page);
    }
    EXPECT_TRUE(Exit());
}

} // namespace
} // namespace program_test
