// Operations on buttons and layouts that the screens use.
#include <gtest/gtest.h>

#include "remote/model/button_visitor.h"
#include "remote/model/model_strings.h"
#include "remote/model/tests/model_fixture.h"

namespace model_test {
namespace {

// The zeroed buffer has a count of 0, so CIrCode takes its pause branch and keeps the low 16 bits
// of repeatStart: Pause(100) has the parameter 100.
CIrCode Pause(WORD milliseconds) {
    IrCodeBuffer buffer{};
    buffer.repeatStart = milliseconds;
    return CIrCode(buffer);
}

// Builds the button as loaded, because the loaded flag counts in comparisons and two buttons named
// alike here are meant to be equal.
CButtonModel Named(const wchar_t* key, const wchar_t* command = L"") {
    CButtonModel button(TRUE);
    button.SetKeyName(key);
    button.SetCommandName(command);
    return button;
}

// Keeps the addresses it is handed rather than copies, so a test can check which object was
// visited and change it afterwards.
struct Recorder : CButtonVisitor {
    void VisitButton(CButtonModel* button) override { seen.push_back(button); }
    std::vector<CButtonModel*> seen;
};

TEST(ButtonModel, EqualityIgnoresCodesButNotOtherMembers) {
    CButtonModel a = Named(L"CH1");
    CButtonModel b = Named(L"CH1");
    b.AddCode(Pause(100));
    EXPECT_TRUE(a == b);
    CButtonModel c = b;
    c.SetPosition(0, 1);
    EXPECT_FALSE(a == c);
    // The key name is matched on purpose below, which leaves the loaded flag to tell this button
    // from the first one.
    CButtonModel unloaded(FALSE);
    unloaded.SetKeyName(L"CH1");
    EXPECT_FALSE(a == unloaded);
}

TEST(ButtonModel, CopiesDuplicateTheCodes) {
    CButtonModel a = Named(L"A", L"Power");
    a.AddCode(Pause(100));
    CButtonModel b(a);
    // Clearing the original after the copy shows that the two share no code list: the copy still
    // has its 100 ms pause and its command name.
    a.ClearCodes();
    EXPECT_EQ(a.GetCommandName(), L"");
    EXPECT_EQ(a.GetCodeCount(), 0);
    ASSERT_EQ(b.GetCodeCount(), 1);
    EXPECT_EQ(b.GetCodes().GetHead().GetParameter(), 100);
    EXPECT_EQ(b.GetCommandName(), L"Power");

    CButtonModel c = Named(L"C", L"Mute");
    c.SetCodes(b);
    // Giving a button its own codes must keep them. Emptying the list before reading the source
    // would lose the one code here.
    c.SetCodes(c);
    EXPECT_EQ(c.GetCodeCount(), 1);
    EXPECT_EQ(c.GetCommandName(), L"Mute");
    // Unlike SetCodes, this replaces the command name too: the 100 ms pause and "Mute" give way to
    // 300 ms and "Loud".
    c.SetSingleCode(L"Loud", Pause(300));
    ASSERT_EQ(c.GetCodeCount(), 1);
    EXPECT_EQ(c.GetCodes().GetHead().GetParameter(), 300);
    EXPECT_EQ(c.GetCommandName(), L"Loud");
}

// The prefix is added or removed at most once, so repeating a style changes nothing. It is matched
// by case: "flat_PW" does not count as flat and becomes "FLAT_flat_PW". A face that is only the
// prefix ends up empty.
TEST(ButtonModel, FaceStyleAndFaceColour) {
    struct Case {
        const wchar_t* face;
        BOOL threeDimensional;
        const wchar_t* result;
    } cases[] = {
        {L"FLAT_PW", TRUE, L"PW"},  {L"PW", TRUE, L"PW"},
        {L"PW", FALSE, L"FLAT_PW"}, {L"FLAT_PW", FALSE, L"FLAT_PW"},
        {L"FLAT_", TRUE, L""},      {L"flat_PW", FALSE, L"FLAT_flat_PW"},
    };
    for (const Case& c : cases) {
        CButtonModel button(TRUE);
        button.SetFace(c.face);
        button.SetFaceStyle(c.threeDimensional);
        EXPECT_EQ(button.GetFace(), c.result) << c.face << " " << c.threeDimensional;
    }
    // The faces F1 to F6, with or without the flat prefix, get a fixed red (0x000000FF as a
    // COLORREF) whatever the button's own colour is.
    for (const wchar_t* face : {L"F1", L"F6", L"FLAT_F3"}) {
        CButtonModel button(TRUE);
        button.SetColor(0x00123456);
        button.SetFace(face);
        button.UpdateFaceColor();
        EXPECT_EQ(button.GetFaceColor(), 0x000000FFu) << face;
    }
    // Near misses keep the button's own colour: a number past 6, a lower-case letter or a trailing
    // space is enough to fail the match.
    for (const wchar_t* face : {L"F7", L"f1", L"F1 ", L"FLAT_F7", L"CHANAL"}) {
        CButtonModel button(TRUE);
        button.SetColor(0x00123456);
        button.SetFace(face);
        button.UpdateFaceColor();
        EXPECT_EQ(button.GetFaceColor(), 0x00123456u) << face;
    }
}

TEST(ButtonModel, MoveByWrapsSixteenBits) {
    CButtonModel button(TRUE);
    button.SetPosition(10, 65530);
    // Coordinates are 16-bit and wrap: 10 - 20 is -10, stored as 65526, and 65530 + 10 is 65540,
    // stored as 4.
    button.MoveBy(-20, 10);
    EXPECT_EQ(button.GetX(), 65526);
    EXPECT_EQ(button.GetY(), 4);
}

TEST(ButtonLayout, RemoveButtonTakesTheFirstEqualOne) {
    CButtonLayout layout(L"", -1, L"", FALSE);
    CButtonModel first = Named(L"CH1");
    first.AddCode(Pause(1));
    layout.AddButton(first, nullptr);
    layout.AddButton(Named(L"CH2"), nullptr);
    layout.AddButton(Named(L"CH1"), nullptr); // equal to the first: codes do not count
    EXPECT_FALSE(layout.IsModified());

    // The probe is not stored in the layout, so removal falls back on equality and takes the first
    // CH1, the one that carries a code.
    CButtonModel probe = Named(L"CH1");
    layout.RemoveButton(&probe);
    EXPECT_TRUE(layout.IsModified());
    auto buttons = Buttons(layout);
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0]->GetKeyName(), L"CH2");
    EXPECT_EQ(buttons[1]->GetCodeCount(), 0); // the one with the code went

    CButtonLayout untouched(L"", -1, L"", FALSE);
    untouched.AddButton(Named(L"CH2"), nullptr);
    // Neither a null pointer nor a button without an equal in the list removes anything, and the
    // layout stays unmodified.
    untouched.RemoveButton(nullptr);
    untouched.RemoveButton(&probe);
    EXPECT_EQ(untouched.GetButtons().GetCount(), 1);
    EXPECT_FALSE(untouched.IsModified());
}

TEST(ButtonLayout, RemovingAStoredButtonTakesThatOneNotItsEqualTwin) {
    CButtonLayout layout(L"", -1, L"", FALSE);
    layout.AddButton(Named(L"CH1"), nullptr);
    CButtonModel twin = Named(L"CH1");
    twin.AddCode(Pause(7));
    layout.AddButton(twin, nullptr);
    auto buttons = Buttons(layout);
    ASSERT_EQ(buttons.size(), 2u);
    // A pointer to a stored button is matched by address before equality is tried; by equality
    // alone the first CH1 would go instead.
    layout.RemoveButton(buttons[1]);
    // The list of pointers is collected again because the removed button's pointer is no longer
    // valid.
    buttons = Buttons(layout);
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0]->GetCodeCount(), 0); // the first, equal one stays
    EXPECT_TRUE(layout.IsModified());
}

TEST(ButtonLayout, AddButtonAndForEachHandOverTheStoredButtons) {
    CButtonLayout layout(L"", -1, L"", FALSE);
    Recorder added;
    CButtonModel source = Named(L"A");
    layout.AddButton(source, &added);
    ASSERT_EQ(added.seen.size(), 1u);
    // The visitor receives the button inside the list, not the caller's object, so later changes
    // through that pointer reach the layout.
    EXPECT_EQ(added.seen[0], &layout.GetButtons().GetTail());
    EXPECT_NE(added.seen[0], &source);
    layout.AddButton(Named(L"B"), nullptr);

    Recorder walked;
    layout.ForEachButton(&walked);
    ASSERT_EQ(walked.seen.size(), 2u);
    walked.seen[1]->SetLabel(L"changed");
    EXPECT_EQ(layout.GetButtons().GetTail().GetLabel(), L"changed");
    // A null visitor is accepted and the walk does nothing.
    layout.ForEachButton(nullptr);
}

TEST(ButtonLayout, FindByCommandNameMarksModifiedOrGivesTheEmptyButton) {
    CButtonLayout layout(L"", -1, L"", FALSE);
    layout.AddButton(Named(L"A", L"Power"), nullptr);
    layout.AddButton(Named(L"B", L"Power"), nullptr);

    // The search is case-sensitive, so "power" misses "Power". A miss returns an unloaded button
    // without codes, of kind -1, and leaves the layout unmodified.
    CButtonModel& missing = layout.FindByCommandName(L"power");
    EXPECT_FALSE(layout.IsModified());
    EXPECT_FALSE(missing.IsLoaded());
    EXPECT_EQ(missing.GetCodeCount(), 0);
    EXPECT_EQ(missing.GetKind(), -1);

    // Of two buttons with the same command the first is returned. A match marks the layout
    // modified at once, before anything is changed through the returned reference.
    CButtonModel& found = layout.FindByCommandName(L"Power");
    EXPECT_EQ(found.GetKeyName(), L"A");
    EXPECT_TRUE(layout.IsModified());
    EXPECT_EQ(layout.FindByKeyName(L"B").GetCommandName(), L"Power");
}

TEST(ButtonLayout, AssignHardwareKeyBindsOneButtonAndEmptyUnbindsAll) {
    CButtonLayout layout(L"", -1, L"", FALSE);
    for (auto [key, command] : {std::pair{L"A", L"Power"}, {L"B", L"Mute"}, {L"C", L"Power"}})
        layout.AddButton(Named(key, command), nullptr);
    auto buttons = Buttons(layout);

    layout.AssignHardwareKey(0xC1, L"Power");
    // Binding a key to a second command does not release the first holder: A and B now both have
    // 0xC1. C shares the command "Power" with A but is passed over, as only the first match is
    // bound.
    layout.AssignHardwareKey(0xC1, L"Mute");
    EXPECT_EQ(buttons[0]->GetHardwareKey(), 0xC1);
    EXPECT_EQ(buttons[1]->GetHardwareKey(), 0xC1);
    EXPECT_EQ(buttons[2]->GetHardwareKey(), 0);
    // A button holds one key, so the new one overwrites 0xC1 on A and leaves B as the only holder
    // of it.
    layout.AssignHardwareKey(0xC2, L"Power");
    EXPECT_EQ(buttons[0]->GetHardwareKey(), 0xC2);

    // The empty entry clears the given key wherever it is held: B drops to 0 while A, now on 0xC2,
    // is untouched.
    layout.AssignHardwareKey(0xC1, EmptyCommandName());
    EXPECT_EQ(buttons[0]->GetHardwareKey(), 0xC2);
    EXPECT_EQ(buttons[1]->GetHardwareKey(), 0);
    // No button has this command, so the unbound C stays at 0.
    layout.AssignHardwareKey(0xC3, L"Nothing");
    EXPECT_EQ(buttons[2]->GetHardwareKey(), 0);
}

} // namespace
} // namespace model_test
