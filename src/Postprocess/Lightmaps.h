// The 2-D shape renderers of the procedural layers: grids of small disks, triangles or squares
// over the frame square, the filled ellipse, and the rippling square grid of the intro's scene.
#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <limits>
#include <ranges>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "Framework/Colour.h"
#include "Framework/Noise.h"
#include "Framework/OpenGL/GLHelpers.h"
#include "base/Error.h"
#include "base/Slot.h"
#include "base/Vec.h"
#include "platform/GL.h"

// ---- the one place the shape renderers reach GL through ----

// The immediate-mode calls that carry every primitive, colour and vertex of the shape renderers.
// The slot holds the GL calls; tests put a recorder there to capture the exact stream.
struct ShapeEmitter {
    void (*se_begin)(GLenum mode);
    void (*se_end)();
    void (*se_colour)(GLfloat r, GLfloat g, GLfloat b);
    void (*se_vertex)(GLfloat x, GLfloat y);
};
// glBegin, glEnd, glColor3f and glVertex2f.
ShapeEmitter glShapeEmitter();
extern Slot<ShapeEmitter> shapeEmitterVar;

// ---- small-shape grids ----

// The shape drawn for every cell of a grid.
enum class SmallShape { SmallDisk, SmallTriangle, SmallSquare };

// One cell: its colour (of the grid's colour type) and its size relative to the cell (1.0 makes a
// square exactly as wide as its cell).
template <typename C>
struct ShapeCell {
    C cell_colour;
    float cell_size;
};

// Inclusive index bounds of a grid: i runs along x (left to right), j along y (bottom to top).
struct GridBounds {
    std::int32_t gb_iLo;
    std::int32_t gb_jLo;
    std::int32_t gb_iHi;
    std::int32_t gb_jHi;
};

// Number of columns (nx) and rows (ny) of the bounds; 0 for an empty range.
std::int64_t gridColumns(const GridBounds& bounds);
std::int64_t gridRows(const GridBounds& bounds);

// An immutable grid of cells with inclusive bounds, the first index varying slowest: cell (i, j)
// is element (i - iLo) * ny + (j - jLo) of the cells it was built from.
template <typename C>
class ShapeGrid {
public:
    // Refuses with DemoError a cell list whose length is not nx * ny of the bounds.
    ShapeGrid(GridBounds bounds, std::vector<ShapeCell<C>> cells) : sg_bounds(bounds), sg_cells(std::move(cells)) {
        const std::int64_t needed = gridColumns(bounds) * gridRows(bounds);
        if (needed != static_cast<std::int64_t>(sg_cells.size())) {
            throw DemoError("shape grid: bounds (" + std::to_string(bounds.gb_iLo) + "," +
                            std::to_string(bounds.gb_jLo) + ")-(" + std::to_string(bounds.gb_iHi) + "," +
                            std::to_string(bounds.gb_jHi) + ") need " + std::to_string(needed) + " cells, given " +
                            std::to_string(sg_cells.size()));
        }
    }

    const GridBounds& bounds() const { return sg_bounds; }
    // All cells in storage order.
    std::span<const ShapeCell<C>> cells() const { return sg_cells; }
    // Cell (i, j); an index outside the bounds raises DemoError.
    const ShapeCell<C>& at(std::int32_t i, std::int32_t j) const {
        const std::int64_t di = std::int64_t{i} - sg_bounds.gb_iLo;
        const std::int64_t dj = std::int64_t{j} - sg_bounds.gb_jLo;
        const std::int64_t nx = gridColumns(sg_bounds);
        const std::int64_t ny = gridRows(sg_bounds);
        if (di < 0 || di >= nx || dj < 0 || dj >= ny) {
            throw DemoError("shape grid: cell (" + std::to_string(i) + "," + std::to_string(j) +
                            ") lies outside the grid");
        }
        return sg_cells[static_cast<std::size_t>(di * ny + dj)];
    }

private:
    GridBounds sg_bounds;
    std::vector<ShapeCell<C>> sg_cells;
};

// The colour interfaces: how a grid's cell colour becomes the (r, g, b) sent with glColor3f.
template <typename S>
concept ColorSpace = requires(const typename S::Colour& colour) {
    { S::toRGB(colour) } -> std::same_as<RgbTriple>;
};
// (r, g, b) cells, passed on unchanged.
struct RgbColorSpace {
    using Colour = RgbTriple;
    static RgbTriple toRGB(const RgbTriple& colour) { return colour; }
};
// (hue, saturation, lightness) cells, hue in turns, converted by hslToRgb without clamping.
struct HslColorSpace {
    using Colour = HslColour;
    static RgbTriple toRGB(const HslColour& colour) { return hslToRgb(colour); }
};

// Draws every cell of the grid as a shape of the kind, tiling the square from -1 to 1 on both
// axes of the current frame, column by column, each column bottom to top; each cell flat in its
// converted colour. Squares and triangles go in one GL_QUADS / GL_TRIANGLES batch (issued also for
// an empty grid), disks as one 34-vertex fan each. Leaves the last cell's colour current and
// changes no other GL state.
void renderSmallShapes(RgbColorSpace colourSpace, SmallShape shape, const ShapeGrid<RgbTriple>& grid);
void renderSmallShapes(HslColorSpace colourSpace, SmallShape shape, const ShapeGrid<HslColour>& grid);

// Issues the four corners of the frame square (-1, -1), (-1, 1), (1, 1), (1, -1) as vertices, in
// the order a square cell is emitted; the caller brackets them in glBegin(GL_QUADS) / glEnd.
void frameSquareVertices();

// ---- filled ellipse ----

// Draws one filled ellipse centred at (cx, cy) with radii rx and ry as a triangle fan: the centre,
// then n + 1 rim vertices counter-clockwise from angle 0, n = ceiling(32 * (1 + rx + ry)). When
// n < 1 the fan holds the centre alone. Sets no colour or other state.
void renderDisk(float cx, float cy, float rx, float ry);
// renderDisk(centre.x, centre.y, radii.first, radii.second).
void renderDisk(Vec2 centre, std::pair<float, float> radii);

// ---- square grid ----

// The module's reproducible random stream from index `start`: element n is the noise table's
// float at (start + n) & 0xffff, for element indices start + n up to 2147483647.
inline auto randomStream(std::int32_t start) {
    return std::views::iota(std::int64_t{start}, std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) |
           std::views::transform([](std::int64_t index) { return randomFloat(static_cast<std::int32_t>(index)); });
}

// Number of squares on each side of the square grid.
inline constexpr std::int32_t squareGridSide = 47;

// The 2209 colour seeds of the square grid: the random stream from 0 grouped into triples, taken
// from the noise table on first use and kept for the process.
const std::vector<std::array<float, 3>>& gridColourSeeds();
extern Slot<std::vector<std::array<float, 3>>> gridColourSeedsVar;

// Draws the 47 x 47 square grid over the frame square: sizes ripple radially from the centre
// (0.6 + 0.4 sin(19/23 * distance + phase)), colours are fixed random variations of baseHue (in
// turns) with their lightness scaled by valueScale.
void renderSquareGrid(float valueScale, float phase, float baseHue);
// renderSquareGrid(1.0, 0.15, baseHue).
void renderSquareGridHue(float baseHue);
