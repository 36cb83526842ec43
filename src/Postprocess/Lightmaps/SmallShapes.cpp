// The small-shape grids and the filled ellipse, drawn through the emitter slot: squares and
// triangles in one batch a grid, disks and ellipses as fans.
#include "Postprocess/Lightmaps/SmallShapes.h"

#include <array>
#include <cmath>
#include <limits>

#include "Framework/Misc.h"
#include "Postprocess/Lightmaps/Common.h"
#include "base/MathConstants.h"

namespace {

// A sixteenth of a half turn.
constexpr float diskAngleStep = pi / 16.0f;
static_assert(diskAngleStep == 0.19634955f);
constexpr int diskRimVertices = 33;

// Draws the cells of a grid of the given bounds (nx * ny of them, the first index varying slowest).
template <ColorSpace Space>
void drawShapes(SmallShape shape, const GridBounds& bounds, std::span<const ShapeCell<typename Space::Colour>> cells) {
    const ShapeEmitter emit = shapeEmitterVar.get();
    const std::int64_t nx = gridColumns(bounds);
    const std::int64_t ny = gridRows(bounds);
    const bool batched = shape != SmallShape::SmallDisk;
    if (batched) emit.se_begin(shape == SmallShape::SmallSquare ? GL_QUADS : GL_TRIANGLES);
    if (nx > 0 && ny > 0) {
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
                        const float h = s * halfX;
                        emit.se_vertex(x - h, y - h);
                        emit.se_vertex(x - h, y + h);
                        emit.se_vertex(x + h, y + h);
                        emit.se_vertex(x + h, y - h);
                        break;
                    }
                    case SmallShape::SmallTriangle: {
                        const float h = s * halfX;
                        emit.se_vertex(x - h, y - h);
                        emit.se_vertex(x - h, y + h);
                        emit.se_vertex(x + h, y - h);
                        break;
                    }
                    case SmallShape::SmallDisk: {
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
    const float product = 32.0f * ((1.0f + rx) + ry);
    if (std::isnan(product)) return 0;
    constexpr std::int64_t most = std::numeric_limits<std::int32_t>::max();
    constexpr std::int64_t least = std::numeric_limits<std::int32_t>::min();
    const std::int64_t n = iceiling(product);
    return n > most ? most : (n < least ? least : n);
}

}  // namespace

std::int64_t gridColumns(const GridBounds& bounds) {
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

void lightmaps_detail::renderRgbCells(SmallShape shape, const GridBounds& bounds,
                                      std::span<const ShapeCell<RgbTriple>> cells) {
    drawShapes<RgbColorSpace>(shape, bounds, cells);
}

void renderDisk(float cx, float cy, float rx, float ry) {
    const ShapeEmitter emit = shapeEmitterVar.get();
    emit.se_begin(GL_TRIANGLE_FAN);
    emit.se_vertex(cx, cy);
    const std::int64_t n = diskSegments(rx, ry);
    // With no segment the step 2 pi / n is undefined: the fan keeps its centre alone, as for n < 0.
    if (n >= 1) {
        const float step = twoPi / static_cast<float>(n);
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
