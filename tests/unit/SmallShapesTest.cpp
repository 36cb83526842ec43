// The small-shape grids' and the filled ellipse's exact call streams, captured through the emitter
// slot: grid geometry and batching for the three kinds, both colour interfaces, and the fans.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "../support/ErrorText.h"
#include "../support/LightmapFixtures.h"
#include "../support/ShapeCalls.h"
#include "Framework/Colour.h"
#include "Postprocess/Lightmaps/SmallShapes.h"

using namespace shapecalls;
using namespace lightmapfixtures;

namespace {

// A grid of one colour and one size over the bounds.
ShapeGrid<RgbTriple> uniformGrid(GridBounds bounds, float size, RgbTriple rgb = {0.25f, 0.5f, 0.75f}) {
    // The cell count is the column count times the row count, with inclusive bounds. For example,
    // {0,0,1,3} gives 2 * 4 = 8.
    const auto count = static_cast<std::size_t>(gridColumns(bounds) * gridRows(bounds));
    return ShapeGrid<RgbTriple>(bounds, std::vector<ShapeCell<RgbTriple>>(count, {rgb, size}));
}

}  // namespace

// A single cell covers the whole frame square [-1,1]², and size 1 fills it. The triangle uses the
// square's lower-left, upper-left and lower-right corners. Each shape wraps its colour and
// vertices in a single begin/end pair.
TEST_F(ShapeStream, OneCellSquareAndTriangleAreTheFrameSquareInOneBatch) {
    const ShapeGrid<RgbTriple> grid = uniformGrid({0, 0, 0, 0}, 1.0f, {1.0f, 0.0f, 0.0f});
    EXPECT_EQ(record([&] { renderSmallShapes(RgbColorSpace{}, SmallShape::SmallSquare, grid); }),
              (std::vector<Call>{begin(GL_QUADS), colour(1, 0, 0), vertex(-1, -1), vertex(-1, 1), vertex(1, 1),
                                 vertex(1, -1), end()}));
    EXPECT_EQ(
        record([&] { renderSmallShapes(RgbColorSpace{}, SmallShape::SmallTriangle, grid); }),
        (std::vector<Call>{begin(GL_TRIANGLES), colour(1, 0, 0), vertex(-1, -1), vertex(-1, 1), vertex(1, -1), end()}));
    // frameSquareVertices emits only the four corners, with no begin or end around them.
    EXPECT_EQ(record(frameSquareVertices),
              (std::vector<Call>{vertex(-1, -1), vertex(-1, 1), vertex(1, 1), vertex(1, -1)}));
}

TEST_F(ShapeStream, SquaresOfA47GridTileTheFrameSquareColumnByColumn) {
    // Every cell its own colour: r carries the column, g the row.
    std::vector<ShapeCell<RgbTriple>> cells;
    for (int i = 0; i < 47; ++i) {
        // Cells are pushed with i in the outer loop, so the list is column-major. Cell k is column
        // k / 47 and row k % 47, which matches the k = i * 47 + j decoding below.
        for (int j = 0; j < 47; ++j) cells.push_back({{float(i), float(j), 0.0f}, 1.0f});
    }
    const ShapeGrid<RgbTriple> grid({0, 0, 46, 46}, cells);
    record([&] { renderSmallShapes(RgbColorSpace{}, SmallShape::SmallSquare, grid); });
    // 47 × 47 = 2209 cells, each with one colour call and four vertices, fit inside a single
    // begin/end pair: 2 + 11045 calls.
    ASSERT_EQ(recorded.size(), 2u + 2209u * 5u);
    EXPECT_EQ(recorded.front(), begin(GL_QUADS));
    EXPECT_EQ(recorded.back(), end());

    // 47 columns share the frame square's width of 2.
    const float width = 2.0f / 47.0f;
    for (int k = 0; k < 2209; ++k) {
        const int i = k / 47;
        const int j = k % 47;
        // The offset of 1 skips the opening begin call.
        const Call* cell = &recorded[1 + 5 * k];
        ASSERT_EQ(cell[0], colour(float(i), float(j), 0.0f)) << "cell " << k;
        // Lower left, upper left, upper right, lower right of the cell, gaps and overlaps only
        // at rounding level.
        const float left = -1.0f + width * i;
        const float bottom = -1.0f + width * j;
        const float expected[4][2] = {
            {left, bottom}, {left, bottom + width}, {left + width, bottom + width}, {left + width, bottom}};
        for (int v = 0; v < 4; ++v) {
            ASSERT_EQ(cell[1 + v].c_kind, CallKind::Vertex);
            ASSERT_NEAR(cell[1 + v].c_x, expected[v][0], 1e-6f) << "cell " << k << " vertex " << v;
            ASSERT_NEAR(cell[1 + v].c_y, expected[v][1], 1e-6f) << "cell " << k << " vertex " << v;
        }
    }
    // The outer edges are the frame square's.
    EXPECT_FLOAT_EQ(recorded[2].c_x, -1.0f);
    EXPECT_FLOAT_EQ(recorded[2].c_y, -1.0f);
    EXPECT_FLOAT_EQ(recorded[recorded.size() - 3].c_x, 1.0f);
    EXPECT_FLOAT_EQ(recorded[recorded.size() - 3].c_y, 1.0f);
}

// Shifted and negative bounds with the same two-by-two shape must give identical streams. So
// placement depends only on each cell's column and row within the grid, not on its absolute index.
TEST_F(ShapeStream, OnlyTheCountsAndOffsetsOfTheBoundsEnterTheGeometry) {
    std::vector<ShapeCell<RgbTriple>> cells = {
        {{1, 0, 0}, 1.0f}, {{0, 1, 0}, 0.5f}, {{0, 0, 1}, 0.25f}, {{1, 1, 1}, 2.0f}};
    for (SmallShape shape : {SmallShape::SmallDisk, SmallShape::SmallTriangle, SmallShape::SmallSquare}) {
        const auto fromZero = record([&] {
            renderSmallShapes(RgbColorSpace{}, shape, ShapeGrid<RgbTriple>({0, 0, 1, 1}, cells));
        });
        const auto fromFive = record([&] {
            renderSmallShapes(RgbColorSpace{}, shape, ShapeGrid<RgbTriple>({5, 5, 6, 6}, cells));
        });
        const auto negative = record([&] {
            renderSmallShapes(RgbColorSpace{}, shape, ShapeGrid<RgbTriple>({-7, -3, -6, -2}, cells));
        });
        EXPECT_EQ(fromZero, fromFive) << int(shape);
        EXPECT_EQ(fromZero, negative) << int(shape);
    }
}

TEST_F(ShapeStream, NonSquareGridsKeepSquaresSquareAndFitDisksToTheirCells) {
    // With 2 columns and 4 rows, a cell is 1 wide and 0.5 tall, and the row centres are -1 + 0.25
    // + 0.5 j.
    const ShapeGrid<RgbTriple> grid = uniformGrid({0, 0, 1, 3}, 1.0f);  // nx = 2, ny = 4
    record([&] { renderSmallShapes(RgbColorSpace{}, SmallShape::SmallSquare, grid); });
    const std::vector<Call> squares = only(recorded, CallKind::Vertex);
    ASSERT_EQ(squares.size(), 32u);
    const float rowCentres[4] = {-0.75f, -0.25f, 0.25f, 0.75f};
    for (int k = 0; k < 8; ++k) {
        // Because the order is column-major, the first four shapes are in column 0.
        const float cx = k < 4 ? -0.5f : 0.5f;
        const float cy = rowCentres[k % 4];
        const Call* v = &squares[4 * k];
        // The squares come out 1 by 1 even though the cells are only 0.5 tall.
        EXPECT_EQ(v[0], vertex(cx - 0.5f, cy - 0.5f)) << k;
        EXPECT_EQ(v[1], vertex(cx - 0.5f, cy + 0.5f)) << k;
        EXPECT_EQ(v[2], vertex(cx + 0.5f, cy + 0.5f)) << k;
        EXPECT_EQ(v[3], vertex(cx + 0.5f, cy - 0.5f)) << k;
    }

    record([&] { renderSmallShapes(RgbColorSpace{}, SmallShape::SmallDisk, grid); });
    // Each disk emits a colour, begin, the centre, 33 rim vertices (32 segments with the first
    // point repeated at the end) and end, which is 37 calls. The grid's disks have 32 segments
    // here, unlike renderDisk's rule, which would give 56 for these radii.
    ASSERT_EQ(recorded.size(), 8u * (1 + 1 + 34 + 1));
    for (int k = 0; k < 8; ++k) {
        const Call* fan = &recorded[37 * k];
        EXPECT_EQ(fan[0].c_kind, CallKind::Colour);
        EXPECT_EQ(fan[1], begin(GL_TRIANGLE_FAN));
        const float cx = k < 4 ? -0.5f : 0.5f;
        const float cy = rowCentres[k % 4];
        EXPECT_EQ(fan[2], vertex(cx, cy));
        for (int r = 0; r < 33; ++r) {
            // Every rim vertex on the ellipse of radii 0.5 and 0.25.
            const float ex = (fan[3 + r].c_x - cx) / 0.5f;
            const float ey = (fan[3 + r].c_y - cy) / 0.25f;
            // The radii are half the cell's width and half its height, so each disk fits its own
            // cell.
            EXPECT_NEAR(ex * ex + ey * ey, 1.0f, 1e-5f) << k << " rim " << r;
        }
        // The rim starts at angle 0, which is the point (cx + rx, cy).
        EXPECT_EQ(fan[3], vertex(cx + 0.5f, cy));
        EXPECT_EQ(fan[36], end());
    }
}

TEST_F(ShapeStream, OneCellDiskIsAColouredFanOf34Vertices) {
    const ShapeGrid<RgbTriple> grid = uniformGrid({0, 0, 0, 0}, 1.0f, {0.0f, 1.0f, 0.0f});
    record([&] { renderSmallShapes(RgbColorSpace{}, SmallShape::SmallDisk, grid); });
    ASSERT_EQ(recorded.size(), 1u + 1u + 34u + 1u);
    EXPECT_EQ(recorded[0], colour(0, 1, 0));
    EXPECT_EQ(recorded[1], begin(GL_TRIANGLE_FAN));
    EXPECT_EQ(recorded[2], vertex(0, 0));
    EXPECT_EQ(recorded[3], vertex(1, 0));
    // Rim vertex 8 of 32 is a quarter turn, at (0, 1). Rim vertex 32 closes back to (1, 0).
    EXPECT_NEAR(recorded[3 + 8].c_x, 0.0f, 1e-6f);
    EXPECT_NEAR(recorded[3 + 8].c_y, 1.0f, 1e-6f);
    EXPECT_NEAR(recorded[3 + 32].c_x, 1.0f, 1e-6f);
    EXPECT_NEAR(recorded[3 + 32].c_y, 0.0f, 1e-6f);
    // Counter-clockwise: each rim vertex turns left of the one before it.
    for (int r = 0; r < 32; ++r) {
        const Call& a = recorded[3 + r];
        const Call& b = recorded[4 + r];
        // For a unit circle cut into 32 segments, the cross product of neighbouring rim points is
        // sin(2π/32) ≈ 0.195. A value above 0.19 means each step turns left by a full segment.
        EXPECT_GT(a.c_x * b.c_y - a.c_y * b.c_x, 0.19f) << r;
    }
    EXPECT_EQ(recorded.back(), end());
}

TEST_F(ShapeStream, ZeroAndNegativeSizesStillEmitEveryCall) {
    for (SmallShape shape : {SmallShape::SmallDisk, SmallShape::SmallTriangle, SmallShape::SmallSquare}) {
        // With its cell centred at the origin, size 0 puts every vertex at (0,0), and size -1
        // negates every vertex. The number and kinds of calls do not change in either case.
        const auto normal = record([&] { renderSmallShapes(RgbColorSpace{}, shape, uniformGrid({0, 0, 0, 0}, 1.0f)); });
        const auto zero = record([&] { renderSmallShapes(RgbColorSpace{}, shape, uniformGrid({0, 0, 0, 0}, 0.0f)); });
        const auto mirrored = record([&] {
            renderSmallShapes(RgbColorSpace{}, shape, uniformGrid({0, 0, 0, 0}, -1.0f));
        });
        ASSERT_EQ(zero.size(), normal.size());
        ASSERT_EQ(mirrored.size(), normal.size());
        for (std::size_t k = 0; k < normal.size(); ++k) {
            EXPECT_EQ(zero[k].c_kind, normal[k].c_kind);
            if (normal[k].c_kind != CallKind::Vertex) continue;
            // Adding absolute values accepts -0.0 as well as 0.0.
            EXPECT_EQ(std::fabs(zero[k].c_x) + std::fabs(zero[k].c_y), 0.0f) << k;
            EXPECT_EQ(mirrored[k], vertex(-normal[k].c_x, -normal[k].c_y)) << k;
        }
    }
}

TEST_F(ShapeStream, EmptyGridsGiveAnEmptyBatchOrNothing) {
    struct Case {
        GridBounds bounds;
        SmallShape shape;
        std::vector<Call> expected;
    };
    // Bounds {1,0,0,0} have an inverted column range, and {0,5,3,4} an inverted row range, so both
    // grids have no cells. Squares and triangles still emit their shared begin/end pair, while
    // disks emit nothing because each disk carries its own pair.
    const Case cases[] = {
        {{1, 0, 0, 0}, SmallShape::SmallSquare, {begin(GL_QUADS), end()}},
        {{1, 0, 0, 0}, SmallShape::SmallTriangle, {begin(GL_TRIANGLES), end()}},
        {{1, 0, 0, 0}, SmallShape::SmallDisk, {}},
        {{0, 5, 3, 4}, SmallShape::SmallSquare, {begin(GL_QUADS), end()}},
        {{0, 5, 3, 4}, SmallShape::SmallDisk, {}},
    };
    for (const Case& c : cases) {
        const ShapeGrid<RgbTriple> grid(c.bounds, {});
        EXPECT_EQ(record([&] { renderSmallShapes(RgbColorSpace{}, c.shape, grid); }), c.expected);
    }
}

TEST_F(ShapeStream, ColourInterfacesConvertOncePerCellWithoutClamping) {
    // Identity: values outside [0, 1] pass unchanged, and the last call carries cell (iHi, jHi).
    std::vector<ShapeCell<RgbTriple>> rgbCells = {{{-0.5f, 2.0f, 0.25f}, 1.0f}, {{0.1f, 0.2f, 0.3f}, 1.0f}};
    record([&] {
        renderSmallShapes(RgbColorSpace{}, SmallShape::SmallSquare, ShapeGrid<RgbTriple>({0, 0, 0, 1}, rgbCells));
    });
    // The RGB interface passes -0.5 and 2.0 through unchanged. Bounds {0,0,0,1} make two cells, so
    // there are exactly two colour calls.
    EXPECT_EQ(only(recorded, CallKind::Colour),
              (std::vector<Call>{colour(-0.5f, 2.0f, 0.25f), colour(0.1f, 0.2f, 0.3f)}));

    // HSL: hue in turns, lightness above 1 converted as it is.
    std::vector<ShapeCell<HslColour>> hslCells = {
        {{0.0f, 1.0f, 0.5f}, 1.0f}, {{1.0f / 3.0f, 1.0f, 0.5f}, 1.0f}, {{0.3f, 0.5f, 1.05f}, 1.0f}};
    record([&] {
        renderSmallShapes(HslColorSpace{}, SmallShape::SmallDisk, ShapeGrid<HslColour>({0, 0, 2, 0}, hslCells));
    });
    const std::vector<Call> colours = only(recorded, CallKind::Colour);
    ASSERT_EQ(colours.size(), 3u);
    // Hue 0 gives red and hue 1/3 gives green.
    EXPECT_NEAR(colours[0].c_x, 1.0f, 1e-6f);
    EXPECT_NEAR(colours[0].c_y, 0.0f, 1e-6f);
    EXPECT_NEAR(colours[0].c_z, 0.0f, 1e-6f);
    EXPECT_NEAR(colours[1].c_x, 0.0f, 1e-6f);
    EXPECT_NEAR(colours[1].c_y, 1.0f, 1e-6f);
    EXPECT_NEAR(colours[1].c_z, 0.0f, 1e-6f);
    const RgbTriple bright = hslToRgb(0.3f, 0.5f, 1.05f);
    // Exact equality with hslToRgb shows that the renderer uses that conversion once per cell,
    // with no clamp, so a lightness of 1.05 gives red above 1.
    EXPECT_EQ(colours[2], colour(bright[0], bright[1], bright[2]));
    EXPECT_GT(bright[0], 1.0f);
}

TEST(ShapeGridStorage, RefusesCellListsThatDoNotMatchTheBoundsAndOutOfRangeReads) {
    struct Case {
        GridBounds bounds;
        std::size_t cells;
        const char* message;
    };
    const Case cases[] = {
        {{0, 0, 1, 1}, 3, "shape grid: bounds (0,0)-(1,1) need 4 cells, given 3"},
        {{0, 0, 1, 1}, 5, "shape grid: bounds (0,0)-(1,1) need 4 cells, given 5"},
        {{0, 0, 46, 46}, 0, "shape grid: bounds (0,0)-(46,46) need 2209 cells, given 0"},
        {{1, 0, 0, 0}, 1, "shape grid: bounds (1,0)-(0,0) need 0 cells, given 1"},
        {{std::numeric_limits<std::int32_t>::min(), 0, std::numeric_limits<std::int32_t>::max(), 0},
         2,
         "shape grid: bounds (-2147483648,0)-(2147483647,0) need 4294967296 cells, given 2"},
    };
    for (const Case& c : cases) {
        const std::vector<ShapeCell<RgbTriple>> cells(c.cells, ShapeCell<RgbTriple>{{0, 0, 0}, 1.0f});
        EXPECT_EQ(errorOf([&] { ShapeGrid<RgbTriple>(c.bounds, cells); }), c.message);
    }

    // Bounds 5 to 6 by 5 to 7 give 2 columns of 3 rows. at(i, j) is cells[(i-5) * 3 + (j-5)], so
    // (6,5) gives 3 and (6,7) gives 5. Reads outside either range are reported as errors.
    const ShapeGrid<RgbTriple> grid({5, 5, 6, 7}, std::vector<ShapeCell<RgbTriple>>(6, {{0, 0, 0}, 0.0f}));
    EXPECT_EQ(&grid.at(5, 5), &grid.cells()[0]);
    EXPECT_EQ(&grid.at(6, 5), &grid.cells()[3]);
    EXPECT_EQ(&grid.at(6, 7), &grid.cells()[5]);
    EXPECT_EQ(errorOf([&] { grid.at(7, 5); }), "shape grid: cell (7,5) lies outside the grid");
    EXPECT_EQ(errorOf([&] { grid.at(5, 4); }), "shape grid: cell (5,4) lies outside the grid");
}

TEST_F(ShapeStream, DiskFansFollowTheSegmentRule) {
    struct Case {
        float cx, cy, rx, ry;
        std::size_t vertices;  // centre and rim
    };
    // The segment count is the ceiling of 32 + 32 * (rx + ry), and each case emits that many
    // segments + 2 vertices: the centre plus a rim that repeats its first point. For example, 0.3
    // + 0.1 gives 44.8, which rounds up to 45, and -0.75 * 2 gives -16. A sum in (-1.03125, -1]
    // gives 0, and NaN also gives the centre alone.
    const Case cases[] = {
        {0.0f, 0.0f, 1.0f, 1.0f, 98},     // 96 segments
        {0.0f, 0.0f, 0.5f, 0.5f, 66},     // 64
        {0.0f, 0.0f, 0.0f, 0.0f, 34},     // 32, all at the centre
        {0.2f, -0.1f, 0.3f, 0.1f, 47},    // the product 44.8 rounds up to 45
        {0.0f, 0.0f, 0.25f, 0.25f, 50},   // exactly 48: no extra segment
        {0.0f, 0.0f, -0.75f, -0.75f, 1},  // n = -16: the centre alone
        // No segment at all (rx + ry in (-1.03125, -1]): the centre alone, never a division by 0.
        {0.0f, 0.0f, -0.5f, -0.5f, 1},
        {0.3f, 0.3f, -0.5f, -0.51f, 1},
        {0.0f, 0.0f, std::nanf(""), 1.0f, 1},
    };
    for (const Case& c : cases) {
        record([&] { renderDisk(c.cx, c.cy, c.rx, c.ry); });
        ASSERT_EQ(recorded.size(), c.vertices + 2) << c.rx << " " << c.ry;
        EXPECT_EQ(recorded.front(), begin(GL_TRIANGLE_FAN));
        EXPECT_EQ(recorded[1], vertex(c.cx, c.cy));
        EXPECT_EQ(recorded.back(), end());
        if (c.vertices < 2) continue;
        const std::size_t segments = c.vertices - 2;
        EXPECT_EQ(recorded[2], vertex(c.cx + c.rx, c.cy));
        // The closing rim vertex returns to the start, within float rounding.
        EXPECT_NEAR(recorded[recorded.size() - 2].c_x, c.cx + c.rx, 1e-6f);
        EXPECT_NEAR(recorded[recorded.size() - 2].c_y, c.cy, 1e-6f);
        if (c.rx == 0.0f) continue;
        for (std::size_t i = 0; i <= segments; ++i) {
            const Call& v = recorded[2 + i];
            // The expected angles are computed in double, and the 2e-6 tolerance allows for the
            // float computation.
            const double angle = 2.0 * M_PI * double(i) / double(segments);
            EXPECT_NEAR(v.c_x, c.cx + c.rx * std::cos(angle), 2e-6) << i;
            EXPECT_NEAR(v.c_y, c.cy + c.ry * std::sin(angle), 2e-6) << i;
        }
    }

    // The off-centre ellipse spans x from -0.1 to 0.5 and y from -0.2 to 0.0.
    record([] { renderDisk(Vec2{0.2f, -0.1f}, {0.3f, 0.1f}); });
    const std::vector<Call> rim(recorded.begin() + 2, recorded.end() - 1);
    auto byX = [](const Call& a, const Call& b) { return a.c_x < b.c_x; };
    auto byY = [](const Call& a, const Call& b) { return a.c_y < b.c_y; };
    // The 45 segments put no vertex at angle π or π/2, which is why 1e-3 is used there. The
    // nearest vertex to π is 4° away, so it falls short of -0.1 by 0.3 * (1 - cos 4°) ≈ 7e-4.
    EXPECT_NEAR(std::min_element(rim.begin(), rim.end(), byX)->c_x, -0.1f, 1e-3f);
    EXPECT_NEAR(std::max_element(rim.begin(), rim.end(), byX)->c_x, 0.5f, 1e-6f);
    EXPECT_NEAR(std::min_element(rim.begin(), rim.end(), byY)->c_y, -0.2f, 1e-3f);
    EXPECT_NEAR(std::max_element(rim.begin(), rim.end(), byY)->c_y, 0.0f, 1e-3f);
    // The Vec2 overload emits the same stream as the four-float overload.
    EXPECT_EQ(recorded, record([] { renderDisk(0.2f, -0.1f, 0.3f, 0.1f); }));
}
