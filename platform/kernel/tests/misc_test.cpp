/*
 * Checks the Win32 calls for local heap blocks, message boxes and COM start-up by the values and
 * error codes a caller sees. The heap test takes one block through allocation, shrinking, growth
 * and release. The message box tests script an answer, call MessageBoxW and read back the recorded
 * boxes, so record and scripted answer are state shared between calls. The COM test checks that
 * initialisation is counted and must be undone once per call.
 */
#include <cstring>
#include <gtest/gtest.h>

#include "platform/kernel/com.h"
#include "platform/kernel/last_error.h"
#include "platform/kernel/memory.h"
#include "platform/testing/temp_device.h"
#include "platform/user/message_box.h"

using handheld::testing::TempDevice;
namespace message_boxes = handheld::message_boxes;

namespace {

TEST(KernelLocalHeap, AllocatesZeroesGrowsAndFrees) {
    auto* block = static_cast<unsigned char*>(LocalAlloc(LPTR, 16));
    ASSERT_NE(block, nullptr);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(block[i], 0);
    EXPECT_EQ(LocalSize(block), 16u);
    // A non-zero fill tells kept bytes from cleared ones. After shrinking to 8 and growing to 64,
    // bytes 0 to 7 must still hold 0xAB, while 8 to 15, which held it before the shrink, must read
    // 0.
    std::memset(block, 0xAB, 16);

    // Shrinking stays in place; growth without LMEM_MOVEABLE fails and keeps the block.
    EXPECT_EQ(LocalReAlloc(block, 8, 0), block);
    EXPECT_EQ(LocalSize(block), 8u);
    EXPECT_EQ(LocalReAlloc(block, 64, 0), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
    auto* grown =
        static_cast<unsigned char*>(LocalReAlloc(block, 64, LMEM_MOVEABLE | LMEM_ZEROINIT));
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(LocalSize(grown), 64u);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(grown[i], 0xAB);
    for (int i = 8; i < 64; ++i)
        EXPECT_EQ(grown[i], 0) << i;

    // LocalFree reports success with null and failure by handing the argument back, so the stack
    // address below comes back unchanged.
    EXPECT_EQ(LocalFree(grown), nullptr);
    EXPECT_EQ(LocalFree(nullptr), nullptr);
    int not_a_block = 0;
    EXPECT_EQ(LocalFree(&not_a_block), &not_a_block);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(LocalSize(&not_a_block), 0u);
}

TEST(KernelMessageBoxes, RecordsEveryBoxAndAnswersAsScripted) {
    TempDevice device;
    auto* owner = reinterpret_cast<HWND>(0x1234);
    message_boxes::script_answer(IDNO);
    EXPECT_EQ(
        MessageBoxW(owner, L"Reset existed command?", L"ZirkRemote", MB_YESNO | MB_ICONQUESTION),
        IDNO);
    // Without a scripted answer the default button answers.
    EXPECT_EQ(MessageBoxW(nullptr, L"Device has unsupported processor:\n", L"Tarvel Error",
                          MB_ICONHAND | MB_TOPMOST),
              IDOK);
    // The third button of Yes/No/Cancel is Cancel. Null text is accepted and recorded as an empty
    // string.
    EXPECT_EQ(MessageBoxW(nullptr, nullptr, nullptr, MB_YESNOCANCEL | MB_DEFBUTTON3), IDCANCEL);

    auto shown = message_boxes::shown();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].owner, owner);
    EXPECT_EQ(shown[0].text, L"Reset existed command?");
    EXPECT_EQ(shown[0].caption, L"ZirkRemote");
    EXPECT_EQ(shown[0].type, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(shown[0].answer, IDNO);
    EXPECT_EQ(shown[1].type, MB_ICONHAND | MB_TOPMOST);
    EXPECT_EQ(shown[2].text, L"");

    message_boxes::script_answer(IDYES);
    // Clearing drops the record as well as the pending answer, which is why one box is counted
    // below rather than four.
    message_boxes::clear();
    EXPECT_EQ(MessageBoxW(nullptr, L"t", L"c", MB_YESNO),
              IDYES); // the default, not the dropped answer
    EXPECT_EQ(message_boxes::shown().size(), 1u);
}

TEST(KernelMessageBoxes, DefaultAnswers) {
    struct Case {
        UINT type;
        int answer;
    } cases[] = {
        {MB_OK, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
        {MB_YESNO, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_YESNO | MB_DEFBUTTON3, IDYES}, // no third button: the first
        {MB_RETRYCANCEL, IDRETRY},
    };
    for (const auto& c : cases)
        EXPECT_EQ(message_boxes::default_answer(c.type), c.answer) << c.type;
}

TEST(KernelCom, InitialisationNests) {
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    // A repeated call returns S_FALSE but still counts, so two CoUninitialize calls are needed
    // before the next one can return S_OK, here with another threading model.
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_FALSE);
    CoUninitialize();
    CoUninitialize();
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
    CoUninitialize();
}

} // namespace
