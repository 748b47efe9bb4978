// The edit control on the test gallery, run through the test driver: typing, selecting with the
// pen and the keys, word moves, deleting, read-only refusals, the platform clipboard, the
// context menu, the blinking caret, scrolling and losing the focus.
#include <cstring>

#include "platform/controls/clipboard.h"
#include "platform/kernel/memory.h"
#include "platform/shell/gesture.h"
#include "platform/shell/input_panel.h"
#include "platform/shell/shell_state.h"
#include "platform/user/menus/menus.h"
#include "toolkit/forms/controls/edit.h"
#include "toolkit/forms/form/form.h"
#include "toolkit/forms/tests/forms_harness.h"
#include "toolkit/forms/tests/probe.h"
#include "toolkit/forms/window/form_window.h"

namespace forms_test {
namespace {

constexpr int kTop = 26;
// The gallery's edit: at (80, 100), 150 by 24, its text 5 pixels in and 3 down.
constexpr Point kEditAt{80, 100};
// Wide enough for the short texts here; the scrolling test overflows it on purpose.
constexpr Point kEditSize{150, 24};
// The inner width is 150 less the 5 pixels of margin on both sides.
constexpr int kInnerX = 85, kInnerY = 103, kInnerWidth = 140;
// Virtual-key codes. Letters need no constant, because the code of a letter key is its capital
// character, as in press('C', {kCtrl}).
constexpr BYTE kShift = 16, kCtrl = 17;
constexpr BYTE kBack = 8, kEnd = 35, kHome = 36, kLeft = 37, kRight = 39, kInsert = 45,
               kDelete = 46, kApps = 93;

// Counts change notifications, so that tests can tell one edit from several and a refused edit
// from an accepted one.
class CountingEdit : public ControlEdit {
  public:
    using ControlEdit::ControlEdit;
    void raise_change() override {
        ++changes;
        // The base version still runs, so counting does not alter how the control behaves.
        ControlEdit::raise_change();
    }
    int changes = 0;
};

// The anchor is where a selection began and the caret is its moving end, so the anchor may be the
// larger of the two. Equal values mean that nothing is selected.
struct Selection {
    std::wstring text;
    int32_t anchor;
    int32_t caret;
    bool operator==(const Selection&) const = default;
};

// Lets a failed comparison print its values. Each unit is narrowed to one char, which is enough
// for the ASCII texts.
std::ostream& operator<<(std::ostream& out, const Selection& s) {
    return out << std::string(s.text.begin(), s.text.end()) << " [" << s.anchor << ", " << s.caret
               << "]";
}

// A UTF-16LE dictionary with its byte order mark, as the program's language files are.
std::string dictionary(const std::wstring& lines) {
    std::string bytes = "\xFF\xFE";
    for (wchar_t unit : lines) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

class EditTest : public FormsTest {
  protected:
    void SetUp() override {
        load_gallery_skin({240, 320});
        ui->run([&] {
            form = std::make_unique<Form>(nullptr, skin.get(), L"Gallery", &listener);
            edit = std::make_unique<CountingEdit>(form.get(), L"edit", SCOPE_SECTION);
            // A second control that can take the focus away from the edit.
            other = std::make_unique<Probe>(form.get(), L"barDown");
            form->set_active(true);
            SetForegroundWindow(form->window()->window());
            // The focus is set last, once the form is active and its window is in the foreground.
            // The idle run after it lets the resulting messages finish before a test looks at
            // anything.
            edit->set_focus();
        });
        driver.run_until_idle();
    }
    void TearDown() override {
        ui->run([&] {
            other.reset();
            edit.reset();
            form.reset();
        });
    }
    Selection state() {
        Selection s;
        // Text, anchor and caret are read in one task on the UI thread, so they belong to the same
        // moment.
        ui->run([&] { s = {edit->get_text(), edit->anchor(), edit->caret()}; });
        return s;
    }
    // The text goes in before the selection that refers to it, and the counter is cleared last so
    // that the preparation itself is not counted.
    void start(const std::wstring& text, int32_t anchor, int32_t caret) {
        ui->run([&] {
            edit->set_text(text);
            edit->set_selection(anchor, caret);
            edit->changes = 0;
        });
    }
    void press(BYTE vk, std::initializer_list<BYTE> held = {}) {
        for (BYTE k : held)
            driver.hold_key(k);
        driver.press_key(vk);
        for (BYTE k : held)
            driver.release_key(k);
    }
    // The screen x where character `index` of the edit's text starts (no scrolling).
    int x_of(int index) {
        int x = 0;
        ui->run([&] {
            // The width of the text before the character is added to the left edge of the text
            // area, so index 0 gives 85.
            x = edit->get_font(L"Normal", Font()).text_extent(edit->get_text().substr(0, index)).x;
        });
        return kInnerX + x;
    }
    COLORREF pixel(int x, int y) { return driver.screen().at(x, y + kTop); }

    Listener listener;
    std::unique_ptr<Form> form;
    std::unique_ptr<CountingEdit> edit;
    std::unique_ptr<Probe> other;
};

TEST_F(EditTest, TextArrivesByKeysInputPanelAndInputMethod) {
    EXPECT_EQ(state(), (Selection{L"Living room", 0, 0}));
    start(L"", 0, 0);
    press('A');
    driver.type_text(L"v:\\&é");
    ASSERT_TRUE(driver.commit_input_text(L"日本"));
    EXPECT_EQ(state(), (Selection{L"av:\\&é日本", 8, 8}));
    // One change for the A key, five for the five typed characters, and one for the two characters
    // the input method commits together: 1 + 5 + 1 = 7.
    EXPECT_EQ(edit->changes, 7);
    // Typing over a selection replaces it; an empty typed text clears everything at once.
    ui->run([&] { edit->set_selection(1, 6); });
    driver.type_text(L"X");
    // Units 1 to 5 are replaced by the X, and the caret lands after it at 2.
    EXPECT_EQ(state(), (Selection{L"aX日本", 2, 2}));
    ui->run([&] {
        edit->changes = 0;
        EXPECT_TRUE(edit->on_text(L""));
    });
    EXPECT_EQ(state(), (Selection{L"", 0, 0}));
    EXPECT_EQ(edit->changes, 1);
}

struct KeyCase {
    const wchar_t* text;
    int32_t anchor, caret;
    std::vector<BYTE> held;
    BYTE key;
    Selection after;
};

TEST_F(EditTest, KeysMoveSelectAndDeleteWithinTheText) {
    // Expected states follow from the index of each character. In "abcdef" a selection from 2 to
    // 99 is cut to 2 to 6, so Backspace leaves "ab"; one from -4 to 3 becomes 0 to 3 and leaves
    // "def". The words of "abc  def gh" start at 0, 5 and 9, which is where the word moves stop.
    // With only blanks to the left, a word move from 2 in "  abc" goes to 1 and not to 0.
    const KeyCase cases[] = {
        {L"abc def", 7, 7, {}, kBack, {L"abc de", 6, 6}},
        {L"abc def", 0, 0, {}, kBack, {L"abc def", 0, 0}},
        {L"abc def", 7, 7, {}, kDelete, {L"abc def", 7, 7}},
        {L"abc def", 2, 2, {}, kDelete, {L"ab def", 2, 2}},
        // Selections made rightwards and leftwards go the same way.
        {L"abc def", 1, 5, {}, kBack, {L"aef", 1, 1}},
        {L"abc def", 5, 1, {}, kBack, {L"aef", 1, 1}},
        {L"abc def", 5, 1, {}, kDelete, {L"aef", 1, 1}},
        {L"abc def", 1, 5, {kCtrl}, kBack, {L"aef", 1, 1}},
        // A selection set beyond the text is clamped before anything is erased.
        {L"abcdef", 2, 99, {}, kBack, {L"ab", 2, 2}},
        {L"abcdef", -4, 3, {}, kDelete, {L"def", 0, 0}},
        {L"abc", 3, 3, {}, kRight, {L"abc", 3, 3}},
        {L"abc", 0, 0, {kShift}, kLeft, {L"abc", 0, 0}},
        {L"abc", 0, 0, {kShift}, kHome, {L"abc", 0, 0}},
        {L"abc", 1, 1, {kShift}, kRight, {L"abc", 1, 2}},
        {L"abc", 1, 2, {}, kLeft, {L"abc", 1, 1}},
        {L"abc", 2, 2, {kShift}, kHome, {L"abc", 2, 0}},
        {L"abc", 1, 1, {kShift}, kEnd, {L"abc", 1, 3}},
        {L"abc", 1, 1, {}, kEnd, {L"abc", 3, 3}},
        // Word moves: left to the start of a word, right past it and its blanks.
        {L"abc  def gh", 11, 11, {kCtrl}, kLeft, {L"abc  def gh", 9, 9}},
        {L"abc  def gh", 9, 9, {kCtrl}, kLeft, {L"abc  def gh", 5, 5}},
        {L"abc  def gh", 5, 5, {kCtrl}, kLeft, {L"abc  def gh", 0, 0}},
        {L"abc  def gh", 0, 0, {kCtrl}, kRight, {L"abc  def gh", 5, 5}},
        {L"abc  def gh", 5, 5, {kCtrl, kShift}, kRight, {L"abc  def gh", 5, 9}},
        {L"abc  def gh", 9, 9, {kCtrl}, kRight, {L"abc  def gh", 11, 11}},
        {L"  abc", 2, 2, {kCtrl}, kLeft, {L"  abc", 1, 1}},
        // Word scans from a caret set far outside the text end inside it.
        {L"abc def", 50, 50, {kCtrl}, kLeft, {L"abc def", 4, 4}},
        {L"abc def", -9, -9, {kCtrl}, kRight, {L"abc def", 4, 4}},
    };
    for (const KeyCase& c : cases) {
        start(c.text, c.anchor, c.caret);
        for (BYTE k : c.held)
            driver.hold_key(k);
        driver.press_key(c.key);
        for (BYTE k : c.held)
            driver.release_key(k);
        EXPECT_EQ(state(), c.after) << std::string(c.text, c.text + wcslen(c.text)) << " "
                                    << c.anchor << "," << c.caret << " key " << int(c.key);
        // A key that alters the text reports exactly one change, even when it erases a whole
        // selection. A key with nothing to do, such as Backspace at 0, reports none.
        EXPECT_EQ(edit->changes, c.after.text != c.text ? 1 : 0);
    }
}

TEST_F(EditTest, PenSelectsByDragAndWordsByDoubleTap) {
    start(L"Living room lights", 0, 0);
    // Eight pixels below the top of the text, as a screen coordinate, so that every pen action
    // lands on the line of text.
    int y = kInnerY + 8 + kTop;
    // Starting one pixel inside the first character puts the anchor at 0, and ending where
    // character 6 starts puts the caret there.
    driver.drag({x_of(0) + 1, y}, {x_of(6), y});
    EXPECT_EQ(state(), (Selection{L"Living room lights", 0, 6}));
    // A double tap inside "room" takes the word and the blank after it.
    int x = x_of(8) + 1;
    // Two taps with no time passing between them make a double tap.
    driver.tap(x, y);
    driver.tap(x, y);
    // "room" takes 7 to 10, and the blank at 11 moves the end to 12.
    EXPECT_EQ(state(), (Selection{L"Living room lights", 7, 12}));
    driver.tap(x_of(2), y);
    driver.tap(x_of(2), y);
    EXPECT_EQ(state(), (Selection{L"Living room lights", 0, 7}));
    // Right of the text the word scan stops at its end.
    driver.tap(kEditAt.x + kEditSize.x - 8, y);
    driver.tap(kEditAt.x + kEditSize.x - 8, y);
    // "lights" starts at 12 and has no blank after it, so the selection ends at the text's length
    // of 18.
    EXPECT_EQ(state(), (Selection{L"Living room lights", 12, 18}));
    ASSERT_FALSE(listener.clicks.empty());
    EXPECT_EQ(listener.clicks.back(), L"edit");
}

TEST_F(EditTest, ClipboardKeysCopyCutAndPasteThroughThePlatform) {
    start(L"Living room", 0, 6);
    press('C', {kCtrl});
    EXPECT_EQ(handheld::clipboard::text(), L"Living");
    // Extends the selection over the blank, from 0 to 7, so the next copy can be told from the
    // first.
    press(kRight, {kShift});
    press(kInsert, {kCtrl});
    EXPECT_EQ(handheld::clipboard::text(), L"Living ");
    press('X', {kCtrl});
    EXPECT_EQ(state(), (Selection{L"room", 0, 0}));
    // Tabs, line breaks and every other unit below 32 go; the text on both sides stays.
    ASSERT_TRUE(handheld::clipboard::set_text(L"one\ttwo\r\nthree\x01"));
    press('V', {kCtrl});
    // Four control units are dropped, and the remaining 11 go in at 0, in front of "room"; the
    // caret ends after them.
    EXPECT_EQ(state(), (Selection{L"onetwothreeroom", 11, 11}));
    ui->run([&] { edit->set_selection(0, 3); });
    press(kDelete, {kShift});
    EXPECT_EQ(handheld::clipboard::text(), L"one");
    press(kEnd);
    press(kInsert, {kShift});
    // Cutting "one" leaves 12 units, and pasting it at the end makes 15.
    EXPECT_EQ(state(), (Selection{L"twothreeroomone", 15, 15}));
    // Plain Insert is no clipboard key.
    ui->run([&] { EXPECT_FALSE(edit->on_key_down(KEY_INSERT)); });
}

// Clipboard data as a raw block of bytes, as another program may leave it.
void put_clipboard_bytes(const std::string& bytes) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // The block has exactly the given size and no terminator is added, so each case decides how
    // the data ends.
    HLOCAL block = LocalAlloc(LMEM_MOVEABLE, bytes.size());
    std::memcpy(block, bytes.data(), bytes.size());
    // On success the clipboard owns the block, so it is not freed here.
    SetClipboardData(CF_UNICODETEXT, block);
    CloseClipboard();
}

TEST_F(EditTest, PasteStopsAtTheFirstZeroUnitAndIgnoresBrokenData) {
    struct {
        // Built with an explicit length, because a string made from the literal alone would stop
        // at its first zero byte.
        std::string bytes;
        const wchar_t* pasted;
    } cases[] = {
        {std::string("a\0b\0\0\0c\0d\0\0\0", 12), L"ab"},
        {std::string("a\0b\0c\0", 6), L"ab"},   // no terminator: the last unit is dropped
        {std::string("a\0b\0\0\0x", 7), L"ab"}, // an odd last byte
        {std::string("\0", 1), L""},            // less than one unit
        {std::string(), L""},
    };
    for (const auto& c : cases) {
        // The caret sits between the brackets, so the check also shows that the text on both sides
        // survives a paste that brings nothing.
        start(L"[]", 1, 1);
        put_clipboard_bytes(c.bytes);
        press('V', {kCtrl});
        EXPECT_EQ(state().text, L"[" + std::wstring(c.pasted) + L"]");
    }
}

TEST_F(EditTest, ReadOnlyRefusesEditsButCopies) {
    start(L"Living room", 0, 6);
    ui->run([&] { edit->set_readonly(true); });
    // A known clipboard text shows two things at once: the refused pastes insert nothing, and the
    // refused cuts do not overwrite it.
    handheld::clipboard::set_text(L"pasted");
    driver.type_text(L"x");
    press(kBack);
    press(kDelete);
    press('V', {kCtrl});
    press('X', {kCtrl});
    press(kDelete, {kShift});
    press(kInsert, {kShift});
    EXPECT_EQ(state(), (Selection{L"Living room", 0, 6}));
    EXPECT_EQ(edit->changes, 0);
    EXPECT_EQ(handheld::clipboard::text(), L"pasted");
    press('C', {kCtrl});
    EXPECT_EQ(handheld::clipboard::text(), L"Living");
    // The read-only face shows, not the normal one.
    EXPECT_EQ(pixel(kEditAt.x + 20, kEditAt.y + 2), RGB(246, 238, 220));
}

TEST_F(EditTest, ContextMenuOffersTranslatedCommandsAndDoesTheChosenOne) {
    device.write_file(L"\\skins\\gallery.lng",
                      dictionary(L"menuCut Schneiden\r\nmenuCopy Kopieren\r\nmenuPaste "
                                 L"Einfuegen\r\nmenuDelete Loeschen\r\nmenuSelectAll Alles\r\n"));
    ASSERT_TRUE(skin->load_dictionary(L"\\skins\\gallery.lng"));
    start(L"Living room", 0, 6);
    // The answer is chosen by its translated caption and has to be in place before the key opens
    // the menu.
    driver.respond(L"popup_menu", handheld::menus::choose(L"Kopieren"));
    press(kApps);
    EXPECT_EQ(handheld::clipboard::text(), L"Living");
    auto asked = handheld::responders::asked();
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back().choices,
              (std::vector<std::wstring>{L"Schneiden", L"Kopieren", L"Einfuegen", L"Loeschen",
                                         L"Alles"}));
    // Tap and hold brings the same menu; Select All, then Delete.
    driver.respond(handheld::shell::kGestureKind,
                   [](const handheld::responders::Prompt&) { return std::optional<int>(1); });
    driver.respond(L"popup_menu", handheld::menus::choose(L"Alles"));
    driver.tap(kInnerX + 30, kInnerY + 8 + kTop);
    // Select All widens the earlier selection of 0 to 6 to the whole text, which the Delete
    // command then erases.
    EXPECT_EQ(state(), (Selection{L"Living room", 0, 11}));
    driver.advance(1000); // no double tap
    driver.respond(handheld::shell::kGestureKind,
                   [](const handheld::responders::Prompt&) { return std::optional<int>(1); });
    driver.respond(L"popup_menu", handheld::menus::choose(L"Loeschen"));
    driver.tap(kInnerX + 30, kInnerY + 8 + kTop);
    EXPECT_EQ(state(), (Selection{L"", 0, 0}));
    // Disabled entries cannot be chosen: nothing to cut in an empty edit.
    handheld::clipboard::set_text(L"kept");
    driver.respond(L"popup_menu", handheld::menus::choose(L"Schneiden"));
    press(kApps);
    // Cut was asked for, but without a selection it neither runs nor clears the clipboard.
    EXPECT_EQ(handheld::clipboard::text(), L"kept");
    driver.respond(L"popup_menu", handheld::menus::choose(L"Einfuegen"));
    press(kApps);
    // Paste needs no selection, so the same menu still offers it on an empty edit.
    EXPECT_EQ(state(), (Selection{L"kept", 4, 4}));
}

TEST_F(EditTest, CaretBlinksFiveTicksOnAndFiveOff) {
    start(L"ab", 2, 2);
    driver.press_key(kEnd); // resets the blink
    int caret_x = x_of(2);
    COLORREF caret_colour = RGB(40, 96, 200);
    std::string seen;
    // Twenty steps of 50 cover two full periods of ten ticks. Each sample is taken before the
    // clock moves, so the first one shows the caret just after the reset.
    for (int tick = 0; tick < 20; ++tick) {
        bool on = false;
        ui->run([&] { on = edit->caret_on(); });
        bool drawn = pixel(caret_x, kInnerY + 8) == caret_colour;
        // The control's own state and the pixel on the screen must agree at every tick, so a
        // change that is not redrawn fails as well.
        EXPECT_EQ(on, drawn) << "tick " << tick;
        seen += on ? '1' : '0';
        driver.advance(50);
    }
    EXPECT_EQ(seen, "11111000001111100000");
}

TEST_F(EditTest, ScrollKeepsTheCaretInViewAndNeverGoesPositive) {
    start(L"", 0, 0);
    for (int i = 0; i < 40; ++i) {
        driver.type_text(L"w");
        int32_t scroll = 0;
        int caret_x = 0;
        ui->run([&] { scroll = edit->scroll_offset(); });
        // The caret's place in the unscrolled text plus the offset, which is zero or negative,
        // gives its place on the screen. It must stay within 85 to 224.
        caret_x = x_of(i + 1) + scroll;
        EXPECT_LE(scroll, 0);
        EXPECT_GE(caret_x, kInnerX);
        EXPECT_LE(caret_x, kInnerX + kInnerWidth - 1);
    }
    int32_t scroll = 0;
    ui->run([&] { scroll = edit->scroll_offset(); });
    // Makes sure that 40 letters really overflowed the edit; otherwise the checks in the loop
    // would have tested no scrolling.
    EXPECT_LT(scroll, 0);
    // Home brings the start back into view; a short text again sits at offset 0.
    press(kHome);
    ui->run([&] { scroll = edit->scroll_offset(); });
    EXPECT_EQ(scroll, 0);
    press(kEnd);
    for (int i = 0; i < 38; ++i)
        driver.press_key(kBack);
    // Two of the 40 letters remain. The offset has to return to 0 through deleting alone, although
    // the caret stays at the end of the text.
    ui->run([&] { scroll = edit->scroll_offset(); });
    EXPECT_EQ(scroll, 0);
    EXPECT_EQ(state(), (Selection{L"ww", 2, 2}));
}

TEST_F(EditTest, FocusLossDropsTheSelectionAndLowersThePanel) {
    HWND window = nullptr;
    ui->run([&] { window = form->window()->window(); });
    // SetUp gave the edit the focus, and that already asked for the input panel to be up.
    EXPECT_EQ(handheld::shell::window_record(window).sip_preference, SIP_UP);
    start(L"Living room", 2, 9);
    ui->run([&] { other->set_focus(); });
    driver.run_until_idle();
    // The text stays; only the selection collapses to the start.
    EXPECT_EQ(state(), (Selection{L"Living room", 0, 0}));
    EXPECT_EQ(handheld::shell::window_record(window).sip_preference, SIP_DOWN);
}

TEST_F(EditTest, LooksFollowDisabledAndReadOnlyState) {
    // The text begins 3 pixels down, so a point 2 down lies above it and shows the plain face
    // colour.
    auto face = [&] { return pixel(kEditAt.x + 20, kEditAt.y + 2); };
    EXPECT_EQ(face(), RGB(255, 255, 255));
    ui->run([&] { edit->set_enabled(false); });
    driver.run_until_idle();
    EXPECT_EQ(face(), RGB(214, 214, 214));
    ui->run([&] { edit->set_readonly(true); });
    driver.run_until_idle();
    // The edit is still disabled here, so the read-only face wins over the disabled one.
    EXPECT_EQ(face(), RGB(246, 238, 220));
}

} // namespace
} // namespace forms_test
