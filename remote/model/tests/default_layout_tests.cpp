// The layouts a new device starts with.
#include <gtest/gtest.h>

#include "remote/model/model_strings.h"
#include "remote/model/tests/model_fixture.h"

namespace model_test {
namespace {

// Builds layouts with an empty path, so their buttons come from the device kind and not from a
// file, and checks them against hand-written rows. ExpectRows compares the total, then the sampled
// rows by position, then the rules all buttons share, so a table need not list every button. Each
// list it gets ends with the voice button, which the count includes. The last test stores a
// receiver layout and compares the reread buttons with the originals.
struct Row {
    size_t index;
    const wchar_t* key;
    const wchar_t* face;
    const wchar_t* label;
    WORD x, y;
    COLORREF color, faceColor;
    LONG kind;
};

// The size assertion comes first because the row indexes are used as they are and back() needs a
// button. It leaves only this helper, so the calling test goes on.
void ExpectRows(const CButtonLayout& layout, size_t count, std::initializer_list<Row> rows) {
    auto buttons = Buttons(layout);
    ASSERT_EQ(buttons.size(), count);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.index);
        const CButtonModel& b = *buttons[row.index];
        EXPECT_EQ(b.GetKeyName(), row.key);
        EXPECT_EQ(b.GetFace(), row.face);
        EXPECT_EQ(b.GetLabel(), row.label);
        EXPECT_EQ(b.GetX(), row.x);
        EXPECT_EQ(b.GetY(), row.y);
        EXPECT_EQ(b.GetColor(), row.color);
        EXPECT_EQ(b.GetFaceColor(), row.faceColor);
        EXPECT_EQ(b.GetKind(), row.kind);
    }
    // Only the voice button, last, has a command name; nothing has codes or a key.
    for (size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_TRUE(buttons[i]->IsLoaded());
        EXPECT_EQ(buttons[i]->GetCodeCount(), 0);
        EXPECT_EQ(buttons[i]->GetHardwareKey(), 0);
        EXPECT_EQ(buttons[i]->GetCommandName(),
                  i + 1 == buttons.size() ? VoiceCommandName() : CString());
    }
    EXPECT_EQ(buttons.back()->GetKind(), -1);
    // A new layout gets its voice button without counting as changed, unlike one read from a file
    // that lacks it.
    EXPECT_FALSE(layout.IsModified());
}

// Rows 0 to 22 are main buttons, 23 to 34 the twelve function keys, and 35 the voice button. The
// function keys form two columns of six, 44 apart: FUNC6 is at 3 + 5 × 44 = 223.
TEST(DefaultLayout, ReceiverHasItsRowsFunctionKeysAndVoiceButton) {
    CButtonLayout layout(L"TV", kReceiverDevice, L"", FALSE);
    EXPECT_EQ(layout.GetName(), L"TV");
    ExpectRows(
        layout, 36,
        {
            {0, L"CH1", L"CHANAL", L"LABEL1", 1, 1, 0x00FF3264, 0x00FF3264, 0},
            {10, L"CH_", L"SLASH", L"LABELSLASH", 1, 89, 0x00FF3264, 0x00FF3264, 0},
            {12, L"F4", L"F4", L"LABELF4", 145, 89, 0x000AC8FF, 0x000000FF, 0},
            {15, L"VOLMINUS", L"VOLUMEMINUS", L"LABELVOLMINUS", 45, 126, 0x0000AA00, 0x0000AA00, 0},
            {20, L"F3", L"F3", L"LABELF3", 1, 225, 0x000AC8FF, 0x000000FF, 0},
            {22, L"PW", L"PW", L"LABELPW", 145, 225, 0x003200FF, 0x003200FF, 0},
            {23, L"FUNC1", L"F_LEFT", L"LABELF1", 1, 3, 0x000AC8FF, 0x000AC8FF, 1},
            {28, L"FUNC6", L"F_LEFT", L"LABELF6", 1, 223, 0x000AC8FF, 0x000AC8FF, 1},
            {29, L"FUNC7", L"F_RIGHT", L"LABELF7", 121, 3, 0x000AC8FF, 0x000AC8FF, 1},
            {34, L"FUNC12", L"F_RIGHT", L"LABELF12", 121, 223, 0x000AC8FF, 0x000AC8FF, 1},
        });
    // Exactly the six "F1" to "F6" faces take the function colour.
    int functionFaces = 0;
    for (const CButtonModel* b : Buttons(layout))
        functionFaces += b->GetFaceColor() == 0x000000FF;
    EXPECT_EQ(functionFaces, 6);
}

// The face decides the face colour, whatever the button's own colour: VOLPLUS keeps 0x0000AA00 but
// shows F4, whose colour is 0x000000FF.
TEST(DefaultLayout, PlayerReusesFacesAndTakesTheirColours) {
    CButtonLayout layout(L"DVD", kPlayerDevice, L"", FALSE);
    ExpectRows(layout, 33,
               {
                   {0, L"F1", L"CHANAL", L"LABELF1", 1, 1, 0x000AC8FF, 0x000AC8FF, 0},
                   {7, L"VOLPLUS", L"F4", L"LABELVOLPLUS", 145, 45, 0x0000AA00, 0x000000FF, 0},
                   {10, L"PLAY", L"MUTE", L"LABELPLAY", 91, 105, 0x0000AA00, 0x0000AA00, 0},
                   {13, L"CHMINUS", L"F3", L"LABELCHMINUS", 1, 181, 0x00FF3264, 0x000000FF, 0},
                   {19, L"PW", L"RECTANGLE", L"LABELPW", 145, 225, 0x003200FF, 0x003200FF, 0},
                   {20, L"FUNC1", L"F_LEFT", L"LABELF1", 1, 3, 0x000AC8FF, 0x000AC8FF, 1},
               });
}

TEST(DefaultLayout, CustomHasOnlyFunctionKeysAndOtherKindsStayEmpty) {
    CButtonLayout custom(L"Mine", kCustomDevice, L"", FALSE);
    ExpectRows(custom, 13,
               {
                   {0, L"FUNC1", L"F_LEFT", L"LABELF1", 1, 3, 0x000AC8FF, 0x000AC8FF, 1},
                   {9, L"FUNC10", L"F_RIGHT", L"LABELF10", 121, 135, 0x000AC8FF, 0x000AC8FF, 1},
               });
    // 99 and 101 lie on either side of kCustomDevice, which is 100; these kinds do not get even
    // the voice button.
    for (LONG kind : {2, -1, 99, 101}) {
        CButtonLayout other(L"X", kind, L"", FALSE);
        EXPECT_TRUE(other.GetButtons().IsEmpty()) << kind;
    }
}

using DefaultLayoutFile = ModelTest;

TEST_F(DefaultLayoutFile, SurvivesWritingAndReading) {
    CButtonLayout layout(L"TV", kReceiverDevice, L"", FALSE);
    StoreLayout(layout);
    // The empty name and kind -1 show that the values checked below come from the file.
    CButtonLayout reread(L"", -1, kDevicePath, FALSE);
    EXPECT_EQ(reread.GetKind(), kReceiverDevice);
    EXPECT_EQ(reread.GetName(), L"TV");
    EXPECT_FALSE(reread.IsModified());
    auto before = Buttons(layout);
    auto after = Buttons(reread);
    ASSERT_EQ(after.size(), before.size());
    // Everything but the voice button's kind, which the file holds in 16 bits.
    for (size_t i = 0; i + 1 < after.size(); ++i)
        EXPECT_TRUE(*after[i] == *before[i]) << i;
    // The -1 is written as 0xFFFF and read back without a sign, so comparing this button with the
    // original would fail.
    EXPECT_EQ(after.back()->GetKind(), 65535);
}

} // namespace
} // namespace model_test
