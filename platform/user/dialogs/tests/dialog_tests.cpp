// Dialogs from templates in memory and in resources, run modally on the thread that asks,
// ended from any thread, answering taps and the dialog manager's keys.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "platform/kernel/last_error.h"
#include "platform/kernel/threads.h"
#include "platform/testing/driver.h"
#include "platform/testing/reference_image.h"
#include "platform/testing/temp_device.h"
#include "platform/user/dialogs/dialogs.h"
#include "platform/user/dialogs/tests/test_controls.h"
#include "platform/user/resources/resources.h"
#include "platform/user/window_manager.h"

namespace dialogs_test {
namespace {

using handheld::testing::Driver;
using handheld::testing::TempDevice;

// What recording_proc notes about the dialog. The single values are atomic because the dialog
// often runs on another thread while the test's thread polls them.
struct Seen {
    std::atomic<HWND> dialog{nullptr};
    std::atomic<DWORD> init_thread{0};
    std::atomic<LPARAM> init_param{0};
    std::atomic<HWND> init_focus{nullptr};
    std::vector<int> commands;
};
// A dialog procedure gets no pointer to the fixture, so it finds the current test's record here;
// the fixture sets and clears it.
Seen* seen = nullptr;

INT_PTR CALLBACK recording_proc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_INITDIALOG:
        seen->init_thread = GetCurrentThreadId();
        seen->init_param = lp;
        // wParam of WM_INITDIALOG is the control that is to get the focus, null when there is
        // none.
        seen->init_focus = reinterpret_cast<HWND>(wp);
        // Stored last: tests wait for this handle, and once they see it the three values above are
        // already in place.
        seen->dialog = dialog;
        // TRUE lets the dialog manager put the focus on the control it proposed.
        return TRUE;
    case WM_USER + 7:
        // A result that travels through DWLP_MSGRESULT.
        SetWindowLongPtrW(dialog, DWLP_MSGRESULT, static_cast<LONG_PTR>(wp) * 3);
        // The return value of a dialog procedure only says that the message was handled; the
        // sender gets what was stored in DWLP_MSGRESULT. A wParam of 14 comes back as 42.
        return TRUE;
    case WM_COMMAND:
        seen->commands.push_back(LOWORD(wp));
        // Other buttons are only recorded. The dialog's result is the command's own ID, so a test
        // can tell from the result which button ended it.
        if (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL)
            EndDialog(dialog, LOWORD(wp));
        return TRUE;
    default:
        return FALSE;
    }
}

class Dialogs : public ::testing::Test {
  protected:
    Dialogs() {
        register_test_controls();
        seen = &record;
    }
    // This body runs before the members are destroyed, so seen never points at a record that is
    // gone.
    ~Dialogs() override { seen = nullptr; }

    static RECT window_rect(HWND hwnd) {
        RECT r{};
        GetWindowRect(hwnd, &r);
        return r;
    }
    // Lets the test's thread serve messages until the condition holds (real time, at most 5 s).
    bool wait_for(const std::function<bool()>& condition) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // The condition is tested before the deadline, so one that already holds succeeds without
        // serving any message.
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            // The driver gets slices of 20 ms, so the deadline above is looked at again between
            // them.
            driver.run_until(condition, std::chrono::milliseconds(20));
            handheld::user::wait_for_activity(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Members are built in this order and destroyed in reverse, so the device is there before the
    // driver and outlives it.
    TempDevice device;
    Driver driver;
    Seen record;
};

// Positions and sizes are in dialog units. The label has no WS_TABSTOP, which makes button 101 the
// first tab stop although it is the second item.
TemplateBuilder small_template(DWORD style = WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_SETFONT) {
    TemplateBuilder t(style, 0, 10, 20, 120, 60, L"Worker", 8, L"Tahoma");
    t.item(L"TestLabel", 100, L"Label", 4, 4, 60, 10, WS_VISIBLE);
    t.item(L"TestButton", 101, L"First", 4, 20, 40, 14, WS_VISIBLE | WS_TABSTOP);
    t.item(L"TestButton", 102, L"Second", 50, 20, 40, 14, WS_VISIBLE | WS_TABSTOP);
    return t;
}

// The dialog runs on a worker thread; a third thread talks to it and ends it; the owner on the
// test's thread is disabled meanwhile.
TEST_F(Dialogs, ModalDialogOnAWorkerEndedFromAThirdThread) {
    HWND owner = CreateWindowExW(0, L"TestLabel", L"owner", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320,
                                 nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
    TemplateBuilder t = small_template();
    // The test waits for this to leave 0, so the dialog has to end with another value, here 77.
    std::atomic<INT_PTR> result{0};
    DWORD worker_id = 0;
    std::thread worker([&] {
        worker_id = GetCurrentThreadId();
        result = DialogBoxIndirectParamW(nullptr, t.get(), owner, recording_proc, 42);
    });
    // A plain blocking wait could hang: the owner belongs to this thread, and what the worker
    // sends to it is answered only while this thread serves messages.
    ASSERT_TRUE(wait_for([&] { return record.dialog.load() != nullptr; }));
    HWND dialog = record.dialog;
    // The handle is recorded during WM_INITDIALOG, before the dialog is shown, so the checks of
    // visibility need the rest of the work done first.
    driver.run_until_idle();
    EXPECT_FALSE(IsWindowEnabled(owner));
    EXPECT_TRUE(IsWindowVisible(dialog));
    HWND first_stop = GetDlgItem(dialog, 101);

    LRESULT answered = 0;
    std::thread third([&] {
        answered = SendMessageW(dialog, WM_USER + 7, 14, 0); // served inside the modal loop
        EndDialog(dialog, 77);
    });
    // This thread can block here, because the third thread talks only to the dialog, which the
    // worker serves.
    third.join();
    // The worker gives the owner back through a message to this thread: keep serving it.
    ASSERT_TRUE(wait_for([&] { return result.load() != 0; }));
    worker.join();
    EXPECT_EQ(answered, 42);
    EXPECT_EQ(result.load(), 77);
    // worker_id is a plain variable; the join above is what makes reading it here sound.
    EXPECT_EQ(record.init_thread.load(), worker_id);
    EXPECT_EQ(record.init_param.load(), 42);
    EXPECT_EQ(record.init_focus.load(), first_stop);
    EXPECT_FALSE(IsWindow(dialog));
    driver.run_until_idle();
    EXPECT_TRUE(IsWindowEnabled(owner));
    DestroyWindow(owner);
}

TEST_F(Dialogs, TemplateControlsAreChildrenAtTheirDialogUnits) {
    TemplateBuilder t = small_template(WS_POPUP | WS_CAPTION | DS_SETFONT);
    HWND dialog = CreateDialogIndirectParamW(nullptr, t.get(), nullptr, recording_proc, 5);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(IsWindowVisible(dialog)); // no WS_VISIBLE in the template
    wchar_t cls[32];
    GetClassNameW(dialog, cls, 32);
    EXPECT_STREQ(cls, L"Dialog");
    HWND label = GetDlgItem(dialog, 100);
    HWND second = GetDlgItem(dialog, 102);
    ASSERT_NE(label, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GetDlgCtrlID(second), 102);

    // Controls and the client area sit where MapDialogRect puts their dialog units.
    RECT units{50, 20, 90, 34};
    // These are the edges of the "Second" button, whose template entry is 50, 20 with a size of 40
    // by 14: right is 50 + 40 = 90, bottom 20 + 14 = 34. The call converts them to pixels in
    // place.
    ASSERT_TRUE(MapDialogRect(dialog, &units));
    RECT placed = window_rect(second);
    POINT origin{0, 0};
    // GetWindowRect answers in screen coordinates, the units count from the client area, so the
    // client's origin is subtracted below.
    ClientToScreen(dialog, &origin);
    EXPECT_EQ(placed.left - origin.x, units.left);
    EXPECT_EQ(placed.top - origin.y, units.top);
    EXPECT_EQ(placed.right - placed.left, units.right - units.left);
    RECT client, size{0, 0, 120, 60};
    GetClientRect(dialog, &client);
    MapDialogRect(dialog, &size);
    // The 120 by 60 units of the template are the client area; the caption comes on top of them.
    EXPECT_EQ(client.right, size.right);
    EXPECT_EQ(client.bottom, size.bottom);
    // Without an owner the dialog's units place it on the screen.
    RECT at{10, 20, 0, 0};
    MapDialogRect(dialog, &at);
    EXPECT_EQ(window_rect(dialog).left, at.left);

    // Every control got the dialog's font.
    auto font = SendMessageW(dialog, WM_GETFONT, 0, 0);
    EXPECT_NE(font, 0);
    EXPECT_EQ(SendMessageW(label, WM_GETFONT, 0, 0), font);

    EXPECT_TRUE(SetDlgItemTextW(dialog, 100, L"changed"));
    wchar_t text[32];
    // The count leaves out the terminating null: "changed" has seven characters.
    EXPECT_EQ(GetDlgItemTextW(dialog, 100, text, 32), 7u);
    EXPECT_STREQ(text, L"changed");
    EXPECT_FALSE(SetDlgItemTextW(dialog, 999, L"x"));
    EXPECT_EQ(GetDlgItemTextW(dialog, 999, text, 32), 0u);
    // The buffer still held "changed" from the call before, so this shows that a missing control
    // empties it.
    EXPECT_STREQ(text, L"");
    DestroyWindow(dialog);
    // The handle is dead by now, and the call has to refuse it.
    EXPECT_FALSE(MapDialogRect(dialog, &units));
}

TEST_F(Dialogs, DialogUnitsFollowTheFont) {
    // Creates the dialog of a resource, measures it and destroys it; returns one base unit in
    // pixels together with the width of control 1000.
    auto base = [](LPCWSTR name) {
        HWND d = CreateDialogParamW(nullptr, name, nullptr, recording_proc, 0);
        // Four units across and eight down are exactly one base unit, so after the mapping right
        // and bottom are the base units themselves.
        RECT r{0, 0, 4, 8};
        MapDialogRect(d, &r);
        HWND label = GetDlgItem(d, 1000);
        RECT placed = {};
        GetWindowRect(label, &placed);
        DestroyWindow(d);
        return std::pair{r, placed.right - placed.left};
    };
    auto [small, small_width] = base(MAKEINTRESOURCEW(1010));
    auto [large, large_width] = base(MAKEINTRESOURCEW(1011));
    // Four horizontal units are one average character, eight vertical ones a line.
    EXPECT_GE(small.right, 4);
    EXPECT_LE(small.right, 9);
    EXPECT_GE(small.bottom, 10);
    EXPECT_LE(small.bottom, 16);
    // The two dialogs differ in font size, and glyph metrics do not double exactly, hence the
    // slack of three pixels.
    EXPECT_NEAR(large.bottom, 2 * small.bottom, 3);
    EXPECT_GT(large_width, small_width * 3 / 2);
    // The control is 118 units wide, and adding 2 before dividing by 4 rounds to the nearest
    // pixel: with a base unit of 5, 590 / 4 = 147.5 becomes 148.
    EXPECT_EQ(small_width, (118 * small.right + 2) / 4);

    LONG units = GetDialogBaseUnits();
    // The low word is the horizontal unit, the high word the vertical one.
    EXPECT_GT(LOWORD(units), 0);
    EXPECT_GT(HIWORD(units), 0);
}

TEST_F(Dialogs, ResourceDialogAnswersTapsAndKeys) {
    // Each case brings the same dialog to its end in another way; act runs on the test's thread
    // once the dialog is up.
    struct Case {
        const char* how;
        std::function<void(Driver&, HWND)> act;
        INT_PTR result;
    } cases[] = {
        {"tap on Ok",
         [](Driver& d, HWND dialog) {
             RECT r = window_rect(GetDlgItem(dialog, IDOK));
             d.tap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
         },
         IDOK},
        {"Enter", [](Driver& d, HWND) { d.press_key(VK_RETURN); }, IDOK},
        {"Escape", [](Driver& d, HWND) { d.press_key(VK_ESCAPE); }, IDCANCEL},
        {"close button",
         [](Driver& d, HWND dialog) {
             RECT w = window_rect(dialog);
             // The point is counted from the window's top right corner. CaptionOkButtonSendsIdOk
             // taps the same spot and gets IDOK there, because of its extended style.
             d.tap(w.right - 3 - 14, w.top + 1 + 13);
         },
         IDCANCEL},
    };
    for (const auto& c : cases) {
        // The record is shared by the cases: a handle left from the previous one would satisfy the
        // wait below before the new dialog exists.
        record.dialog = nullptr;
        // The dialog runs as the driver's program, so what DialogBoxParamW returns becomes the
        // exit code checked below.
        driver.start([] {
            return static_cast<int>(
                DialogBoxParamW(nullptr, MAKEINTRESOURCEW(1010), nullptr, recording_proc, 0));
        });
        ASSERT_TRUE(driver.run_until([&] { return record.dialog.load() != nullptr; })) << c.how;
        driver.run_until_idle();
        c.act(driver, record.dialog);
        ASSERT_TRUE(driver.wait_for_exit()) << c.how;
        EXPECT_EQ(driver.exit_code(), c.result) << c.how;
        EXPECT_FALSE(IsWindow(record.dialog)) << c.how;
        driver.stop();
    }
}

TEST_F(Dialogs, TabMovesThroughTheTabStopsAndBack) {
    driver.start([] {
        return static_cast<int>(
            DialogBoxParamW(nullptr, MAKEINTRESOURCEW(1010), nullptr, recording_proc, 0));
    });
    ASSERT_TRUE(driver.run_until([&] { return record.dialog.load() != nullptr; }));
    HWND dialog = record.dialog;
    driver.run_until_idle();
    HWND list = GetDlgItem(dialog, 1000), ok = GetDlgItem(dialog, IDOK),
         cancel = GetDlgItem(dialog, IDCANCEL);
    EXPECT_EQ(GetFocus(), list); // WM_INITDIALOG answered TRUE: the first tab stop
    driver.press_key(VK_TAB);
    EXPECT_EQ(GetFocus(), ok);
    driver.press_key(VK_TAB);
    EXPECT_EQ(GetFocus(), cancel);
    driver.press_key(VK_TAB);
    EXPECT_EQ(GetFocus(), list); // round again
    // Shift is held down around the Tab, which turns the direction round: from the list back to
    // Cancel.
    handheld::input::key_down(VK_SHIFT);
    driver.press_key(VK_TAB);
    handheld::input::key_up(VK_SHIFT);
    EXPECT_EQ(GetFocus(), cancel);
    // Enter on a focused push button presses that button.
    driver.press_key(VK_RETURN);
    ASSERT_TRUE(driver.wait_for_exit());
    // The focus was on Cancel, so IDCANCEL and not IDOK shows that the focused button goes before
    // the default one.
    EXPECT_EQ(driver.exit_code(), IDCANCEL);
    // The characters of Tab and Enter never reached the controls.
    for (HWND c : {list, ok, cancel}) {
        // The windows are gone by now; the test controls' message records are read by their old
        // handles.
        for (UINT m : messages_of(c))
            EXPECT_NE(m, WM_CHAR);
    }
}

TEST_F(Dialogs, CaptionOkButtonSendsIdOk) {
    TemplateBuilder t(WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_SETFONT, WS_EX_CAPTIONOKBTN, 0, 0,
                      150, 100, L"Settings", 8, L"Tahoma");
    t.item(L"TestLabel", 100, L"Tap ok in the caption", 4, 4, 140, 10, WS_VISIBLE);
    // The template is captured by reference, which holds because the test waits for the program's
    // exit before t goes out of scope.
    driver.start([&] {
        return static_cast<int>(
            DialogBoxIndirectParamW(nullptr, t.get(), nullptr, recording_proc, 0));
    });
    ASSERT_TRUE(driver.run_until([&] { return record.dialog.load() != nullptr; }));
    driver.run_until_idle();
    RECT w = window_rect(record.dialog);
    driver.tap(w.left + 20, w.top + 13); // the caption, away from the button: nothing
    // Had that tap counted as the button, the dialog and with it the program would have ended.
    EXPECT_TRUE(driver.program_running());
    driver.tap(w.right - 3 - 14, w.top + 1 + 13);
    ASSERT_TRUE(driver.wait_for_exit());
    // The button in the caption is the only one here: the template has just a label, so the
    // command can come from nowhere else.
    EXPECT_EQ(driver.exit_code(), IDOK);
}

// A page of a sheet: a child dialog inside its parent, placed in the parent's client area.
TEST_F(Dialogs, ChildDialogLivesInsideItsParent) {
    HWND parent = CreateWindowExW(0, L"TestLabel", L"", WS_POPUP | WS_VISIBLE, 0, 30, 240, 290,
                                  nullptr, nullptr, nullptr, nullptr);
    TemplateBuilder t(WS_CHILD | WS_VISIBLE | DS_CONTROL | DS_SETFONT, 0, 4, 8, 100, 50, L"", 8,
                      L"Tahoma");
    t.item(L"TestButton", 7, L"Inside", 0, 0, 40, 14, WS_VISIBLE | WS_TABSTOP);
    HWND page = CreateDialogIndirectParamW(nullptr, t.get(), parent, recording_proc, 0);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(IsChild(parent, page));
    EXPECT_EQ(GetParent(page), parent);
    EXPECT_TRUE(IsWindowVisible(page));
    RECT units{4, 8, 0, 0};
    MapDialogRect(page, &units);
    POINT origin{0, 0};
    ClientToScreen(page, &origin);
    EXPECT_EQ(origin.x, units.left);
    // The parent starts at y = 30 and has neither caption nor border, so its client area starts
    // there too; x needs no such offset as the parent is at 0.
    EXPECT_EQ(origin.y, 30 + units.top);
    // With no control to start from, the search gives the first tab stop.
    EXPECT_EQ(GetNextDlgTabItem(page, nullptr, FALSE), GetDlgItem(page, 7));
    DestroyWindow(parent);
    // Destroying a parent destroys its children, so the page needs no call of its own.
    EXPECT_FALSE(IsWindow(page));
}

TEST_F(Dialogs, IntegersAndChecksThroughControls) {
    TemplateBuilder t(WS_POPUP | DS_SETFONT, 0, 0, 0, 100, 40, L"", 8, L"Tahoma");
    t.item(L"TestLabel", 10, L"", 0, 0, 40, 10, WS_VISIBLE);
    HWND dialog = CreateDialogIndirectParamW(nullptr, t.get(), nullptr, recording_proc, 0);
    ASSERT_NE(dialog, nullptr);
    // The rows go to the edges of both ranges: 4294967295 is the largest unsigned value and the
    // next one fails, while 2147483648 is one more than the largest signed value. Spaces around
    // the number are accepted, letters after it are not, and a failure gives the value 0.
    struct Case {
        const wchar_t* text;
        BOOL is_signed;
        UINT value;
        BOOL ok;
    } cases[] = {
        {L"42", FALSE, 42, TRUE},
        {L" 17 ", FALSE, 17, TRUE},
        {L"-5", TRUE, static_cast<UINT>(-5), TRUE},
        {L"-5", FALSE, 0, FALSE},
        {L"4294967295", FALSE, 4294967295u, TRUE},
        {L"4294967296", FALSE, 0, FALSE},
        {L"2147483648", TRUE, 0, FALSE},
        {L"12a", FALSE, 0, FALSE},
        {L"", FALSE, 0, FALSE},
    };
    for (const auto& c : cases) {
        SetDlgItemTextW(dialog, 10, c.text);
        // Neither TRUE nor FALSE, so the check below also fails if the call leaves the flag
        // unwritten.
        BOOL ok = -1;
        EXPECT_EQ(GetDlgItemInt(dialog, 10, &ok, c.is_signed), c.value) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
    }
    // The TRUE makes the bits count as signed; read as unsigned, the same value would be
    // 4294967284.
    SetDlgItemInt(dialog, 10, static_cast<UINT>(-12), TRUE);
    wchar_t text[16];
    GetDlgItemTextW(dialog, 10, text, 16);
    EXPECT_STREQ(text, L"-12");
    // The dialog has no button at all, and IDOK is still reported as the default. The low word
    // holds the ID, the high word the flag that there is one.
    EXPECT_EQ(SendMessageW(dialog, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));
    SendMessageW(dialog, DM_SETDEFID, 10, 0);
    // Item 10 is a label: the dialog keeps the ID it was given, button or not.
    EXPECT_EQ(LOWORD(SendMessageW(dialog, DM_GETDEFID, 0, 0)), 10);
    DestroyWindow(dialog);
}

TEST_F(Dialogs, BadTemplatesAndMissingResourcesFail) {
    // -1 stands for a dialog that could not be created, so it differs from the results the other
    // tests end their dialogs with.
    EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(4242), nullptr, recording_proc, 0), -1);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
    // A control of a class nobody registered makes the whole dialog fail ...
    TemplateBuilder t(WS_POPUP, 0, 0, 0, 10, 10, L"");
    t.item(L"NoSuchClass", 1, L"", 0, 0, 5, 5, WS_VISIBLE);
    EXPECT_EQ(CreateDialogIndirectParamW(nullptr, t.get(), nullptr, recording_proc, 0), nullptr);
    // This has to be checked before the lenient dialog below, which does get WM_INITDIALOG and
    // fills in the record.
    EXPECT_EQ(record.dialog.load(), nullptr); // WM_INITDIALOG never came
    // ... unless the template says to go on without it.
    TemplateBuilder lenient(WS_POPUP | DS_NOFAILCREATE, 0, 0, 0, 10, 10, L"");
    lenient.item(L"NoSuchClass", 1, L"", 0, 0, 5, 5, WS_VISIBLE);
    HWND d = CreateDialogIndirectParamW(nullptr, lenient.get(), nullptr, recording_proc, 0);
    EXPECT_NE(d, nullptr);
    DestroyWindow(d);
    // The window is already destroyed, so there is no dialog left to end.
    EXPECT_FALSE(EndDialog(d, 1));
}

// The program's dialogs build an empty template: 1024 zero bytes with only WS_POPUP set, and
// create every control in code.
TEST_F(Dialogs, EmptyTemplateOfTheProgramsDialogs) {
    std::vector<DWORD> block(256, 0); // DWORD-aligned, as the handheld's allocation is
    auto* t = reinterpret_cast<DLGTEMPLATE*>(block.data());
    // All else stays zero: no items, no position or size, and empty menu, class and title.
    t->style = WS_POPUP;
    HWND dialog = CreateDialogIndirectParamW(nullptr, t, nullptr, recording_proc, 3);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(record.init_param.load(), 3);
    EXPECT_EQ(record.init_focus.load(), nullptr); // no controls
    RECT r;
    GetWindowRect(dialog, &r);
    // The size in the template is zero and the style adds no caption or border, so nothing is left
    // to give the window an extent.
    EXPECT_EQ(r.right - r.left, 0);
    EXPECT_EQ(r.bottom - r.top, 0);
    EXPECT_EQ(GetWindow(dialog, GW_CHILD), nullptr);
    DestroyWindow(dialog);

    auto proc = [](HWND d, UINT msg, WPARAM, LPARAM lp) -> INT_PTR {
        if (msg == WM_INITDIALOG) {
            MoveWindow(d, 0, 0, 240, 320, FALSE); // as the class library makes it full screen
            // The result is the init parameter, so the 11 passed below has to come back from a
            // dialog that ended while it was being initialised.
            EndDialog(d, lp);
        }
        return FALSE;
    };
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, t, nullptr, proc, 11), 11);
}

TEST_F(Dialogs, EndedDuringInitialisationNeverShows) {
    auto proc = [](HWND dialog, UINT msg, WPARAM, LPARAM) -> INT_PTR {
        if (msg == WM_INITDIALOG) {
            EndDialog(dialog, 9); // as the chooser does with nothing to list
            return TRUE;
        }
        return FALSE;
    };
    TemplateBuilder t = small_template();
    // The call runs on the test's own thread with nobody to tap or press a key; it returns only
    // because the end asked for in WM_INITDIALOG is honoured.
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, t.get(), nullptr, proc, 0), 9);
    EXPECT_FALSE(driver.find_window(L"Dialog").has_value());
}

// Closing the program while a dialog is up: the dialog ends as cancelled and the quit reaches
// the program's own loop.
TEST_F(Dialogs, QuitEndsTheDialogAndReachesTheOuterLoop) {
    driver.start([] {
        INT_PTR r = DialogBoxParamW(nullptr, MAKEINTRESOURCEW(1010), nullptr, recording_proc, 0);
        MSG m;
        // GetMessageW returns 0 only for WM_QUIT. If the dialog's loop had swallowed the quit and
        // another message came first, the exit code would be -5 instead of the dialog's result.
        return GetMessageW(&m, nullptr, 0, 0) == 0 ? static_cast<int>(r) : -5;
    });
    ASSERT_TRUE(driver.find_window(L"Dialog").has_value());
    ASSERT_TRUE(driver.stop());
    // The dialog was never answered, so IDCANCEL comes from the quit, and seeing it here also
    // proves that the outer loop got its WM_QUIT.
    EXPECT_EQ(driver.exit_code(), IDCANCEL);
    EXPECT_FALSE(driver.find_window(L"Dialog").has_value());
}

TEST_F(Dialogs, ScreenshotOfTheChooser) {
    driver.start([] {
        return static_cast<int>(
            DialogBoxParamW(nullptr, MAKEINTRESOURCEW(1010), nullptr, recording_proc, 0));
    });
    ASSERT_TRUE(driver.run_until([&] { return record.dialog.load() != nullptr; }));
    auto shot = driver.screen();
    EXPECT_EQ(handheld::testing::compare_with_reference(
                  shot, std::filesystem::path(ZIRK_REFERENCE_DIR) / "dialog.png",
                  std::filesystem::path(ZIRK_BINARY_DIR) / "screenshots"),
              "");
    // The samples are taken relative to the window's rectangle, so they follow the dialog wherever
    // its units place it.
    RECT w = window_rect(record.dialog);
    // The caption is the caption colour, the body the dialog's white.
    EXPECT_EQ(shot.at(w.left + 40, w.top + 3), GetSysColor(COLOR_ACTIVECAPTION));
    EXPECT_EQ(shot.at(w.left + 3, w.bottom - 3), RGB(255, 255, 255));
    // The dialog is modal and still up after the picture, so it has to be answered before the
    // program can exit.
    driver.press_key(VK_ESCAPE);
    ASSERT_TRUE(driver.wait_for_exit());
}

} // namespace
} // namespace dialogs_test
