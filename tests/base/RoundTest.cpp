// Floats to integers for every value: the int32 edges, beyond them, NaN.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/gRound.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

// Ties move away from zero, so -2147483647.5 lands exactly on INT32_MIN and 2147483646.5 on
// INT32_MAX. Anything further out stays at the edge.
TEST(Round, HalfAwayFromZeroSaturatesAndGivesTheChosenValueForNaN)
{
    struct Case {
        double v;
        int32_t rounded;
    } cases[] = {
        {2.5, 3}, {-2.5, -3}, {0.49, 0}, {-0.49, 0},
        {2147483646.5, INT32_MAX}, {2147483647.4, INT32_MAX}, {3.8e21, INT32_MAX}, {kInf, INT32_MAX},
        {-2147483647.5, INT32_MIN}, {-2147483648.4, INT32_MIN}, {-3.8e21, INT32_MIN}, {-kInf, INT32_MIN},
        {kNaN, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoundHalfAway(c.v), c.rounded) << c.v;
    // The second argument replaces the default result of 0 for NaN.
    EXPECT_EQ(RoundHalfAway(kNaN, -1), -1);
}

// INT32_MAX has no float of its own: below 2^31 the floats lie 128 apart, so 2147483520 is
// followed by 2147483648, which must saturate. INT32_MIN is a float and converts exactly.
TEST(Round, SinglePrecisionRoundsAndTruncatesInItsOwnArithmetic)
{
    struct Case {
        float v;
        int32_t rounded, truncated;
    } cases[] = {
        {2.5f, 3, 2}, {-2.5f, -3, -2},
        {0.49999997f, 1, 0}, // 0.5 added in single precision rounds up to 1
        {2147483520.0f, 2147483520, 2147483520}, // the largest float below 2^31
        {2147483648.0f, INT32_MAX, INT32_MAX}, {-2147483648.0f, INT32_MIN, INT32_MIN},
        {3.8e21f, INT32_MAX, INT32_MAX}, {-3.8e21f, INT32_MIN, INT32_MIN},
        {std::nanf(""), 0, 0},
    };
    // Both functions share the limits and the 0 for NaN; they differ only in the fraction.
    for (const Case& c : cases) {
        EXPECT_EQ(RoundToInt(c.v), c.rounded) << c.v;
        EXPECT_EQ(TruncToInt(c.v), c.truncated) << c.v;
    }
}
