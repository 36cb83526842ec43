// The lightmap module's band, sparkle and grid layers without a display: band arithmetic and the
// reproducible band sequences, the exact call streams of the layers (captured through the emitter
// slot), the sparkle grid's seeding, fading and refill, and the module constants.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "../support/ShapeCalls.h"
#include "FakeAudioLibrary.h"
#include "Framework/Colour.h"
#include "Framework/Misc.h"
#include "Framework/Noise.h"
#include "Postprocess/Lightmaps/Bands.h"

namespace {

using namespace shapecalls;
using shapecalls::colour;

Call colour(const RgbTriple& rgb) { return colour(rgb[0], rgb[1], rgb[2]); }

float n(std::int32_t i) { return randomFloat(i); }

RgbTriple scaled(const RgbTriple& rgb, float k) { return {rgb[0] * k, rgb[1] * k, rgb[2] * k}; }

class LightmapLayers : public testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!noiseFloatTable.isFilled()) initNoiseTables();
    }
    void SetUp() override { shapeEmitterVar.set(recorder()); }
    void TearDown() override { shapeEmitterVar.set(glShapeEmitter()); }
};

const RgbTriple red{1.0f, 0.0f, 0.0f};
const RgbTriple white{1.0f, 1.0f, 1.0f};

}  // namespace

// ---- band arithmetic ----

TEST(BandScrolling, ScrollItCases) {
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
        SCOPED_TRACE(testing::Message() << c.in.band_start << ".." << c.in.band_end << " by " << c.offset);
        const Band in[] = {c.in};
        EXPECT_EQ(scrollIt(c.offset, in), c.out);
    }
    // Near-values of the worked cases.
    const Band wrapped[] = {{0.8f, 0.9f, red}};
    const std::vector<Band> pieces = scrollIt(0.15f, wrapped);
    EXPECT_NEAR(pieces[0].band_start, 0.95f, 1e-6f);
    EXPECT_NEAR(pieces[1].band_end, 0.05f, 1e-6f);
    const Band negative[] = {{0.1f, 0.2f, red}};
    EXPECT_NEAR(scrollIt(-0.25f, negative)[0].band_start, 0.85f, 1e-6f);
    EXPECT_NEAR(scrollIt(-0.25f, negative)[0].band_end, 0.95f, 1e-6f);
    // A list keeps its order, one or two bands per input band.
    const Band two[] = {{0.0f, 0.25f, red}, {0.25f, 0.5f, white}};
    EXPECT_EQ(scrollIt(0.0f, two), (std::vector<Band>{two[0], two[1]}));
}

TEST(BandScrolling, StepsCutsAndShades) {
    const Band previous{0.2f, 0.35f, red};
    EXPECT_EQ(bandStep(previous, {0.1f, white}), (Band{0.35f, 0.35f + 0.1f, white}));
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
    for (const Band band : flipFlop(0.4f, whites) | std::views::take(4)) colours.push_back(band.band_colour);
    const RgbTriple dim{0.4f, 0.4f, 0.4f};
    EXPECT_EQ(colours, (std::vector<RgbTriple>{white, dim, white, dim}));
}

TEST(BandScrollingDeathTest, EmptyListsAndEndedInputsEndTheRun) {
    EXPECT_EXIT(scrollIt(0.0f, {}), testing::ExitedWithCode(1),
                "Lightmaps:\\(135,0\\)-\\(144,15\\)\\|function scrollIt");
    // Reading past a finite input: the step that asks names itself.
    const std::vector<Band> two(2, Band{0.0f, 0.1f, white});
    const std::vector<Band> one(1, Band{0.0f, 0.1f, white});
    EXPECT_EXIT(bandsBelowOne(flipFlop(0.5f, two)), testing::ExitedWithCode(1), "Lightmaps:131:2-30\\|function flip");
    EXPECT_EXIT(bandsBelowOne(flipFlop(0.5f, one)), testing::ExitedWithCode(1), "Lightmaps:132:2-79\\|function flop");
}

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
        EXPECT_EQ(spec.spec_width, r.width);
        EXPECT_EQ(spec.spec_colour, hslToRgb(r.hue, r.saturation, r.lightness));
    }
    // b = 0 puts the hue 0.1 below its centre: the ring's orange wraps to 0.0, the cyan to 0.4.
    EXPECT_EQ(makeRingBandSpec(0, 0, 0, 1).spec_colour, hslToRgb(0.0f, 0.6f, 0.8f));
    EXPECT_EQ(makeCyanBandSpec(0, 0, 0, 1).spec_colour, hslToRgb(frac(0.5f - 0.1f), 0.6f, 0.6f));
}

TEST_F(LightmapLayers, BandSequencesAreLaidEdgeToEdgeFromTheirQuadruples) {
    BandSequence& stripes = stripeBandSequence();
    BandSequence& rings = ringBandSequence();
    BandSequence& orange = orangeBandSequence();
    BandSequence& cyan = cyanBandSequence();
    for (BandSequence* sequence : {&stripes, &rings, &orange, &cyan}) {
        EXPECT_EQ(sequence->at(0).band_start, 0.0f);
        for (std::size_t k = 0; k + 1 < 60; ++k) ASSERT_EQ(sequence->at(k + 1).band_start, sequence->at(k).band_end);
    }
    for (std::int32_t k = 0; k < 50; ++k) {
        SCOPED_TRACE(k);
        // Band k uses noise entries 4k + 1 .. 4k + 4, the same for every sequence.
        const float a = n(4 * k + 1), b = n(4 * k + 2), c = n(4 * k + 3), d = n(4 * k + 4);
        const BandSpec stripe = makeStripeBandSpec(a, b, c, d);
        EXPECT_EQ(stripes.at(k).band_end, stripes.at(k).band_start + stripe.spec_width);
        EXPECT_EQ(stripes.at(k).band_colour, stripe.spec_colour);
        EXPECT_EQ(rings.at(k).band_end, rings.at(k).band_start + (0.01f + 0.05f * a));
        EXPECT_EQ(rings.at(k).band_colour, makeRingBandSpec(a, b, c, d).spec_colour);
        EXPECT_EQ(orange.at(k).band_colour, makeOrangeBandSpec(a, b, c, d).spec_colour);
        EXPECT_EQ(cyan.at(k).band_colour, makeCyanBandSpec(a, b, c, d).spec_colour);
        EXPECT_EQ(orange.at(k).band_end, cyan.at(k).band_end);
    }
    // A fresh sequence computes the same bands again.
    BandSequence again(1, makeStripeBandSpec);
    for (std::size_t k = 0; k < 50; ++k) EXPECT_EQ(again.at(k), stripes.at(k));
}

TEST_F(LightmapLayers, PrefixesHoldTheBandsStartingBelowOne) {
    const struct {
        const std::vector<Band>& plain;
        const std::vector<Band>& alternating;
        float shade;
        std::size_t least;
        std::size_t most;
    } lists[] = {
        {stripeBands(), stripeBandsAlternating(), 0.4f, 28, 143},
        {ringBands(), ringBandsAlternating(), 0.0f, 17, 101},
        {orangeBands(), orangeBandsAlternating(), 0.2f, 20, 100},
        {cyanBands(), cyanBandsAlternating(), 0.2f, 20, 100},
    };
    for (const auto& l : lists) {
        ASSERT_GE(l.plain.size(), l.least);
        ASSERT_LE(l.plain.size(), l.most);
        EXPECT_LT(l.plain.back().band_start, 1.0f);
        ASSERT_EQ(l.alternating.size(), l.plain.size());
        for (std::size_t k = 0; k < l.plain.size(); ++k) {
            const RgbTriple expected = k % 2 == 0 ? l.plain[k].band_colour : scaled(l.plain[k].band_colour, l.shade);
            ASSERT_EQ(l.alternating[k].band_colour, expected) << k;
            ASSERT_EQ(l.alternating[k].band_start, l.plain[k].band_start) << k;
        }
    }
    // The cut is exactly at the first band that does not start below 1.
    const std::size_t count = stripeBands().size();
    EXPECT_GE(stripeBandSequence().at(count).band_start, 1.0f);
    EXPECT_EQ(&stripeBands(), &stripeBands());
}

// ---- ring and stripe layers ----

TEST_F(LightmapLayers, RingSegmentCounts) {
    const struct {
        float s;
        float e;
        std::int32_t n;
    } cases[] = {{0.0f, 0.0f, 16},   {0.0f, 1.0f, 106}, {0.9f, 1.0f, 188},
                 {0.95f, 1.0f, 193}, {0.0f, 0.05f, 20}, {-1.0f, -1.0f, -166}};
    for (const auto& c : cases) EXPECT_EQ(ringSegments(c.s, c.e), c.n) << c.s << ".." << c.e;
}

TEST_F(LightmapLayers, RingsAreAnnuliOfTheScrolledBands) {
    for (const bool mode : {false, true}) {
        SCOPED_TRACE(mode);
        const float offset = 0.3f;
        const std::vector<Band> bands = scrollIt(offset, mode ? ringBandsAlternating() : ringBands());
        const std::vector<Call> calls = record([&] { renderScrolledRings(mode, offset, 0.7f); });
        std::size_t at = 0;
        for (const Band& band : bands) {
            const auto [r, g, b] = band.band_colour;
            ASSERT_EQ(calls.at(at), (Call{CallKind::Colour4, 0, r, g, b, 0.7f}));
            ASSERT_EQ(calls.at(at + 1), begin(GL_QUADS));
            const std::int32_t segments = ringSegments(band.band_start, band.band_end);
            const float rs = 1.4142135f * band.band_start;
            const float re = 1.4142135f * band.band_end;
            // The first quad starts at angle 0 on the inner radius and ends on the outer one.
            EXPECT_EQ(calls.at(at + 2), vertex(rs, 0.0f));
            EXPECT_EQ(calls.at(at + 5), vertex(re, 0.0f));
            // The last quad closes at angle 2 pi.
            const Call& closing = calls.at(at + 2 + 4 * static_cast<std::size_t>(segments) - 3);
            EXPECT_NEAR(closing.c_x, rs, 1e-5f);
            EXPECT_NEAR(closing.c_y, 0.0f, 1e-5f);
            at += 2 + 4 * static_cast<std::size_t>(segments);
            ASSERT_EQ(calls.at(at), end());
            ++at;
        }
        EXPECT_EQ(at, calls.size());
    }
    // Unscrolled, mode true: the second ring is black.
    const std::vector<Call> colours = only(record([] { renderScrolledRings(true, 0.0f, 1.0f); }), CallKind::Colour4);
    EXPECT_EQ(colours.at(1), (Call{CallKind::Colour4, 0, 0, 0, 0, 1.0f}));
    EXPECT_NE(colours.at(0), colours.at(1));
}

TEST_F(LightmapLayers, StripesSpanTheWidthOrTheHeight) {
    const Band band[] = {{0.25f, 0.5f, red}};
    EXPECT_EQ(record([&] { renderStripes(band); }),
              (std::vector<Call>{colour(red), begin(GL_QUADS), vertex(-1, -0.5f), vertex(1, -0.5f), vertex(1, 0),
                                 vertex(-1, 0), end()}));
    EXPECT_EQ(record([&] { renderVerticalStripes(band); }),
              (std::vector<Call>{colour(red), begin(GL_QUADS), vertex(-0.5f, -1), vertex(-0.5f, 1), vertex(0, 1),
                                 vertex(0, -1), end()}));
    EXPECT_TRUE(record([] { renderStripes({}); }).empty());
    EXPECT_TRUE(record([] { renderVerticalStripes({}); }).empty());

    // The scrolled layer draws the scrolled list, every second band at 40 % in mode true.
    const std::vector<Call> plain = record([] { renderScrolledStripes(false, 0.0f); });
    const std::vector<Call> alternating = record([] { renderScrolledStripes(true, 0.0f); });
    const std::vector<Band> bands = scrollIt(0.0f, stripeBands());
    EXPECT_EQ(plain.size(), 7 * bands.size());
    ASSERT_EQ(alternating.size(), plain.size());
    EXPECT_EQ(alternating[0], plain[0]);
    EXPECT_EQ(alternating[7], colour(scaled(bands[1].band_colour, 0.4f)));
    EXPECT_EQ(plain[7], colour(bands[1].band_colour));
    EXPECT_EQ(plain[9], vertex(-1.0f, -1.0f + 2.0f * bands[1].band_start));
}

// ---- sparkle grid ----

namespace {

class Sparkle : public LightmapLayers {
protected:
    void SetUp() override {
        LightmapLayers::SetUp();
        sparkleCellsVar.set(SparkleCells{});
        sparkleBeatVar.set(0.0f);
        sparkleStartVar.set(0.0f);
    }
    static HslColour cell(std::size_t i, std::size_t j) { return sparkleCellsVar.get()[i * sparkleSide + j]; }
    static std::size_t litCells() {
        const SparkleCells& cells = sparkleCellsVar.get();
        return static_cast<std::size_t>(
            std::count_if(cells.begin(), cells.end(), [](const HslColour& c) { return c.hsl_lightness != 0.0f; }));
    }
};

// The cell tick i lights and its colour before fading.
struct Seed {
    std::size_t x;
    std::size_t y;
    float hue;
    float saturation;
};

Seed seedOf(std::int32_t tick) {
    return {static_cast<std::size_t>(ifloor(16.0f * n(5 * tick))),
            static_cast<std::size_t>(ifloor(16.0f * n(5 * tick + 1))), frac(0.3f + (n(5 * tick + 2) - 0.5f) * 0.2f),
            0.4f + 0.6f * n(5 * tick + 3)};
}

}  // namespace

TEST_F(Sparkle, TicksLightTheirCellsAndEveryCellFades) {
    sparkleAdvance(0.0f, 0.02f);  // 64 * now = 1.28: ticks 0 and 1
    const float fade = std::exp(-(64.0f * 0.02f - 0.0f) * 0.01f);
    for (std::int32_t tick : {0, 1}) {
        const Seed s = seedOf(tick);
        const HslColour lit = cell(s.x, s.y);
        EXPECT_EQ(lit.hsl_hue, s.hue);
        EXPECT_EQ(lit.hsl_saturation, s.saturation);
        EXPECT_EQ(lit.hsl_lightness, 1.05f * std::exp(-(0.0f - float(tick)) * 0.01f) * fade);
        EXPECT_GE(lit.hsl_hue, 0.2f);
        EXPECT_LT(lit.hsl_hue, 0.4f);
    }
    EXPECT_EQ(litCells(), 2u);  // the fixed table puts ticks 0 and 1 in different cells

    // A tick at exactly 64 * now ends the call at its peak.
    sparkleCellsVar.set(SparkleCells{});
    sparkleAdvance(0.5f, 0.5f);  // tick 32 only
    const Seed s = seedOf(32);
    EXPECT_EQ(cell(s.x, s.y).hsl_lightness, 1.05f);
    EXPECT_EQ(litCells(), 1u);

    // One beat later: every lit cell that no new tick lights again is e^-0.64 darker.
    sparkleAdvance(0.0f, 3.0f);
    const SparkleCells before = sparkleCellsVar.get();
    sparkleAdvance(3.01f, 4.0f);  // ticks 193 .. 256
    const float beat = std::exp(-(64.0f * 4.0f - 64.0f * 3.01f) * 0.01f);
    std::vector<bool> relit(before.size(), false);
    for (std::int32_t tick = 193; tick <= 256; ++tick) relit[seedOf(tick).x * sparkleSide + seedOf(tick).y] = true;
    int faded = 0;
    for (std::size_t k = 0; k < before.size(); ++k) {
        if (!relit[k] && before[k].hsl_lightness > 0.0f) {
            EXPECT_EQ(sparkleCellsVar.get()[k].hsl_lightness, before[k].hsl_lightness * beat) << k;
            ++faded;
        }
    }
    EXPECT_GT(faded, 50);
    EXPECT_NEAR(beat, std::exp(-0.64f * 0.99f), 1e-6f);
}

TEST_F(Sparkle, StillOrBackwardClocksLeaveTheCellsAlone) {
    sparkleAdvance(0.0f, 3.0f);
    const SparkleCells lit = sparkleCellsVar.get();
    // The same position again: no fade; 64 * 3 is whole, so tick 192 is seeded again at its peak.
    sparkleAdvance(3.0f, 3.0f);
    const Seed s = seedOf(192);
    for (std::size_t k = 0; k < lit.size(); ++k) {
        if (k == s.x * sparkleSide + s.y) continue;
        EXPECT_EQ(sparkleCellsVar.get()[k].hsl_lightness, lit[k].hsl_lightness) << k;
    }
    EXPECT_EQ(cell(s.x, s.y).hsl_lightness, 1.05f);
    // Back by two beats: nothing seeded and nothing brightened.
    const SparkleCells now = sparkleCellsVar.get();
    sparkleAdvance(3.0f, 1.0f);
    for (std::size_t k = 0; k < now.size(); ++k) {
        EXPECT_EQ(sparkleCellsVar.get()[k].hsl_lightness, now[k].hsl_lightness) << k;
    }
}

TEST_F(Sparkle, OneCallCoversAtMostTheTickLimit) {
    // Negative ticks read the table through the two's-complement mask too.
    sparkleAdvance(-2.0f, -1.5f);
    EXPECT_GT(litCells(), 0u);
    const SparkleCells start = sparkleCellsVar.get();
    // A previous beat a million beats back counts as 4095 ticks before the last one (tick 640).
    sparkleAdvance(-1.0e6f, 10.0f);
    const SparkleCells farBack = sparkleCellsVar.get();
    sparkleCellsVar.set(start);
    sparkleAdvance(-3455.0f / 64.0f, 10.0f);
    for (std::size_t k = 0; k < farBack.size(); ++k) {
        EXPECT_EQ(farBack[k].hsl_hue, sparkleCellsVar.get()[k].hsl_hue) << k;
        EXPECT_EQ(farBack[k].hsl_lightness, sparkleCellsVar.get()[k].hsl_lightness) << k;
    }
    // The first call late in the music: every cell stays a finite, faded colour.
    sparkleCellsVar.set(SparkleCells{});
    sparkleAdvance(0.0f, 222.0f);
    const Seed s = seedOf(222 * 64);
    EXPECT_EQ(cell(s.x, s.y).hsl_lightness, 1.05f);
    for (const HslColour& c : sparkleCellsVar.get()) {
        EXPECT_TRUE(std::isfinite(c.hsl_lightness));
        EXPECT_LE(c.hsl_lightness, 1.05f);
    }
}

TEST_F(Sparkle, TheGridDrawsTheAdvancedCellsAsDisks) {
    useFakeAudio();
    fakeAudio().fa_positionBytes = 4 * 88200;  // 2000 ms: beat 1000 * 130 / 60000
    sparkleBeatVar.set(1.0f);
    const std::vector<Call> calls = record(sparkleGrid);
    const float now = ((2000.0f - 1000.0f) * 130.0f) / 60000.0f;
    EXPECT_EQ(sparkleBeatVar.get(), now);
    const std::vector<Call> colours = only(calls, CallKind::Colour);
    ASSERT_EQ(colours.size(), 256u);
    EXPECT_EQ(only(calls, CallKind::Begin).size(), 256u);
    for (std::size_t k = 0; k < 256; ++k) ASSERT_EQ(colours[k], colour(hslToRgb(sparkleCellsVar.get()[k]))) << k;
    // Disks of 0.97 of a 1/8-wide cell: the first rim vertex of cell (0, 0).
    EXPECT_EQ(calls.at(3), vertex(-1.0f + 0.125f * 0.5f + 0.97f * 0.0625f, -1.0f + 0.125f * 0.5f));
    usePlatformAudio();
}

TEST_F(Sparkle, RefillWritesEveryCellFromTheTable) {
    sparkleRefill(0);
    const struct {
        std::size_t i;
        std::size_t j;
        std::int32_t entry;  // the first of the three entries read
    } cells[] = {{0, 0, 2}, {1, 0, 5}, {0, 1, 50}, {15, 15, 3 * (15 + 16 * 15) + 2}};
    for (const auto& c : cells) {
        const HslColour expected{frac(0.3f + (n(c.entry) - 0.5f) * 0.2f), 0.4f + 0.6f * n(c.entry + 1),
                                 0.2f + 0.8f * n(c.entry + 2)};
        const HslColour got = cell(c.i, c.j);
        EXPECT_EQ(got.hsl_hue, expected.hsl_hue) << c.i << "," << c.j;
        EXPECT_EQ(got.hsl_saturation, expected.hsl_saturation) << c.i << "," << c.j;
        EXPECT_EQ(got.hsl_lightness, expected.hsl_lightness) << c.i << "," << c.j;
    }
    for (const HslColour& c : sparkleCellsVar.get()) {
        EXPECT_GE(c.hsl_lightness, 0.2f);
        EXPECT_LT(c.hsl_lightness, 1.0f);
    }
    // Offsets a whole table apart (also negative ones) write the same cells.
    const auto lightnesses = [] {
        std::vector<float> out;
        for (const HslColour& c : sparkleCellsVar.get()) out.push_back(c.hsl_lightness);
        return out;
    };
    sparkleRefill(1234);
    const std::vector<float> base = lightnesses();
    sparkleRefill(1234 + 65536);
    EXPECT_EQ(lightnesses(), base);
    sparkleRefill(1234 - 2 * 65536);
    EXPECT_EQ(lightnesses(), base);
    sparkleRefill(std::numeric_limits<std::int32_t>::max());  // wraps in 32 bits
    EXPECT_EQ(sparkleCellOrder().size(), 256u);
    EXPECT_EQ(sparkleCellOrder()[17], (std::pair<std::int32_t, std::int32_t>{1, 1}));
}

TEST_F(Sparkle, RefillOnChangeOnlyForANewStartBeat) {
    sparkleRefillOnChange(7, 0.0f);  // equal to the fresh start beat: nothing at all
    EXPECT_EQ(litCells(), 0u);
    EXPECT_EQ(sparkleBeatVar.get(), 0.0f);

    sparkleRefillOnChange(7, 0.5f);
    EXPECT_EQ(litCells(), 256u);
    EXPECT_EQ(sparkleStartVar.get(), 0.5f);
    EXPECT_EQ(sparkleBeatVar.get(), 0.5f);

    const SparkleCells first = sparkleCellsVar.get();
    sparkleBeatVar.set(3.0f);
    sparkleRefillOnChange(99, 0.5f);  // same start, other offset: no refill
    EXPECT_EQ(sparkleCellsVar.get()[0].hsl_lightness, first[0].hsl_lightness);
    EXPECT_EQ(sparkleBeatVar.get(), 3.0f);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    sparkleRefillOnChange(99, nan);
    EXPECT_TRUE(std::isnan(sparkleStartVar.get()));
    sparkleBeatVar.set(3.0f);
    sparkleRefillOnChange(99, nan);  // NaN never equals: refills again
    EXPECT_TRUE(std::isnan(sparkleBeatVar.get()));
}

TEST_F(Sparkle, ANotANumberBeatRestartsTheGridFromTheClock) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A refill from a NaN start beat keeps its fresh pattern: the next frame counts no time as
    // elapsed since it, seeds only the tick at the clock's beat and fades nothing.
    sparkleRefillOnChange(7, nan);
    const SparkleCells refilled = sparkleCellsVar.get();
    useFakeAudio();
    fakeAudio().fa_positionBytes = 4 * 88200;  // 2000 ms: beat 1000 * 130 / 60000
    record(sparkleGrid);
    usePlatformAudio();
    const float now = ((2000.0f - 1000.0f) * 130.0f) / 60000.0f;
    EXPECT_EQ(sparkleBeatVar.get(), now);
    for (std::size_t k = 0; k < refilled.size(); ++k) {
        EXPECT_EQ(sparkleCellsVar.get()[k].hsl_lightness, refilled[k].hsl_lightness) << k;
        EXPECT_EQ(sparkleCellsVar.get()[k].hsl_hue, refilled[k].hsl_hue) << k;
    }

    // Either end NaN: no tick is seeded and every cell keeps its value; the clock's next sound
    // beat goes on from there.
    struct Case {
        float prev;
        float now;
    };
    for (const Case c : {Case{nan, 3.0f}, Case{3.0f, nan}, Case{nan, nan}, Case{nan, -2.3f}}) {
        sparkleRefill(11);
        const SparkleCells before = sparkleCellsVar.get();
        sparkleAdvance(c.prev, c.now);
        for (std::size_t k = 0; k < before.size(); ++k) {
            const HslColour after = sparkleCellsVar.get()[k];
            ASSERT_FALSE(std::isnan(after.hsl_lightness)) << c.prev << " " << c.now << " " << k;
            const bool seededAtNow = c.now == 3.0f && k == seedOf(192).x * sparkleSide + seedOf(192).y;
            if (!seededAtNow) {
                EXPECT_EQ(after.hsl_lightness, before[k].hsl_lightness) << c.prev << " " << c.now;
            }
        }
    }
}

// ---- module constants ----

TEST_F(LightmapLayers, ColourTuplesAndTheUnitOrthoMatrix) {
    std::vector<std::array<float, 4>> tuples;
    for (const auto& t : bandColourTuples() | std::views::take(2)) tuples.push_back(t);
    EXPECT_EQ(tuples[0], (std::array<float, 4>{n(53), n(54), n(55), n(56)}));
    EXPECT_EQ(tuples[1][0], n(57));

    const Mat4& m = unitOrthoMatrix();
    const Mat4 expected{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, -1, 0}, {0, 0, 0, 1}}};
    EXPECT_EQ(m, expected);
    EXPECT_TRUE(std::signbit(m.m[3][0]) && std::signbit(m.m[3][1]) && std::signbit(m.m[3][2]));  // -0.0
    const float p[4] = {0.3f, -0.7f, 0.5f, 1.0f};
    float q[4] = {};
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 4; ++i) q[j] += p[i] * m.m[i][j];
    }
    EXPECT_EQ(q[0], 0.3f);
    EXPECT_EQ(q[1], -0.7f);
    EXPECT_EQ(q[2], -0.5f);
    EXPECT_EQ(q[3], 1.0f);
}

// ---- square band frames ----

TEST_F(LightmapLayers, SquareFramesHaveTheirCornersOnTheDiagonals) {
    const Band band[] = {{0.0f, 0.5f, red}};
    const std::vector<Call> calls = record([&] { renderSquareBands(band); });
    ASSERT_EQ(calls.size(), 1u + 1u + 16u + 1u);
    EXPECT_EQ(calls[0], colour(red));
    EXPECT_EQ(calls[1], begin(GL_QUADS));
    const float rIn = 0.01f;
    const float rOut = 1.4142f * 0.5f - 0.01f;
    const float diagonal = std::cos(6.2831855f * 0.125f);
    // Side 0 runs from 45 to 135 degrees: inner upper right, inner upper left, outer upper left,
    // outer upper right.
    const float corners[4][2] = {{rIn, rIn}, {-rIn, rIn}, {-rOut, rOut}, {rOut, rOut}};
    for (int v = 0; v < 4; ++v) {
        EXPECT_NEAR(calls[2 + v].c_x, corners[v][0] * diagonal, 1e-6f) << v;
        EXPECT_NEAR(calls[2 + v].c_y, corners[v][1] * diagonal, 1e-6f) << v;
    }
    EXPECT_NEAR(rIn * diagonal, 0.007f, 1e-4f);  // the centre hole's half-size
    EXPECT_EQ(calls.back(), end());
    EXPECT_TRUE(record([] { renderSquareBands({}); }).empty());
}

TEST_F(LightmapLayers, TheFramePatternHasTenBandsAndWraps) {
    const std::vector<Band> still = squareBandPatternBands(false, 0.0f);
    ASSERT_EQ(still.size(), 11u);
    // The tenth band ends at 1.0000001: cut into (0.9000001, 1) and the empty (0, 0).
    EXPECT_EQ(still[9].band_end, 1.0f);
    EXPECT_NEAR(still[9].band_start, 0.9f, 1e-6f);
    EXPECT_EQ(still[10].band_start, 0.0f);
    EXPECT_EQ(still[10].band_end, 0.0f);
    EXPECT_EQ(still[10].band_colour, still[9].band_colour);
    for (std::size_t k = 0; k < 10; ++k) {
        EXPECT_NEAR(still[k].band_end, 0.1f * float(k + 1), 1e-6f) << k;
        // Outer half-size of frame k: about k/10 + 0.093.
        EXPECT_NEAR((1.4142f * still[k].band_end - 0.01f) * std::cos(0.7853982f), 0.1f * float(k) + 0.0929f, 1e-3f);
    }
    // Band colours from the tuples: band 0 is even (+0.3), band 1 odd.
    const auto colourOf = [](std::int32_t k, float offset) {
        const float y2 = n(53 + 4 * k + 1), y3 = n(53 + 4 * k + 2), y4 = n(53 + 4 * k + 3);
        float h = 0.6f + (y2 - 0.5f) * 0.15f;
        h = h + 0.15f * offset;
        h = h + 0.1f * float(k);
        if (k % 2 == 0) h = h + 0.3f;
        return hslToRgb(frac(h), 0.4f + 0.4f * y3, 0.1f + 0.8f * y4);
    };
    EXPECT_EQ(still[0].band_colour, colourOf(0, 0.0f));
    EXPECT_EQ(still[1].band_colour, colourOf(1, 0.0f));

    // Offset 0.05: every band moves out, the tenth splits at the edge.
    const std::vector<Band> moved = squareBandPatternBands(false, 0.05f);
    ASSERT_EQ(moved.size(), 11u);
    EXPECT_NEAR(moved[0].band_start, 0.05f, 1e-6f);
    EXPECT_NEAR(moved[9].band_start, 0.95f, 1e-6f);
    EXPECT_EQ(moved[9].band_end, 1.0f);
    EXPECT_EQ(moved[10].band_start, 0.0f);
    EXPECT_NEAR(moved[10].band_end, 0.05f, 1e-6f);
    EXPECT_EQ(moved[3].band_colour, colourOf(3, 0.05f));

    // Alternate: band 1 at 0.15, band 0 kept.
    const std::vector<Band> shaded = squareBandPatternBands(true, 0.0f);
    EXPECT_EQ(shaded[0].band_colour, still[0].band_colour);
    EXPECT_EQ(shaded[1].band_colour, scaled(still[1].band_colour, 0.15f));
    // A whole unit of offset puts the bands back but moves every hue on.
    const std::vector<Band> unit = squareBandPatternBands(false, 1.0f);
    EXPECT_NEAR(unit[4].band_start, still[4].band_start, 1e-6f);
    EXPECT_NE(unit[4].band_colour, still[4].band_colour);
    EXPECT_EQ(squareBandPatternBands(true, 0.37f), squareBandPatternBands(true, 0.37f));

    const std::vector<Call> calls = record([] { squareBandPattern(false, 0.0f); });
    EXPECT_EQ(only(calls, CallKind::Colour).size(), 11u);
    EXPECT_EQ(only(calls, CallKind::Vertex).size(), 11u * 16u);
}

// ---- triangle, pulsing square and disk grids ----

TEST_F(LightmapLayers, TriangleGridColoursAreTheSquareGridsAtHueZero) {
    const std::vector<Call> full = record([] { triangleNoiseGrid(1.0f); });
    const std::vector<Call> half = record([] { triangleNoiseGrid(0.5f); });
    EXPECT_EQ(only(full, CallKind::Colour), only(half, CallKind::Colour));
    EXPECT_EQ(full.front(), begin(GL_TRIANGLES));
    const std::vector<Call> colours = only(full, CallKind::Colour);
    ASSERT_EQ(colours.size(), 625u);
    const auto seedColour = [](std::int32_t k) {
        return hslToRgb(frac((n(3 * k) - 0.5f) * 0.2f), 0.4f + 0.6f * n(3 * k + 1), 0.1f + 0.8f * n(3 * k + 2));
    };
    EXPECT_EQ(colours[0], colour(seedColour(0)));
    EXPECT_EQ(colours[25], colour(seedColour(25)));  // cell (1, 0)
    EXPECT_EQ(colours[624], colour(seedColour(624)));
    // The first triangle fills its 2/25 cell.
    EXPECT_EQ(full[2], vertex(-1.0f, -1.0f));
    EXPECT_NEAR(full[4].c_x, -1.0f + 2.0f / 25.0f, 1e-6f);
}

TEST_F(LightmapLayers, PulsingSquaresTakeTheirSeedsByFour) {
    const ShapeGrid<RgbTriple> grid = pulsingSquareCells(0.0f);
    EXPECT_EQ(grid.cells().size(), 400u);
    const auto check = [](const ShapeCell<RgbTriple>& c, std::int32_t k, float phase) {
        const float y1 = n(4 * k), y2 = n(4 * k + 1), y3 = n(4 * k + 2), y4 = n(4 * k + 3);
        EXPECT_EQ(c.cell_colour, hslToRgb(frac(0.1f + (y1 - 0.5f) * 0.2f), 0.4f + 0.6f * y2, 0.1f + 0.8f * y3)) << k;
        EXPECT_EQ(c.cell_size, std::cos(3.0f * y4 + phase) * 0.38f + 0.6f) << k;
    };
    check(grid.at(0, 0), 0, 0.0f);
    check(grid.at(1, 0), 20, 0.0f);
    check(pulsingSquareCells(2.5f).at(19, 19), 399, 2.5f);
    for (const ShapeCell<RgbTriple>& c : grid.cells()) {
        EXPECT_GE(c.cell_size, 0.22f - 1e-6f);
        EXPECT_LE(c.cell_size, 0.98f + 1e-6f);
    }
    const ShapeGrid<RgbTriple> turned = pulsingSquareCells(0.7f + 6.2831855f);
    const ShapeGrid<RgbTriple> plain = pulsingSquareCells(0.7f);
    for (std::size_t k = 0; k < 400; ++k) EXPECT_NEAR(turned.cells()[k].cell_size, plain.cells()[k].cell_size, 1e-5f);

    const std::vector<Call> calls = record([] { pulsingSquareGrid(0.0f); });
    EXPECT_EQ(calls.front(), begin(GL_QUADS));
    EXPECT_EQ(only(calls, CallKind::Vertex).size(), 1600u);
}

TEST_F(LightmapLayers, DiskGridColoursAndSizes) {
    const std::vector<Call> calls = record([] { renderDiskGrid(1.0f); });
    const std::vector<Call> colours = only(calls, CallKind::Colour);
    ASSERT_EQ(colours.size(), 256u);
    EXPECT_EQ(only(calls, CallKind::Begin).size(), 256u);
    const auto seedColour = [](std::int32_t k) {
        return hslToRgb(frac(0.3f + (n(3 * k) - 0.5f) * 0.2f), 0.4f + 0.6f * n(3 * k + 1), 0.8f * n(3 * k + 2));
    };
    EXPECT_EQ(colours[0], colour(seedColour(0)));
    EXPECT_EQ(colours[1], colour(seedColour(1)));  // disk (0, 1): entries 3, 4, 5
    EXPECT_EQ(colours[255], colour(seedColour(255)));
    // Neighbouring disks touch: radius 1/16, centres 1/8 apart.
    EXPECT_EQ(calls[2], vertex(-1.0f + 0.0625f, -1.0f + 0.0625f));
    EXPECT_EQ(calls[3], vertex(-1.0f + 0.125f, -1.0f + 0.0625f));
    // Size 0: every fan collapses onto its centre.
    const std::vector<Call> dots = only(record([] { renderDiskGrid(0.0f); }), CallKind::Vertex);
    EXPECT_EQ(dots[1], dots[0]);
    EXPECT_EQ(dots[33], dots[0]);
}

// ---- noise and picture offsets ----

TEST_F(LightmapLayers, NoiseOffsetsAndPictureScrollFollowTheClock) {
    const struct {
        float t;
        std::int32_t first;
        std::int32_t second;
    } cases[] = {
        {0.0f, 333, 517},         {-1000.0f, 64869, 62353},  // nearest(-667) and nearest(-3183), masked
        {0.5f, 334, 519},                                    // 333.5 goes to the even 334; 3.7 * 0.5 + 517 = 518.85
        {1.5f, 334, 523},                                    // 334.5 goes to the even 334 too
        {10000.0f, 10333, 37517},
    };
    for (const auto& c : cases) {
        const auto [r1, r2] = noiseOffsets(c.t);
        EXPECT_EQ(r1, n(c.first)) << c.t;
        EXPECT_EQ(r2, n(c.second)) << c.t;
    }
    const auto [u, v] = pictureScroll(5000.0f);
    EXPECT_NEAR(u, 0.5f, 1e-6f);
    EXPECT_NEAR(v, 0.45f, 1e-6f);
    EXPECT_NEAR(pictureScroll(0.0f).second, 0.3f, 1e-7f);
    EXPECT_NEAR(pictureScroll(-2500.0f).first, 0.75f, 1e-6f);
}

TEST(LightmapLayersDeathTest, AnUnknownPictureEndsTheRunBeforeDrawing) {
    shapeEmitterVar.set(recorder());
    // The colour is set, then the lookup of an unknown picture ends the run.
    EXPECT_EXIT(drawPicturePlane({0.5f, 0.5f, 0.5f}, "no-such-picture.png", {0.0f, 0.0f}), testing::ExitedWithCode(1),
                "texture 'no-such-picture.png' not found!");
    shapeEmitterVar.set(glShapeEmitter());
}
