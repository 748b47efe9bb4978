// A fresh handheld for the voice commands: the program folder, a device whose samples go to
// "\Program Files\ZirkRemote\Devices\TV", the scripted microphone, and a way to run a call that
// records on a thread of the program while the clock moves by itself.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/kernel/files.h"
#include "platform/kernel/threads.h"
#include "platform/media/audio_testing.h"
#include "platform/testing/driver.h"
#include "platform/testing/temp_device.h"
#include "remote/voice/voice_command_set.h"

namespace voice_test {

inline const wchar_t* const kProgramFolder = L"\\Program Files\\ZirkRemote";
inline const wchar_t* const kDeviceFolder = L"\\Program Files\\ZirkRemote\\Devices\\TV";

// The view's side of the voice commands: it names the device and counts what it was told. The
// listener's thread tells it while the test's thread reads what it was told.
class RecordingTarget : public CVoiceCommandTarget {
  public:
    explicit RecordingTarget(CString devicePath = kDeviceFolder) : m_path(devicePath) {}
    CString GetDevicePath() override { return m_path; }
    void ExecuteVoiceCommand(const CString& name) override {
        std::lock_guard guard(m_lock);
        m_executed.push_back(std::wstring(name.GetString()));
    }
    // The commands executed so far, in order.
    std::vector<std::wstring> Executed() const {
        std::lock_guard guard(m_lock);
        return m_executed;
    }

  private:
    CString m_path;
    mutable std::mutex m_lock;
    std::vector<std::wstring> m_executed;
};

class VoiceTest : public ::testing::Test {
  protected:
    VoiceTest() {
        handheld::audio::reset();
        CreateDirectoryW(L"\\Program Files", nullptr);
        CreateDirectoryW(kProgramFolder, nullptr);
        CreateDirectoryW(L"\\Program Files\\ZirkRemote\\Devices", nullptr);
        Set().Load(&target_);
    }
    ~VoiceTest() override {
        Set().StopListening();
        Set().Load(nullptr);
        handheld::audio::reset();
    }

    static CVoiceCommandSet& Set() { return CVoiceCommandSet::GetInstance(); }

    // Runs the call on a thread of the program; the clock moves whenever all of it waits.
    void RunInProgram(std::function<void()> call) {
        struct Job {
            std::function<void()> call;
        } job{std::move(call)};
        HANDLE thread = CreateThread(
            nullptr, 0,
            [](LPVOID j) -> DWORD {
                static_cast<Job*>(j)->call();
                return 0;
            },
            &job, 0, nullptr);
        ASSERT_NE(thread, nullptr);
        EXPECT_TRUE(driver_.run_clock_until(
            [&] { return WaitForSingleObject(thread, 0) == WAIT_OBJECT_0; }));
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
    }

    std::string Read(const std::wstring& path) const { return device_.read_file(path); }
    bool Exists(const std::wstring& path) const { return device_.exists(path); }

    handheld::testing::TempDevice device_;
    handheld::testing::Driver driver_;
    RecordingTarget target_;
};

} // namespace voice_test
