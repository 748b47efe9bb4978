/*
 * Builds two groups of File descriptions: a showcase in colour or grey that exercises many kinds
 * of element and action, and stress files whose small content expands enormously or refers back to
 * itself. For the showcase, LookOf picks the pixel values, Bevel and IconOf turn them into icons,
 * Key and Box make buttons and frames, and the device functions arrange those on panels. Links
 * between devices, panels and buttons are strings, so renaming an id means changing each Ref that
 * spells it. No state is shared between calls.
 */
#include "ccf/testing/ccf_showcase.h"

#include <string>
#include <vector>

namespace ccftest {

namespace {

// The colours of the showcase in each kind of file.
struct Look {
    // Selects the icon depth in IconOf. LookOf fills the struct by position, so reordering the
    // fields would silently change the colours.
    bool color;
    uint8_t border, face, light, shadow, pressedFace, text, fill, panel, title, titleText;
};

// The grey values stay within 0 to 3 because they also become 2-bit pixels; the colour values need
// a whole byte.
Look LookOf(bool color) {
    if (color)
        return {true, 227, 216, 240, 223, 218, 227, 240, 242, 219, 240};
    return {false, 0, 2, 3, 1, 1, 0, 3, 3, 1, 3};
}

// A bevelled face: a border, a light edge above and left, a dark one below and right (the
// reverse when pressed), the face inside.
std::vector<uint8_t> Bevel(int w, int h, const Look& look, bool pressed) {
    // One byte a pixel, row after row, whatever depth the icon is written with. The size is
    // multiplied as size_t to avoid int overflow.
    std::vector<uint8_t> px(static_cast<size_t>(w) * h, pressed ? look.pressedFace : look.face);
    const uint8_t nearEdge = pressed ? look.shadow : look.light;
    const uint8_t farEdge = pressed ? look.light : look.shadow;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t& p = px[static_cast<size_t>(y) * w + x];
            // The order of the tests settles the corners: the border wins over both edges, and the
            // near edge over the far one. On a 64 by 28 key, pixels (1, 26) and (62, 1) therefore
            // get the near edge.
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1)
                p = look.border;
            else if (x == 1 || y == 1)
                p = nearEdge;
            else if (x == w - 2 || y == h - 2)
                p = farEdge;
        }
    return px;
}

Icon IconOf(const Look& look, int w, int h, const std::vector<uint8_t>& px) {
    const auto uw = static_cast<uint16_t>(w), uh = static_cast<uint16_t>(h);
    return look.color ? ByteIcon(uw, uh, px) : GrayIcon(uw, uh, px);
}

// All showcase codes share one address, so the command alone identifies the key that sent it. Give
// a new key a command not yet used.
Action Code(uint8_t command) {
    return IRAction(Nec(kShowcaseAddress, command));
}

Button Key(const Look& look, const std::string& label, uint8_t font, std::vector<Action> actions,
           const std::string& id = "", int w = 64, int h = 28) {
    Button b;
    b.width = static_cast<uint16_t>(w);
    b.height = static_cast<uint16_t>(h);
    b.label = label;
    b.font = font;
    b.id = id;
    b.icons[0] = IconOf(look, w, h, Bevel(w, h, look, false));
    b.icons[1] = IconOf(look, w, h, Bevel(w, h, look, true));
    // States 0 and 2 look released, 1 and 3 pressed. These are copies, so Tv can drop or replace
    // the icon of one state and leave the others alone.
    b.icons[2] = b.icons[0];
    b.icons[3] = b.icons[1];
    for (Colors& c : b.colors)
        c = ColorSet(look.text, look.fill, 0, 0);
    // State 3 differs from state 1 only in its text colour.
    b.colors[3] = ColorSet(look.light, look.fill, 0, 0);
    b.actions = ListOf(std::move(actions));
    return b;
}

Frame Box(const Look& look, int w, int h, const std::string& name, uint8_t font, uint8_t fill,
          uint8_t text) {
    Frame f;
    f.width = static_cast<uint16_t>(w);
    f.height = static_cast<uint16_t>(h);
    f.name = name;
    f.font = font;
    // ColorSet takes text before fill, the reverse of this function's parameters.
    f.colors = ColorSet(text, fill, 0, 0);
    (void)look;
    return f;
}

Device LivingRoom(const Look& look) {
    Frame title = Box(look, 224, 24, "Living room", 1, look.title, look.titleText);
    Frame keys = Box(look, 224, 96, "", 0, look.panel, look.text);
    // A 1-bit pattern over the key frame: dots every fourth pixel.
    std::vector<uint8_t> dots(224u * 8u, 1);
    // The row width, 224, is a multiple of 4, so the zeros fall at the same x in each of the eight
    // rows: 0, 4, 8 and so on.
    for (size_t i = 0; i < dots.size(); i += 4)
        dots[i] = 0;
    keys.icon = MonoIcon(224, 8, dots);
    // The three keys lead to other elements through three different action kinds. Their targets,
    // tv, radio and evening, get their ids in Tv and ShowcaseFile.
    keys.children = {
        ButtonItem(8, 16, Key(look, "TV", 2, {JumpAction(Ref{"tv"})})),
        ButtonItem(80, 16, Key(look, "Radio", 2, {KindAction(9, Ref{"radio"}, 0u)})),
        ButtonItem(152, 16, Key(look, "Evening", 1, {DeviceAliasAction(Ref{"evening"})})),
        RawItem(0, 0, 5, 0u)};
    Frame outer = Box(look, 240, 240, "", 0, look.fill, look.text);
    outer.children = {FrameItem(8, 8, title), FrameItem(8, 40, keys)};
    Device d;
    d.name = "Living room";
    d.id = "living";
    d.panels = {PanelOf({FrameItem(0, 0, outer)}, "living-panel")};
    return d;
}

Device Tv(const Look& look) {
    Frame keys = Box(look, 224, 120, "", 0, look.panel, look.text);
    const char* labels[] = {"Power", "Mute", "Vol +", "Vol -", "Ch +", "Ch -"};
    // Three columns 72 apart and two rows 36 apart. Ch +, with i = 4, lands at (80, 44) with font
    // 5 and command 0x0C. Mute alone gets an id, because the Alias key below refers to it. The
    // second row ends at y = 72, clear of the inner frame at 76.
    for (int i = 0; i < 6; ++i) {
        const std::string label = labels[i];
        keys.children.push_back(ButtonItem(static_cast<uint16_t>(8 + i % 3 * 72),
                                           static_cast<uint16_t>(8 + i / 3 * 36),
                                           Key(look, label, static_cast<uint8_t>(1 + i),
                                               {Code(uint8_t(0x08 + i))}, i == 1 ? "mute" : "")));
    }
    Frame inner = Box(look, 208, 40, "", 0, look.fill, look.text);
    // Radio! and Wait put a code of their own behind the jump and the delay, so command 0x20 or
    // 0x21 shows that the list went on past its first action.
    inner.children = {
        ButtonItem(0, 6, Key(look, "Radio!", 1, {JumpAction(Ref{"radio"}), Code(0x20)})),
        ButtonItem(72, 6, Key(look, "Wait", 1, {DelayAction(300), Code(0x21)})),
        ButtonItem(144, 6, Key(look, "Alias", 1, {AliasButtonAction(Ref{"tv"}, Ref{"mute"})}))};
    keys.children.push_back(FrameItem(8, 76, inner));
    Frame page = Box(look, 240, 240, "TV", 3, look.title, look.titleText);
    // The Odd key sets codes 0x22 and 0x23 on either side of its last KindAction, so the commands
    // sent show how far its list ran.
    page.children = {FrameItem(8, 40, keys),
                     ButtonItem(8, 176,
                                Key(look, "Odd", 1,
                                    {KindAction(5), KindAction(7), KindAction(8), Code(0x22),
                                     KindAction(12), Code(0x23)}))};

    // Page 2: labels in fonts 0 and 7, a 2-bit icon with bit 15, no state-0 icon.
    Button plain = Key(look, "font 0", 0, {Code(0x30)});
    Button current = Key(look, "font 7", 7, {Code(0x31)});
    Button blank = Key(look, "bit 15", 1, {Code(0x32)});
    // Uses the grey look even in a colour file: a 2-bit pixel cannot hold a value such as 227.
    blank.icons[2] = GrayIcon(64, 28, Bevel(64, 28, LookOf(false), false));
    blank.icons[2]->flags |= 0x8000;
    Button noFill = Key(look, "no fill", 1, {Code(0x33)});
    // Only state 0 loses its icon; states 1 to 3 keep theirs.
    noFill.icons[0].reset();
    Device d;
    d.name = "TV";
    d.id = "tv";
    d.leftLabel = "Left";
    d.rightLabel = "Right";
    d.keys[0] = ListOf({Code(0x40)});
    d.panels = {PanelOf({FrameItem(0, 0, page)}, "tv-panel0"),
                PanelOf({ButtonItem(8, 8, plain), ButtonItem(80, 8, current),
                         ButtonItem(8, 44, blank), ButtonItem(80, 44, noFill)},
                        "tv-panel1")};
    return d;
}

// A missing name leaves the device nameless, while its single button is labelled with a question
// mark. The panel id is the device id plus -panel0.
Device Simple(const Look& look, const std::optional<std::string>& name, const std::string& id,
              uint8_t command) {
    Device d;
    d.name = name;
    d.id = id;
    d.panels = {PanelOf({ButtonItem(8, 8, Key(look, name.value_or("?"), 2, {Code(command)}))},
                        id + "-panel0")};
    return d;
}

} // namespace

IRCode Nec(uint8_t address, uint8_t command) {
    // 38,028 Hz (period 26 us): leader 9 ms mark and 4.5 ms space, then 32 bits least significant
    // first, each a 560 us mark and a 560 us (0) or 1690 us (1) space, then a stop mark and the
    // gap to the next frame.
    IRCode code{"NEC", 0, 109, {{346, 173}}, {}, ""};
    // Each byte is followed by its complement; the casts cut off the high bits that ~ sets after
    // promotion to int. Address 0x04 with command 0x08 gives 0xF708FB04. A byte and its complement
    // hold eight ones between them, so each frame has sixteen ones and lasts equally long.
    const uint32_t bits = address | (uint32_t{static_cast<uint8_t>(~address)} << 8) |
                          (uint32_t{command} << 16) |
                          (uint32_t{static_cast<uint8_t>(~command)} << 24);
    // Durations count 26 us periods: 22 is about 560 us, 65 is 1690 us, and the closing 1538 is
    // about 40 ms. With leader and stop the code has 34 pairs.
    for (int i = 0; i < 32; ++i)
        code.once.push_back({22, static_cast<uint16_t>((bits >> i) & 1 ? 65 : 22)});
    code.once.push_back({22, 1538});
    return code;
}

File ShowcaseFile(bool color) {
    const Look look = LookOf(color);
    File f;
    f.color = color;
    Device emptyHome;
    emptyHome.name = "Empty home";
    // The home without panels comes first, so showing a home has to pass over it to reach Living
    // room.
    f.homes = {emptyHome, LivingRoom(look)};
    f.devices = {Tv(look), Simple(look, "Radio", "radio", 0x50), Simple(look, {}, "unnamed", 0x51)};
    Device evening = Simple(look, "Evening", "evening", 0x60);
    // Placed under the button Simple made, which spans y 8 to 36. The jump names the second TV
    // page, so it must open there and not on the first.
    evening.panels[0].items.push_back(ButtonItem(
        8, 44, Key(look, "Go", 1, {JumpAction(Ref{"tv"}, Ref{"tv-panel1"}), Code(0x61)})));
    f.macros = {evening, Simple(look, "Night", "night", 0x62)};
    return f;
}

File HostileFile(Hostile kind) {
    const Look look = LookOf(true);
    File f;
    f.color = true;
    Device d;
    d.name = "Hostile";
    d.id = "hostile";
    switch (kind) {
    case Hostile::kSharedFrames: {
        Frame leaves = Box(look, 200, 200, "leaves", 1, look.fill, look.text);
        leaves.id = "leaves";
        // One hundred buttons are written once. The frame below shows their frame 100 times, once
        // directly and 99 times by reference, so 10,000 buttons result when everything is
        // expanded.
        for (int i = 0; i < 100; ++i)
            leaves.children.push_back(ButtonItem(static_cast<uint16_t>(i % 10 * 20),
                                                 static_cast<uint16_t>(i / 10 * 20),
                                                 Key(look, "b", 1, {DelayAction(1)}, "", 20, 20)));
        Frame shared = Box(look, 240, 240, "shared", 1, look.fill, look.text);
        shared.children.push_back(FrameItem(0, 0, leaves));
        for (int i = 1; i < 100; ++i)
            shared.children.push_back(RawItem(0, 0, 0, Ref{"leaves"}));
        d.panels = {PanelOf({FrameItem(0, 0, shared)})};
        break;
    }
    case Hostile::kAliasCycle: {
        // A runs B 255 times and B runs A 255 times. Followed three levels down, that is already
        // 16,581,375 runs, and the references set no end. The delay comes last in A's list, behind
        // all its aliases.
        std::vector<Action> toB(255, AliasButtonAction(Ref{"hostile"}, Ref{"B"}));
        std::vector<Action> toA(255, AliasButtonAction(Ref{"hostile"}, Ref{"A"}));
        toB.push_back(DelayAction(10000));
        d.panels = {PanelOf({ButtonItem(0, 0, Key(look, "A", 1, toB, "A")),
                             ButtonItem(70, 0, Key(look, "B", 1, toA, "B"))})};
        break;
    }
    case Hostile::kJumpBackAndForth: {
        Device other;
        other.name = "Other";
        other.id = "other";
        Panel big; // 254 buttons and, on the first device, the one that jumps: 255 items
        for (int i = 0; i < 254; ++i)
            big.items.push_back(ButtonItem(static_cast<uint16_t>(i % 12 * 20),
                                           static_cast<uint16_t>(i / 12 * 11),
                                           Key(look, "x", 1, {}, "", 20, 10)));
        // Copied before the jumping button is added, so Other keeps 254 buttons and only the first
        // device has 255 items.
        other.panels = {big};
        std::vector<Action> jumps;
        // The targets alternate, starting and ending with other: 128 jumps there and 127 back.
        // Building the panel anew at each jump would mean 64,897 buttons from one tap.
        for (int i = 0; i < 255; ++i)
            jumps.push_back(JumpAction(Ref{i % 2 ? "hostile" : "other"}));
        big.items.push_back(ButtonItem(0, 0, Key(look, "J", 1, jumps, "", 20, 10)));
        d.panels = {big};
        f.devices = {d, other};
        // Returns here because this case has two devices; the common ending stores only one.
        return f;
    }
    case Hostile::kHugeElements: {
        Button huge;
        huge.width = 65535;
        huge.height = 65535;
        huge.label = "huge";
        huge.font = 1;
        // Each icon claims 65535 by 65535, or 4,294,836,225 pixels, but carries 4096 bytes. That
        // product exceeds a signed 32-bit integer.
        for (auto& icon : huge.icons)
            icon = Icon{65535, 65535, 1, std::vector<uint8_t>(4096, 7), 0, ""};
        huge.actions = ListOf({DelayAction(1)});
        Frame giant = Box(look, 65535, 65535, "giant", 1, look.fill, look.text);
        giant.icon = Icon{65535, 65535, 0x100, std::vector<uint8_t>(4096, 0x1B), 0, ""};
        giant.children = {ButtonItem(100, 100, huge)};
        // Without icons they are shown (palette-only bitmaps), fill and label and all.
        Button plain = huge;
        plain.icons = {};
        Frame bare = giant;
        bare.icon.reset();
        // bare is a copy of giant and still holds the button with icons, so its children are
        // replaced as well.
        bare.children = {ButtonItem(100, 100, plain)};
        d.panels = {PanelOf({FrameItem(0, 0, giant), ButtonItem(10, 10, huge),
                             FrameItem(0, 0, bare), ButtonItem(20, 20, plain)})};
        break;
    }
    }
    f.devices = {d};
    return f;
}

File OverlappingIconsFile(int pagedDevices, int jumps, uint8_t runByte) {
    // Kept word, width, height and flags alike; flags bits 0 and 8 clear: 1 bit a pixel.
    const auto run = static_cast<uint16_t>(runByte * 0x0101);
    // Rows are rounded up to whole bytes. A runByte of 0x10 gives 4112 pixels a side, 514 bytes a
    // row and 2,113,568 bytes for one icon.
    const size_t pixelData = (size_t{run} + 7) / 8 * run;
    // Offset 0 serves the jumping button and devices A and B; each paged device takes a panel's
    // worth of further offsets. Two paged devices make 25 icons at offsets 0 to 24, so the last
    // one needs 24 bytes beyond the first icon's data.
    const auto icons = static_cast<uint32_t>(1 + kOverlappingIconsAPanel * pagedDevices);
    // Every icon of a panel: three buttons of four states, the icon at `first` + i of the run.
    auto panelOf = [](uint32_t first, bool sameIcon) {
        Panel panel;
        for (int b = 0; b < kOverlappingIconsAPanel / 4; ++b) {
            Button button;
            button.width = 60;
            button.height = 60;
            // With first = 13, the second paged device, button 2 in state 3 gets offset 13 + 8 + 3
            // = 24, the last one counted above. When sameIcon is set, all states share the one
            // offset.
            for (int s = 0; s < 4; ++s)
                button.iconReferences[static_cast<size_t>(s)] =
                    Ref{"run", sameIcon ? first : first + static_cast<uint32_t>(4 * b + s)};
            button.actions = ListOf({DelayAction(1)});
            panel.items.push_back(ButtonItem(static_cast<uint16_t>(70 * b), 0, button));
        }
        return panel;
    };
    File f;
    f.color = true;
    Device home;
    home.name = "Jumps";
    Button j;
    j.width = 40;
    j.height = 40;
    j.label = "J";
    j.font = 1;
    // The run itself: the record of this button's state-0 icon, with as many bytes more as
    // icons are read from it.
    j.icons[0] =
        Icon{run, run, run, std::vector<uint8_t>(pixelData + icons - 1, runByte), run, "run"};
    std::vector<Action> hops;
    // Hops alternate between A and B, starting with A. Both show the icon at offset 0 throughout,
    // so each hop asks for the same icon again.
    for (int i = 0; i < jumps; ++i)
        hops.push_back(JumpAction(Ref{i % 2 ? "b" : "a"}));
    j.actions = ListOf(hops);
    home.panels = {PanelOf({ButtonItem(0, 0, j)})};
    f.homes = {home};
    for (const char* name : {"A", "B"}) {
        Device d;
        d.name = name;
        d.id = name[0] == 'A' ? "a" : "b";
        d.panels = {panelOf(0, true)};
        f.devices.push_back(d);
    }
    for (int p = 0; p < pagedDevices; ++p) {
        Device d;
        d.name = "P" + std::to_string(p);
        // Starts at 1 and advances by a whole panel, so no two paged devices share an offset and
        // each of their icons is a distinct reference.
        d.panels = {panelOf(static_cast<uint32_t>(1 + kOverlappingIconsAPanel * p), false)};
        f.devices.push_back(d);
    }
    return f;
}

} // namespace ccftest
