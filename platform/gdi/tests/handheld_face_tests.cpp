// The handheld's own face: dialogs were laid out for its widths, so the face that stands in for
// it must take the same advances. The widths are checked against the advance table of the font
// file itself, read here without the font engine.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "pixel_helpers.h"

using namespace gdi_test;

namespace {

// The Tahoma-metric faces the setup script installs.
constexpr const char* kRegularFile = "/usr/share/wine/fonts/tahoma.ttf";
constexpr const char* kBoldFile = "/usr/share/wine/fonts/tahomabd.ttf";

// Just enough of a TrueType file to map characters to advance widths: the table directory,
// head (units per em), hhea (number of long metrics), hmtx and a format 4 cmap.
class AdvanceTable {
  public:
    explicit AdvanceTable(const char* path) {
        std::ifstream in(path, std::ios::binary);
        bytes_.assign(std::istreambuf_iterator<char>(in), {});
        if (bytes_.size() < 12)
            return;
        for (uint32_t i = 0, n = u16(4); i < n; ++i) {
            size_t entry = 12 + 16 * i;
            tables_[std::string(bytes_.begin() + entry, bytes_.begin() + entry + 4)] =
                u32(entry + 8);
        }
        units_per_em_ = u16(tables_.at("head") + 18);
        long_metrics_ = u16(tables_.at("hhea") + 34);
        read_cmap();
    }
    bool loaded() const { return units_per_em_ > 0 && !glyphs_.empty(); }

    // The width a string takes at that many pixels to the em: each advance rounded on its own,
    // as a hinted face draws it.
    int width(const std::wstring& text, int ppem) const {
        int total = 0;
        for (wchar_t c : text) {
            auto it = glyphs_.find(static_cast<uint16_t>(c));
            uint16_t glyph = it == glyphs_.end() ? 0 : it->second;
            uint16_t index = glyph < long_metrics_ ? glyph : long_metrics_ - 1;
            uint16_t units = u16(tables_.at("hmtx") + 4 * index);
            total +=
                static_cast<int>(std::lround(static_cast<double>(units) * ppem / units_per_em_));
        }
        return total;
    }

  private:
    uint16_t u16(size_t at) const {
        return static_cast<uint16_t>(bytes_.at(at) << 8 | bytes_.at(at + 1));
    }
    uint32_t u32(size_t at) const { return static_cast<uint32_t>(u16(at)) << 16 | u16(at + 2); }

    void read_cmap() {
        size_t cmap = tables_.at("cmap");
        for (uint32_t i = 0, n = u16(cmap + 2); i < n; ++i) {
            size_t record = cmap + 4 + 8 * i;
            size_t sub = cmap + u32(record + 4);
            if (u16(record) == 3 && u16(record + 2) == 1 && u16(sub) == 4)
                read_format4(sub);
        }
    }
    void read_format4(size_t sub) {
        uint16_t segments = u16(sub + 6) / 2;
        size_t ends = sub + 14, starts = ends + 2 * segments + 2;
        size_t deltas = starts + 2 * segments, offsets = deltas + 2 * segments;
        for (uint16_t s = 0; s < segments; ++s) {
            uint16_t end = u16(ends + 2 * s), start = u16(starts + 2 * s);
            uint16_t delta = u16(deltas + 2 * s), offset = u16(offsets + 2 * s);
            for (uint32_t c = start; c <= end && c != 0xFFFF; ++c) {
                uint16_t glyph = 0;
                if (offset == 0) {
                    glyph = static_cast<uint16_t>(c + delta);
                } else {
                    uint16_t g = u16(offsets + 2 * s + offset + 2 * (c - start));
                    glyph = g ? static_cast<uint16_t>(g + delta) : 0;
                }
                glyphs_[static_cast<uint16_t>(c)] = glyph;
            }
        }
    }

    std::vector<unsigned char> bytes_;
    std::map<std::string, size_t> tables_;
    std::map<uint16_t, uint16_t> glyphs_;
    uint16_t units_per_em_ = 0;
    uint16_t long_metrics_ = 0;
};

int drawn_width(const wchar_t* face, int weight, const std::wstring& text) {
    DibCanvas canvas(8, 8, 32);
    HFONT font = CreateFontW(-13, 0, 0, 0, weight, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, face);
    HGDIOBJ old = SelectObject(canvas.dc(), font);
    SIZE size{};
    GetTextExtentPoint32W(canvas.dc(), text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(canvas.dc(), old);
    DeleteObject(font);
    return size.cx;
}

// Labels of the dialogs that a wider stand-in cut.
const std::vector<std::wstring> kLabels = {L"Learn from IR source", L"Create macros",
                                           L"Use existing device as template",
                                           L"Un-map buttons when minimized", L"Horizontal"};

TEST(HandheldFace, TahomaAndTheSystemFontTakeTheAdvancesOfTheTahomaMetricFaces) {
    AdvanceTable regular(kRegularFile), bold(kBoldFile);
    ASSERT_TRUE(regular.loaded() && bold.loaded()) << "scripts/setup.sh installs fonts-wine";
    struct Case {
        const wchar_t* face;
        int weight;
        const AdvanceTable& table;
    };
    for (const Case& c : {Case{L"Tahoma", FW_NORMAL, regular}, Case{L"Tahoma", FW_BOLD, bold},
                          Case{L"System", FW_BOLD, bold}, Case{L"", FW_NORMAL, regular}}) {
        for (const std::wstring& label : kLabels)
            EXPECT_EQ(drawn_width(c.face, c.weight, label), c.table.width(label, 13))
                << "face '" << std::string(c.face, c.face + wcslen(c.face)) << "' weight "
                << c.weight << ": " << std::string(label.begin(), label.end());
    }
}

TEST(HandheldFace, OtherFacesKeepTheirOwnStandIn) {
    AdvanceTable regular(kRegularFile);
    ASSERT_TRUE(regular.loaded());
    // Arial has no metric twin here: it stays with the wider fall-back face.
    const std::wstring label = L"Use existing device as template";
    EXPECT_GT(drawn_width(L"Arial", FW_NORMAL, label), regular.width(label, 13));
    EXPECT_GT(drawn_width(L"Arial", FW_NORMAL, label), drawn_width(L"Tahoma", FW_NORMAL, label));
}

} // namespace
