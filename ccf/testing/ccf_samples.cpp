/*
 * Builds File descriptions in memory for tests and measurements, from pixel ramps and infrared
 * codes up through buttons and panels to whole devices. The contents are computed from the
 * arguments and loop counters alone, so equal arguments give equal descriptions. Parts point at
 * each other by string: a Ref has to spell the id given to its target elsewhere in the same File.
 */
#include "ccf/testing/ccf_samples.h"

#include <string>

namespace ccftest {

namespace {

// The modulus keeps each pixel within the depth of its icon: 2, 4 or 256 values. With 4 the ramp
// starts 0, 3, 2, 2, 1. It must not be zero.
std::vector<uint8_t> Ramp(size_t n, int modulo) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = static_cast<uint8_t>((i * 7 + i / 3) % modulo);
    return v;
}

// Both numbers of a once pair grow with its index, (10, 20), (11, 23), (12, 26), so a lost or
// swapped pair shows. Repeat pairs count up from (12, 40).
IRCode Code(const std::string& name, uint16_t carrier, int pairs, int repeats) {
    IRCode code{name, 0, carrier, {}, {}, ""};
    for (int i = 0; i < pairs; ++i)
        code.once.push_back({static_cast<uint16_t>(10 + i), static_cast<uint16_t>(20 + 3 * i)});
    for (int i = 0; i < repeats; ++i)
        code.repeat.push_back({static_cast<uint16_t>(12), static_cast<uint16_t>(40 + i)});
    return code;
}

// The seed varies width, font and code length: seed 1 gives width 21, font 2, five once pairs and
// one repeat pair. State 3 has no icon, and states 1 and 3 keep their default colours. Each ramp
// is as long as width times height.
Button MakeButton(const std::string& label, int seed) {
    Button b;
    b.width = static_cast<uint16_t>(20 + seed % 30);
    b.height = 18;
    b.label = label;
    b.font = static_cast<uint8_t>(1 + seed % 7);
    b.icons[0] = MonoIcon(10, 3, Ramp(30, 2));
    b.icons[1] = GrayIcon(9, 2, Ramp(18, 4));
    b.icons[2] = ByteIcon(5, 4, Ramp(20, 256));
    b.colors[0] = ColorSet(1, 2, 3, 0);
    b.colors[2] = ColorSet(3, 0, 1, 2);
    b.actions = ListOf(
        {IRAction(Code(label, 109, 4 + seed % 5, seed % 2)), DelayAction(10), KindAction(5)});
    return b;
}

Device MakeDevice(const std::string& name, const std::string& id, int panels) {
    Device d;
    d.name = name;
    d.id = id;
    d.leftLabel = "Left";
    d.rightLabel = "Right";
    d.keys[0] = ListOf({IRAction(Code(name + " action", 110, 3, 1))});
    d.keys[3] = ListOf({DelayAction(5)});
    for (int p = 0; p < panels; ++p) {
        Frame inner;
        inner.width = 60;
        inner.height = 40;
        inner.name = "inner";
        inner.icon = GrayIcon(6, 3, Ramp(18, 4));
        inner.children = {ButtonItem(2, 2, MakeButton(name + " in", p))};
        Frame outer;
        outer.width = 120;
        outer.height = 80;
        outer.name = "outer";
        outer.font = 1;
        outer.colors = ColorSet(3, 1, 0, 2);
        outer.children = {FrameItem(4, 4, inner), RawItem(0, 0, 7, 0u)};
        // The panel id is built from the device id and the index, so the second panel of tv is
        // tv-panel1. RichFile refers to panels by that pattern.
        Panel panel =
            PanelOf({ButtonItem(10, 10, MakeButton(name + " power", p)), FrameItem(0, 100, outer),
                     ButtonItem(100, 10, MakeButton(name + " mute", p + 1))},
                    id + "-panel" + std::to_string(p));
        d.panels.push_back(panel);
    }
    return d;
}

} // namespace

File RichFile(bool color) {
    File f;
    f.color = color;
    f.referenceText = "sample";
    f.homes = {MakeDevice("Home", "home", 1)};
    // TV needs its two panels: the macro's Go button jumps to tv-panel1.
    f.devices = {MakeDevice("TV", "tv", 2), MakeDevice("VCR", "vcr", 1)};
    Device macro = MakeDevice("Watch", "watch", 1);
    Button go;
    go.label = "Go";
    go.actions = ListOf({JumpAction(Ref{"tv"}, Ref{"tv-panel1"}), DeviceAliasAction(Ref{"vcr"}),
                         AliasButtonAction(Ref{"tv"}, 0u), KindAction(9, Ref{"home"}, 0u),
                         KindAction(7), KindAction(8)});
    macro.panels[0].items.push_back(ButtonItem(0, 200, go));
    f.macros = {macro};
    f.headerPanel = PanelOf({RawItem(0, 0, 1, 0u)});
    return f;
}

File LargeFile(int devices, int panels, int buttons) {
    File f;
    f.color = true;
    for (int d = 0; d < devices; ++d) {
        Device device;
        device.name = "Device " + std::to_string(d);
        for (int p = 0; p < panels; ++p) {
            Panel panel;
            for (int b = 0; b < buttons; ++b) {
                Button button;
                button.width = 40;
                button.height = 24;
                button.label = "B" + std::to_string(b);
                button.font = 2;
                // Since 1000 and 100 are multiples of 50, seed % 50 depends on the button alone:
                // button 3 gets modulus 253 on each panel. The colour below uses seed % 256 and
                // does vary between panels and devices.
                const int seed = d * 1000 + p * 100 + b;
                button.icons[0] = ByteIcon(40, 24, Ramp(40 * 24, 256 - seed % 50));
                button.icons[2] = MonoIcon(40, 24, Ramp(40 * 24, 2));
                button.colors[0] = ColorSet(240, seed % 256, 0, 0);
                button.actions = ListOf({IRAction(Code("code", 109, 16, 1))});
                panel.items.push_back(ButtonItem(static_cast<uint16_t>(b % 5 * 46),
                                                 static_cast<uint16_t>(b / 5 * 28), button));
            }
            device.panels.push_back(panel);
        }
        f.devices.push_back(device);
    }
    return f;
}

File AmplifyingFile(int devices) {
    Button button;
    button.label = std::string(255, 'x');
    button.actions = ListOf({DelayAction(1)});
    // Overrides the count of a list that holds one action.
    button.actions->count = 255;
    button.id = "button";
    // The button is written once, and the 254 raw items refer to it by id. With 100 devices a
    // reader that expands everything meets 25,500 items and 6,502,500 claimed actions.
    std::vector<Item> items{ButtonItem(0, 0, button)};
    for (int i = 1; i < 255; ++i)
        items.push_back(RawItem(0, 0, 1, Ref{"button"}));
    File file;
    for (int d = 0; d < devices; ++d) {
        Device device;
        device.name = "d" + std::to_string(d);
        Panel own = PanelOf({});
        own.next = Ref{"shared"};
        device.panels = {own};
        file.devices.push_back(device);
    }
    // Device 0 holds the shared panel as its own second panel, so its first panel drops the
    // explicit link the others keep. There must be at least one device.
    file.devices[0].panels.push_back(PanelOf(items, "shared"));
    file.devices[0].panels[0].next.reset();
    return file;
}

} // namespace ccftest
