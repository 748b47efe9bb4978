/*
 * Turns a description of a CCF file into its bytes. A zeroed header comes first, then records are
 * appended depth first, and each record writer returns the offset that its parent stores in its
 * own field. References by id are only noted while writing and are filled in at the end, so a
 * record can point to one that is written later. The free functions below build the descriptions
 * that feed this process.
 */
#include "ccf/testing/ccf_writer.h"

#include <stdexcept>

namespace ccftest {

namespace {

// Fields are written by offset, never through a kept pointer, because writing a child grows the
// buffer and may move its storage.
class Writer {
  public:
    // The header takes the first 68 bytes, so no record starts at offset 0 and 0 can stand for
    // "absent".
    explicit Writer(bool color) : color_(color) { out_.assign(68, 0); }

    // Must be the last call: it moves the buffer and the offsets out of the writer. An id that no
    // record carries throws.
    Written Finish() {
        for (const auto& [at, ref] : fixups_) {
            auto found = offsets_.find(ref.id);
            if (found == offsets_.end())
                throw std::runtime_error("ccf writer: no record with id " + ref.id);
            // With a record at 200 and `plus` 3, the field receives 203; nothing checks that the
            // result lies inside the file.
            Put32At(at, found->second + ref.plus);
        }
        return {std::move(out_), std::move(offsets_)};
    }

    void Put8At(size_t at, uint8_t v) { out_.at(at) = v; }
    void Put16At(size_t at, uint16_t v) {
        out_.at(at) = static_cast<uint8_t>(v >> 8);
        out_.at(at + 1) = static_cast<uint8_t>(v);
    }
    void Put32At(size_t at, uint32_t v) {
        // The highest byte goes first: 0x12345678 is stored as 12 34 56 78.
        for (int i = 0; i < 4; ++i)
            out_.at(at + i) = static_cast<uint8_t>(v >> (24 - 8 * i));
    }
    void ParamAt(size_t at, const Param& p) {
        if (const auto* ref = std::get_if<Ref>(&p))
            fixups_.emplace_back(at, *ref);
        else
            Put32At(at, std::get<uint32_t>(p));
    }
    void TextAt(size_t at, const std::optional<std::string>& text) {
        // A missing text writes offset 0, while an empty one still gets a record, a single length
        // byte of 0.
        Put32At(at, text ? Text(*text) : 0);
    }
    void FixedAt(size_t at, const std::string& text, size_t n) {
        // Shorter text is padded with zeros and longer text is cut to `n` bytes; no terminator is
        // added.
        for (size_t i = 0; i < n; ++i)
            out_.at(at + i) = i < text.size() ? static_cast<uint8_t>(text[i]) : 0;
    }

    // Starts a record of `size` zero bytes and returns its offset.
    uint32_t Reserve(size_t size, const std::string& id) {
        const auto at = static_cast<uint32_t>(out_.size());
        out_.resize(out_.size() + size, 0);
        // If two records share an id, the later one wins for every reference, since references are
        // resolved after all records are written.
        if (!id.empty())
            offsets_[id] = at;
        return at;
    }

    uint32_t Text(const std::string& text) {
        // The length is stored in one byte in front of the characters.
        if (text.size() > 255)
            throw std::runtime_error("ccf writer: text longer than 255");
        const uint32_t at = Reserve(1 + text.size(), "");
        Put8At(at, static_cast<uint8_t>(text.size()));
        FixedAt(at + 1, text, text.size());
        return at;
    }

    // The pixel data is copied as given, without comparing its length to the width and height.
    uint32_t WriteIcon(const Icon& icon) {
        const uint32_t at = Reserve(8 + icon.data.size(), icon.id);
        Put16At(at, icon.kept);
        Put16At(at + 2, icon.width);
        Put16At(at + 4, icon.height);
        Put16At(at + 6, icon.flags);
        for (size_t i = 0; i < icon.data.size(); ++i)
            out_[at + 8 + i] = icon.data[i];
        return at;
    }

    uint32_t WriteCode(const IRCode& code) {
        const size_t pairs = code.once.size() + code.repeat.size();
        // The header takes 14 bytes and each pair 4, so two one-off and three repeated pairs need
        // 34 bytes. The record is reserved before its name, which therefore lands behind it.
        const uint32_t at = Reserve(14 + 4 * pairs, code.id);
        TextAt(at + 2, code.name);
        Put16At(at + 6, code.type);
        Put16At(at + 8, code.carrierWord);
        Put16At(at + 10, static_cast<uint16_t>(code.once.size()));
        Put16At(at + 12, static_cast<uint16_t>(code.repeat.size()));
        size_t p = at + 14;
        // `p` runs on from the one-off pairs into the repeated ones, leaving no gap; only the two
        // counts tell them apart.
        for (const auto* list : {&code.once, &code.repeat})
            for (const Pair& pair : *list) {
                Put16At(p, pair.on);
                Put16At(p + 2, pair.off);
                p += 4;
            }
        return at;
    }

    uint32_t WriteList(const ActionList& list) {
        const uint32_t at = Reserve(2 + 9 * list.actions.size(), list.id);
        // An explicit count changes this byte alone; the entries reserved and written still follow
        // the real number of actions.
        Put8At(at, list.count ? *list.count : static_cast<uint8_t>(list.actions.size()));
        Put8At(at + 1, list.second);
        for (size_t i = 0; i < list.actions.size(); ++i) {
            const Action& action = list.actions[i];
            const size_t entry = at + 2 + 9 * i;
            Put8At(entry, action.kind);
            ParamAt(entry + 1, action.p1);
            // An attached code takes precedence: its offset fills the second parameter and `p2` is
            // ignored.
            if (action.code)
                Put32At(entry + 5, WriteCode(*action.code));
            else
                ParamAt(entry + 5, action.p2);
        }
        return at;
    }

    size_t ColorsSize() const { return color_ ? 4 : 1; }

    void ColorsAt(size_t at, const Colors& colors) {
        if (color_) {
            for (int i = 0; i < 4; ++i)
                Put8At(at + i, colors.index[i]);
        } else {
            // Four 2-bit indices share one byte, the first in the lowest bits: 1, 2, 3, 0 gives 1
            // + 8 + 48 = 0x39.
            Put8At(at,
                   static_cast<uint8_t>((colors.index[0] & 3) | (colors.index[1] & 3) << 2 |
                                        (colors.index[2] & 3) << 4 | (colors.index[3] & 3) << 6));
        }
    }

    uint32_t WriteButton(const Button& button) {
        // Four colour sets follow the 34 fixed bytes, making 50 bytes in a colour file and 38
        // otherwise.
        const uint32_t at = Reserve(34 + 4 * ColorsSize(), button.id);
        Put16At(at, button.width);
        Put16At(at + 2, button.height);
        Put32At(at + 4, button.actions ? WriteList(*button.actions) : 0);
        TextAt(at + 8, button.label);
        Put8At(at + 16, button.font);
        for (int s = 0; s < 4; ++s) {
            // A reference replaces the icon for this state entirely, so an icon given beside it is
            // not written.
            if (button.iconReferences[s])
                ParamAt(at + 18 + 4 * s, *button.iconReferences[s]);
            else
                Put32At(at + 18 + 4 * s, button.icons[s] ? WriteIcon(*button.icons[s]) : 0);
            ColorsAt(at + 34 + s * ColorsSize(), button.colors[s]);
        }
        return at;
    }

    // The caller must have reserved 9 bytes per item already. Frames call back into this method
    // for their children, whose records land behind the parent's.
    void ItemsAt(size_t at, const std::vector<Item>& items) {
        for (size_t i = 0; i < items.size(); ++i) {
            const Item& item = items[i];
            const size_t entry = at + 9 * i;
            Put16At(entry, item.x);
            Put16At(entry + 2, item.y);
            // The first of reference, frame and button that is set decides the offset; with none
            // it stays 0. The type byte is written as given and is not checked against that
            // choice.
            if (item.reference)
                ParamAt(entry + 4, *item.reference);
            else if (item.frame)
                Put32At(entry + 4, WriteFrame(*item.frame));
            else if (item.button)
                Put32At(entry + 4, WriteButton(*item.button));
            Put8At(entry + 8, item.type);
        }
    }

    uint32_t WriteFrame(const Frame& frame) {
        // The colour bytes make the difference: 17 + 4 + 2 = 23 in colour files, 17 + 1 + 2 = 20
        // otherwise.
        const size_t header = color_ ? 23 : 20;
        const uint32_t at = Reserve(header + 9 * frame.children.size(), frame.id);
        Put16At(at, frame.width);
        Put16At(at + 2, frame.height);
        TextAt(at + 4, frame.name);
        Put32At(at + 8, frame.icon ? WriteIcon(*frame.icon) : 0);
        Put8At(at + 16, frame.font);
        ColorsAt(at + 17, frame.colors);
        Put8At(at + 17 + ColorsSize(),
               frame.count ? *frame.count : static_cast<uint8_t>(frame.children.size()));
        Put8At(at + 18 + ColorsSize(), frame.kept);
        ItemsAt(at + header, frame.children);
        return at;
    }

    uint32_t WritePanel(const Panel& panel, uint32_t next) {
        const uint32_t at = Reserve(10 + 9 * panel.items.size(), panel.id);
        if (panel.next)
            ParamAt(at, *panel.next);
        else
            Put32At(at, next);
        Put32At(at + 4, panel.flag ? 0x80000000u : 0);
        Put8At(at + 8, panel.count ? *panel.count : static_cast<uint8_t>(panel.items.size()));
        Put8At(at + 9, panel.second);
        ItemsAt(at + 10, panel.items);
        return at;
    }

    uint32_t WriteDevice(const Device& device, uint32_t next) {
        uint32_t firstPanel = 0;
        // Panels are written last to first so that each already knows its successor's offset. For
        // two panels, the second gets next 0, the first gets the second's offset, and the first's
        // offset remains for the device.
        for (size_t i = device.panels.size(); i-- > 0;)
            firstPanel = WritePanel(device.panels[i], firstPanel);
        const uint32_t at = Reserve(color_ ? 80 : 64, device.id);
        if (device.next)
            ParamAt(at, *device.next);
        else
            Put32At(at, next);
        TextAt(at + 4, device.name);
        for (int key = 0; key < 8; ++key)
            Put32At(at + 16 + 4 * key, device.keys[key] ? WriteList(*device.keys[key]) : 0);
        // The layouts part after the eighth key: colour files have two more keys and labels, and
        // the labels and first panel sit at other offsets. Without colour, keys 8 and 9 and their
        // labels are dropped.
        if (color_) {
            Put32At(at + 48, device.keys[8] ? WriteList(*device.keys[8]) : 0);
            Put32At(at + 52, device.keys[9] ? WriteList(*device.keys[9]) : 0);
            TextAt(at + 60, device.leftLabel);
            TextAt(at + 64, device.rightLabel);
            TextAt(at + 68, device.ninthLabel);
            TextAt(at + 72, device.tenthLabel);
            Put32At(at + 76, firstPanel);
        } else {
            TextAt(at + 52, device.leftLabel);
            TextAt(at + 56, device.rightLabel);
            Put32At(at + 60, firstPanel);
        }
        return at;
    }

    uint32_t WriteChain(const std::vector<Device>& devices) {
        uint32_t next = 0;
        // Works backwards as for panels; the test comes before the decrement, so the unsigned
        // index never wraps inside the loop and an empty list returns 0.
        for (size_t i = devices.size(); i-- > 0;)
            next = WriteDevice(devices[i], next);
        return next;
    }

  private:
    bool color_;
    std::vector<uint8_t> out_;
    std::map<std::string, uint32_t> offsets_;
    // Field positions still waiting for the offset of the record they refer to.
    std::vector<std::pair<size_t, Ref>> fixups_;
};

std::vector<uint8_t> Pack(uint16_t width, uint16_t height, const std::vector<uint8_t>& indices,
                          int bits, size_t rowBytes) {
    if (indices.size() != size_t{width} * height)
        throw std::runtime_error("ccf writer: icon indices do not match its size");
    std::vector<uint8_t> data(rowBytes * height, 0);
    const int perByte = 8 / bits;
    for (size_t y = 0; y < height; ++y)
        for (size_t x = 0; x < width; ++x) {
            // The leftmost pixel takes the highest bits. At 2 bits, x = 5 falls into the row's
            // second byte with a shift of 8 - 2 × 2 = 4.
            const int shift = 8 - bits * (1 + static_cast<int>(x % perByte));
            data[y * rowBytes + x / perByte] |=
                static_cast<uint8_t>((indices[y * width + x] & ((1 << bits) - 1)) << shift);
        }
    return data;
}

} // namespace

Icon MonoIcon(uint16_t width, uint16_t height, const std::vector<uint8_t>& indices) {
    // Rows are rounded up to whole bytes: 9 pixels take 2 bytes.
    return {width, height, 0x0000, Pack(width, height, indices, 1, (width + 7) / 8), 0, ""};
}

Icon GrayIcon(uint16_t width, uint16_t height, const std::vector<uint8_t>& indices) {
    // Rows are rounded up to whole bytes and then to an even number: 9 pixels are 18 bits, 3
    // bytes, stored as 4.
    const size_t rowBytes = ((2 * size_t{width} + 7) / 8 + 1) / 2 * 2;
    return {width, height, 0x0100, Pack(width, height, indices, 2, rowBytes), 0, ""};
}

Icon ByteIcon(uint16_t width, uint16_t height, const std::vector<uint8_t>& indices) {
    return {width, height, 0x0001, Pack(width, height, indices, 8, width), 0, ""};
}

Action KindAction(uint8_t kind, Param p1, Param p2) {
    return {kind, std::move(p1), std::move(p2), std::nullopt};
}

Colors ColorSet(int i0, int i1, int i2, int i3) {
    Colors colors;
    const int values[4] = {i0, i1, i2, i3};
    for (int i = 0; i < 4; ++i)
        colors.index[i] = static_cast<uint8_t>(values[i]);
    return colors;
}

ActionList ListOf(std::vector<Action> actions, std::string id) {
    ActionList list;
    list.actions = std::move(actions);
    list.id = std::move(id);
    return list;
}

Panel PanelOf(std::vector<Item> items, std::string id) {
    Panel panel;
    panel.items = std::move(items);
    panel.id = std::move(id);
    return panel;
}

Action IRAction(IRCode code) {
    return {1, 0u, 0u, std::move(code)};
}
Action DelayAction(uint32_t milliseconds) {
    return {4, 0u, milliseconds, std::nullopt};
}
Action JumpAction(Param device, Param panel) {
    return {3, std::move(device), std::move(panel), std::nullopt};
}
Action AliasButtonAction(Param device, Param button) {
    return {2, std::move(device), std::move(button), std::nullopt};
}
Action DeviceAliasAction(Param device) {
    return {6, std::move(device), 0u, std::nullopt};
}

Item FrameItem(uint16_t x, uint16_t y, Frame frame) {
    // Copies of an item share this frame, yet each copy writes a record of its own; if the frame
    // has an id, it ends up naming the last one written.
    Item item{x, y, 0, std::make_shared<Frame>(std::move(frame)), nullptr, std::nullopt};
    return item;
}

Item ButtonItem(uint16_t x, uint16_t y, Button button) {
    Item item{x, y, 1, nullptr, std::make_shared<Button>(std::move(button)), std::nullopt};
    return item;
}

Item RawItem(uint16_t x, uint16_t y, uint8_t type, Param reference) {
    return {x, y, type, nullptr, nullptr, std::move(reference)};
}

uint32_t Written::At(const std::string& id) const {
    auto found = offsets.find(id);
    if (found == offsets.end())
        throw std::runtime_error("ccf writer: no record with id " + id);
    return found->second;
}

Written WriteCcf(const File& file) {
    Writer w(file.color);
    w.TextAt(0, file.referenceText);
    w.FixedAt(8, file.fixedText8, 8);
    w.Put16At(20, file.year);
    w.Put8At(22, file.month);
    w.Put8At(23, file.day);
    w.Put8At(25, file.hour);
    w.Put8At(26, file.minute);
    w.Put8At(27, file.second);
    w.FixedAt(32, file.fixedText4, 4);
    const uint32_t attributes = file.attributes | (file.color ? 0x100u : 0u);
    w.Put32At(36, attributes);
    w.Put32At(48, w.WriteChain(file.homes));
    w.Put32At(52, w.WriteChain(file.devices));
    w.Put32At(56, w.WriteChain(file.macros));
    if (file.headerPanel) {
        // The header panel's offset goes to 60 only in a colour file whose attributes lack
        // 0x20000; in the other cases it goes to 64.
        const bool at60 = file.color && !(attributes & 0x20000u);
        w.Put32At(at60 ? 60 : 64, w.WritePanel(*file.headerPanel, 0));
    }
    return w.Finish();
}

} // namespace ccftest
