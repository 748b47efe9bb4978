// Loading a CCF file from the handheld's file system through a read-only mapping.
#include <gtest/gtest.h>

#include "ccf/ccf_file.h"
#include "ccf/ccf_mapped_file.h"
#include "ccf/testing/ccf_samples.h"
#include "ccf/testing/ccf_walk.h"
#include "platform/testing/temp_device.h"

TEST(CcfMappedFile, TreeIsBuiltOverTheMappedFile) {
    // Holds the file system the paths below refer to, so it is declared before the mapping and
    // outlives it.
    handheld::testing::TempDevice device;
    const std::vector<uint8_t> bytes = ccftest::WriteCcf(ccftest::RichFile(true)).bytes;
    // The string is built from a pair of iterators because the file contains zero bytes, at which
    // a plain C string would end.
    device.write_file(L"\\My Documents\\Remote.ccf", std::string(bytes.begin(), bytes.end()));
    device.write_file(L"\\Empty.ccf", "");

    CCFMappedFile mapped;
    EXPECT_EQ(mapped.Open(L"\\Missing.ccf"), CCFMappedFile::OpenResult::kCannotOpen);
    // An empty file can be opened but has nothing to map, which is reported apart from a missing
    // file. A failed Open leaves the object usable for the next one.
    EXPECT_EQ(mapped.Open(L"\\Empty.ccf"), CCFMappedFile::OpenResult::kCannotMap);
    EXPECT_EQ(mapped.Data(), nullptr);
    // Names compare without regard to case, as on the handheld.
    ASSERT_EQ(mapped.Open(L"\\my documents\\REMOTE.CCF"), CCFMappedFile::OpenResult::kOpened);
    ASSERT_EQ(mapped.Size(), bytes.size());
    std::unique_ptr<CCFFile> tree = CreateCCFFile(mapped.Data(), mapped.Size());
    ASSERT_TRUE(tree);
    EXPECT_TRUE(tree->IsColor());
    std::vector<std::wstring> names;
    for (auto it = tree->NewListIterator(); it->IsValid(); it->Next())
        names.push_back(it->Current()->Name().ToWide());
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Home", L"TV", L"VCR", L"Watch"}));
    const ccftest::WalkCounts counts = ccftest::WalkCCFTree(*tree);
    EXPECT_EQ(counts.buttons, 16u);
    // The tree is built over the mapped bytes, so it has to go before the mapping is closed.
    tree.reset();
    mapped.Close();
    EXPECT_EQ(mapped.Size(), 0u);
}
