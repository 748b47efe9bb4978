// A thread suspended while it holds one of the kernel's tables, or while it makes what the
// platform makes at its first use, must not keep another thread's same call waiting: the kernel
// lets such a thread stop only once it lets go.
#include <atomic>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <thread>

#include "platform/kernel/files.h"
#include "platform/kernel/lock_probe.h"
#include "platform/kernel/registry.h"
#include "platform/kernel/threads.h"
#include "platform/shell/file_info.h"
#include "platform/testing/temp_device.h"
#include "platform/user/dialogs/dialogs.h"

using handheld::testing::TempDevice;
namespace lock_probe = handheld::lock_probe;
using namespace std::chrono_literals;

namespace {

HKEY test_key = nullptr;

// Each write changes the value, so that each one is saved.
bool write_registry() {
    static std::atomic<DWORD> next{0};
    const DWORD value = ++next;
    return RegSetValueExW(test_key, L"Value", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                          sizeof value) == ERROR_SUCCESS;
}

bool open_named_event() {
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, L"HeldInTheTable");
    return event && CloseHandle(event);
}

bool open_file() {
    HANDLE file = CreateFileW(L"\\held.txt", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    return file != INVALID_HANDLE_VALUE && CloseHandle(file);
}

bool dialog_base_units() {
    const LONG units = GetDialogBaseUnits();
    return LOWORD(units) > 0 && HIWORD(units) > 0;
}

bool system_icon_index() {
    SHFILEINFO info{};
    const DWORD_PTR list =
        SHGetFileInfo(L"\\held.txt", 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
    return list != 0 && info.iIcon >= 0;
}

// The worker making `call` over and over is held once inside `table`, until released.
struct Holding {
    lock_probe::Table table;
    bool (*call)();
    std::atomic<DWORD> worker{0};
    std::atomic<bool> held{false};
    std::atomic<bool> released{false};
    std::atomic<bool> stop{false};
    std::atomic<int> calls{0};
};

std::atomic<Holding*> holding{nullptr};

void hold_the_worker(lock_probe::Table table) {
    Holding* h = holding.load();
    if (!h || table != h->table || GetCurrentThreadId() != h->worker || h->held.exchange(true))
        return;
    while (!h->released)
        std::this_thread::sleep_for(1ms);
}

DWORD keep_calling(LPVOID parameter) {
    auto* h = static_cast<Holding*>(parameter);
    while (!h->stop) {
        h->call();
        ++h->calls;
    }
    return 0;
}

template <class Condition> bool within(std::chrono::seconds limit, Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

class SuspendInLock : public ::testing::Test {
  protected:
    void SetUp() override {
        device.write_file(L"\\held.txt", "held");
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Held", 0, nullptr, 0,
                                  KEY_ALL_ACCESS, nullptr, &test_key, nullptr),
                  ERROR_SUCCESS);
        lock_probe::set(hold_the_worker);
    }
    void TearDown() override {
        lock_probe::set(nullptr);
        holding = nullptr;
        RegCloseKey(test_key);
    }
    TempDevice device;
};

// Ends the worker whatever the test found: released, resumed, stopped and waited for.
class Worker {
  public:
    explicit Worker(Holding& h) : h_(h) {
        DWORD id = 0;
        handle_ = CreateThread(nullptr, 0, keep_calling, &h, CREATE_SUSPENDED, &id);
        h.worker = id;
        holding = &h;
        ResumeThread(handle_);
    }
    ~Worker() {
        h_.released = true;
        h_.stop = true;
        while (ResumeThread(handle_) > 1) {
        }
        EXPECT_EQ(WaitForSingleObject(handle_, 10000), WAIT_OBJECT_0);
        CloseHandle(handle_);
        holding = nullptr;
    }
    HANDLE handle() const { return handle_; }

  private:
    Holding& h_;
    HANDLE handle_ = nullptr;
};

// With `first_use`, the worker's call is the first of the process (when the test runs alone, as
// each does under CTest): it is held while it makes what later calls only read.
void suspend_inside(lock_probe::Table table, bool (*call)(), bool first_use = false) {
    if (!first_use) {
        ASSERT_TRUE(call());
    }
    Holding h{table, call};
    Worker worker(h);
    ASSERT_NE(worker.handle(), nullptr);
    ASSERT_TRUE(within(10s, [&] { return h.held.load(); }));

    // Let the worker go a moment after the suspend began: it stops as it leaves the table.
    std::thread releaser([&] {
        std::this_thread::sleep_for(50ms);
        h.released = true;
    });
    const DWORD previous = SuspendThread(worker.handle());
    releaser.join();
    ASSERT_EQ(previous, 0u);
    const int calls = h.calls;

    auto next = std::async(std::launch::async, call);
    const bool returned = next.wait_for(10s) == std::future_status::ready;
    EXPECT_TRUE(returned) << "the call waited for the suspended thread";
    EXPECT_EQ(h.calls, calls) << "the suspended thread went on";
    // Resuming lets a hung call finish, so that a failure ends the test instead of hanging.
    EXPECT_EQ(ResumeThread(worker.handle()), 1u);
    EXPECT_TRUE(next.get());
}

TEST_F(SuspendInLock, TheSuspendersNextRegistryWriteReturns) {
    suspend_inside(lock_probe::Table::registry, write_registry);
}

TEST_F(SuspendInLock, TheSuspendersNextNamedEventReturns) {
    suspend_inside(lock_probe::Table::named_objects, open_named_event);
}

TEST_F(SuspendInLock, TheSuspendersNextFileOpenReturns) {
    suspend_inside(lock_probe::Table::files, open_file);
}

TEST_F(SuspendInLock, TheSuspendersFirstDialogBaseUnitsReturn) {
    suspend_inside(lock_probe::Table::dialog_base_units, dialog_base_units, true);
}

TEST_F(SuspendInLock, TheSuspendersFirstSystemIconIndexReturns) {
    suspend_inside(lock_probe::Table::system_image_list, system_icon_index, true);
}

} // namespace
