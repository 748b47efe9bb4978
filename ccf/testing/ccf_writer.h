// Builds CCF files from a readable description, for tests, fuzz seeds and benchmarks. Records are
// laid out one after the other behind the header, every number big-endian. A record can carry an
// id; actions, items and chains can refer to a record by its id (or by a raw file offset, to
// make damaged files on purpose), and the writer reports where each id landed.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace ccftest {

// A reference to the record with this id, or to `plus` bytes past its start (records read where
// another one lies, as damaged and hostile files do).
struct Ref {
    std::string id;
    uint32_t plus = 0;
};
// A number written as it stands, or the file offset of a record.
using Param = std::variant<uint32_t, Ref>;

struct Icon {
    uint16_t width = 0;
    uint16_t height = 0;
    uint16_t flags = 0;
    std::vector<uint8_t> data; // pixel data exactly as stored
    uint16_t kept = 0;
    std::string id;
};
// Icons from one palette index per pixel, rows from the top, encoded in the record's layout.
Icon MonoIcon(uint16_t width, uint16_t height, const std::vector<uint8_t>& indices);
Icon GrayIcon(uint16_t width, uint16_t height, const std::vector<uint8_t>& indices);
Icon ByteIcon(uint16_t width, uint16_t height, const std::vector<uint8_t>& indices);

struct Pair {
    uint16_t on;
    uint16_t off;
};

struct IRCode {
    std::string name;
    uint16_t type = 0; // 0: raw learned code
    uint16_t carrierWord = 0;
    std::vector<Pair> once;
    std::vector<Pair> repeat;
    std::string id;
};

struct Action {
    uint8_t kind = 0;
    Param p1 = 0u;
    Param p2 = 0u;
    std::optional<IRCode> code; // kind 1: written and referenced from p2
};
Action KindAction(uint8_t kind, Param p1 = 0u, Param p2 = 0u);
Action IRAction(IRCode code);
Action DelayAction(uint32_t milliseconds);
Action JumpAction(Param device, Param panel = 0u);
Action AliasButtonAction(Param device, Param button);
Action DeviceAliasAction(Param device);

struct ActionList {
    std::vector<Action> actions;
    uint8_t second = 0;
    std::optional<uint8_t> count; // written instead of the number of actions
    std::string id;
};

struct Colors {
    uint8_t index[4] = {0, 0, 0, 0};
};
Colors ColorSet(int i0, int i1, int i2, int i3);
ActionList ListOf(std::vector<Action> actions, std::string id = "");

struct Button {
    uint16_t width = 0;
    uint16_t height = 0;
    std::optional<std::string> label;
    uint8_t font = 0;
    std::array<std::optional<Icon>, 4> icons;
    std::array<std::optional<Param>, 4> iconReferences; // written instead of the icons' offsets
    std::array<Colors, 4> colors;
    std::optional<ActionList> actions;
    std::string id;
};

struct Frame;

struct Item {
    uint16_t x = 0;
    uint16_t y = 0;
    uint8_t type = 2; // 0 frame, 1 button, other: no element
    std::shared_ptr<Frame> frame;
    std::shared_ptr<Button> button;
    std::optional<Param> reference; // written instead of the element's offset
};

struct Frame {
    uint16_t width = 0;
    uint16_t height = 0;
    std::optional<std::string> name;
    std::optional<Icon> icon;
    uint8_t font = 0;
    Colors colors;
    uint8_t kept = 0;
    std::vector<Item> children;
    std::optional<uint8_t> count; // written instead of the number of children
    std::string id;
};

Item FrameItem(uint16_t x, uint16_t y, Frame frame);
Item ButtonItem(uint16_t x, uint16_t y, Button button);
Item RawItem(uint16_t x, uint16_t y, uint8_t type, Param reference);

struct Panel {
    std::vector<Item> items;
    bool flag = false;
    uint8_t second = 0;
    std::optional<uint8_t> count;
    std::optional<Param> next; // written instead of the following panel's offset
    std::string id;
};

Panel PanelOf(std::vector<Item> items, std::string id = "");

struct Device {
    std::optional<std::string> name;
    // Keys 0 to 7, and 8 and 9 in colour files.
    std::array<std::optional<ActionList>, 10> keys;
    std::optional<std::string> leftLabel;
    std::optional<std::string> rightLabel;
    std::optional<std::string> ninthLabel;
    std::optional<std::string> tenthLabel;
    std::vector<Panel> panels;
    std::optional<Param> next; // written instead of the following device's offset
    std::string id;
};

struct File {
    bool color = false;
    uint32_t attributes = 0; // ORed with 0x100 for colour files
    std::optional<std::string> referenceText;
    std::string fixedText8 = "CCF-TEST";
    std::string fixedText4 = "ZIRK";
    uint16_t year = 2005;
    uint8_t month = 3, day = 1, hour = 9, minute = 30, second = 0;
    std::vector<Device> homes;
    std::vector<Device> devices;
    std::vector<Device> macros;
    std::optional<Panel> headerPanel;
};

struct Written {
    std::vector<uint8_t> bytes;
    std::map<std::string, uint32_t> offsets; // where each record with an id was written

    uint32_t At(const std::string& id) const;
};

Written WriteCcf(const File& file);

} // namespace ccftest
