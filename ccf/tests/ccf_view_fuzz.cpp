// Fuzzes the panel library through its exports: the input is written as a CCF file and opened
// with CCFInitUI in a host window on this thread; every home, device and macro is shown, every
// panel paged to and drawn, and every window of it pressed. The infrared pages are off the bus,
// so presses do not spend the fuzzer's time sending codes (the reader's fuzzer covers codes).
// Under AddressSanitizer the memory in use stays within what the file's model and one shown
// panel may take after every panel shown and every round of presses, and within what the model
// alone may take once nothing is shown.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ccf/ccf_load_context.h"
#include "ccf/ccf_panel_budget.h"
#include "ccf/pandel.h"
#include "ccf/testing/ccf_window_walk.h"
#include "platform/classlib/window_classes.h"
#include "platform/hardware/simulated_processors.h"
#include "platform/testing/temp_device.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/allocator_interface.h>
#define CCF_FUZZ_MEMORY 1
#endif
#endif

namespace {

constexpr const wchar_t* kPath = L"\\fuzz.ccf";
// Pages paged through per element at most: chains are cut at loops, but can be long.
constexpr int kMaxPages = 32;
// Work for one input at most: a small file can name many elements with many panels of up to the
// library's 1,024 windows each, and every press repaints. The fuzzer gains more from many inputs
// than from one input pressed for minutes; the library's own bounds have their hostile-file tests.
constexpr int kMaxPanelsShown = 12;
constexpr int kMaxPresses = 192;

struct Host {
    handheld::testing::TempDevice device;
    CWnd window;
    Host() {
        for (DWORD page :
             {handheld::hardware::s3c24xx_gpio_page, handheld::hardware::s3c24xx_timer_page,
              handheld::hardware::pxa_gpio_page, handheld::hardware::pxa_os_timer_page,
              handheld::hardware::pxa_interrupt_page})
            handheld::hardware::set_page_present(page, false);
        window.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, 0, 50, 240, 240, nullptr, nullptr);
    }
};

std::vector<std::wstring>* names = nullptr;

// No name of a CCF file (8-bit texts in the ANSI code page) converts to this: showing it empties
// the screen.
constexpr const wchar_t* kNoName = L"\x4E00";

// Aborts when the process holds more than it may above what it held when the input started: the
// model of the file (its load budget, icons included), the mapped file and room for the windows
// and what the platform keeps; and, while a panel is shown, that panel's bitmaps.
class MemoryBound {
  public:
    explicit MemoryBound(size_t fileBytes)
        : model_(CCFLoadContext::BudgetFor(fileBytes) + fileBytes + (16u << 20)), start_(InUse()) {}
    void Check(bool panelShown) const {
        if (InUse() > start_ + model_ + (panelShown ? CCFPanelBudget::kMaxBitmapBytes : 0))
            std::abort();
    }

  private:
    static uint64_t InUse() {
#ifdef CCF_FUZZ_MEMORY
        return __sanitizer_get_current_allocated_bytes();
#else
        return 0;
#endif
    }
    uint64_t model_;
    uint64_t start_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Host* host = new Host;
    host->device.write_file(kPath, std::string(reinterpret_cast<const char*>(data), size));
    HWND window = host->window.m_hWnd;
    const MemoryBound memory(size);
    // As the program opens its files: without the control panel, whose chooser is modal.
    if (CCFInitUI(window, kPath, 0) > 0) {
        std::vector<std::wstring> listed;
        names = &listed;
        CCFMakeDeviceAndMacroNameList([](LPCWSTR name) { names->emplace_back(name); });
        names = nullptr;
        int shown = 0;
        int presses = 0;
        for (const std::wstring& name : listed) {
            for (int page = 0; page < kMaxPages && shown < kMaxPanelsShown; ++page) {
                // A press may have jumped elsewhere: the element is shown again each time.
                CCFShowDeviceOrMacro(name.c_str());
                ++shown;
                int reached = 0;
                while (reached < page && shown < kMaxPanelsShown && CCFShowDeviceNextPanel() == 1) {
                    ++reached;
                    ++shown;
                }
                if (reached < page)
                    break;
                ccftest::DrawNow(window);
                memory.Check(true);
                presses += ccftest::PressEveryLeaf(window, kMaxPresses - presses);
                ccftest::DrawNow(window);
                memory.Check(true);
                CCFShowDeviceOrMacro(kNoName);
                memory.Check(false);
            }
        }
        CCFShowHomeDeviceOrMacro();
        CCFShowDevicePriorPanel();
    }
    CCFDeinitUI();
    return 0;
}
