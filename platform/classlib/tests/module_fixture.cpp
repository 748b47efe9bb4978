/*
 * Makes a window whose object deletes itself with it, and whose command handler overwrites one
 * shared report that callers then fetch by value. The functions that create or wrap windows switch
 * to this module's state just for the length of the call, so the handler later runs without a
 * switch of its own.
 */
#include "platform/classlib/tests/module_fixture.h"

#include <cwchar>

#include "platform/classlib/window_classes.h"

namespace {

ModuleFixtureReport report{};

class FixtureWnd : public CWnd {
  public:
    BOOL OnCommand(WPARAM, LPARAM) override {
        // Cleared first, so a resource that is not found leaves an empty caption or width 0 and
        // not an earlier result.
        report = {};
        CDialog dialog;
        dialog.m_bFullScreen = FALSE;
        if (dialog.Create(1010u, this)) {
            dialog.GetWindowText(report.dialog_caption, 64);
            dialog.DestroyWindow();
        }
        CBitmap bitmap;
        BITMAP info{};
        if (bitmap.LoadBitmap(1004u) && bitmap.GetObject(sizeof info, &info))
            report.bitmap_width = info.bmWidth;
        return TRUE;
    }
    void PostNcDestroy() override { delete this; }
};

} // namespace

HWND module_fixture_create_window(HWND parent) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    auto* wnd = new FixtureWnd;
    if (!wnd->CreateEx(0, nullptr, L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent, nullptr)) {
        delete wnd;
        return nullptr;
    }
    return wnd->m_hWnd;
}

ModuleFixtureReport module_fixture_report() {
    return report;
}

bool module_fixture_wrap(HWND hwnd, bool* program_kept) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CWnd wrapper;
    if (!wrapper.Attach(hwnd))
        return false;
    *program_kept = CWnd::FromHandlePermanent(hwnd) != &wrapper;
    // Letting go comes before the wrapper leaves scope, because a CWnd destructor destroys a
    // window it still holds.
    return wrapper.Detach() == hwnd;
}
