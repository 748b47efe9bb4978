// ASSERT, VERIFY and TRACE as a release build sees them.
#ifndef NDEBUG
#define NDEBUG
#endif

#include <gtest/gtest.h>

#include "platform/classlib/debug.h"

namespace {

int evaluated = 0;
bool count_and_fail() {
    ++evaluated;
    return false;
}

TEST(ReleaseBuild, OnlyVerifyEvaluatesItsExpression) {
    evaluated = 0;
    ASSERT(count_and_fail());
    TRACE(L"%d", count_and_fail());
    EXPECT_EQ(evaluated, 0);
    VERIFY(count_and_fail()); // evaluated, and its failure does not stop the program
    EXPECT_EQ(evaluated, 1);
}

} // namespace
