// The sparkle grid without a display: seeding and fading its cells tick by tick, the limits of one
// advance, the disks it draws, and the refill of every cell from the noise table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "../support/FakeAudioLibrary.h"
#include "../support/LightmapFixtures.h"
#include "../support/ShapeCalls.h"
#include "Framework/Colour.h"
#include "Framework/Misc.h"
#include "Postprocess/Lightmaps/Sparkle.h"

using namespace shapecalls;
using namespace lightmapfixtures;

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
