#include "tests/program_fixture.h"

#include "platform/host/standard_handheld.h"
#include "platform/user/menus/menus.h"
#include "remote/app/first_run.h"
#include "remote/views/screen_orientation.h"

namespace program_test {

std::wstring DevicePath(const std::wstring& name) {
    return std::wstring(kProgramFolder) + L"Devices\\" + name + L".qdv";
}

std::wstring ConfigurationPath() {
    return std::wstring(kProgramFolder) + L"ZirkRemote.cfg";
}

ProgramTest::ProgramTest() {
    // The screen and the windows' record of it are process-wide: each case starts upright.
    handheld::screen::set_orientation(handheld::screen::Orientation::portrait);
    NotifyOrientationChange();
    handheld::host::StandardHandheld handheld;
    handheld.root = device_.root();
    handheld.host_audio = false;
    handheld.open_on_host = false;
    handheld.user_answers = false;
    std::string error;
    EXPECT_TRUE(handheld::host::start_standard_handheld(handheld, &error)) << error;
    CString installError;
    EXPECT_TRUE(InstallOnFirstStart(&installError));
    std::filesystem::copy_file(ZIRK_FACE_LIBRARY,
                               device_.host_path(L"\\Program Files\\ZirkRemote\\RoZurOdo.dll"));
}

ProgramTest::~ProgramTest() {
    driver_.stop();
}

bool ProgramTest::Start() {
    app_ = std::make_unique<CQuilApp>();
    driver_.start([] { return AfxWinMain(nullptr, nullptr, nullptr, SW_SHOW); });
    return driver_.program_running() && Frame() != nullptr;
}

bool ProgramTest::Exit() {
    Tap(kExitButton);
    return driver_.wait_for_exit();
}

CMainFrame* ProgramTest::Frame() const {
    CWnd* main = app_ ? app_->m_pMainWnd : nullptr;
    return main && main->IsKindOf(RUNTIME_CLASS(CMainFrame)) ? static_cast<CMainFrame*>(main)
                                                             : nullptr;
}

CQuilView* ProgramTest::View() const {
    CMainFrame* frame = Frame();
    CView* view = frame ? frame->GetActiveView() : nullptr;
    return view && view->IsKindOf(RUNTIME_CLASS(CQuilView)) ? static_cast<CQuilView*>(view)
                                                            : nullptr;
}

CQuilDoc* ProgramTest::Document() const {
    CQuilView* view = View();
    CDocument* doc = view ? view->GetDocument() : nullptr;
    return doc && doc->IsKindOf(RUNTIME_CLASS(CQuilDoc)) ? static_cast<CQuilDoc*>(doc) : nullptr;
}

CString ProgramTest::Caption() const {
    CQuilView* view = View();
    return view ? view->GetDeviceCaption() : CString(L"<no view>");
}

void ProgramTest::ChooseFromMenu(const std::wstring& item) {
    driver_.respond(L"popup_menu", handheld::menus::choose(item));
    Tap(kMenuButton);
}

} // namespace program_test
