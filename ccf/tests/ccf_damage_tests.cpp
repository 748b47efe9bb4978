// Damaged and hostile files: every read is checked against the file's size, chains that loop
// are cut, nesting and the work done are bounded, and damaged parts are left out.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>

#include "ccf/ccf_file.h"
#include "ccf/testing/ccf_samples.h"
#include "ccf/testing/ccf_walk.h"
#include "ccf/tests/ccf_fixture.h"

using namespace ccftest;

namespace {

// The tree over an exact-size heap copy, so that a read past the end is caught.
struct Exact {
    std::unique_ptr<unsigned char[]> bytes;
    std::unique_ptr<CCFFile> tree;
};

Exact LoadExact(const std::vector<uint8_t>& bytes, size_t size) {
    Exact e{std::make_unique<unsigned char[]>(size ? size : 1), nullptr};
    if (size)
        std::memcpy(e.bytes.get(), bytes.data(), size);
    e.tree = CreateCCFFile(e.bytes.get(), size);
    return e;
}

Device Named(const std::string& name, const std::string& id = "") {
    Device d;
    d.name = name;
    d.id = id;
    d.panels = {PanelOf({})};
    return d;
}

// What a tree may take in its arena: the budget, and the few texts of the one record that is
// built past it before the next charge is refused.
uint64_t BudgetWithSlack(size_t fileBytes) {
    return CCFLoadContext::kBudgetBase + CCFLoadContext::kBudgetPerFileByte * fileBytes +
           (16u << 10);
}

void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

} // namespace

TEST(CcfDamage, EveryPrefixOfAValidFileLoadsCleanly) {
    for (bool color : {false, true}) {
        SCOPED_TRACE(color ? "colour" : "grey");
        const Written w = WriteCcf(RichFile(color));
        const WalkCounts whole = WalkCCFTree(*LoadExact(w.bytes, w.bytes.size()).tree);
        EXPECT_EQ(whole.devices, 4u);
        EXPECT_GT(whole.codes, 8u);
        for (size_t size = 0; size < w.bytes.size(); ++size) {
            Exact e = LoadExact(w.bytes, size);
            if (size < CCFFile::kHeaderSize) {
                EXPECT_EQ(e.tree, nullptr) << size;
                continue;
            }
            ASSERT_TRUE(e.tree) << size;
            const WalkCounts cut = WalkCCFTree(*e.tree);
            EXPECT_LE(cut.buttons, whole.buttons);
            EXPECT_LE(cut.codes, whole.codes);
        }
    }
}

TEST(CcfDamage, ReferencesPastTheEndCreateNothing) {
    File f;
    f.devices = {Named("d", "d")};
    Written w = WriteCcf(f);
    const uint32_t d = w.At("d");
    Put32(w.bytes, d + 4, 0xFFFFFFF0u);                                // name
    Put32(w.bytes, d + 16, static_cast<uint32_t>(w.bytes.size() - 1)); // key list cut off
    Put32(w.bytes, 48, static_cast<uint32_t>(w.bytes.size())); // first home just past the end
    Put32(w.bytes, 56, 0xFFFFFFFFu);                           // first macro
    Exact e = LoadExact(w.bytes, w.bytes.size());
    ASSERT_TRUE(e.tree);
    EXPECT_EQ(e.tree->FirstHome(), nullptr);
    EXPECT_EQ(e.tree->FirstMacro(), nullptr);
    ASSERT_TRUE(e.tree->FirstDevice());
    EXPECT_FALSE(e.tree->FirstDevice()->Name().IsSet());
    EXPECT_EQ(e.tree->FirstDevice()->KeyList(0), nullptr);
}

TEST(CcfDamage, ChainsThatLoopAreCut) {
    File f;
    f.devices = {Named("a", "a"), Named("b", "b")};
    f.devices[1].next = Ref{"a"}; // a -> b -> a
    f.macros = {Named("self", "self")};
    f.macros[0].next = Ref{"self"};
    Device paged = Named("paged");
    paged.panels = {PanelOf({}, "p0"), PanelOf({}, "p1"), PanelOf({}, "p2")};
    paged.panels[2].next = Ref{"p1"};
    f.homes = {paged};
    Loaded l = Load(f);
    std::vector<std::string> names;
    for (auto it = l.tree->NewListIterator(); it->IsValid(); it->Next())
        names.push_back(it->Current()->Name().Get());
    EXPECT_EQ(names, (std::vector<std::string>{"paged", "a", "b", "self"}));
    EXPECT_EQ(Collect(l.tree->FirstHome()->NewPanelIterator()).size(), 3u);
}

TEST(CcfDamage, LongChainLoopingIntoItsMiddleIsCutWhereItRepeats) {
    // 1,000 panels whose last points back to the 500th, then devices with short chains: the
    // records met on the long chain must not count as met on the chains after it.
    Device looping = Named("looping");
    looping.panels.clear();
    for (int i = 0; i < 1000; ++i)
        looping.panels.push_back(PanelOf({}, "p" + std::to_string(i)));
    looping.panels.back().next = Ref{"p500"};
    Device after = Named("after");
    after.panels = {PanelOf({}, "a0"), PanelOf({}, "a1")};
    Device sharing = Named("sharing");
    sharing.panels = {PanelOf({})};
    sharing.panels[0].next = Ref{"p998"};
    File f;
    f.devices = {looping, after, sharing};
    Loaded l = Load(f);
    const CCFDevice* d = l.tree->FirstDevice();
    auto panels = Collect(d->NewPanelIterator());
    ASSERT_EQ(panels.size(), 1000u);
    for (int i : {0, 499, 500, 999})
        EXPECT_EQ(panels[i]->FileOffset(), l.At("p" + std::to_string(i))) << i;
    EXPECT_EQ(Collect(d->Next()->NewPanelIterator()).size(), 2u);
    // Its own panel, then p998, p999, and p500 onwards until p998 repeats.
    EXPECT_EQ(Collect(d->Next()->Next()->NewPanelIterator()).size(), 1u + 2u + 498u);
}

TEST(CcfDamage, FramesInsideThemselvesAndDeepNestingAreCut) {
    // A frame whose child is the frame itself.
    Frame self;
    self.id = "self";
    self.children = {RawItem(1, 1, 0, Ref{"self"})};
    // A frame that holds a frame that holds it back.
    Frame a;
    a.id = "a";
    Frame b;
    b.children = {RawItem(0, 0, 0, Ref{"a"})};
    a.children = {FrameItem(0, 0, b)};
    // 100 frames, each inside the next.
    Frame deep;
    for (int i = 0; i < 100; ++i) {
        Frame outer;
        outer.children = {FrameItem(0, 0, deep)};
        deep = outer;
    }
    File f;
    Device d = Named("d");
    d.panels = {PanelOf({FrameItem(0, 0, self), FrameItem(0, 0, a), FrameItem(0, 0, deep)})};
    f.devices = {d};
    Loaded l = Load(f);
    const auto& items = l.tree->FirstDevice()->FirstPanel()->Items();
    CCFFrame* s = items[0]->Frame();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Children()[0]->Element(), nullptr);
    CCFFrame* inner = items[1]->Frame()->Children()[0]->Frame();
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->Children()[0]->Element(), nullptr);

    int depth = 0;
    for (CCFFrame* frame = items[2]->Frame(); frame;
         frame = frame->Children().empty() ? nullptr : frame->Children()[0]->Frame())
        ++depth;
    EXPECT_EQ(depth, static_cast<int>(CCFLoadContext::kMaxFrameDepth));
}

TEST(CcfDamage, SharedRecordsCannotMakeTheTreeExplode) {
    // Six levels of frames, each with 255 children that are all the next level: 255^6 copies
    // if every reference were followed.
    Frame leaf;
    // Build the chain for real: each level's record written once, referenced 255 times.
    Written w;
    {
        File g;
        Device gd = Named("d");
        Frame level5;
        level5.id = "level5";
        level5.children = {FrameItem(0, 0, leaf)};
        Frame current = level5;
        for (int level = 4; level >= 0; --level) {
            Frame up;
            up.id = "level" + std::to_string(level);
            up.children.push_back(FrameItem(0, 0, current));
            for (int i = 1; i < 255; ++i)
                up.children.push_back(RawItem(0, 0, 0, Ref{"level" + std::to_string(level + 1)}));
            current = up;
        }
        gd.panels = {PanelOf({FrameItem(0, 0, current)})};
        g.devices = {gd};
        w = WriteCcf(g);
    }
    const auto start = std::chrono::steady_clock::now();
    Exact e = LoadExact(w.bytes, w.bytes.size());
    ASSERT_TRUE(e.tree);
    const WalkCounts counts = WalkCCFTree(*e.tree);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // The budget lets the tree take at most a fixed multiple of the file's bytes.
    EXPECT_LE(e.tree->ArenaBytes(), BudgetWithSlack(w.bytes.size()));
    EXPECT_GT(counts.frames, 50u); // the beginning of the tree is kept
    EXPECT_LT(elapsed, std::chrono::seconds(30));
}

// Repaired: the budget charges what a record makes the reader allocate (the array of every entry
// a list or panel claims, texts), not only the record's bytes. Devices sharing a panel of 255
// copies of one button, whose list claims 255 entries and whose label has 255 characters, asked
// for about 2.5 KB per 70 bytes charged: some 3000 times the file's size.
TEST(CcfDamage, ClaimedEntriesAndTextsCountAgainstTheBudget) {
    Written w = WriteCcf(AmplifyingFile(80));
    Exact e = LoadExact(w.bytes, w.bytes.size());
    ASSERT_TRUE(e.tree);
    EXPECT_LE(e.tree->ArenaBytes(), BudgetWithSlack(w.bytes.size()))
        << "a file of " << w.bytes.size() << " bytes";
    // The beginning is kept whole: the first device's shared panel and its buttons.
    CCFPanel* own = e.tree->FirstDevice()->FirstPanel();
    ASSERT_TRUE(own && own->Next());
    auto items = own->Next()->Items();
    ASSERT_EQ(items.size(), 255u);
    ASSERT_TRUE(items[254] && items[254]->Button());
    EXPECT_EQ(std::string(items[254]->Button()->Label().Get()), std::string(255, 'x'));
}

TEST(CcfDamage, CountsThatRunPastTheEndKeepWhatIsPresent) {
    // The last key list of a grey device without labels is the last record of the file.
    Device d = Named("d");
    d.keys[7] = ListOf({DelayAction(1), DelayAction(2)}, "list");
    d.keys[7]->count = 255;
    File f;
    f.devices = {d};
    Written w = WriteCcf(f);
    ASSERT_EQ(w.bytes.size(), w.At("list") + 2 + 2 * 9u);
    for (size_t cut : {size_t{0}, size_t{5}}) {
        Exact e = LoadExact(w.bytes, w.bytes.size() - cut);
        CCFActionList* list = e.tree->FirstDevice()->KeyList(7);
        ASSERT_TRUE(list);
        EXPECT_EQ(list->ActionCount(), 255);
        EXPECT_EQ(Collect(list->NewActionIterator()).size(), cut ? 1u : 2u);
    }
}

TEST(CcfDamage, IconsLargerThanTheirDataAreLeftOut) {
    struct Case {
        const char* what;
        Icon icon;
        bool kept;
    } cases[] = {
        {"huge mono", Icon{0xFFFF, 0xFFFF, 0x0000, {1, 2, 3}, 0, ""}, false},
        {"huge byte", Icon{4000, 4000, 0x0001, std::vector<uint8_t>(100), 0, ""}, false},
        {"gray one byte short", Icon{9, 2, 0x0100, std::vector<uint8_t>(7), 0, ""}, false},
        {"gray exact", Icon{9, 2, 0x0100, std::vector<uint8_t>(8), 0, ""}, true},
        {"gray not decoded, no data", Icon{50, 50, 0x8100, {}, 0, ""}, false},
        {"empty", Icon{0, 0, 0x0001, {}, 0, ""}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Frame frame;
        frame.id = "frame";
        File f;
        Device d = Named("d");
        d.panels = {PanelOf({FrameItem(0, 0, frame)})};
        f.devices = {d};
        Written w = WriteCcf(f);
        // Append the icon as the last record, so that its data is all the file holds.
        const auto at = static_cast<uint32_t>(w.bytes.size());
        Put32(w.bytes, w.At("frame") + 8, at);
        for (uint16_t v : {c.icon.kept, c.icon.width, c.icon.height, c.icon.flags}) {
            w.bytes.push_back(static_cast<uint8_t>(v >> 8));
            w.bytes.push_back(static_cast<uint8_t>(v));
        }
        w.bytes.insert(w.bytes.end(), c.icon.data.begin(), c.icon.data.end());
        Exact e = LoadExact(w.bytes, w.bytes.size());
        CCFIcon* icon = e.tree->FirstDevice()->FirstPanel()->Items()[0]->Frame()->Icon();
        EXPECT_EQ(icon != nullptr, c.kept);
        if (icon) {
            EXPECT_EQ(icon->GetPixel(0, 0), 0);
        }
    }
}

TEST(CcfDamage, RawCodeWithPairsPastTheEndIsLeftOut) {
    IRCode code{"cut", 0, 109, {{1, 2}, {3, 4}}, {{5, 6}}, "code"};
    Button b;
    b.actions = ListOf({IRAction(code)});
    File f;
    Device d = Named("d");
    d.panels = {PanelOf({ButtonItem(0, 0, b)})};
    f.devices = {d};
    Written w = WriteCcf(f);
    // Claim more repeat pairs than the file holds from the code on.
    const uint32_t at = w.At("code");
    w.bytes[at + 12] = 0xFF;
    w.bytes[at + 13] = 0xFF;
    Exact e = LoadExact(w.bytes, w.bytes.size());
    auto* ir = dynamic_cast<CCFIRAction*>(
        e.tree->FirstDevice()->FirstPanel()->Items()[0]->Button()->ActionList()->Actions()[0]);
    ASSERT_TRUE(ir && ir->IRCode());
    EXPECT_STREQ(ir->IRCode()->Name().Get(), "cut");
    EXPECT_EQ(ir->IRCode()->RawCode(), nullptr);
}
