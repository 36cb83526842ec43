// The band family without a display: scrolling, shading and stepping bands, the failures that end
// the run where a band list runs out, and the reproducible band sequences and their prefixes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "../support/LightmapFixtures.h"
#include "../support/ShapeCalls.h"
#include "Framework/Colour.h"
#include "Framework/Misc.h"
#include "Postprocess/Lightmaps/Bands.h"

using namespace shapecalls;
using namespace lightmapfixtures;

// ---- band arithmetic ----

TEST(BandScrolling, ScrollItCases) {
    // Each case is an offset, one input band and the pieces scrollIt must return. A band whose
    // shifted range crosses 1 comes back as two pieces, the first ending at 1.0 and the second
    // starting at 0.0. So 0.9..1.0 at offset 0 still gives a zero-width 0.0..0.0 second piece. At
    // offset 3.0 whole turns drop out and 0.25..0.5 stays as it is.
    const struct {
        float offset;
        Band in;
        std::vector<Band> out;
    } cases[] = {
        {0.0f, {0.0f, 0.25f, red}, {{0.0f, 0.25f, red}}},
        {0.5f, {0.25f, 0.75f, red}, {{0.75f, 1.0f, red}, {0.0f, 0.25f, red}}},  // |d| = 0.5 exactly
        {0.15f, {0.8f, 0.9f, red}, {{frac(0.8f + 0.15f), 1.0f, red}, {0.0f, frac(0.9f + 0.15f), red}}},
        {0.0f, {0.9f, 1.0f, red}, {{0.9f, 1.0f, red}, {0.0f, 0.0f, red}}},
        {0.0f, {0.9f, 1.3f, red}, {{0.9f, 1.0f, red}, {0.0f, 0.0f, red}}},  // end capped first
        {-0.25f, {0.1f, 0.2f, red}, {{frac(0.1f - 0.25f), frac(0.2f - 0.25f), red}}},
        {3.0f, {0.25f, 0.5f, red}, {{0.25f, 0.5f, red}}},
    };
    for (const auto& c : cases) {
        // All cases share one EXPECT, so the trace names the input band and the offset of the case
        // that failed.
        SCOPED_TRACE(testing::Message() << c.in.band_start << ".." << c.in.band_end << " by " << c.offset);
        const Band in[] = {c.in};
        // scrollIt takes a list of bands, so the single band is wrapped in a one-element array.
        EXPECT_EQ(scrollIt(c.offset, in), c.out);
    }
    // Near-values of the worked cases.
    const Band wrapped[] = {{0.8f, 0.9f, red}};
    // The table compares against frac() of the same sums; these checks pin the actual numbers: 0.8
    // + 0.15 = 0.95 starts the first piece, and frac(0.9 + 0.15) = 0.05 ends the second.
    const std::vector<Band> pieces = scrollIt(0.15f, wrapped);
    EXPECT_NEAR(pieces[0].band_start, 0.95f, 1e-6f);
    EXPECT_NEAR(pieces[1].band_end, 0.05f, 1e-6f);
    const Band negative[] = {{0.1f, 0.2f, red}};
    // A negative offset wraps backwards: 0.1 - 0.25 = -0.15 becomes 0.85 and 0.2 - 0.25 = -0.05
    // becomes 0.95. Both ends stay below 1, so there is one piece.
    EXPECT_NEAR(scrollIt(-0.25f, negative)[0].band_start, 0.85f, 1e-6f);
    EXPECT_NEAR(scrollIt(-0.25f, negative)[0].band_end, 0.95f, 1e-6f);
    // A list keeps its order, one or two bands per input band.
    const Band two[] = {{0.0f, 0.25f, red}, {0.25f, 0.5f, white}};
    // Both bands lie inside [0, 1) at offset 0, so each gives exactly one unchanged piece, in
    // input order.
    EXPECT_EQ(scrollIt(0.0f, two), (std::vector<Band>{two[0], two[1]}));
}

TEST(BandScrolling, StepsCutsAndShades) {
    // bandStep starts the new band at the previous band's end (0.35) and adds the spec width
    // (0.1), ending at 0.45 with the spec's colour.
    const Band previous{0.2f, 0.35f, red};
    EXPECT_EQ(bandStep(previous, {0.1f, white}), (Band{0.35f, 0.35f + 0.1f, white}));
    // Only band_start matters here. The largest float below 1 counts as below, 1.0 and 1.5 do not,
    // and NaN fails the comparison.
    const struct {
        float start;
        bool below;
    } cuts[] = {{0.0f, true},
                {0.99999994f, true},
                {1.0f, false},
                {1.5f, false},
                {std::numeric_limits<float>::quiet_NaN(), false}};
    for (const auto& c : cuts) EXPECT_EQ(bandStartsBelowOne({c.start, 2.0f, red}), c.below) << c.start;

    const std::vector<Band> whites(5, Band{0.0f, 0.5f, white});
    std::vector<RgbTriple> colours;
    // take(4) reads four of the five input bands. Even positions keep white and odd positions come
    // out as 0.4 grey.
    for (const Band band : flipFlop(0.4f, whites) | std::views::take(4)) colours.push_back(band.band_colour);
    const RgbTriple dim{0.4f, 0.4f, 0.4f};
    EXPECT_EQ(colours, (std::vector<RgbTriple>{white, dim, white, dim}));
}

// EXPECT_EXIT runs the statement in a child process and expects exit status 1 with output matching
// the pattern. Here the pattern must name scrollIt when it is given an empty list.
TEST(BandScrollingDeathTest, EmptyListsAndEndedInputsEndTheRun) {
    EXPECT_EXIT(scrollIt(0.0f, {}), testing::ExitedWithCode(1),
                "Lightmaps:\\(135,0\\)-\\(144,15\\)\\|function scrollIt");
    // Reading past a finite input: the step that asks names itself.
    const std::vector<Band> two(2, Band{0.0f, 0.1f, white});
    const std::vector<Band> one(1, Band{0.0f, 0.1f, white});
    // bandsBelowOne keeps reading because every band here starts at 0.0, so it always runs off the
    // end. After two bands the step asking for more is flip; after one band it is flop.
    EXPECT_EXIT(bandsBelowOne(flipFlop(0.5f, two)), testing::ExitedWithCode(1), "Lightmaps:131:2-30\\|function flip");
    EXPECT_EXIT(bandsBelowOne(flipFlop(0.5f, one)), testing::ExitedWithCode(1), "Lightmaps:132:2-79\\|function flop");
}

// Rows hold the width and HSL colour each rule must give for a = b = c = d = 0.5. The widths are
// 0.022 for stripes, 0.035 for rings, and 0.03 for both orange and cyan.
TEST_F(LightmapLayers, SpecRulesTurnAQuadrupleIntoWidthAndColour) {
    const struct {
        BandSpec (*rule)(float, float, float, float);
        float width;
        float hue;
        float saturation;
        float lightness;
    } rules[] = {
        // a = 0.5, b = 0.5, c = 0.5, d = 0.5: the hue at its centre.
        {makeStripeBandSpec, 0.007f + 0.03f * 0.5f, 0.6f, 0.8f, 0.4f},
        {makeRingBandSpec, 0.01f + 0.05f * 0.5f, 0.1f, 0.8f, 0.4f},
        {makeOrangeBandSpec, 0.01f + 0.04f * 0.5f, 0.1f, 0.8f, 0.3f},
        {makeCyanBandSpec, 0.01f + 0.04f * 0.5f, 0.5f, 0.8f, 0.3f},
    };
    for (const auto& r : rules) {
        const BandSpec spec = r.rule(0.5f, 0.5f, 0.5f, 0.5f);
        // Floats are compared exactly, so each expected width must follow the rule's arithmetic
        // bit for bit.
        EXPECT_EQ(spec.spec_width, r.width);
        EXPECT_EQ(spec.spec_colour, hslToRgb(r.hue, r.saturation, r.lightness));
    }
    // b = 0 puts the hue 0.1 below its centre: the ring's orange wraps to 0.0, the cyan to 0.4.
    EXPECT_EQ(makeRingBandSpec(0, 0, 0, 1).spec_colour, hslToRgb(0.0f, 0.6f, 0.8f));
    EXPECT_EQ(makeCyanBandSpec(0, 0, 0, 1).spec_colour, hslToRgb(frac(0.5f - 0.1f), 0.6f, 0.6f));
}

TEST_F(LightmapLayers, BandSequencesAreLaidEdgeToEdgeFromTheirQuadruples) {
    // The four sequences come from the LightmapLayers fixture by reference. The first 60 bands of
    // each must start at 0 and leave no gaps.
    BandSequence& stripes = stripeBandSequence();
    BandSequence& rings = ringBandSequence();
    BandSequence& orange = orangeBandSequence();
    BandSequence& cyan = cyanBandSequence();
    for (BandSequence* sequence : {&stripes, &rings, &orange, &cyan}) {
        EXPECT_EQ(sequence->at(0).band_start, 0.0f);
        // ASSERT stops at the first gap, so a broken sequence reports once instead of 59 times.
        for (std::size_t k = 0; k + 1 < 60; ++k) ASSERT_EQ(sequence->at(k + 1).band_start, sequence->at(k).band_end);
    }
    for (std::int32_t k = 0; k < 50; ++k) {
        SCOPED_TRACE(k);
        // Band k uses noise entries 4k + 1 .. 4k + 4, the same for every sequence.
        const float a = n(4 * k + 1), b = n(4 * k + 2), c = n(4 * k + 3), d = n(4 * k + 4);
        const BandSpec stripe = makeStripeBandSpec(a, b, c, d);
        EXPECT_EQ(stripes.at(k).band_end, stripes.at(k).band_start + stripe.spec_width);
        EXPECT_EQ(stripes.at(k).band_colour, stripe.spec_colour);
        // The ring width is 0.01 + 0.05 a, which depends only on the first value of the quadruple.
        EXPECT_EQ(rings.at(k).band_end, rings.at(k).band_start + (0.01f + 0.05f * a));
        EXPECT_EQ(rings.at(k).band_colour, makeRingBandSpec(a, b, c, d).spec_colour);
        EXPECT_EQ(orange.at(k).band_colour, makeOrangeBandSpec(a, b, c, d).spec_colour);
        EXPECT_EQ(cyan.at(k).band_colour, makeCyanBandSpec(a, b, c, d).spec_colour);
        // Orange and cyan use the same width formula on the same quadruples and both start at 0,
        // so their ends agree for every k.
        EXPECT_EQ(orange.at(k).band_end, cyan.at(k).band_end);
    }
    // A fresh sequence computes the same bands again.
    BandSequence again(1, makeStripeBandSpec);
    for (std::size_t k = 0; k < 50; ++k) EXPECT_EQ(again.at(k), stripes.at(k));
}
