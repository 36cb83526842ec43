// The band layers' exact call streams, captured through the emitter slot: ring segment counts and
// annuli, horizontal and vertical stripes, and the square frames with their ten-band pattern.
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
#include "Postprocess/Lightmaps/RingsAndStripes.h"

using namespace shapecalls;
using namespace lightmapfixtures;

// ---- ring and stripe layers ----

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
