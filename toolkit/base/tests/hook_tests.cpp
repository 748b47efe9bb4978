// Window hooks on real windows of the platform.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/testing/temp_device.h"
#include "toolkit/base/hooks/window_hook.h"

namespace {

using handheld::testing::TempDevice;

// The log of the running fixture. A window procedure is a plain function with no object to reach
// the log through, hence the global; TearDown sets it back to null.
std::vector<std::string>* journal = nullptr;

LRESULT own_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    // The answer 7 marks a message that reached the window itself, which sets it apart from the
    // hooks' answers 0, 11 and 33.
    if (message == WM_USER + 50) {
        journal->push_back("own");
        return 7;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

class Recorder : public WindowHook {
  public:
    Recorder(std::string name, bool keep = false, LRESULT answer = 0)
        : name_(std::move(name)), keep_(keep), answer_(answer) {}
    LRESULT handle_message(UINT message, WPARAM, LPARAM, bool* pass_on) override {
        if (message != WM_USER + 50)
            return 0;
        journal->push_back(name_);
        // The name is logged first, so a hook that detaches itself here still shows in the
        // journal. The action must not delete this hook, since keep_ and answer_ are read after
        // it.
        if (action)
            action();
        if (keep_)
            *pass_on = false;
        return answer_;
    }
    std::function<void()> action;

  private:
    std::string name_;
    bool keep_;
    LRESULT answer_;
};

class WindowHooks : public testing::Test {
  protected:
    void SetUp() override {
        journal = &log_;
        WNDCLASSW wc{};
        wc.lpfnWndProc = own_procedure;
        wc.lpszClassName = L"HookTestClass";
        RegisterClassW(&wc);
        window_ = CreateWindowExW(0, L"HookTestClass", L"", WS_POPUP, 0, 0, 10, 10, nullptr,
                                  nullptr, nullptr, nullptr);
        ASSERT_NE(window_, nullptr);
    }
    void TearDown() override {
        // A test may have destroyed the window already.
        if (IsWindow(window_))
            DestroyWindow(window_);
        journal = nullptr;
    }
    LRESULT send() { return SendMessageW(window_, WM_USER + 50, 0, 0); }
    WNDPROC procedure() const {
        return reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window_, GWLP_WNDPROC));
    }

    TempDevice device_;
    std::vector<std::string> log_;
    HWND window_ = nullptr;
};

TEST_F(WindowHooks, HooksRunLastAttachedFirstAndTheFirstThatKeepsDecides) {
    Recorder first("first", true, 11), second("second"), third("third", true, 33);
    first.attach(window_);
    EXPECT_EQ(procedure(), window_hook_proc);
    second.attach(window_);
    third.attach(window_);
    // third asks to keep the message with 33, yet second and first still run. The answer is that
    // of first, the last keeper called, and the window's own procedure is left out.
    EXPECT_EQ(send(), 11);
    EXPECT_EQ(log_, (std::vector<std::string>{"third", "second", "first"}));
    log_.clear();
    first.detach();
    third.detach();
    EXPECT_EQ(send(), 7); // passed on to the window's own procedure
    EXPECT_EQ(log_, (std::vector<std::string>{"second", "own"}));
    second.detach();
    // Detaching the last hook puts the window's original procedure back.
    EXPECT_EQ(procedure(), own_procedure);
    EXPECT_EQ(second.window(), nullptr);
}

TEST_F(WindowHooks, AHookMayDetachItselfOrOthersDuringTheWalk) {
    Recorder a("a"), b("b"), c("c");
    // On the heap, so that c can delete it in the middle of a walk.
    auto* doomed = new Recorder("doomed");
    a.attach(window_);
    doomed->attach(window_);
    b.attach(window_);
    c.attach(window_);
    // c (called first) detaches b and deletes doomed; b then removes itself — no one touches
    // a hook that has gone.
    c.action = [&] {
        b.detach();
        delete doomed;
    };
    EXPECT_EQ(send(), 7);
    // The walk would be c, b, doomed, a. The two removed by c lose their turn, and the walk still
    // reaches a and the window.
    EXPECT_EQ(log_, (std::vector<std::string>{"c", "a", "own"}));
    log_.clear();
    a.action = [&] { a.detach(); };
    // c needs a new action before the second send, since the old one would delete doomed again.
    c.action = [&] { c.detach(); };
    EXPECT_EQ(send(), 7);
    EXPECT_EQ(log_, (std::vector<std::string>{"c", "a", "own"}));
    EXPECT_EQ(procedure(), own_procedure);
}

TEST_F(WindowHooks, DestroyingTheWindowDetachesEveryHook) {
    Recorder a("a"), b("b");
    a.attach(window_);
    b.attach(window_);
    // Both hooks are still attached here, so it is the end of the window that must clear their
    // handles.
    DestroyWindow(window_);
    EXPECT_EQ(a.window(), nullptr);
    EXPECT_EQ(b.window(), nullptr);
}

} // namespace
