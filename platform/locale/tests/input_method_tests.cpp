// The input method's result string, read the way a window reads it on WM_IME_COMPOSITION.
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/locale/input_method.h"
#include "platform/testing/driver.h"
#include "platform/testing/temp_device.h"
#include "platform/user/user.h"

namespace {

// Guards seen and order, which the window procedure fills on the driver's thread while the test
// body clears and reads them on its own.
std::mutex seen_lock;
std::vector<std::wstring> seen;
std::vector<UINT> order;

// Records the input method's messages and the result text. Composition messages without a result
// string, like other messages, go on to DefWindowProcW.
LRESULT ime_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_IME_STARTCOMPOSITION || msg == WM_IME_ENDCOMPOSITION) {
        std::lock_guard lock(seen_lock);
        order.push_back(msg);
        return 0;
    }
    // lp is a set of bits, so the result flag is tested with a mask and may arrive together with
    // others.
    if (msg == WM_IME_COMPOSITION && (lp & GCS_RESULTSTR)) {
        HIMC context = ImmGetContext(hwnd);
        // The first call passes no buffer and learns the size in bytes; the second fetches the
        // text into a string of bytes / 2 units.
        LONG bytes = ImmGetCompositionStringW(context, GCS_RESULTSTR, nullptr, 0);
        std::wstring text(static_cast<size_t>(bytes / 2), L'\0');
        ImmGetCompositionStringW(context, GCS_RESULTSTR, text.data(), static_cast<DWORD>(bytes));
        ImmReleaseContext(hwnd, context);
        // Taken only after the input method calls are done, so the lock is not held while they
        // run.
        std::lock_guard lock(seen_lock);
        order.push_back(msg);
        seen.push_back(text);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

HWND make_window() {
    // A static initializer runs once per process, so the class is registered a single time however
    // many tests make a window.
    static ATOM atom = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = ime_proc;
        wc.lpszClassName = L"ImeTestWindow";
        return RegisterClassW(&wc);
    }();
    (void)atom;
    return CreateWindowExW(0, L"ImeTestWindow", L"", WS_VISIBLE, 0, 0, 240, 320, nullptr, nullptr,
                           nullptr, nullptr);
}

TEST(InputMethod, ResultReachesTheWindowOfAnotherThread) {
    handheld::testing::TempDevice device;
    handheld::testing::Driver driver;
    // Atomic because the driver's thread stores the handle and the test's thread reads it.
    std::atomic<HWND> window{nullptr};
    {
        // The lists are global and may hold messages from another test. The block releases the
        // lock before the driver's thread can need it.
        std::lock_guard lock(seen_lock);
        seen.clear();
        order.clear();
    }
    // The window is created inside the driver because its messages go to the thread that created
    // it, and that thread runs the loop.
    driver.start([&] {
        window = make_window();
        MSG m;
        while (GetMessageW(&m, nullptr, 0, 0) > 0)
            DispatchMessageW(&m);
        return 0;
    });
    // The last character lies outside the basic plane and takes two units, so this text is 6 units
    // long and must come back with the pair intact.
    ASSERT_TRUE(handheld::ime::commit_result(window, L"\x00C9t\x00E9 \xD83D\xDE00"));
    ASSERT_TRUE(handheld::ime::commit_result(window, L"ok"));
    // An empty result is refused and must send nothing; the six messages expected below belong to
    // the two earlier commits.
    EXPECT_FALSE(handheld::ime::commit_result(window, L""));
    // Stopped before the lock is taken, so a window procedure still waiting for the lock can
    // finish.
    EXPECT_TRUE(driver.stop());
    std::lock_guard lock(seen_lock);
    EXPECT_EQ(seen, (std::vector<std::wstring>{L"\x00C9t\x00E9 \xD83D\xDE00", L"ok"}));
    EXPECT_EQ(order, (std::vector<UINT>{WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION,
                                        WM_IME_ENDCOMPOSITION, WM_IME_STARTCOMPOSITION,
                                        WM_IME_COMPOSITION, WM_IME_ENDCOMPOSITION}));
}

TEST(InputMethod, CountsAreTwoBytesAUnitAndSmallBuffersGetWholeUnits) {
    handheld::testing::TempDevice device;
    // This window belongs to the test's own thread, which runs no message loop; the commit must
    // succeed all the same.
    HWND hwnd = make_window();
    ASSERT_TRUE(handheld::ime::commit_result(hwnd, L"abcd"));
    HIMC context = ImmGetContext(hwnd);
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(ImmGetContext(hwnd), context) << "one context per window";
    EXPECT_EQ(ImmGetCompositionStringW(context, GCS_RESULTSTR, nullptr, 0), 8);
    wchar_t buffer[4] = {L'-', L'-', L'-', L'-'};
    // Five bytes hold two whole units, so 4 bytes are written and the odd one is left alone. The
    // dashes that remain show that no terminator is added.
    EXPECT_EQ(ImmGetCompositionStringW(context, GCS_RESULTSTR, buffer, 5), 4) << "2 whole units";
    EXPECT_EQ(std::wstring(buffer, 4), L"ab--");
    // With no composition under way the answer is 0 bytes, which is distinct from the error an
    // unknown index gives.
    EXPECT_EQ(ImmGetCompositionStringW(context, GCS_COMPSTR, nullptr, 0), 0);
    EXPECT_EQ(ImmGetCompositionStringW(context, 0x4000, nullptr, 0), IMM_ERROR_GENERAL);
    EXPECT_TRUE(ImmReleaseContext(hwnd, context));
    // The context goes with its window, so asking again for the destroyed handle must give null.
    DestroyWindow(hwnd);
    EXPECT_EQ(ImmGetContext(hwnd), nullptr);
    EXPECT_EQ(ImmGetCompositionStringW(nullptr, GCS_RESULTSTR, nullptr, 0), IMM_ERROR_GENERAL);
}

} // namespace
