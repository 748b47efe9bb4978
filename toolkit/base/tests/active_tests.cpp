// The application object and the active-object scheduler on the platform's message queues.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/testing/temp_device.h"
#include "toolkit/base/active/active_object.h"
#include "toolkit/base/active/active_scheduler.h"
#include "toolkit/base/app/application.h"

namespace {

using handheld::testing::TempDevice;

// Active object that leaves a trace of its callbacks. RunL writes the bare name and notes the
// thread it ran on, DoCancel writes "cancel " and the name, so the log tells a normal completion
// from a cancel.
class Recorded : public CActive {
  public:
    explicit Recorded(std::vector<std::string>& log, std::string name)
        : log_(log), name_(std::move(name)) {}
    void RunL() override {
        log_.push_back(name_);
        thread = std::this_thread::get_id();
    }
    void DoCancel() override {
        log_.push_back("cancel " + name_);
        // The completion is reported from inside DoCancel, on the cancelling thread, so the wait
        // in cancel has something to find without a second thread.
        if (complete_on_cancel)
            notify();
    }
    bool complete_on_cancel = true;
    std::thread::id thread;

  private:
    // A reference, so that several objects write into one log and their order relative to each
    // other shows. The log must outlive the object.
    std::vector<std::string>& log_;
    std::string name_;
};

// Dispatches messages until the condition holds (or a generous number of rounds passed).
template <class Done> void pump_until(Done done) {
    // GetMessageW blocks on an empty queue, so done is asked before each call. The limit counts
    // messages, not time: a completion that never comes leaves the loop waiting. A quit message
    // (0) or an error (-1) ends it early.
    MSG msg{};
    for (int i = 0; i < 10000 && !done(); ++i) {
        if (GetMessageW(&msg, nullptr, 0, 0) <= 0)
            return;
        DispatchMessageW(&msg);
    }
}

// The log is a fixture member and so outlives the objects in a test body that refer to it.
class ActiveObjects : public testing::Test {
  protected:
    TempDevice device_;
    std::vector<std::string> log_;
};

TEST_F(ActiveObjects, CompletionsFromOtherThreadsRunOnTheWindowsThread) {
    Application app(nullptr, L"ActiveTest");
    // Held by pointer because the objects are activated while the vector still grows; each keeps
    // its address when the vector moves its elements. The objects are declared after app and so
    // are destroyed before it.
    std::vector<std::unique_ptr<Recorded>> objects;
    for (int i = 0; i < 8; ++i) {
        objects.push_back(std::make_unique<Recorded>(log_, std::to_string(i)));
        objects.back()->set_active();
    }
    EXPECT_EQ(app.get_scheduler().active_count(), 8u);
    std::vector<std::thread> workers;
    for (auto& object : objects) {
        // The capture refers to the vector's element, which stays put because the vector is not
        // changed before the joins. The workers call notify and leave the log alone; RunL writes
        // it on the pumping thread, so it needs no lock.
        workers.emplace_back([&object] { object->notify(); });
    }
    for (auto& worker : workers)
        worker.join();
    // The workers may finish in any order, so the number of entries is compared and not their
    // sequence.
    pump_until([&] { return log_.size() == objects.size(); });
    ASSERT_EQ(log_.size(), objects.size());
    for (auto& object : objects) {
        EXPECT_EQ(object->thread, std::this_thread::get_id());
        EXPECT_FALSE(object->is_active());
    }
    EXPECT_EQ(app.get_scheduler().active_count(), 0u);
}

TEST_F(ActiveObjects, CancelDeliversCompletionsTakenMeanwhileAfterwardsInOrder) {
    Application app(nullptr, L"ActiveTest");
    Recorded a(log_, "a"), b(log_, "b"), c(log_, "c");
    a.set_active();
    b.set_active();
    c.set_active();
    b.notify();
    c.notify();
    // The queue now holds b, c, a. To reach its own completion, cancel has to take the other two
    // first; it keeps them and delivers them itself, which is why b and c are logged without a
    // pump. The missing "a" shows that RunL is not called for a cancelled object.
    a.cancel(); // its completion is queued behind those of b and c
    EXPECT_EQ(log_, (std::vector<std::string>{"cancel a", "b", "c"}));
    EXPECT_FALSE(a.is_active());
    log_.clear();
    a.cancel(); // inactive: nothing, not even DoCancel
    EXPECT_TRUE(log_.empty());
    // An object may be activated again from its own RunL.
    a.set_active();
    a.notify();
    pump_until([&] { return !log_.empty(); });
    EXPECT_EQ(log_, (std::vector<std::string>{"a"}));
}

TEST(ActiveObjectsDeathTest, BrokenInvariantsAreFatal) {
    TempDevice device;
    std::vector<std::string> log;
    // One activation allows one completion; here there are two. The pump's condition is never
    // true, so it goes on dispatching, and coming out of the block normally would fail the
    // expectation.
    EXPECT_EXIT(
        {
            Application app(nullptr, L"ActiveTest");
            Recorded a(log, "a");
            a.set_active();
            a.notify();
            a.notify();
            pump_until([] { return false; });
        },
        testing::ExitedWithCode(3), "");
    // A second activation while the first is still pending ends the process.
    EXPECT_EXIT(
        {
            Application app(nullptr, L"ActiveTest");
            Recorded a(log, "a");
            a.set_active();
            a.set_active();
        },
        testing::ExitedWithCode(3), "");
    // The order of the declarations is the point: the object is built before there is an
    // Application, and activating it is fatal even though one exists by then.
    EXPECT_EXIT(
        {
            Recorded a(log, "a");
            Application app(nullptr, L"ActiveTest");
            a.set_active();
        },
        testing::ExitedWithCode(3), "");
    // A process may hold one Application at a time.
    EXPECT_EXIT(
        {
            Application first(nullptr, L"One");
            Application second(nullptr, L"Two");
        },
        testing::ExitedWithCode(3), "");
    // "MirelkClass_" and 27 units make 39: too long; 26 make 38 and are accepted.
    EXPECT_EXIT({ Application app(nullptr, std::wstring(27, L'n')); }, testing::ExitedWithCode(3),
                "");
    // The blocks above ran in child processes, so this process has no Application yet and may make
    // one.
    Application fits(nullptr, std::wstring(26, L'n'));
    EXPECT_EQ(Application::instance(), &fits);
    EXPECT_EQ(fits.class_name().size(), 38u);
}

TEST_F(ActiveObjects, ARunningInstanceReceivesTheCommandLine) {
    Application app(nullptr, L"Single");
    // Static because a lambda used as a window procedure cannot capture, yet it has to hand the
    // text to the test.
    static std::wstring received;
    WNDCLASSW wc{};
    wc.lpfnWndProc = [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        if (m == WM_COPYDATA) {
            auto* data = reinterpret_cast<COPYDATASTRUCT*>(lp);
            auto* bytes = static_cast<const uint8_t*>(data->lpData);
            received.clear();
            // Joins byte pairs, low byte first, into UTF-16 units: E9 00 becomes 0x00E9. Working
            // on bytes keeps this independent of the size of wchar_t, and an odd last byte is
            // ignored. The text is copied because the sender's data is valid only while the
            // message is handled.
            for (DWORD i = 0; i + 1 < data->cbData; i += 2)
                received += static_cast<wchar_t>(bytes[i] | bytes[i + 1] << 8);
            return 1;
        }
        return DefWindowProcW(w, m, wp, lp);
    };
    // Must equal the class name that Application forms from "Single", or the search will not find
    // this window.
    wc.lpszClassName = L"MirelkClass_Single";
    RegisterClassW(&wc);
    // No window of the class exists yet, so the answer is false. The lock is released after each
    // search so that the next one in this same process starts afresh.
    EXPECT_FALSE(app.find_running_instance(L"first"));
    app.release_instance_lock();
    HWND running = CreateWindowExW(0, L"MirelkClass_Single", L"", WS_POPUP, 0, 0, 5, 5, nullptr,
                                   nullptr, nullptr, nullptr);
    ASSERT_NE(running, nullptr);
    EXPECT_TRUE(app.find_running_instance(L"open \u00e9t\u00e9.qdv"));
    app.release_instance_lock();
    EXPECT_EQ(received, L"open \u00e9t\u00e9.qdv");
    DestroyWindow(running);
}

} // namespace
