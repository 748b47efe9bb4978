// ASSERT, VERIFY and TRACE as a debug build sees them.
#undef NDEBUG

#include <gtest/gtest.h>

#include "platform/classlib/cstring.h"
#include "platform/classlib/debug.h"

namespace {

TEST(DebugBuild, AssertStopsWithThePlace) {
    int two = 2;
    // The expected message is a regular expression; the ".*" skips whatever directory the compiler
    // puts before the file name.
    EXPECT_DEATH(ASSERT(two == 3), "ASSERT failed: two == 3 at .*debug_checked_tests.cpp");
    ASSERT(two == 2);
    EXPECT_DEATH(VERIFY(two < 0), "two < 0");
}

TEST(DebugBuild, TraceWritesTheFormattedTextToStderr) {
    ::testing::internal::CaptureStderr();
    // The wide text comes out as UTF-8: U+00C9 becomes the bytes C3 89.
    TRACE(L"button %s pressed %d times\n", CString(L"CH\u00C9"), 3);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "button CH\xC3\x89 pressed 3 times\n");
}

} // namespace
