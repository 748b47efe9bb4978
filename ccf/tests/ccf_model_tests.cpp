// Files made by the test writer are read into the tree: every record kind, both forms, every
// number big-endian.
#include <gtest/gtest.h>

#include <cstring>

#include "ccf/ccf_file.h"
#include "ccf/tests/ccf_fixture.h"

using namespace ccftest;

namespace {

// Unless told otherwise the device gets one empty panel.
Device Named(const std::string& name, std::vector<Panel> panels = {PanelOf({})}) {
    Device device;
    device.name = name;
    device.panels = std::move(panels);
    return device;
}

// Walks the whole list iterator and returns the names in order, with a missing text given as an
// empty string. The kinds, if asked for, are appended (1 for homes, 2 for devices, 3 for macros),
// so a caller that reuses its vector must clear it first.
std::vector<std::string> Names(const CCFFile& tree, std::vector<int>* kinds = nullptr) {
    std::vector<std::string> names;
    for (auto it = tree.NewListIterator(); it->IsValid(); it->Next()) {
        names.push_back(it->Current()->Name().Get() ? it->Current()->Name().Get() : "");
        if (kinds)
            kinds->push_back(it->Kind());
    }
    return names;
}

// A button that uses every field, numbers chosen so that a byte-order mistake shows.
Button FullButton(bool color) {
    Button b;
    b.id = "button";
    // Read in the wrong byte order, 0x0123 would become 0x2301.
    b.width = 0x0123;
    b.height = 0x0145;
    b.label = "Power";
    b.font = 3;
    // Slots 1 and 3 stay empty so that the tests can tell a missing icon from one read into the
    // wrong slot.
    b.icons[0] = MonoIcon(2, 1, {1, 0});
    b.icons[2] = GrayIcon(1, 1, {3});
    // The fourth index uses a large value only in the colour form; the grey form gets one that
    // fits its 4 colours.
    b.colors[0] = ColorSet(1, 2, 3, color ? 200 : 0);
    b.colors[3] = ColorSet(3, 3, 0, color ? 255 : 1);
    b.actions = ListOf({DelayAction(0x01020304)}, "list");
    b.actions->second = 0x77;
    return b;
}

} // namespace

TEST(CcfModel, HeaderFieldsAreReadBigEndian) {
    File f;
    f.referenceText = "made by hand";
    // 0x07D5 is 2005; with its bytes swapped it would be 0xD507, or 54,533.
    f.year = 0x07D5;
    f.month = 12;
    f.day = 31;
    f.hour = 23;
    f.minute = 58;
    f.second = 59;
    f.attributes = 0x00010000;
    Loaded l = Load(f);
    ASSERT_TRUE(l.tree);
    const CCFFile& t = *l.tree;
    EXPECT_STREQ(t.ReferenceText().Get(), "made by hand");
    EXPECT_STREQ(t.FixedText8().Get(), "CCF-TEST");
    EXPECT_STREQ(t.FixedText4().Get(), "ZIRK");
    EXPECT_EQ(t.Year(), 2005);
    EXPECT_EQ(t.Month(), 12);
    EXPECT_EQ(t.Day(), 31);
    EXPECT_EQ(t.Hour(), 23);
    EXPECT_EQ(t.Minute(), 58);
    EXPECT_EQ(t.Second(), 59);
    EXPECT_EQ(t.Attributes(), 0x00010000u);
    EXPECT_FALSE(t.IsColor());
}

TEST(CcfModel, ListIteratorVisitsHomesThenDevicesThenMacros) {
    File f;
    f.homes = {Named("h1"), Named("h2"), Named("h3")};
    f.macros = {Named("m1"), Named("m2")};
    Loaded l = Load(f);
    std::vector<int> kinds;
    // With no devices the iterator goes straight from the last home to the first macro, so kind 2
    // never appears.
    EXPECT_EQ(Names(*l.tree, &kinds), (std::vector<std::string>{"h1", "h2", "h3", "m1", "m2"}));
    EXPECT_EQ(kinds, (std::vector<int>{1, 1, 1, 3, 3}));

    f.homes.clear();
    f.devices = {Named("d1")};
    Loaded l2 = Load(f);
    kinds.clear();
    EXPECT_EQ(Names(*l2.tree, &kinds), (std::vector<std::string>{"d1", "m1", "m2"}));
    EXPECT_EQ(kinds, (std::vector<int>{2, 3, 3}));
}

TEST(CcfModel, RecordsSharedBetweenChainsAppearInEach) {
    // The devices chain continues into the homes chain, and the second device's panels continue
    // into the first one's: each chain holds every record it reaches.
    Device h1 = Named("h1");
    Device h2 = Named("h2", {PanelOf({}, "shared0"), PanelOf({}, "shared1")});
    h2.id = "h2";
    Device d1 = Named("d1", {PanelOf({}, "own")});
    // The explicit reference links d1's only panel to the first panel of h2, and from there the
    // chain runs on by itself. That makes three panels: own, shared0 and shared1.
    d1.panels[0].next = Ref{"shared0"};
    d1.next = Ref{"h2"};
    File f;
    f.homes = {h1, h2};
    f.devices = {d1};
    Loaded l = Load(f);
    // h2 is listed twice, once behind h1 as a home and once behind d1 as a device.
    EXPECT_EQ(Names(*l.tree), (std::vector<std::string>{"h1", "h2", "d1", "h2"}));
    auto panels = Collect(l.tree->FirstDevice()->NewPanelIterator());
    ASSERT_EQ(panels.size(), 3u);
    // The file offset identifies the stored record, whichever copy of it is at hand.
    EXPECT_EQ(panels[1]->FileOffset(), l.At("shared0"));
    EXPECT_EQ(panels[2]->FileOffset(), l.At("shared1"));
    // Each reference gets its own copy.
    EXPECT_NE(l.tree->FirstDevice()->Next(), l.tree->FirstHome()->Next());
}

TEST(CcfModel, EmptyFileGivesAnIteratorThatIsInvalidAtOnce) {
    Loaded l = Load(File{});
    ASSERT_TRUE(l.tree);
    auto it = l.tree->NewListIterator();
    EXPECT_FALSE(it->IsValid());
    // The iterator has passed the empty homes and devices and rests on the last group, the macros.
    EXPECT_EQ(it->Kind(), 3);
}

TEST(CcfModel, TextLengthByteIsUnsigned) {
    File f;
    // As signed bytes, the lengths 200 and 255 would read as -56 and -1. The third name has length
    // 0 and must still give an empty text.
    f.devices = {Named(std::string(200, 'x')), Named(std::string(255, 'y')), Named("")};
    f.devices.push_back(Device{});
    f.devices.back().name = std::string("caf\xE9 \x80", 6);
    Loaded l = Load(f);
    const CCFDevice* d = l.tree->FirstDevice();
    EXPECT_EQ(std::strlen(d->Name().Get()), 200u);
    EXPECT_EQ(std::strlen(d->Next()->Name().Get()), 255u);
    EXPECT_STREQ(d->Next()->Next()->Name().Get(), "");
    // Bytes above 0x7F are converted as in Windows code page 1252: 0xE9 is é and 0x80 is the euro
    // sign, not U+0080.
    EXPECT_EQ(d->Next()->Next()->Next()->Name().ToWide(), L"caf\u00E9 \u20AC");
}

TEST(CcfModel, GreyAndColourDevicesKeepTheirKeysLabelsAndPanels) {
    for (bool color : {false, true}) {
        SCOPED_TRACE(color ? "colour" : "grey");
        File f;
        f.color = color;
        Device d = Named("TV", {PanelOf({}, "p1"), PanelOf({}, "p2")});
        // Only the first panel gets these values, so reading them from the wrong panel would show.
        d.panels[0].flag = true;
        d.panels[0].second = 9;
        d.id = "tv";
        d.leftLabel = "Left";
        d.rightLabel = "Right";
        d.ninthLabel = "Nine";
        d.tenthLabel = "Ten";
        // Key 3, among others, gets no list, and each delay equals its key number, so a list under
        // the wrong key can be told by its content.
        for (int key : {0, 1, 2, 5, 7, 8, 9})
            d.keys[key] = ListOf({DelayAction(key)});
        f.devices = {d};
        Loaded l = Load(f);
        const CCFDevice* tv = l.tree->FirstDevice();
        ASSERT_TRUE(tv);
        EXPECT_EQ(tv->FileOffset(), l.At("tv"));
        EXPECT_STREQ(tv->LeftKeyLabel().Get(), "Left");
        EXPECT_STREQ(tv->RightKeyLabel().Get(), "Right");
        std::vector<std::string> names;
        // Building a std::string from a null pointer is undefined, so a missing name is replaced
        // by a visible text.
        for (auto it = tv->NewKeyListIterator(); it->IsValid(); it->Next())
            names.push_back(it->Current()->Name() ? it->Current()->Name() : "(null)");
        // Keys 0, 5 and 7 have fixed names in brackets, while 1 and 2 take the labels stored with
        // the device. Keys 8 and 9 exist only in the colour form, so in a grey file the lists
        // given to them do not come back.
        std::vector<std::string> expected = {"[Action]", "Left", "Right", "[Channel -]", "[Mute]"};
        if (color) {
            expected.push_back("Nine");
            expected.push_back("Ten");
            auto* colorDevice = dynamic_cast<const CCFColorDevice*>(tv);
            ASSERT_TRUE(colorDevice);
            EXPECT_STREQ(colorDevice->NinthKeyLabel().Get(), "Nine");
        }
        EXPECT_EQ(names, expected);
        // A key without actions has no list at all, and the iterator above leaves it out.
        EXPECT_EQ(tv->KeyList(3), nullptr);
        auto* delay = dynamic_cast<CCFDelayAction*>(tv->KeyList(5)->Actions()[0]);
        ASSERT_TRUE(delay);
        EXPECT_EQ(delay->Milliseconds(), 5u);

        auto panels = Collect(tv->NewPanelIterator());
        ASSERT_EQ(panels.size(), 2u);
        EXPECT_EQ(panels[0]->FileOffset(), l.At("p1"));
        EXPECT_TRUE(panels[0]->PanelFlag());
        EXPECT_EQ(panels[0]->SecondByte(), 9);
        EXPECT_EQ(panels[1]->FileOffset(), l.At("p2"));
        EXPECT_FALSE(panels[1]->PanelFlag());
        // The class of the panel must match the form in both directions: a colour panel in a
        // colour file and none in a grey one.
        EXPECT_EQ(color, dynamic_cast<CCFColorPanel*>(panels[0]) != nullptr);
    }
}

TEST(CcfModel, ButtonsAndFramesInBothForms) {
    for (bool color : {false, true}) {
        SCOPED_TRACE(color ? "colour" : "grey");
        Frame inner;
        inner.id = "inner";
        inner.width = 40;
        inner.height = 30;
        inner.children = {ButtonItem(0x0102, 0x0304, FullButton(color))};
        Frame outer;
        outer.id = "outer";
        outer.width = 0x00F0;
        outer.height = 0x010E;
        outer.name = "Group";
        outer.font = 2;
        outer.colors = ColorSet(1, 2, 3, color ? 0xAB : 0);
        outer.kept = 0x5A;
        outer.icon = ByteIcon(1, 1, {77});
        // The second child has type 2, a frame, but the offset 0, which means that no record is
        // there.
        outer.children = {FrameItem(5, 6, inner), RawItem(7, 8, 2, 0u)};
        File f;
        f.color = color;
        f.devices = {Named("d", {PanelOf({FrameItem(10, 20, outer)})})};
        Loaded l = Load(f);

        CCFPanel* panel = l.tree->FirstDevice()->FirstPanel();
        ASSERT_EQ(panel->ItemCount(), 1);
        CCFPanelItem* item = panel->Items()[0];
        EXPECT_EQ(item->X(), 10);
        EXPECT_EQ(item->Y(), 20);
        auto frames = Collect(item->NewFrameIterator());
        ASSERT_EQ(frames.size(), 1u);
        // An item's iterators give its element only in the one of matching kind; for a frame item
        // the button iterator is empty at once.
        EXPECT_TRUE(Collect(item->NewButtonIterator()).empty());
        CCFFrame* o = frames[0];
        EXPECT_EQ(o->FileOffset(), l.At("outer"));
        EXPECT_EQ(o->Width(), 0xF0);
        EXPECT_EQ(o->Height(), 0x10E);
        EXPECT_STREQ(o->Name().Get(), "Group");
        EXPECT_EQ(o->FontCode(), 2);
        // The number of colours of a set depends on the form of the file, unlike that of an icon.
        EXPECT_EQ(o->Colors()->ColorCount(), color ? 256 : 4);
        EXPECT_EQ(o->Colors()->Index(0), 1);
        EXPECT_EQ(o->Colors()->Index(2), 3);
        // The fourth index is where the forms differ: the colour file brings back 0xAB, the grey
        // one the 0 it was given.
        EXPECT_EQ(o->Colors()->Index(3), color ? 0xAB : 0);
        EXPECT_EQ(o->ChildCount(), 2);
        EXPECT_EQ(o->ByteAfterCount(), 0x5A);
        ASSERT_TRUE(o->Icon());
        // An 8-bit icon keeps its index 77 even in a grey file, whose colour sets know only 4
        // colours.
        EXPECT_EQ(o->Icon()->GetPixel(0, 0), 77);

        auto children = Collect(o->NewItemIterator());
        ASSERT_EQ(children.size(), 2u);
        EXPECT_EQ(children[1]->ElementType(), 2);
        // The item survives with its type and place although its element is null, so code that
        // walks the tree must check for that.
        EXPECT_EQ(children[1]->Element(), nullptr);
        EXPECT_TRUE(Collect(children[1]->NewFrameIterator()).empty());
        EXPECT_TRUE(Collect(children[1]->NewButtonIterator()).empty());

        CCFFrame* in = children[0]->Frame();
        ASSERT_TRUE(in);
        EXPECT_EQ(in->FileOffset(), l.At("inner"));
        CCFPanelItem* buttonItem = in->Children()[0];
        EXPECT_EQ(buttonItem->X(), 0x0102);
        EXPECT_EQ(buttonItem->Y(), 0x0304);
        auto buttons = Collect(buttonItem->NewButtonIterator());
        ASSERT_EQ(buttons.size(), 1u);
        CCFButton* b = buttons[0];
        EXPECT_EQ(color, dynamic_cast<CCFColorButton*>(b) != nullptr);
        EXPECT_EQ(b->FileOffset(), l.At("button"));
        EXPECT_EQ(b->Width(), 0x0123);
        EXPECT_EQ(b->Height(), 0x0145);
        EXPECT_STREQ(b->Label().Get(), "Power");
        EXPECT_EQ(b->FontCode(), 3);
        ASSERT_TRUE(b->Icon(0));
        EXPECT_EQ(b->Icon(0)->ColorCount(), 2);
        EXPECT_EQ(b->Icon(1), nullptr);
        ASSERT_TRUE(b->Icon(2));
        EXPECT_EQ(b->Icon(2)->ColorCount(), 4);
        EXPECT_EQ(b->Icon(3), nullptr);
        EXPECT_EQ(b->Colors(0)->Index(1), 2);
        EXPECT_EQ(b->Colors(0)->Index(3), color ? 200 : 0);
        EXPECT_EQ(b->Colors(3)->Index(0), 3);
        EXPECT_EQ(b->Colors(3)->Index(3), color ? 255 : 1);
        // A colour set the button never filled reads as zeros and is not null.
        EXPECT_EQ(b->Colors(1)->Index(0), 0);
        auto lists = Collect(b->NewActionListIterator());
        ASSERT_EQ(lists.size(), 1u);
        EXPECT_EQ(lists[0]->FileOffset(), l.At("list"));
        // The list has no name of its own here; it reports the label of the button it belongs to.
        EXPECT_STREQ(lists[0]->Name(), "Power");
        EXPECT_EQ(lists[0]->SecondByte(), 0x77);
        auto* delay = dynamic_cast<CCFDelayAction*>(lists[0]->Actions()[0]);
        ASSERT_TRUE(delay);
        EXPECT_EQ(delay->Milliseconds(), 0x01020304u);
        EXPECT_EQ(delay->OwningList(), lists[0]);
        EXPECT_EQ(delay->FileOffset(), 0u);
    }
}

TEST(CcfModel, ActionKindsAndTheirParameters) {
    IRCode code{"Vol+", 0, 109, {{22, 22}}, {}, "code"};
    // The kinds are placed out of numeric order and each parameter is a different number, so a
    // mix-up between actions or between their two parameters is visible.
    ActionList list =
        ListOf({IRAction(code), AliasButtonAction(0x11223344u, 0x55667788u),
                JumpAction(0x0A0B0C0Du, 0u), KindAction(9, 7u, 8u), DelayAction(250), KindAction(5),
                DeviceAliasAction(0xCAFEu), KindAction(7), KindAction(8)});
    Button button;
    button.label = "Macro";
    button.actions = list;
    File f;
    f.devices = {Named("d", {PanelOf({ButtonItem(0, 0, button)})})};
    Loaded l = Load(f);
    CCFActionList* actions =
        l.tree->FirstDevice()->FirstPanel()->Items()[0]->Button()->ActionList();
    auto all = Collect(actions->NewActionIterator());
    ASSERT_EQ(all.size(), 9u);
    std::vector<int> kinds;
    for (CCFAction* a : all)
        kinds.push_back(a->Kind());
    EXPECT_EQ(kinds, (std::vector<int>{1, 2, 3, 9, 4, 5, 6, 7, 8}));

    auto* ir = dynamic_cast<CCFIRAction*>(all[0]);
    ASSERT_TRUE(ir && ir->IRCode());
    EXPECT_EQ(ir->IRCode()->FileOffset(), l.At("code"));
    EXPECT_STREQ(ir->IRCode()->Name().Get(), "Vol+");
    // The code knows its action and, through it, the list, whose name is again the label of the
    // button.
    EXPECT_EQ(ir->IRCode()->OwningAction(), ir);
    EXPECT_STREQ(ir->IRCode()->ActionListName(), "Macro");
    const CCFRawCode* raw = ir->IRCode()->RawCode();
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->Frequency(), 38028u);
    auto pairs = Collect(raw->NewOncePairIterator());
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0]->on, 22);
    EXPECT_TRUE(Collect(raw->NewRepeatPairIterator()).empty());

    auto* alias = dynamic_cast<CCFAliasButtonAction*>(all[1]);
    ASSERT_TRUE(alias);
    EXPECT_EQ(alias->Device(), 0x11223344u);
    EXPECT_EQ(alias->Button(), 0x55667788u);
    auto* jump = dynamic_cast<CCFJumpAction*>(all[2]);
    ASSERT_TRUE(jump);
    EXPECT_EQ(jump->Device(), 0x0A0B0C0Du);
    EXPECT_EQ(jump->Panel(), 0u);
    // Kind 9 is read into the same class as kind 3, with device and panel in the same order; only
    // Kind() tells the two apart.
    auto* jump9 = dynamic_cast<CCFJumpAction*>(all[3]);
    ASSERT_TRUE(jump9);
    EXPECT_EQ(jump9->Device(), 7u);
    EXPECT_EQ(jump9->Panel(), 8u);
    EXPECT_EQ(dynamic_cast<CCFDelayAction*>(all[4])->Milliseconds(), 250u);
    EXPECT_TRUE(dynamic_cast<CCFIgnoredAction*>(all[5]));
    EXPECT_EQ(dynamic_cast<CCFDeviceAliasAction*>(all[6])->Device(), 0xCAFEu);
}

TEST(CcfModel, UnknownActionKindEndsTheList) {
    Button button;
    button.actions = ListOf({DelayAction(1), KindAction(10), DelayAction(2)});
    File f;
    f.devices = {Named("d", {PanelOf({ButtonItem(0, 0, button)})})};
    Loaded l = Load(f);
    CCFActionList* list = l.tree->FirstDevice()->FirstPanel()->Items()[0]->Button()->ActionList();
    // The count is the one stored in the file, not the number of actions made. Reading stops at
    // kind 10, so the delay behind it is lost too, and code that loops must use the iterator or
    // the actual list instead of this count.
    EXPECT_EQ(list->ActionCount(), 3);
    EXPECT_EQ(Collect(list->NewActionIterator()).size(), 1u);
}

TEST(CcfModel, CodeTypesOtherThanRawCarryNoCode) {
    Button button;
    // Three ways for a code to fall short: a type other than 0, a carrier word of 0, and an IR
    // action that refers to no code.
    button.actions =
        ListOf({IRAction(IRCode{"pronto", 0x5000, 109, {{1, 2}}, {}, ""}),
                IRAction(IRCode{"no carrier", 0, 0, {{1, 2}}, {{3, 4}}, ""}), KindAction(1)});
    File f;
    f.devices = {Named("d", {PanelOf({ButtonItem(0, 0, button)})})};
    Loaded l = Load(f);
    auto actions = Collect(l.tree->FirstDevice()
                               ->FirstPanel()
                               ->Items()[0]
                               ->Button()
                               ->ActionList()
                               ->NewActionIterator());
    ASSERT_EQ(actions.size(), 3u);
    const CCFIRCode* pronto = dynamic_cast<CCFIRAction*>(actions[0])->IRCode();
    ASSERT_TRUE(pronto);
    EXPECT_EQ(pronto->CodeType(), 0x5000);
    // The code record itself is still read, with its type; only the raw part is left out.
    EXPECT_EQ(pronto->RawCode(), nullptr);
    const CCFRawCode* noCarrier = dynamic_cast<CCFIRAction*>(actions[1])->IRCode()->RawCode();
    ASSERT_TRUE(noCarrier);
    EXPECT_EQ(noCarrier->Frequency(), 0u);
    // The pair counts come back as stored although the pairs themselves are not read when there is
    // no carrier, so OncePairCount() may exceed the size of OncePairs().
    EXPECT_EQ(noCarrier->OncePairCount(), 1);
    EXPECT_EQ(noCarrier->RepeatPairCount(), 1);
    EXPECT_TRUE(noCarrier->OncePairs().empty());
    EXPECT_EQ(dynamic_cast<CCFIRAction*>(actions[2])->IRCode(), nullptr);
}

TEST(CcfModel, HeaderPanelListPlace) {
    struct Case {
        bool color;
        uint32_t attributes;
        // The offset of the header panel stands at byte 60 only in a colour file without attribute
        // 0x20000; in the other three cases it stands at 64.
        int expectedAt;
    } cases[] = {{false, 0, 64}, {false, 0x20000, 64}, {true, 0, 60}, {true, 0x20000, 64}};
    for (const Case& c : cases) {
        File f;
        f.color = c.color;
        f.attributes = c.attributes;
        f.headerPanel = PanelOf({RawItem(1, 2, 1, 0u)}, "hp");
        f.headerPanel->flag = true;
        f.headerPanel->second = 4;
        Loaded l = Load(f);
        const auto& bytes = l.written.bytes;
        // Put together by hand, highest byte first, so that the place is checked in the written
        // bytes without relying on the reader under test.
        const uint32_t stored = (bytes[c.expectedAt] << 24) | (bytes[c.expectedAt + 1] << 16) |
                                (bytes[c.expectedAt + 2] << 8) | bytes[c.expectedAt + 3];
        // Checked before the tree is looked at: if the writer had put the offset elsewhere, the
        // checks on the reader below would prove nothing.
        ASSERT_EQ(stored, l.At("hp"));
        const CCFPanel* hp = l.tree->HeaderPanel();
        ASSERT_TRUE(hp);
        EXPECT_EQ(hp->FileOffset(), l.At("hp"));
        EXPECT_TRUE(hp->PanelFlag());
        // The stored count is kept even though the iterator below finds no items.
        EXPECT_EQ(hp->ItemCount(), 1);
        EXPECT_EQ(hp->SecondByte(), 4);
        // Its items are not made.
        EXPECT_FALSE(hp->NewItemIterator()->IsValid());
        EXPECT_EQ(Collect(l.tree->NewHeaderPanelIterator()).size(), 1u);
    }
}

TEST(CcfModel, IconsKeepTheirRecordFields) {
    Icon icon = GrayIcon(3, 2, {0, 1, 2, 3, 2, 1});
    icon.kept = 0xBEEF;
    // Bit 8 must stay set for 2-bit pixels. Bit 9 is an extra flag that has to be kept without
    // disturbing the decoding, which makes the high byte 0x03.
    icon.flags = 0x0100 | 0x0200;
    Frame frame;
    frame.icon = icon;
    File f;
    f.devices = {Named("d", {PanelOf({FrameItem(0, 0, frame)})})};
    Loaded l = Load(f);
    CCFIcon* i = l.tree->FirstDevice()->FirstPanel()->Items()[0]->Frame()->Icon();
    ASSERT_TRUE(i);
    EXPECT_EQ(i->KeptWord(), 0xBEEF);
    EXPECT_EQ(i->Width(), 3);
    EXPECT_EQ(i->Height(), 2);
    EXPECT_EQ(i->FlagsHigh(), 0x03);
    // The pixels are decoded only at the first GetPixel, so this must be checked before any pixel
    // is read. Pixel (2, 1) is index 1 * 3 + 2 = 5 of the list, the last one, with value 1.
    EXPECT_FALSE(i->IsDecoded());
    EXPECT_EQ(i->GetPixel(2, 1), 1);
    EXPECT_TRUE(i->IsDecoded());
}
