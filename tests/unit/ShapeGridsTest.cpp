// The square, triangle, pulsing square and disk grids' call streams: the square grid's sizes and
// colours from the noise table, and the fixed random colours and sizes of the other three.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include <optional>

#include "../support/LightmapFixtures.h"
#include "../support/ShapeCalls.h"
#include "Framework/Colour.h"
#include "Framework/Misc.h"
#include "Framework/Noise.h"
#include "Postprocess/Lightmaps/ShapeGrids.h"

using namespace shapecalls;
using namespace lightmapfixtures;

namespace {

// A noise table of the test's own for the square grid; the process's table and seeds return after.
class SquareGrid : public ShapeStream {
protected:
    // Saves the process's table only when one is filled, and clears the cached colour seeds. A
    // test that installs its own table then gets seeds taken from that table.
    void SetUp() override {
        ShapeStream::SetUp();
        if (noiseFloatTable.isFilled()) savedTable = noiseFloatTable.get();
        gridColourSeedsVar.clearForTest();
    }
    void TearDown() override {
        // The base TearDown restores the GL emitter first. Then the saved table returns, or the
        // table is emptied if none was filled, and the seeds are cleared so none taken here reach
        // a later test.
        ShapeStream::TearDown();
        if (savedTable)
            noiseFloatTable.set(*savedTable);
        else
            noiseFloatTable.clearForTest();
        gridColourSeedsVar.clearForTest();
    }
    std::optional<std::vector<float>> savedTable;
};

// The (hue, lightness) of an RGB colour, hue in turns.
std::pair<float, float> hueAndLightness(const Call& c) {
    // The sector of the largest channel picks the hue formula, and the + 6 inside fmod keeps the
    // red sector non-negative when blue exceeds green. For (1, 0.3, 0), d = 1, so the hue is 0.3 /
    // 6 = 0.05 and the lightness is 0.5. A grey gives hue 0.
    const float mx = std::max({c.c_x, c.c_y, c.c_z});
    const float mn = std::min({c.c_x, c.c_y, c.c_z});
    const float d = mx - mn;
    float hue = 0.0f;
    if (d > 0.0f) {
        if (mx == c.c_x)
            hue = std::fmod((c.c_y - c.c_z) / d + 6.0f, 6.0f) / 6.0f;
        else if (mx == c.c_y)
            hue = ((c.c_z - c.c_x) / d + 2.0f) / 6.0f;
        else
            hue = ((c.c_x - c.c_y) / d + 4.0f) / 6.0f;
    }
    return {hue, 0.5f * (mx + mn)};
}

// Half the side of each square in the stream, in cell order.
std::vector<float> halfSides() {
    std::vector<float> out;
    const std::vector<Call> v = only(recorded, CallKind::Vertex);
    // The vertices come four per square, lower left first and upper right third, so half their x
    // distance is half a side. The k + 3 guard skips any incomplete trailing group.
    for (std::size_t k = 0; k + 3 < v.size(); k += 4) out.push_back(0.5f * (v[k + 2].c_x - v[k].c_x));
    return out;
}

}  // namespace

TEST_F(SquareGrid, SizesRippleFromTheCentre) {
    initNoiseTables();
    for (float phase : {0.0f, 1.0f, -4.0f}) {
        record([&] { renderSquareGrid(0.7f, phase, 0.4f); });
        ASSERT_EQ(only(recorded, CallKind::Colour).size(), 2209u);
        ASSERT_EQ(recorded.front(), begin(GL_QUADS));
        const std::vector<float> half = halfSides();
        const float unit = 1.0f / 47.0f;  // half-extent of a square of size 1.0
        // Centre cell (23, 23): distance 0.
        EXPECT_NEAR(half[23 * 47 + 23], (0.6f + 0.4f * std::sin(phase)) * unit, 1e-6f) << phase;
        // Corners at distance sqrt(1058): argument 26.870 + phase, all four alike.
        const float corner = (0.6f + 0.4f * std::sin(26.870f + phase)) * unit;
        for (int k : {0, 46, 46 * 47, 46 * 47 + 46}) EXPECT_NEAR(half[k], corner, 1e-5f) << phase << " " << k;
        // Opposite corners share one distance, so their sizes match exactly, not just within the
        // tolerance.
        EXPECT_EQ(half[0], half[46 * 47 + 46]);
        // Equal distance, equal size: (23 + 3, 23 + 4) and (23 - 5, 23).
        EXPECT_EQ(half[26 * 47 + 27], half[18 * 47 + 23]);
        // Sizes stay within 0.6 ± 0.4, so each half side lies between 0.2 and 1 unit.
        for (float h : half) {
            EXPECT_GE(h, 0.2f * unit - 1e-7f);
            EXPECT_LE(h, 1.0f * unit + 1e-7f);
        }
    }
}

TEST_F(SquareGrid, ColoursVaryAroundTheBaseHueWithScaledLightness) {
    initNoiseTables();
    for (float baseHue : {0.4f, 0.02f, 0.95f}) {
        record([&] { renderSquareGrid(1.0f, 0.0f, baseHue); });
        const std::vector<Call> colours = only(recorded, CallKind::Colour);
        ASSERT_EQ(colours.size(), 2209u);
        for (const Call& c : colours) {
            const auto [hue, lightness] = hueAndLightness(c);
            float offset = std::fabs(hue - baseHue);
            // The hue distance is measured around the turn, so base hues 0.02 and 0.95 are
            // compared across the wrap at 1.
            offset = std::min(offset, 1.0f - offset);
            EXPECT_LE(offset, 0.1f + 1e-4f) << baseHue;
            EXPECT_GE(lightness, 0.1f - 1e-6f);
            EXPECT_LT(lightness, 0.9f);
        }
    }
    // With a first argument of 0, every colour is black.
    record([] { renderSquareGrid(0.0f, 0.0f, 0.4f); });
    for (const Call& c : only(recorded, CallKind::Colour)) EXPECT_EQ(c, colour(0, 0, 0));

    // The same arguments draw the same stream; the hue form is the grid at 1.0 and 0.15.
    const auto once = record([] { renderSquareGrid(1.0f, 0.15f, 0.7f); });
    EXPECT_EQ(once, record([] { renderSquareGrid(1.0f, 0.15f, 0.7f); }));
    EXPECT_EQ(once, record([] { renderSquareGridHue(0.7f); }));
}

TEST_F(SquareGrid, HueWrapsAroundTheTurnAndSeedsAreTakenOnce) {
    // Triple 0 = (1, 1, 0.5): hue offset +0.1, saturation 1, lightness 0.5 (a pure hue);
    // triple 1 = (0, 1, 0.5): hue offset -0.1.
    std::vector<float> table(noiseTableSize, 0.5f);
    const float seeds[6] = {1.0f, 1.0f, 0.5f, 0.0f, 1.0f, 0.5f};
    std::copy(std::begin(seeds), std::end(seeds), table.begin());
    noiseFloatTable.set(table);

    record([] { renderSquareGrid(1.0f, 0.0f, 0.95f); });
    const Call wrappedUp = only(recorded, CallKind::Colour)[0];  // hue frac(1.05) = 0.05: red with a little green
    EXPECT_NEAR(wrappedUp.c_x, 1.0f, 1e-6f);
    // 0.05 of a turn times 6 is 0.3, which becomes the green channel beside a full red.
    EXPECT_NEAR(wrappedUp.c_y, 0.3f, 1e-5f);
    EXPECT_NEAR(wrappedUp.c_z, 0.0f, 1e-6f);
    record([] { renderSquareGrid(1.0f, 0.0f, 0.02f); });
    const Call wrappedDown = only(recorded, CallKind::Colour)[1];  // hue frac(-0.08) = 0.92: red with some blue
    EXPECT_NEAR(wrappedDown.c_x, 1.0f, 1e-6f);
    EXPECT_NEAR(wrappedDown.c_y, 0.0f, 1e-6f);
    // 0.92 falls 0.08 of a turn short of red, and 0.08 * 6 = 0.48 becomes the blue channel.
    EXPECT_NEAR(wrappedDown.c_z, 0.48f, 1e-5f);

    // The seeds were taken on first use; a changed table no longer reaches the grid.
    ASSERT_EQ(gridColourSeeds().size(), 2209u);
    EXPECT_EQ(gridColourSeeds()[0], (std::array<float, 3>{1.0f, 1.0f, 0.5f}));
    EXPECT_EQ(gridColourSeeds()[2208], (std::array<float, 3>{0.5f, 0.5f, 0.5f}));
    const auto before = record([] { renderSquareGrid(1.0f, 0.0f, 0.95f); });
    // Zeroing the table after the seeds were taken leaves the stream unchanged, so the grid reads
    // its cached seeds.
    noiseFloatTable.set(std::vector<float>(noiseTableSize, 0.0f));
    EXPECT_EQ(before, record([] { renderSquareGrid(1.0f, 0.0f, 0.95f); }));
}

TEST_F(SquareGrid, RandomStreamsReadTheTableFromTheirStartAndEndAtTheLargestIndex) {
    initNoiseTables();
    const float* table = noiseFloats();
    auto take = [](auto stream, std::size_t n) {
        std::vector<float> out;
        for (float x : stream) {
            if (out.size() == n) break;
            out.push_back(x);
        }
        return out;
    };
    const std::vector<float> fromZero = take(randomStream(0), 70000);
    ASSERT_EQ(fromZero.size(), 70000u);
    // 70000 draws run past the 65536 entries, and each must equal the table at k & 0xffff, so the
    // stream wraps to entry 0.
    for (std::size_t k = 0; k < fromZero.size(); ++k) ASSERT_EQ(fromZero[k], table[k & 0xffff]) << k;
    EXPECT_EQ(take(randomStream(65536), 1000), take(randomStream(0), 1000));
    // A start of 65536 reads the same as 0. A start of -1 begins at the last entry and then wraps
    // to 0.
    EXPECT_EQ(take(randomStream(-1), 2), (std::vector<float>{table[0xffff], table[0]}));
    // A stream started at INT32_MAX yields one value and stops, and one started two below yields
    // three. The stream therefore ends after index INT32_MAX instead of stepping past it.
    EXPECT_EQ(take(randomStream(std::numeric_limits<std::int32_t>::max()), 5), (std::vector<float>{table[0xffff]}));
    EXPECT_EQ(std::ranges::distance(randomStream(std::numeric_limits<std::int32_t>::max() - 2)), 3);
    const auto& seeds = gridColourSeeds();
    // Seed k is the triple at entries 3k, 3k + 1 and 3k + 2, so seed 2208 starts at 6624.
    EXPECT_EQ(seeds[1], (std::array<float, 3>{table[3], table[4], table[5]}));
    EXPECT_EQ(seeds[2208], (std::array<float, 3>{table[6624], table[6625], table[6626]}));
}

// ---- triangle, pulsing square and disk grids ----

TEST_F(LightmapLayers, TriangleGridColoursAreTheSquareGridsAtHueZero) {
    const std::vector<Call> full = record([] { triangleNoiseGrid(1.0f); });
    const std::vector<Call> half = record([] { triangleNoiseGrid(0.5f); });
    // The colours do not depend on the argument: 1.0 and 0.5 give the same colour calls.
    EXPECT_EQ(only(full, CallKind::Colour), only(half, CallKind::Colour));
    EXPECT_EQ(full.front(), begin(GL_TRIANGLES));
    const std::vector<Call> colours = only(full, CallKind::Colour);
    ASSERT_EQ(colours.size(), 625u);
    const auto seedColour = [](std::int32_t k) {
        // Each cell reads n at 3k, 3k + 1 and 3k + 2. The hue is offset by (n - 0.5) * 0.2 around
        // 0 and wrapped by frac, with saturation 0.4 + 0.6n and lightness 0.1 + 0.8n.
        return hslToRgb(frac((n(3 * k) - 0.5f) * 0.2f), 0.4f + 0.6f * n(3 * k + 1), 0.1f + 0.8f * n(3 * k + 2));
    };
    EXPECT_EQ(colours[0], colour(seedColour(0)));
    // Cells run column by column over 25 rows, so index 25 starts the second column.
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
        // Each cell takes four values: three give its colour around hue 0.1, and the fourth sets
        // the phase of its size.
        const float y1 = n(4 * k), y2 = n(4 * k + 1), y3 = n(4 * k + 2), y4 = n(4 * k + 3);
        EXPECT_EQ(c.cell_colour, hslToRgb(frac(0.1f + (y1 - 0.5f) * 0.2f), 0.4f + 0.6f * y2, 0.1f + 0.8f * y3)) << k;
        EXPECT_EQ(c.cell_size, std::cos(3.0f * y4 + phase) * 0.38f + 0.6f) << k;
    };
    check(grid.at(0, 0), 0, 0.0f);
    // at(1, 0) is index 20, the second column's first cell, and at(19, 19) is the last, 399.
    check(grid.at(1, 0), 20, 0.0f);
    check(pulsingSquareCells(2.5f).at(19, 19), 399, 2.5f);
    // cos * 0.38 + 0.6 bounds every size to [0.22, 0.98].
    for (const ShapeCell<RgbTriple>& c : grid.cells()) {
        EXPECT_GE(c.cell_size, 0.22f - 1e-6f);
        EXPECT_LE(c.cell_size, 0.98f + 1e-6f);
    }
    // Adding a full turn (6.2831855) to the phase leaves every size equal within float rounding.
    const ShapeGrid<RgbTriple> turned = pulsingSquareCells(0.7f + 6.2831855f);
    const ShapeGrid<RgbTriple> plain = pulsingSquareCells(0.7f);
    for (std::size_t k = 0; k < 400; ++k) EXPECT_NEAR(turned.cells()[k].cell_size, plain.cells()[k].cell_size, 1e-5f);

    const std::vector<Call> calls = record([] { pulsingSquareGrid(0.0f); });
    EXPECT_EQ(calls.front(), begin(GL_QUADS));
    // Four vertices per square: 400 * 4 = 1600.
    EXPECT_EQ(only(calls, CallKind::Vertex).size(), 1600u);
}

TEST_F(LightmapLayers, DiskGridColoursAndSizes) {
    const std::vector<Call> calls = record([] { renderDiskGrid(1.0f); });
    const std::vector<Call> colours = only(calls, CallKind::Colour);
    ASSERT_EQ(colours.size(), 256u);
    // 16 by 16 disks, each with its own begin and so its own batch.
    EXPECT_EQ(only(calls, CallKind::Begin).size(), 256u);
    const auto seedColour = [](std::int32_t k) {
        // Unlike the triangle grid, the hue centres on 0.3 and the lightness has no 0.1 floor.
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
    // dots[0] is the first disk's centre, and dots[1] and dots[33] are its first and last rim
    // vertices, all collapsed onto it.
    EXPECT_EQ(dots[1], dots[0]);
    EXPECT_EQ(dots[33], dots[0]);
}
