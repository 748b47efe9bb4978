// CString's string resources: loaded from the current resource module, with a format resource.
#include <gtest/gtest.h>

#include <string>

#include "platform/classlib/cstring.h"
#include "platform/classlib/module_state.h"

namespace {

TEST(CStringResources, LoadsFromTheCurrentResourceModule) {
    struct Case {
        UINT id;
        BOOL found;
        std::wstring text;
    };
    const Case cases[] = {
        {1, TRUE, L"Learn command"},
        {17, TRUE, L"Caf\u00E9 \u20AC"}, // a later block of sixteen, beyond Latin-1
        {2, FALSE, L""},                 // empty in the table
        {3, FALSE, L""},                 // absent from a block that exists
        {999, FALSE, L""},               // absent block
    };
    for (const Case& c : cases) {
        CString s(L"previous");
        EXPECT_EQ(s.LoadString(c.id), c.found) << c.id;
        EXPECT_EQ(std::wstring(static_cast<LPCTSTR>(s)), c.text) << c.id;
    }
}

TEST(CStringResources, LongerStringsThanTheFirstBufferComeWhole) {
    std::wstring expected;
    for (int i = 0; i < 30; ++i)
        expected += L"0123456789";
    CString s;
    ASSERT_TRUE(s.LoadString(40));
    EXPECT_EQ(s.GetLength(), 300);
    EXPECT_EQ(std::wstring(static_cast<LPCTSTR>(s)), expected);
}

TEST(CStringResources, FormatTakesItsFormatFromAResource) {
    CString s;
    s.Format(18u, L"TV", 12);
    EXPECT_EQ(std::wstring(static_cast<LPCTSTR>(s)), L"TV has 12 buttons");
    s.Format(999u, L"TV");
    EXPECT_TRUE(s.IsEmpty());
}

TEST(CStringResources, OtherResourceHandleIsAsked) {
    HINSTANCE own = AfxGetResourceHandle();
    // A module without resources: nothing is found there, the program's table is not consulted.
    AfxSetResourceHandle(reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x7ff0)));
    CString s;
    EXPECT_FALSE(s.LoadString(1));
    AfxSetResourceHandle(own);
    EXPECT_TRUE(s.LoadString(1));
}

} // namespace
