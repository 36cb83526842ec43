// The shape renderers' exact call streams, captured through the emitter slot: grid geometry and
// batching for the three kinds, both colour interfaces, the filled ellipse's fans, and the
// square grid's sizes and colours from the noise table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "../support/ErrorText.h"
#include "../support/GlobalSlots.h"
#include "../support/ShapeCalls.h"
#include "Framework/Colour.h"
#include "Framework/Noise.h"
#include "Postprocess/Lightmaps.h"

namespace {

using namespace shapecalls;

// A grid of one colour and one size over the bounds.
ShapeGrid<RgbTriple> uniformGrid(GridBounds bounds, float size, RgbTriple rgb = {0.25f, 0.5f, 0.75f}) {
    // The bounds are inclusive, so (0, 0, 0, 0) is one cell and (0, 0, 46, 46) is 47 * 47 = 2209
    // cells. Every cell gets the same colour and size.
    const auto count = static_cast<std::size_t>(gridColumns(bounds) * gridRows(bounds));
    return ShapeGrid<RgbTriple>(bounds, std::vector<ShapeCell<RgbTriple>>(count, {rgb, size}));
}

class ShapeStream : public testing::Test {
protected:
    // The recorder takes the emitter slot, so every renderer call lands in recorded instead of GL.
    // TearDown puts the GL emitter back for later tests.
    void SetUp() override { shapeEmitterVar.set(recorder()); }
    void TearDown() override { shapeEmitterVar.set(glShapeEmitter()); }
};

}  // namespace

TEST_F(ShapeStream, OneCellSquareAndTriangleAreTheFrameSquareInOneBatch) {
    // A single cell covers the frame from -1 to 1, so at size 1 its square is the frame square
    // itself.
    const ShapeGrid<RgbTriple> grid = uniformGrid({0, 0, 0, 0}, 1.0f, {1.0f, 0.0f, 0.0f});
    // The square runs lower left, upper left, upper right, lower right, with its colour once
    // inside the batch.
    EXPECT_EQ(record([&] { renderSmallShapes(RgbColorSpace{}, SmallShape::SmallSquare, grid); }),
              (std::vector<Call>{begin(GL_QUADS), colour(1, 0, 0), vertex(-1, -1), vertex(-1, 1), vertex(1, 1),
                                 vertex(1, -1), end()}));
    // The triangle keeps the square's first two corners and then its lower right, skipping the
    // upper right.
    EXPECT_EQ(
        record([&] { renderSmallShapes(RgbColorSpace{}, SmallShape::SmallTriangle, grid); }),
        (std::vector<Call>{begin(GL_TRIANGLES), colour(1, 0, 0), vertex(-1, -1), vertex(-1, 1), vertex(1, -1), end()}));
    // frameSquareVertices emits its four vertices with no begin or end, so the caller supplies the
    // batch.
    EXPECT_EQ(record(frameSquareVertices),
              (std::vector<Call>{vertex(-1, -1), vertex(-1, 1), vertex(1, 1), vertex(1, -1)}));
}

TEST_F(ShapeStream, SquaresOfA47GridTileTheFrameSquareColumnByColumn) {
    // Every cell its own colour: r carries the column, g the row.
    std::vector<ShapeCell<RgbTriple>> cells;
    // Cells are pushed with the column outer and the row inner, matching the grid's
    // column-by-column storage. Red carries the column and green the row, so each cell's place in
    // the stream can be checked.
    for (int i = 0; i < 47; ++i) {
        for (int j = 0; j < 47; ++j) cells.push_back({{float(i), float(j), 0.0f}, 1.0f});
    }
    const ShapeGrid<RgbTriple> grid({0, 0, 46, 46}, cells);
    record([&] { renderSmallShapes(RgbColorSpace{}, SmallShape::SmallSquare, grid); });
    // One begin, one end, and five calls per cell: a colour and four vertices.
    ASSERT_EQ(recorded.size(), 2u + 2209u * 5u);
    EXPECT_EQ(recorded.front(), begin(GL_QUADS));
    EXPECT_EQ(recorded.back(), end());

    // The frame is 2 wide over 47 columns, so each cell, and a size-1 square, is 2/47 across.
    const float width = 2.0f / 47.0f;
    for (int k = 0; k < 2209; ++k) {
        const int i = k / 47;
        const int j = k % 47;
        // Cell k starts right after the begin, at 1 + 5k.
        const Call* cell = &recorded[1 + 5 * k];
        ASSERT_EQ(cell[0], colour(float(i), float(j), 0.0f)) << "cell " << k;
        // Lower left, upper left, upper right, lower right of the cell, gaps and overlaps only
        // at rounding level.
        const float left = -1.0f + width * i;
        // The expected corners are recomputed as -1 + width * i, which can differ from the
        // renderer's by rounding, hence the 1e-6 tolerance.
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
    // Index size - 3 is the last square's upper right corner, followed by its lower right corner
    // and the end.
    EXPECT_FLOAT_EQ(recorded[recorded.size() - 3].c_x, 1.0f);
    EXPECT_FLOAT_EQ(recorded[recorded.size() - 3].c_y, 1.0f);
}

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
        // Three 2 by 2 grids placed at 0, at 5 and at negative indices draw identical streams for
        // every shape. Where the bounds sit therefore does not move the geometry.
        EXPECT_EQ(fromZero, fromFive) << int(shape);
        EXPECT_EQ(fromZero, negative) << int(shape);
    }
}

TEST_F(ShapeStream, NonSquareGridsKeepSquaresSquareAndFitDisksToTheirCells) {
    // The frame is 2 by 2, so the two columns are 1 wide and the four rows 0.5 tall.
    const ShapeGrid<RgbTriple> grid = uniformGrid({0, 0, 1, 3}, 1.0f);  // nx = 2, ny = 4
    record([&] { renderSmallShapes(RgbColorSpace{}, SmallShape::SmallSquare, grid); });
    const std::vector<Call> squares = only(recorded, CallKind::Vertex);
    ASSERT_EQ(squares.size(), 32u);
    const float rowCentres[4] = {-0.75f, -0.25f, 0.25f, 0.75f};
    for (int k = 0; k < 8; ++k) {
        const float cx = k < 4 ? -0.5f : 0.5f;
        const float cy = rowCentres[k % 4];
        const Call* v = &squares[4 * k];
        // A size-1 square keeps a half side of 0.5 both ways though its row is only 0.5 tall, so
        // neighbours in a column overlap.
        EXPECT_EQ(v[0], vertex(cx - 0.5f, cy - 0.5f)) << k;
        EXPECT_EQ(v[1], vertex(cx - 0.5f, cy + 0.5f)) << k;
        EXPECT_EQ(v[2], vertex(cx + 0.5f, cy + 0.5f)) << k;
        EXPECT_EQ(v[3], vertex(cx + 0.5f, cy - 0.5f)) << k;
    }

    record([&] { renderSmallShapes(RgbColorSpace{}, SmallShape::SmallDisk, grid); });
    // Each disk takes 37 calls: colour, begin, centre, 33 rim vertices and end. The grid's disks
    // keep this count whatever their radii.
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
            EXPECT_NEAR(ex * ex + ey * ey, 1.0f, 1e-5f) << k << " rim " << r;
        }
        // The rim starts at angle 0, one x radius to the right of the centre.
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
    // Rim vertex 8 of 32 segments is a quarter turn round, at (0, 1), and rim vertex 32 closes the
    // fan back at (1, 0).
    EXPECT_NEAR(recorded[3 + 8].c_x, 0.0f, 1e-6f);
    EXPECT_NEAR(recorded[3 + 8].c_y, 1.0f, 1e-6f);
    EXPECT_NEAR(recorded[3 + 32].c_x, 1.0f, 1e-6f);
    EXPECT_NEAR(recorded[3 + 32].c_y, 0.0f, 1e-6f);
    // Counter-clockwise: each rim vertex turns left of the one before it.
    for (int r = 0; r < 32; ++r) {
        const Call& a = recorded[3 + r];
        const Call& b = recorded[4 + r];
        // For unit radius the cross product of consecutive rim vertices is sin(2π / 32), about
        // 0.195. The 0.19 bound therefore requires each step to turn left by a full segment.
        EXPECT_GT(a.c_x * b.c_y - a.c_y * b.c_x, 0.19f) << r;
    }
    EXPECT_EQ(recorded.back(), end());
}

TEST_F(ShapeStream, ZeroAndNegativeSizesStillEmitEveryCall) {
    for (SmallShape shape : {SmallShape::SmallDisk, SmallShape::SmallTriangle, SmallShape::SmallSquare}) {
        const auto normal = record([&] { renderSmallShapes(RgbColorSpace{}, shape, uniformGrid({0, 0, 0, 0}, 1.0f)); });
        const auto zero = record([&] { renderSmallShapes(RgbColorSpace{}, shape, uniformGrid({0, 0, 0, 0}, 0.0f)); });
        const auto mirrored = record([&] {
            renderSmallShapes(RgbColorSpace{}, shape, uniformGrid({0, 0, 0, 0}, -1.0f));
        });
        // Neither a zero nor a negative size shortens the stream.
        ASSERT_EQ(zero.size(), normal.size());
        ASSERT_EQ(mirrored.size(), normal.size());
        for (std::size_t k = 0; k < normal.size(); ++k) {
            EXPECT_EQ(zero[k].c_kind, normal[k].c_kind);
            if (normal[k].c_kind != CallKind::Vertex) continue;
            // Size 0 puts every vertex at the one cell's centre, the origin. The sum of absolute
            // values also accepts -0.
            EXPECT_EQ(std::fabs(zero[k].c_x) + std::fabs(zero[k].c_y), 0.0f) << k;
            // A negative size mirrors every vertex through the cell's centre.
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
    // A low index above the high one, in either direction, holds no cells. Squares and triangles
    // still open and close their one batch, while disks, batched one per disk, emit nothing.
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
    // The identity space passes -0.5 and 2.0 through unchanged, with one colour call per cell in
    // storage order.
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
    // At saturation 1 and lightness 0.5, hue 0 is pure red and hue 1/3 pure green.
    EXPECT_NEAR(colours[0].c_x, 1.0f, 1e-6f);
    EXPECT_NEAR(colours[0].c_y, 0.0f, 1e-6f);
    EXPECT_NEAR(colours[0].c_z, 0.0f, 1e-6f);
    EXPECT_NEAR(colours[1].c_x, 0.0f, 1e-6f);
    EXPECT_NEAR(colours[1].c_y, 1.0f, 1e-6f);
    EXPECT_NEAR(colours[1].c_z, 0.0f, 1e-6f);
    // The third colour is compared directly against hslToRgb. Lightness 1.05 gives a red channel
    // above 1, and it reaches the call unchanged.
    const RgbTriple bright = hslToRgb(0.3f, 0.5f, 1.05f);
    EXPECT_EQ(colours[2], colour(bright[0], bright[1], bright[2]));
    EXPECT_GT(bright[0], 1.0f);
}

TEST(ShapeGridStorage, RefusesCellListsThatDoNotMatchTheBoundsAndOutOfRangeReads) {
    struct Case {
        GridBounds bounds;
        std::size_t cells;
        const char* message;
    };
    // The needed count is columns times rows of the inclusive bounds, so inverted bounds need 0
    // and refuse even one cell. The full int32 range is 2^32 columns of one row, 4294967296, a
    // count wider than 32 bits.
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
        // Too few and too many cells are both refused, with the bounds and both counts in the
        // message.
        EXPECT_EQ(errorOf([&] { ShapeGrid<RgbTriple>(c.bounds, cells); }), c.message);
    }

    const ShapeGrid<RgbTriple> grid({5, 5, 6, 7}, std::vector<ShapeCell<RgbTriple>>(6, {{0, 0, 0}, 0.0f}));
    // Cells are stored column by column with three rows per column. So (6, 5) is at (6 - 5) * 3 +
    // 0 = 3, and (6, 7) is at 3 + 2 = 5.
    EXPECT_EQ(&grid.at(5, 5), &grid.cells()[0]);
    EXPECT_EQ(&grid.at(6, 5), &grid.cells()[3]);
    EXPECT_EQ(&grid.at(6, 7), &grid.cells()[5]);
    // A coordinate past either end, here high in i or low in j, is refused with the cell named.
    EXPECT_EQ(errorOf([&] { grid.at(7, 5); }), "shape grid: cell (7,5) lies outside the grid");
    EXPECT_EQ(errorOf([&] { grid.at(5, 4); }), "shape grid: cell (5,4) lies outside the grid");
}

TEST_F(ShapeStream, DiskFansFollowTheSegmentRule) {
    struct Case {
        float cx, cy, rx, ry;
        std::size_t vertices;  // centre and rim
    };
    // The counts follow 32 * (1 + rx + ry) segments, rounded up: 96, 64, 32, 44.8 to 45, 48, and
    // -16. The rim has segments plus one vertices, since the closing vertex repeats the first.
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
        // Begin and end wrap the vertices, so each stream has two calls more than the vertex
        // count.
        ASSERT_EQ(recorded.size(), c.vertices + 2) << c.rx << " " << c.ry;
        EXPECT_EQ(recorded.front(), begin(GL_TRIANGLE_FAN));
        EXPECT_EQ(recorded[1], vertex(c.cx, c.cy));
        EXPECT_EQ(recorded.back(), end());
        // With no segment only the centre is emitted, so the rim checks are skipped.
        if (c.vertices < 2) continue;
        const std::size_t segments = c.vertices - 2;
        EXPECT_EQ(recorded[2], vertex(c.cx + c.rx, c.cy));
        // The last rim vertex closes the fan back at angle 0.
        EXPECT_NEAR(recorded[recorded.size() - 2].c_x, c.cx + c.rx, 1e-6f);
        EXPECT_NEAR(recorded[recorded.size() - 2].c_y, c.cy, 1e-6f);
        if (c.rx == 0.0f) continue;
        for (std::size_t i = 0; i <= segments; ++i) {
            const Call& v = recorded[2 + i];
            // Reference angles are computed in double. Rim vertex i sits at 2πi / segments, so i =
            // 0 and i = segments both fall at angle 0.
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
    // The maximum x is exact because the rim starts at angle 0. The other extremes allow 1e-3
    // because 45 segments put no vertex exactly at a quarter, half or three-quarter turn.
    EXPECT_NEAR(std::min_element(rim.begin(), rim.end(), byX)->c_x, -0.1f, 1e-3f);
    EXPECT_NEAR(std::max_element(rim.begin(), rim.end(), byX)->c_x, 0.5f, 1e-6f);
    EXPECT_NEAR(std::min_element(rim.begin(), rim.end(), byY)->c_y, -0.2f, 1e-3f);
    EXPECT_NEAR(std::max_element(rim.begin(), rim.end(), byY)->c_y, 0.0f, 1e-3f);
    EXPECT_EQ(recorded, record([] { renderDisk(0.2f, -0.1f, 0.3f, 0.1f); }));
}

namespace {

// A noise table of the test's own for the square grid; the process's table and seeds return after.
class SquareGrid : public ShapeStream {
protected:
    // Both SetUp and TearDown call resetGlobalSlots, so global slots filled by an earlier test,
    // such as the cached colour seeds, start over.
    void SetUp() override {
        ShapeStream::SetUp();
        if (noiseFloatTable.isFilled()) savedTable = noiseFloatTable.get();
        resetGlobalSlots();
    }
    // The GL emitter goes back first, then the saved table, or an empty table when none was
    // filled.
    void TearDown() override {
        ShapeStream::TearDown();
        if (savedTable)
            noiseFloatTable.set(*savedTable);
        else
            noiseFloatTable.clearForTest();
        resetGlobalSlots();
    }
    // Set only when the process's table was filled at SetUp.
    std::optional<std::vector<float>> savedTable;
};

// The (hue, lightness) of an RGB colour, hue in turns.
std::pair<float, float> hueAndLightness(const Call& c) {
    const float mx = std::max({c.c_x, c.c_y, c.c_z});
    const float mn = std::min({c.c_x, c.c_y, c.c_z});
    const float d = mx - mn;
    float hue = 0.0f;
    if (d > 0.0f) {
        // For a red maximum, fmod with + 6 keeps the hue in [0, 6) when blue exceeds green. For
        // example, (1, 0, 0.48) gives (-0.48 + 6) / 6 = 0.92.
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
    // Vertex 2 of each square is its upper right and vertex 0 its lower left, so their x
    // difference is a full side.
    for (std::size_t k = 0; k + 3 < v.size(); k += 4) out.push_back(0.5f * (v[k + 2].c_x - v[k].c_x));
    return out;
}

}  // namespace

TEST_F(SquareGrid, SizesRippleFromTheCentre) {
    initNoiseTables();
    for (float phase : {0.0f, 1.0f, -4.0f}) {
        record([&] { renderSquareGrid(0.7f, phase, 0.4f); });
        // One colour per cell of the 47 by 47 grid.
        ASSERT_EQ(only(recorded, CallKind::Colour).size(), 2209u);
        ASSERT_EQ(recorded.front(), begin(GL_QUADS));
        const std::vector<float> half = halfSides();
        const float unit = 1.0f / 47.0f;  // half-extent of a square of size 1.0
        // Centre cell (23, 23): distance 0.
        EXPECT_NEAR(half[23 * 47 + 23], (0.6f + 0.4f * std::sin(phase)) * unit, 1e-6f) << phase;
        // Corners at distance sqrt(1058): argument 26.870 + phase, all four alike.
        const float corner = (0.6f + 0.4f * std::sin(26.870f + phase)) * unit;
        for (int k : {0, 46, 46 * 47, 46 * 47 + 46}) EXPECT_NEAR(half[k], corner, 1e-5f) << phase << " " << k;
        // Opposite corners match exactly, not just within the tolerance, because their distances
        // are equal.
        EXPECT_EQ(half[0], half[46 * 47 + 46]);
        // Equal distance, equal size: (23 + 3, 23 + 4) and (23 - 5, 23).
        EXPECT_EQ(half[26 * 47 + 27], half[18 * 47 + 23]);
        for (float h : half) {
            // 0.6 + 0.4 sin keeps each size in [0.2, 1], so half sides stay within those multiples
            // of a unit.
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
            // The offset wraps around the turn: base 0.95 and a hue of 0.03 are 0.08 apart, not
            // 0.92.
            offset = std::min(offset, 1.0f - offset);
            EXPECT_LE(offset, 0.1f + 1e-4f) << baseHue;
            EXPECT_GE(lightness, 0.1f - 1e-6f);
            EXPECT_LT(lightness, 0.9f);
        }
    }
    // A first argument of 0 turns every square black.
    record([] { renderSquareGrid(0.0f, 0.0f, 0.4f); });
    for (const Call& c : only(recorded, CallKind::Colour)) EXPECT_EQ(c, colour(0, 0, 0));

    // The same arguments draw the same stream; the hue form is the grid at 1.0 and 0.15.
    const auto once = record([] { renderSquareGrid(1.0f, 0.15f, 0.7f); });
    EXPECT_EQ(once, record([] { renderSquareGrid(1.0f, 0.15f, 0.7f); }));
    // renderSquareGridHue must match the full form at 1.0 and 0.15 call for call.
    EXPECT_EQ(once, record([] { renderSquareGridHue(0.7f); }));
}

TEST_F(SquareGrid, HueWrapsAroundTheTurnAndSeedsAreTakenOnce) {
    // Triple 0 = (1, 1, 0.5): hue offset +0.1, saturation 1, lightness 0.5 (a pure hue);
    // triple 1 = (0, 1, 0.5): hue offset -0.1.
    std::vector<float> table(noiseTableSize, 0.5f);
    const float seeds[6] = {1.0f, 1.0f, 0.5f, 0.0f, 1.0f, 0.5f};
    std::copy(std::begin(seeds), std::end(seeds), table.begin());
    noiseFloatTable.set(table);

    // Base 0.95 plus 0.1 wraps past 1 to hue 0.05, and 0.05 * 6 = 0.3 becomes the green channel.
    record([] { renderSquareGrid(1.0f, 0.0f, 0.95f); });
    const Call wrappedUp = only(recorded, CallKind::Colour)[0];  // hue frac(1.05) = 0.05: red with a little green
    EXPECT_NEAR(wrappedUp.c_x, 1.0f, 1e-6f);
    EXPECT_NEAR(wrappedUp.c_y, 0.3f, 1e-5f);
    EXPECT_NEAR(wrappedUp.c_z, 0.0f, 1e-6f);
    record([] { renderSquareGrid(1.0f, 0.0f, 0.02f); });
    // Base 0.02 minus 0.1 wraps to 0.92, 0.08 short of red, and 0.08 * 6 = 0.48 becomes the blue
    // channel.
    const Call wrappedDown = only(recorded, CallKind::Colour)[1];  // hue frac(-0.08) = 0.92: red with some blue
    EXPECT_NEAR(wrappedDown.c_x, 1.0f, 1e-6f);
    EXPECT_NEAR(wrappedDown.c_y, 0.0f, 1e-6f);
    EXPECT_NEAR(wrappedDown.c_z, 0.48f, 1e-5f);

    // The seeds were taken on first use; a changed table no longer reaches the grid.
    ASSERT_EQ(gridColourSeeds().size(), 2209u);
    EXPECT_EQ(gridColourSeeds()[0], (std::array<float, 3>{1.0f, 1.0f, 0.5f}));
    // Every triple past the first two reads 0.5 from the filled table.
    EXPECT_EQ(gridColourSeeds()[2208], (std::array<float, 3>{0.5f, 0.5f, 0.5f}));
    const auto before = record([] { renderSquareGrid(1.0f, 0.0f, 0.95f); });
    // The zeroed table must not change the stream, since the seeds were cached by the first draw.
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
    // Indices wrap by masking with 0xffff, so draw 65536 reads entry 0 again.
    for (std::size_t k = 0; k < fromZero.size(); ++k) ASSERT_EQ(fromZero[k], table[k & 0xffff]) << k;
    EXPECT_EQ(take(randomStream(65536), 1000), take(randomStream(0), 1000));
    // A start of -1 begins at the last entry, 0xffff, and continues at 0.
    EXPECT_EQ(take(randomStream(-1), 2), (std::vector<float>{table[0xffff], table[0]}));
    // A stream started at INT32_MAX yields one value and stops instead of stepping past the
    // largest int32, and one started two below yields three.
    EXPECT_EQ(take(randomStream(std::numeric_limits<std::int32_t>::max()), 5), (std::vector<float>{table[0xffff]}));
    EXPECT_EQ(std::ranges::distance(randomStream(std::numeric_limits<std::int32_t>::max() - 2)), 3);
    const auto& seeds = gridColourSeeds();
    // Colour seed k reads entries 3k to 3k + 2, so seed 2208 starts at 3 * 2208 = 6624.
    EXPECT_EQ(seeds[1], (std::array<float, 3>{table[3], table[4], table[5]}));
    EXPECT_EQ(seeds[2208], (std::array<float, 3>{table[6624], table[6625], table[6626]}));
}
