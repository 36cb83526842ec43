// The shape renderers: every primitive goes through the emitter slot, so the exact vertex and
// colour stream is what a recorder sees and what GL receives.
#include "Postprocess/Lightmaps.h"

#include <cmath>

#include "Framework/Misc.h"

namespace {

// pi/16 and 2 pi, rounded to single precision.
constexpr float diskAngleStep = 0.19634955f;
constexpr float fullTurn = 6.2831855f;
// With k running from 0 to 32 and a step of pi/16, the last rim vertex lands at a full turn back
// on the first, which closes the fan; with the centre that makes 34 vertices per disk.
constexpr int diskRimVertices = 33;

// The centre column and row of the square grid, and 19/23 rounded to single precision.
constexpr float squareGridMiddle = 23.0f;
constexpr float rippleFrequency = 0.82608694f;
// 47 * 47 = 2209: the number of cells of the square grid and also the number of colour seeds it
// needs.
constexpr std::size_t squareGridCells = std::size_t{squareGridSide} * squareGridSide;

// Draws the cells of a grid of the given bounds (nx * ny of them, the first index varying slowest).
template <ColorSpace Space>
void drawShapes(SmallShape shape, const GridBounds& bounds, std::span<const ShapeCell<typename Space::Colour>> cells) {
    // The emitter is read from the slot once, so one call sends its whole stream to the same
    // emitter.
    const ShapeEmitter emit = shapeEmitterVar.get();
    const std::int64_t nx = gridColumns(bounds);
    const std::int64_t ny = gridRows(bounds);
    // Squares and triangles can share one begin/end pair around all cells, but each disk is its
    // own fan and so needs its own pair; the batch begin/end is issued even when the grid is
    // empty.
    const bool batched = shape != SmallShape::SmallDisk;
    if (batched) emit.se_begin(shape == SmallShape::SmallSquare ? GL_QUADS : GL_TRIANGLES);
    if (nx > 0 && ny > 0) {
        // The frame spans 2 units on each axis, so a cell is 2/n wide; e.g. nx = 4 gives cellX =
        // 0.5 and column centres at -0.75, -0.25, 0.25 and 0.75.
        const float cellX = 2.0f / static_cast<float>(nx);
        const float cellY = 2.0f / static_cast<float>(ny);
        const float halfX = 0.5f * cellX;
        const float halfY = 0.5f * cellY;
        // The rim directions are the same for every disk of the grid.
        std::array<float, diskRimVertices> rimCos{};
        std::array<float, diskRimVertices> rimSin{};
        if (!batched) {
            for (int k = 0; k < diskRimVertices; ++k) {
                const float a = static_cast<float>(k) * diskAngleStep;
                rimCos[k] = std::cos(a);
                rimSin[k] = std::sin(a);
            }
        }
        // index walks the cells in storage order (i slowest, j fastest), which assumes exactly nx
        // * ny cells; the ShapeGrid constructor enforces this, and renderSquareGrid passes 2209
        // cells for its 47 x 47 bounds.
        std::size_t index = 0;
        for (std::int64_t i = 0; i < nx; ++i) {
            const float x = -1.0f + cellX * (0.5f + static_cast<float>(i));
            for (std::int64_t j = 0; j < ny; ++j, ++index) {
                const ShapeCell<typename Space::Colour>& cell = cells[index];
                const float y = -1.0f + cellY * (0.5f + static_cast<float>(j));
                const RgbTriple rgb = Space::toRGB(cell.cell_colour);
                emit.se_colour(rgb[0], rgb[1], rgb[2]);
                const float s = cell.cell_size;
                switch (shape) {
                    case SmallShape::SmallSquare: {
                        // Both axes use halfX, so a square is s * cellX frame units wide in x and
                        // in y; with s = 1 it exactly fills the width of its cell.
                        const float h = s * halfX;
                        emit.se_vertex(x - h, y - h);
                        emit.se_vertex(x - h, y + h);
                        emit.se_vertex(x + h, y + h);
                        emit.se_vertex(x + h, y - h);
                        break;
                    }
                    case SmallShape::SmallTriangle: {
                        const float h = s * halfX;
                        // The triangle is the lower-left half of the square cell: bottom-left,
                        // top-left, then bottom-right.
                        emit.se_vertex(x - h, y - h);
                        emit.se_vertex(x - h, y + h);
                        emit.se_vertex(x + h, y - h);
                        break;
                    }
                    case SmallShape::SmallDisk: {
                        // The disk gets separate x and y radii, so on a grid with different column
                        // and row counts it is an ellipse that fits its cell.
                        const float rx = s * halfX;
                        const float ry = s * halfY;
                        emit.se_begin(GL_TRIANGLE_FAN);
                        emit.se_vertex(x, y);
                        for (int k = 0; k < diskRimVertices; ++k) {
                            emit.se_vertex(x + rx * rimCos[k], y + ry * rimSin[k]);
                        }
                        emit.se_end();
                        break;
                    }
                }
            }
        }
    }
    if (batched) emit.se_end();
}

// The segment count of a disk, saturated to the 32-bit range; a product that is not a number
// counts as no segment at all.
std::int64_t diskSegments(float rx, float ry) {
    // Worked in float: rx = ry = 0.5 gives 32 * 2 = 64 segments, while negative radii can make the
    // product negative and the result below 1.
    const float product = 32.0f * ((1.0f + rx) + ry);
    if (std::isnan(product)) return 0;
    constexpr std::int64_t most = std::numeric_limits<std::int32_t>::max();
    constexpr std::int64_t least = std::numeric_limits<std::int32_t>::min();
    // The ceiling is clamped to the 32-bit range so that a very large float still yields a bounded
    // count.
    const std::int64_t n = iceiling(product);
    return n > most ? most : (n < least ? least : n);
}

}  // namespace

ShapeEmitter glShapeEmitter() {
    return {[](GLenum mode) { glBegin(mode); }, [] { glEnd(); },
            [](GLfloat r, GLfloat g, GLfloat b) { glColor3f(r, g, b); },
            [](GLfloat x, GLfloat y) { glVertex2f(x, y); }};
}

// The slot starts out holding the GL calls; anything that replaces it receives every later shape
// stream.
Slot<ShapeEmitter> shapeEmitterVar("shapeEmitter", glShapeEmitter());

std::int64_t gridColumns(const GridBounds& bounds) {
    // The subtraction is done in 64 bits so it cannot overflow: lo = INT32_MIN and hi = INT32_MAX
    // give 2^32, and inverted bounds give 0.
    const std::int64_t n = std::int64_t{bounds.gb_iHi} - bounds.gb_iLo + 1;
    return n > 0 ? n : 0;
}

std::int64_t gridRows(const GridBounds& bounds) {
    const std::int64_t n = std::int64_t{bounds.gb_jHi} - bounds.gb_jLo + 1;
    return n > 0 ? n : 0;
}

void renderSmallShapes(RgbColorSpace, SmallShape shape, const ShapeGrid<RgbTriple>& grid) {
    drawShapes<RgbColorSpace>(shape, grid.bounds(), grid.cells());
}

void renderSmallShapes(HslColorSpace, SmallShape shape, const ShapeGrid<HslColour>& grid) {
    drawShapes<HslColorSpace>(shape, grid.bounds(), grid.cells());
}

void frameSquareVertices() {
    const ShapeEmitter emit = shapeEmitterVar.get();
    emit.se_vertex(-1.0f, -1.0f);
    emit.se_vertex(-1.0f, 1.0f);
    emit.se_vertex(1.0f, 1.0f);
    emit.se_vertex(1.0f, -1.0f);
}

void renderDisk(float cx, float cy, float rx, float ry) {
    const ShapeEmitter emit = shapeEmitterVar.get();
    emit.se_begin(GL_TRIANGLE_FAN);
    emit.se_vertex(cx, cy);
    const std::int64_t n = diskSegments(rx, ry);
    // With no segment the step 2 pi / n is undefined: the fan keeps its centre alone, as for n < 0.
    if (n >= 1) {
        const float step = fullTurn / static_cast<float>(n);
        // i runs up to n inclusive, so there are n + 1 rim vertices and the last one repeats angle
        // 0 to close the fan; e.g. rx = ry = 0.5 gives n = 64 and 65 rim vertices.
        for (std::int64_t i = 0; i <= n; ++i) {
            const float a = step * static_cast<float>(i);
            emit.se_vertex(cx + rx * std::cos(a), cy + ry * std::sin(a));
        }
    }
    emit.se_end();
}

void renderDisk(Vec2 centre, std::pair<float, float> radii) {
    renderDisk(centre.x, centre.y, radii.first, radii.second);
}

Slot<std::vector<std::array<float, 3>>> gridColourSeedsVar("gridColourSeeds");

const std::vector<std::array<float, 3>>& gridColourSeeds() {
    // The seeds are built on the first call only, and every later call returns the same kept
    // vector.
    if (!gridColourSeedsVar.isFilled()) {
        std::vector<std::array<float, 3>> seeds;
        seeds.reserve(squareGridCells);
        // The stream is walked only until 2209 triples have been taken, which is 6627 stream
        // elements.
        for (const std::array<float, 3>& triple : struct3(randomStream(0))) {
            seeds.push_back(triple);
            if (seeds.size() == squareGridCells) break;
        }
        gridColourSeedsVar.fill(std::move(seeds));
    }
    return gridColourSeedsVar.get();
}

namespace {

// The square grid's cells, rebuilt every frame in storage that stays from frame to frame.
Slot<std::vector<ShapeCell<RgbTriple>>> squareGridCellsVar("squareGridCells", {});

}  // namespace

void renderSquareGrid(float valueScale, float phase, float baseHue) {
    const std::vector<std::array<float, 3>>& seeds = gridColourSeeds();
    // clear() keeps the vector's capacity, so after the first frame rebuilding the cells reuses
    // the same storage.
    std::vector<ShapeCell<RgbTriple>>& cells = squareGridCellsVar.getMut();
    cells.clear();
    cells.reserve(squareGridCells);
    // k follows i slowest, j fastest, the same order in which drawShapes reads the cells, so seed
    // k always colours square k.
    std::size_t k = 0;
    for (std::int32_t i = 0; i < squareGridSide; ++i) {
        // di and dj measure the distance from the centre square (23, 23) of indices 0..46; the
        // corner (0, 0) lies sqrt(2 * 529), about 32.5, away.
        const float di = static_cast<float>(i) - squareGridMiddle;
        const float di2 = di * di;
        for (std::int32_t j = 0; j < squareGridSide; ++j, ++k) {
            const float dj = static_cast<float>(j) - squareGridMiddle;
            // Since the sine lies in [-1, 1], every size lies between 0.2 and 1.0 of a cell.
            const float size = 0.6f + 0.4f * std::sin(rippleFrequency * std::sqrt(dj * dj + di2) + phase);
            const auto [x1, x2, x3] = seeds[k];
            // The hue moves around baseHue and frac wraps it back into one turn; e.g. baseHue 0.6
            // with x1 = 0.75 gives 0.65.
            const float hue = frac(baseHue + (x1 - 0.5f) * 0.2f);
            const float saturation = 0.4f + 0.6f * x2;
            const float lightness = valueScale * (0.1f + 0.8f * x3);
            cells.push_back({hslToRgb(hue, saturation, lightness), size});
        }
    }
    // Bounds 0..46 on both axes give nx = ny = 47, which matches the 2209 cells just built.
    const GridBounds bounds{0, 0, squareGridSide - 1, squareGridSide - 1};
    drawShapes<RgbColorSpace>(SmallShape::SmallSquare, bounds, std::span<const ShapeCell<RgbTriple>>(cells));
}

void renderSquareGridHue(float baseHue) { renderSquareGrid(1.0f, 0.15f, baseHue); }
