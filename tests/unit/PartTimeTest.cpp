// A part's time: the beat's floors and phases at one, two, four and eight beats.
#include <gtest/gtest.h>

#include "kit/PartTime.h"

namespace {

// Each case expects floorN = floor(x / N) and fracN = x / N - floorN, so for x = -0.5 every floor
// is -1 and frac2 is -0.25 + 1 = 0.75, never negative.
TEST(PartTime, MembersFloorTowardsMinusInfinityAndKeepPhasesInUnitRange) {
    const struct {
        float x;
        PartTime expected;
    } cases[] = {
        {13.75f, {13.75f, 13, 6, 3, 1, 0.75f, 0.875f, 0.4375f, 0.71875f}},
        {-0.5f, {-0.5f, -1, -1, -1, -1, 0.5f, 0.75f, 0.875f, 0.9375f}},
        {-12.0f, {-12.0f, -12, -6, -3, -2, 0.0f, 0.0f, 0.0f, 0.5f}},
        {-16.0f, {-16.0f, -16, -8, -4, -2, 0.0f, 0.0f, 0.0f, 0.0f}},
        {199.5f, {199.5f, 199, 99, 49, 24, 0.5f, 0.75f, 0.875f, 0.9375f}},
    };
    for (const auto& c : cases) {
        const PartTime p = partTimeOf(c.x, MusicClock{});
        // Floats are compared exactly, which works because every expected value, such as 13.75 / 8
        // = 1.71875, is a binary fraction a float holds without rounding.
        EXPECT_EQ(p.pt_x, c.expected.pt_x) << c.x;
        EXPECT_EQ(p.pt_floor1, c.expected.pt_floor1) << c.x;
        EXPECT_EQ(p.pt_floor2, c.expected.pt_floor2) << c.x;
        EXPECT_EQ(p.pt_floor4, c.expected.pt_floor4) << c.x;
        EXPECT_EQ(p.pt_floor8, c.expected.pt_floor8) << c.x;
        EXPECT_EQ(p.pt_frac1, c.expected.pt_frac1) << c.x;
        EXPECT_EQ(p.pt_frac2, c.expected.pt_frac2) << c.x;
        EXPECT_EQ(p.pt_frac4, c.expected.pt_frac4) << c.x;
        EXPECT_EQ(p.pt_frac8, c.expected.pt_frac8) << c.x;
    }
}

}  // namespace
