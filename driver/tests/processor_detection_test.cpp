// Choosing the back end from the kernel's processor information.
#include "driver/tests/driver_fixture.h"
#include "platform/user/message_box.h"

namespace tarvel_test {
namespace {

// One row of the table below: the two texts the simulated kernel reports, and the back end they
// must lead to.
struct ProcessorCase {
    const char16_t* core;
    const char16_t* name;
    int kind;
};

class ProcessorDetection : public DriverTest,
                           public ::testing::WithParamInterface<ProcessorCase> {};

TEST_P(ProcessorDetection, ChoosesByTheProcessorText) {
    handheld::processor::Description d;
    d.core = GetParam().core;
    d.name = GetParam().name;
    // The description has to be in place before detection, because a processor text that was read
    // successfully is kept.
    handheld::processor::set(d);
    EXPECT_EQ(DetectProcessorKind(), GetParam().kind);
    auto boxes = handheld::message_boxes::shown();
    // Detection itself shows the box, once for an unsupported processor and not at all for the
    // others.
    EXPECT_EQ(boxes.size(), GetParam().kind == kUnsupportedProcessor ? 1u : 0u);
}

// The PXA row with an empty name shows that the core text alone can decide. The first two rows
// share a core, and both spellings in their names lead to the S3C24xx back end.
INSTANTIATE_TEST_SUITE_P(
    Texts, ProcessorDetection,
    ::testing::Values(ProcessorCase{u"ARM920T", u"Samsung S3C2440", kS3C24xxProcessor},
                      ProcessorCase{u"ARM920T", u"SC3244", kS3C24xxProcessor},
                      ProcessorCase{u"XScale", u"Intel PXA255", kPxaProcessor},
                      ProcessorCase{u"PXA", u"", kPxaProcessor},
                      ProcessorCase{u"ARM926", u"samsung s3c2450", kUnsupportedProcessor},
                      ProcessorCase{u"ARM", u"OMAP 850", kUnsupportedProcessor}));

TEST_F(DriverTest, UnsupportedProcessorShowsTheBox) {
    handheld::processor::Description d;
    d.core = u"ARM926EJ-S";
    d.name = u"TI OMAP850";
    handheld::processor::set(d);
    // Core and name are joined by one space, and the box repeats this text after its own first
    // line.
    EXPECT_STREQ(GetProcessorText(), L"ARM926EJ-S TI OMAP850");
    EXPECT_EQ(DetectProcessorKind(), kUnsupportedProcessor);
    auto boxes = handheld::message_boxes::shown();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].owner, nullptr);
    EXPECT_EQ(boxes[0].text, L"Device has unsupported processor:\nARM926EJ-S TI OMAP850");
    EXPECT_EQ(boxes[0].caption, L"Tarvel Error");
    EXPECT_EQ(boxes[0].type, MB_ICONHAND | MB_TOPMOST);
}

// An empty text counts as unsupported, so the box appears with nothing after the line break. The
// failure is not remembered: once the query works, the next call returns the real text.
TEST_F(DriverTest, FailedQueryGivesAnEmptyTextAskedAgainLater) {
    handheld::processor::set_query_fails(true);
    EXPECT_STREQ(GetProcessorText(), L"");
    EXPECT_EQ(DetectProcessorKind(), kUnsupportedProcessor);
    auto boxes = handheld::message_boxes::shown();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"Device has unsupported processor:\n");

    handheld::processor::set_query_fails(false);
    EXPECT_STREQ(GetProcessorText(), L"ARM920T Samsung S3C2440");
    // Once known, the text is kept.
    handheld::processor::Description other;
    // A different processor is set on purpose: if the text were read again, the last check would
    // see the PXA270.
    other.name = u"Intel PXA270";
    handheld::processor::set(other);
    EXPECT_STREQ(GetProcessorText(), L"ARM920T Samsung S3C2440");
}

} // namespace
} // namespace tarvel_test
