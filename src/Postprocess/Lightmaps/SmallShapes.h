// The small-shape grids and the filled ellipse: the 2-D shape renderers that the parts and the
// lightmap grid families draw with.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "Framework/Colour.h"
#include "Framework/OpenGL/GLHelpers.h"
#include "base/Error.h"
#include "base/Vec.h"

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

namespace lightmaps_detail {

// Draws cells laid out over the bounds as renderSmallShapes draws a grid, without building one:
// the caller holds exactly nx * ny cells (the square grid rebuilds its cells each frame in place).
void renderRgbCells(SmallShape shape, const GridBounds& bounds, std::span<const ShapeCell<RgbTriple>> cells);

}  // namespace lightmaps_detail

// ---- filled ellipse ----

// Draws one filled ellipse centred at (cx, cy) with radii rx and ry as a triangle fan: the centre,
// then n + 1 rim vertices counter-clockwise from angle 0, n = ceiling(32 * (1 + rx + ry)). When
// n < 1 the fan holds the centre alone. Sets no colour or other state.
void renderDisk(float cx, float cy, float rx, float ry);
// renderDisk(centre.x, centre.y, radii.first, radii.second).
void renderDisk(Vec2 centre, std::pair<float, float> radii);
