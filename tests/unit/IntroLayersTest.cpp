// The intro's two halves as numbers: the fan-club row's steps, bands, sizes and fade, and the
// caption's bars, flashes, band geometry and cakes, checked against their worked values.
#include <gtest/gtest.h>

#include <cmath>
#include <span>
#include <string_view>
#include <vector>

#include "parts/FanklubRow.h"
#include "parts/FeliratStrip.h"

namespace {

// Copies the span into a vector so that EXPECT_EQ can compare a band list with the expected one
// and print both when they differ.
std::vector<int> toVector(std::span<const int> s) { return {s.begin(), s.end()}; }

}  // namespace

// The cases sit on either side of the points where the band list changes, and the expected steps
// match floor(x + 16): -12.0001 gives 3.9999, so step 3 keeps {0}, while -12 gives 4 and adds band
// 3. From step 15, bands 2 and 1 take the top two slots ahead of bands 3, 4 and 5.
TEST(FanklubRow, StepsPickTheirBandsTopSlotFirst) {
    struct Case {
        float x;
        int step;
        std::vector<int> bands;
    };
    for (const Case& c :
         {Case{-16.0f, 0, {0}}, Case{-12.0001f, 3, {0}}, Case{-12.0f, 4, {0, 3}}, Case{-8.0f, 8, {0, 3, 4}},
          Case{-4.0f, 12, {0, 3, 4, 5}}, Case{-1.0001f, 14, {0, 3, 4, 5}}, Case{-1.0f, 15, {2, 1, 3, 4, 5}},
          Case{-0.5f, 15, {2, 1, 3, 4, 5}}, Case{-1.76e-6f, 15, {2, 1, 3, 4, 5}}}) {
        EXPECT_EQ(fanklubStep(c.x), c.step) << c.x;
        EXPECT_EQ(toVector(fanklubBands(fanklubStep(c.x))), c.bands) << c.x;
    }
}

TEST(FanklubRow, AnXAHairBelowZeroKeepsTheLastStep) {
    // x + 16 rounds to exactly 16 in single precision for these negative x.
    for (const float x : {-1e-7f, -4.7e-7f, -1e-30f}) {
        // This guards the premise. If the addition did not round to 16, the step check below would
        // be testing an ordinary fraction instead of the rounding edge.
        ASSERT_EQ(x + 16.0f, 16.0f) << x;
        EXPECT_EQ(fanklubStep(x), 15) << x;
        EXPECT_EQ(toVector(fanklubBands(fanklubStep(x))), (std::vector<int>{2, 1, 3, 4, 5})) << x;
    }
}

// Step 16 is one past the last step the other cases reach. The regex is anchored at both ends, so
// the run must exit with code 1 and write exactly this single line, with nothing after it.
TEST(FanklubRowDeathTest, AStepBeyondTheTableEndsTheRun) {
    EXPECT_EXIT((void)fanklubBands(16), testing::ExitedWithCode(1),
                "^demo: demo:\\(2029,6\\)-\\(2035,33\\)\\|function what\n$");
}

TEST(FanklubRow, SlotsAreStackedAboutTheMiddle) {
    EXPECT_NEAR(fanklubSpacing(), 0.22803509f, 1e-7f);
    const std::vector<std::vector<float>> centres{{0.0f},
                                                  {0.114f, -0.114f},
                                                  {0.228f, 0.0f, -0.228f},
                                                  {0.342f, 0.114f, -0.114f, -0.342f},
                                                  {0.456f, 0.228f, 0.0f, -0.228f, -0.456f}};
    for (int count = 1; count <= 5; ++count) {
        for (int slot = 1; slot <= count; ++slot) {
            // The table uses centres of ((count + 1) / 2 - slot) * 0.228, with 0.228 standing for
            // the spacing. For 4 slots, slot 1 is 1.5 * 0.22803509 = 0.342053. The 5e-4 tolerance
            // absorbs the table's rounded spacing.
            EXPECT_NEAR(slotCentre(count, slot, fanklubSpacing()), centres[count - 1][slot - 1], 5e-4f)
                << count << " slots, slot " << slot;
        }
    }
    // The middle slot of an odd stack sits exactly on y = 0.
    EXPECT_EQ(slotCentre(5, 3, fanklubSpacing()), 0.0f);
}

TEST(FanklubRow, BandsBreatheWithinTheirSizeRange) {
    // x = -16: one band 0 in the middle, s = sin(-32).
    const PictureQuad first = fanklubBandQuad(-16.0f, 0, 0, 1);
    EXPECT_EQ(first.pq_ou, 0.0f);
    EXPECT_EQ(first.pq_ov, -0.4375f);
    EXPECT_EQ(first.pq_su, 1.0f);
    EXPECT_EQ(first.pq_sv, 0.125f);
    EXPECT_EQ(first.pq_cx, 0.0f);
    EXPECT_EQ(first.pq_cy, 0.0f);
    // The expected sizes take 0.05514267, a tenth of |sin(-32)|, off the base factors 1.5 (width)
    // and 1.3 (height); the height is also divided by 1.6.
    EXPECT_NEAR(first.pq_hw, 1.2f * (1.5f - 0.05514267f), 1e-6f);
    EXPECT_NEAR(first.pq_hh, 0.175f * (1.3f - 0.05514267f) / 1.6f, 1e-6f);
    // Band k's window starts k eighths down the picture; band 7 ends at its bottom.
    EXPECT_EQ(bandOffset(3), -0.0625f);
    EXPECT_EQ(bandOffset(7), 0.4375f);
    // Every band is wider than the frame and neighbours overlap a little.
    for (float x = -16.0f; x < 0.0f; x += 0.037f) {
        for (int y = 0; y < 5; ++y) {
            const PictureQuad q = fanklubBandQuad(x, 1, y, 5);
            EXPECT_GE(q.pq_hw, 1.68f - 1e-6f);
            EXPECT_LE(q.pq_hw, 1.92f + 1e-6f);
            EXPECT_GE(q.pq_hh, 0.13125f - 1e-6f);
            EXPECT_LE(q.pq_hh, 0.153125f + 1e-6f);
        }
    }
    // The wave of each slot runs 0.7 radians ahead of the slot above it.
    const PictureQuad above = fanklubBandQuad(-3.0f, 0, 1, 4);
    const PictureQuad below = fanklubBandQuad(-3.0f + 0.35f, 0, 0, 4);
    // At x = -16 the wave was sin(-32), so its phase runs at 2x. An x that is 0.35 later is 0.7
    // radians later, which lets the y = 0 band reach the width that the y = 1 band had.
    EXPECT_NEAR(above.pq_hw, below.pq_hw, 1e-5f);
}

TEST(FanklubRow, GreyAndFadeFollowTheLastBeat) {
    struct Case {
        float x;
        int floor4;
        float grey;
        float fade;
        float tolerance;
    };
    for (const Case c :
         {Case{-16.0f, -4, 1.96f, 0.0f, 0.0f}, Case{-2.0f, -1, 1.08f, 0.0f, 0.0f}, Case{-1.0f, -1, 1.0f, 0.0f, 0.0f},
          Case{-0.5f, -1, 0.96f, 0.1435873f, 1e-6f}, Case{-1.76e-6f, -1, 0.92f, 1.0f, 1e-5f}}) {
        // Each case passes floor(x / 4) beside x: -16 gives -4, and every x in [-2, 0) gives -1.
        EXPECT_NEAR(fanklubGrey(c.x, c.floor4), c.grey, 1e-6f) << c.x;
        // A zero tolerance marks the cases whose fade must be exactly 0. Fade stays 0 through x =
        // -1 and only then begins to rise.
        if (c.tolerance == 0.0f) {
            EXPECT_EQ(fanklubFade(c.x), c.fade) << c.x;
        } else {
            EXPECT_NEAR(fanklubFade(c.x), c.fade, c.tolerance) << c.x;
        }
    }
}

TEST(FeliratStrip, BarsBuildUpTheirBandsOneABeat) {
    struct Case {
        float x;
        int bar;
        int count;
        std::vector<int> bands;
    };
    for (const Case& c :
         {Case{0.0f, 0, 1, {0}}, Case{2.5f, 0, 3, {0, 1, 2}}, Case{3.5f, 0, 3, {0, 1, 2}}, Case{4.0f, 1, 1, {3}},
          Case{6.5f, 1, 2, {3, 4}}, Case{11.9f, 2, 3, {5, 6, 7}}, Case{12.0f, 3, 0, {}}, Case{15.9f, 3, 0, {}}}) {
        const int floor1 = static_cast<int>(std::floor(c.x));
        // The second argument is the bar as floor(x / 4). For x = 6.5 that is bar 1, at floor 6,
        // which is beat 2 of that bar.
        const FeliratBar bar = feliratBarOf(floor1, static_cast<int>(std::floor(c.x * 0.25f)));
        EXPECT_EQ(bar.fbar_bar, c.bar) << c.x;
        // The count is the number of beats so far in the bar, capped by the bar's band list. Bar 0
        // has three bands, so beat 3 (x = 3.5) still shows 3. Bar 1 has two bands, so x = 6.5
        // shows 2. Bar 3 has none.
        const int count = feliratBandCount(bar.fbar_bar, bar.fbar_beatInBar);
        // This is an ASSERT so that a wrong count ends the case before the loop indexes past
        // c.bands.
        ASSERT_EQ(count, c.count) << c.x;
        for (int y = 0; y < count; ++y)
            EXPECT_EQ(feliratBands(bar.fbar_bar)[static_cast<std::size_t>(y)].fb_band,
                      c.bands[static_cast<std::size_t>(y)])
                << c.x;
    }
}

TEST(FeliratStrip, FlashMarksTheBeatsOnWhichABandArrives) {
    const std::vector<float> expected{1, 1, 1, 0, 1, 1, 0, 0, 1, 1, 1, 0, 1, 1, 1, 1};
    for (int m = 0; m < 16; ++m) {
        EXPECT_EQ(feliratFlash(m), expected[static_cast<std::size_t>(m)]) << m;
        // Beat m + 16 must flash like beat m, so the 16-beat pattern repeats.
        EXPECT_EQ(feliratFlash(m + 16), expected[static_cast<std::size_t>(m)]) << m + 16;
    }
    // The link between flashes and arrivals is checked only for bars 0-2. Beats 12-15 flash even
    // though bar 3 lists no bands.
    for (int m = 0; m < 12; ++m) {
        const FeliratBar bar = feliratBarOf(m, m / 4);
        const bool arrives = bar.fbar_beatInBar < static_cast<int>(feliratBands(bar.fbar_bar).size());
        EXPECT_EQ(feliratFlash(m) == 1.0f, arrives) << m;
    }
}

TEST(FeliratStrip, BackgroundBlursAndDarkensOnArrivalBeats) {
    struct Case {
        int beat;
        float frac1;
        float blur;
        float dark;
    };
    // Beats on which no band arrives (3 in bar 0, 6 in bar 1, 11 in bar 2) sit at the resting 0.4
    // blur and 0 darkness. On arrival beats, darkness falls from 0.5 at the start of the beat to
    // 0.125 halfway through.
    for (const Case c : {Case{0, 0.0f, 1.15f, 0.5f}, Case{2, 0.5f, 0.6308f, 0.125f}, Case{3, 0.5f, 0.4f, 0.0f},
                         Case{6, 0.5f, 0.4f, 0.0f}, Case{11, 0.9f, 0.4f, 0.0f}}) {
        const FeliratBackground b = feliratBackground(c.beat, c.frac1);
        EXPECT_NEAR(b.fbg_blur, c.blur, 1e-4f) << c.beat;
        EXPECT_NEAR(b.fbg_dark, c.dark, 1e-6f) << c.beat;
    }
}

TEST(FeliratStrip, BandsArriveWideAndBrightThenNarrowAndDim) {
    struct Case {
        float x;
        int slotIndex;
        int count;
        float grey;
        float cy;
        float hw;
        float hh;
    };
    const auto bandAt = [](int bar, int y) { return feliratBands(bar)[static_cast<std::size_t>(y)]; };
    // Each grey value fits 1 - 0.1 * (time since the band arrived), and the height fits 0.3 * (1.3
    // - 0.1 * age) / 1.6. For slot 1 at x = 2.5 the band arrived on beat 1, so its age is 1.5,
    // giving a grey of 0.85 and a factor of 1.15. The width does not follow age alone: slot 0
    // holds 2.244 from 2.5 to 3.999.
    for (const Case c :
         {Case{0.0f, 0, 1, 1.0f, 0.0f, 3.468f, 0.24375f}, Case{2.5f, 0, 3, 0.75f, 0.3330f, 2.244f, 0.3f * 1.05f / 1.6f},
          Case{2.5f, 1, 3, 0.85f, 0.0f, 1.65f, 0.3f * 1.15f / 1.6f},
          Case{2.5f, 2, 3, 0.95f, -0.3634f, 2.9104f, 0.3f * 1.25f / 1.6f},
          Case{3.999f, 0, 3, 0.6001f, 0.30834f, 2.244f, 0.16877f}}) {
        const PictureQuad q = feliratBandQuad(c.x, 0, c.slotIndex, c.count, bandAt(0, c.slotIndex));
        EXPECT_NEAR(feliratBandGrey(c.x, 0, c.slotIndex), c.grey, 1e-5f) << c.x << " " << c.slotIndex;
        EXPECT_NEAR(q.pq_cy, c.cy, 1e-4f) << c.x << " " << c.slotIndex;
        EXPECT_NEAR(q.pq_hw, c.hw, 1e-4f) << c.x << " " << c.slotIndex;
        EXPECT_NEAR(q.pq_hh, c.hh, 1e-5f) << c.x << " " << c.slotIndex;
        // The vertical window is the band's own eighth of the picture, whichever slot the band
        // occupies.
        EXPECT_EQ(q.pq_ov, bandOffset(bandAt(0, c.slotIndex).fb_band));
        EXPECT_EQ(q.pq_sv, 0.125f);
    }
}

TEST(FeliratStrip, CakeChangesEveryBeatAndShrinksThroughIt) {
    const std::vector<std::string_view> names{"torta01b.png", "torta03.png", "torta04b.png", "torta05b.png"};
    // The picture cycles through the four names as m % 4, so beats 4 and 8 reuse beat 0's cake.
    for (int m = 0; m < 12; ++m) EXPECT_EQ(feliratCakeName(m), names[static_cast<std::size_t>(m % 4)]) << m;
    EXPECT_EQ(feliratCakeQuad(0.0f).pq_hw, 0.8f);
    // Halfway through a beat the cake has shrunk from 0.8 to 0.68, and it stays square.
    EXPECT_NEAR(feliratCakeQuad(0.5f).pq_hw, 0.68f, 1e-6f);
    EXPECT_EQ(feliratCakeQuad(0.5f).pq_hw, feliratCakeQuad(0.5f).pq_hh);
    EXPECT_EQ(feliratCakeGrey(0.0f), 1.1f);
    EXPECT_NEAR(feliratCakeGrey(0.9f), 0.65f, 1e-6f);
}
