// A small CCF file may not take memory or time out of all proportion to its size: everything the
// model of a file holds, the icons it decodes included, stays within its load budget; a shown
// panel holds only its own bitmaps; one press stops once the bitmaps it decoded pass its bound.
#include <gtest/gtest.h>

#include <malloc.h>
#include <unistd.h>

#include <fstream>

#include "ccf/ccf_action_runner.h"
#include "ccf/ccf_panel_budget.h"
#include "ccf/testing/ccf_showcase.h"
#include "ccf/testing/ccf_walk.h"
#include "ccf/tests/ccf_fixture.h"
#include "ccf/tests/ccf_view_program.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CCF_BOUNDED_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define CCF_BOUNDED_ASAN 1
#endif
#ifdef CCF_BOUNDED_ASAN
#include <sanitizer/allocator_interface.h>
#endif

using namespace ccftest;

namespace {

// The file of the tests: 10 devices of 12 large icons of their own, and a tap of 59 jumps.
constexpr int kPagedDevices = 10;
constexpr int kJumps = 59;
// Room for what the program and the test hold beside the model and the bitmaps: windows, fonts,
// the driver's screen.
constexpr int64_t kSlack = 16 << 20;

// The bytes the process holds now. The sanitizer's allocator counts its live blocks; glibc's
// figures cover only the main thread's arena, so there the resident size is taken, once freed
// memory has been handed back.
int64_t MemoryInUse() {
#ifdef CCF_BOUNDED_ASAN
    return static_cast<int64_t>(__sanitizer_get_current_allocated_bytes());
#else
    malloc_trim(0);
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return static_cast<int64_t>(resident) * sysconf(_SC_PAGESIZE);
#endif
}

uint64_t PanelBitmapBytes() {
    return uint64_t{kOverlappingIconsAPanel} * kOverlappingIconSide * kOverlappingIconSide;
}

} // namespace

// Every icon of the overlapping records read (and decoded) from the tree: the tree with its
// icons stays within the load budget, and only the records that fit keep their icons.
TEST(Bounded, CcfOverlappingIconRecordsReserveTheirIndices) {
    Loaded l = Load(OverlappingIconsFile(kPagedDevices, kJumps));
    ASSERT_TRUE(l.tree);
    const uint64_t budget = CCFLoadContext::BudgetFor(l.written.bytes.size());
    const WalkCounts walked = WalkCCFTree(*l.tree);
    // The texts of the one record built past the budget may come on top.
    EXPECT_LE(l.tree->ArenaBytes(), budget + (16u << 10));
    // The jumps' icon is met first and fits; the 120 others do not all fit.
    const uint64_t side = kOverlappingIconSide;
    EXPECT_GE(walked.icons, 1u + 12 + 12);
    EXPECT_LT(walked.icons, 1u + 12 + 12 + kOverlappingIconsAPanel * kPagedDevices);
    EXPECT_GE(l.tree->ArenaBytes(), budget - side * side - (1u << 20)) << "the budget is used";
}

// Through the exports: showing every device of the file, each a panel of 12 icons of 2056 × 2056
// pixels from overlapping records, keeps the model within its budget and the shown panel's
// bitmaps; a tap on a button of 59 jumps between two such panels stops once the bitmaps its
// jumps decoded pass the press's bound.
TEST(Bounded, CcfIconsStayWithinTheFileBudget) {
    ViewProgram view;
    const File file = OverlappingIconsFile(kPagedDevices, kJumps);
    const std::wstring path = view.Place(file, L"icons.ccf");
    const uint64_t budget = CCFLoadContext::BudgetFor(WriteCcf(file).bytes.size());
    const int64_t bound = static_cast<int64_t>(budget + CCFPanelBudget::kMaxBitmapBytes) + kSlack;
    ASSERT_GT(PanelBitmapBytes(), CCFPressLimits::kMaxPixelBytes / 2);
    ASSERT_LE(PanelBitmapBytes(), CCFPanelBudget::kMaxBitmapBytes);

    const int64_t before = MemoryInUse();
    ASSERT_GT(view.Init(path), 0);
    EXPECT_EQ(view.TakeShown(), std::vector<std::wstring>{L"Jumps"});
    const std::vector<std::wstring> names = view.Names();
    EXPECT_EQ(names.size(), 3u + kPagedDevices);
    for (const std::wstring& name : names) {
        view.ShowByName(name.c_str());
        view.Screen();
        EXPECT_LE(MemoryInUse() - before, bound)
            << "showing " << std::string(name.begin(), name.end());
    }

    view.ShowByName(L"Jumps");
    view.TakeShown();
    view.Driver().tap(20, 20 + ViewProgram::kHostTop);
    view.Screen();
    // The jumps run until the panels they showed pass the bound: A, then B.
    std::vector<std::wstring> jumped;
    for (uint64_t decoded = 0; decoded < CCFPressLimits::kMaxPixelBytes;
         decoded += PanelBitmapBytes())
        jumped.push_back(jumped.size() % 2 ? L"B" : L"A");
    EXPECT_EQ(view.TakeShown(), jumped);
    EXPECT_LE(MemoryInUse() - before, bound) << "after the tap";
}
