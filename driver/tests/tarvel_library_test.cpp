// The shared library as the other deliverables see it: only the class Tarvel exported, and one
// driver per process chosen by processor. Each choice runs in a child process of its own.
#include <dlfcn.h>

#include <gtest/gtest.h>

#include "driver/Tarvel.h"
#include "platform/hardware/infrared.h"
#include "platform/hardware/simulated_processors.h"
#include "platform/kernel/processor.h"
#include "platform/testing/temp_device.h"
#include "platform/user/message_box.h"

namespace {

TEST(TarvelLibrary, ExportsOnlyTheDriverClass) {
    // RTLD_NOLOAD yields a handle only if the library is already loaded, so this examines the copy
    // the test program itself runs with.
    void* library = dlopen("libTarvel.so", RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr) << dlerror();
    for (const char* exported :
         {"_ZN6Tarvel11GetInstanceEv", "_ZN6Tarvel4AutoE", "_ZTV6Tarvel", "_ZTI6Tarvel"})
        EXPECT_NE(dlsym(library, exported), nullptr) << exported;
    // A name that no longer exists is also not found, so a rename or a changed parameter list in
    // the driver must be carried over to these mangled names.
    for (const char* hidden : {"_Z16FindLongestSpacePK12IrCodeBuffer",
                               "_Z14AnalyseRepeatsP12IrCodeBuffer", "_Z19DetectProcessorKindv",
                               "_ZTV12SerialIrPort", "_ZTV13S3C24xxIrPort", "_ZN9IrComPort4OpenEv"})
        EXPECT_EQ(dlsym(library, hidden), nullptr) << hidden;
    dlclose(library);
}

TEST(TarvelLibrary, RecordLayoutAndInlineMembers) {
    IrCodeBuffer code{};
    // Four bytes and then 200 durations of four bytes put count at 804. Code built against the
    // header relies on this offset.
    EXPECT_EQ(reinterpret_cast<char*>(&code.count) - reinterpret_cast<char*>(&code), 804);
    EXPECT_TRUE(Tarvel::SingleSending());
}

// Runs `body` in a child process on a fresh handheld with the given processor name; the child
// exits with 0 when every expectation held.
template <class Body> void InChild(const char16_t* processorName, Body body) {
    // GetInstance keeps its driver for the life of the process, so each processor needs a child of
    // its own. The name is set before body runs, since the first GetInstance makes the choice. A
    // failed ASSERT merely leaves body; the exit code then reports it to the parent.
    EXPECT_EXIT(
        {
            handheld::testing::TempDevice device;
            handheld::hardware::reset();
            handheld::processor::Description d;
            d.name = processorName;
            handheld::processor::set(d);
            body();
            std::exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

IrCodeBuffer ShortCode() {
    IrCodeBuffer code{};
    code.period = 26;
    code.durations[0] = 560;
    code.durations[1] = -1000;
    code.count = 2;
    return code;
}

TEST(TarvelLibraryDeathTest, SamsungProcessorGetsTheS3C24xxBackEnd) {
    InChild(u"Samsung S3C2440", [] {
        Tarvel& driver = Tarvel::GetInstance();
        EXPECT_EQ(&driver, &Tarvel::GetInstance());
        IrCodeBuffer code = ShortCode();
        driver.Send(&code, Tarvel::SingleSending);
        // A mark goes out in whole carrier cycles: 21 of about 26 us give only 546, so 22 are sent
        // and last 572.
        EXPECT_EQ(handheld::infrared::emitted(), (std::vector<int32_t>{572, -1000}));
        EXPECT_TRUE(handheld::message_boxes::shown().empty());
    });
}

TEST(TarvelLibraryDeathTest, PxaProcessorGetsThePxaBackEnd) {
    InChild(u"Intel PXA270", [] {
        IrCodeBuffer code = ShortCode();
        Tarvel::GetInstance().Send(&code, Tarvel::SingleSending);
        EXPECT_EQ(handheld::infrared::carrier_cycles(), 22u);
        EXPECT_EQ(handheld::infrared::emitted().size(), 2u);
    });
}

TEST(TarvelLibraryDeathTest, OtherProcessorShowsTheBoxOnceAndSendsNothing) {
    InChild(u"OMAP850", [] {
        Tarvel& driver = Tarvel::GetInstance();
        // A second request, to show that the box comes with making the driver and not with each
        // call.
        Tarvel::GetInstance();
        auto boxes = handheld::message_boxes::shown();
        ASSERT_EQ(boxes.size(), 1u);
        // InChild sets only the name, so ARM920T is the default of Description.
        EXPECT_EQ(boxes[0].text, L"Device has unsupported processor:\nARM920T OMAP850");
        IrCodeBuffer code = ShortCode();
        driver.Send(&code, Tarvel::SingleSending);
        EXPECT_EQ(handheld::infrared::carrier_cycles(), 0u);
        driver.Learn(&code, true);
        EXPECT_EQ(code.count, 0);
        EXPECT_EQ(handheld::message_boxes::shown().size(), 1u);
    });
}

TEST(TarvelLibraryDeathTest, ProcessorIsChosenOnceForTheProcess) {
    InChild(u"Samsung S3C2440", [] {
        Tarvel& first = Tarvel::GetInstance();
        // Changed after the driver exists. A new choice would show the box for OMAP850, as in the
        // test above, so an empty list shows that none was made.
        handheld::processor::Description d;
        d.name = u"OMAP850";
        handheld::processor::set(d);
        EXPECT_EQ(&Tarvel::GetInstance(), &first);
        EXPECT_TRUE(handheld::message_boxes::shown().empty());
    });
}

} // namespace
