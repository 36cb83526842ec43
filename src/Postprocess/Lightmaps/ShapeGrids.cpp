// The square grid rebuilds its rippling cells every frame in storage that stays; the triangle,
// pulsing square and disk grids keep their colours from first use.
#include "Postprocess/Lightmaps/ShapeGrids.h"

#include <cmath>

#include "Framework/Colour.h"
#include "Framework/Misc.h"
#include "Postprocess/Lightmaps/Common.h"

namespace {

// The centre column and row of the square grid, and 19/23 rounded to single precision.
constexpr float squareGridMiddle = 23.0f;
// Scales a cell's distance from the centre into the ripple's sine argument.
constexpr float rippleFrequency = 0.82608694f;
// The number of cells in the square grid, which is also the number of seed triples kept.
constexpr std::size_t squareGridCells = std::size_t{squareGridSide} * squareGridSide;

}  // namespace

Slot<std::vector<std::array<float, 3>>> gridColourSeedsVar("gridColourSeeds");

// Takes the first squareGridCells triples of the stream from index 0 once and keeps them. The
// triangle and disk grids read their colours from the first entries of this same list.
const std::vector<std::array<float, 3>>& gridColourSeeds() {
    if (!gridColourSeedsVar.isFilled()) {
        std::vector<std::array<float, 3>> seeds;
        seeds.reserve(squareGridCells);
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

// Cells are filled row by row, i then j, so k walks the seeds in grid order. Size ripples with the
// distance d from the centre as 0.6 + 0.4 sin(rippleFrequency d + phase), always between 0.2 and
// 1; at the centre with phase 0.15 it is about 0.66. The hue stays within 0.1 of baseHue and
// wraps, so baseHue 0.95 with x1 = 1 gives 0.05.
void renderSquareGrid(float valueScale, float phase, float baseHue) {
    const std::vector<std::array<float, 3>>& seeds = gridColourSeeds();
    std::vector<ShapeCell<RgbTriple>>& cells = squareGridCellsVar.getMut();
    // Clearing keeps the vector's capacity, so after the first frame rebuilding the cell list does
    // not reallocate it.
    cells.clear();
    cells.reserve(squareGridCells);
    std::size_t k = 0;
    for (std::int32_t i = 0; i < squareGridSide; ++i) {
        const float di = static_cast<float>(i) - squareGridMiddle;
        const float di2 = di * di;
        for (std::int32_t j = 0; j < squareGridSide; ++j, ++k) {
            const float dj = static_cast<float>(j) - squareGridMiddle;
            const float size = 0.6f + 0.4f * std::sin(rippleFrequency * std::sqrt(dj * dj + di2) + phase);
            const auto [x1, x2, x3] = seeds[k];
            const float hue = frac(baseHue + (x1 - 0.5f) * 0.2f);
            const float saturation = 0.4f + 0.6f * x2;
            const float lightness = valueScale * (0.1f + 0.8f * x3);
            cells.push_back({hslToRgb(hue, saturation, lightness), size});
        }
    }
    const GridBounds bounds{0, 0, squareGridSide - 1, squareGridSide - 1};
    lightmaps_detail::renderRgbCells(SmallShape::SmallSquare, bounds, cells);
}

// Renders at full lightness with a fixed ripple phase.
void renderSquareGridHue(float baseHue) { renderSquareGrid(1.0f, 0.15f, baseHue); }

// ---- triangle, pulsing square and disk grids ----

namespace {

// These sides give grids of 625, 400 and 256 cells.
constexpr std::int32_t triangleGridSide = 25;
constexpr std::int32_t pulsingGridSide = 20;
constexpr std::int32_t diskGridSide = 16;

// The square grid's colour rule for one seed triple: hue within 0.1 of baseHue, lightness scaled.
RgbTriple seedColour(const std::array<float, 3>& seed, float baseHue, float lightnessBase, float lightnessScale) {
    const auto [x1, x2, x3] = seed;
    return hslToRgb(frac(baseHue + (x1 - 0.5f) * 0.2f), 0.4f + 0.6f * x2, lightnessBase + lightnessScale * x3);
}

// The colour parameters matter only on a slot's first call; later calls return the stored colours
// whatever they are given. seeds.at throws std::out_of_range when count is larger than the seed
// list.
const std::vector<RgbTriple>& keptColours(Slot<std::vector<RgbTriple>>& slot, std::size_t count, float baseHue,
                                          float lightnessBase, float lightnessScale) {
    if (!slot.isFilled()) {
        const std::vector<std::array<float, 3>>& seeds = gridColourSeeds();
        std::vector<RgbTriple> colours;
        colours.reserve(count);
        for (std::size_t k = 0; k < count; ++k) {
            colours.push_back(seedColour(seeds.at(k), baseHue, lightnessBase, lightnessScale));
        }
        slot.fill(std::move(colours));
    }
    return slot.get();
}

// Cells follow the order of the colours and share one size. The bounds assume side * side colours,
// which is what the kept lists hold.
ShapeGrid<RgbTriple> uniformSizeGrid(std::int32_t side, const std::vector<RgbTriple>& colours, float size) {
    std::vector<ShapeCell<RgbTriple>> cells;
    cells.reserve(colours.size());
    for (const RgbTriple& colour : colours) cells.push_back({colour, size});
    return ShapeGrid<RgbTriple>({0, 0, side - 1, side - 1}, std::move(cells));
}

}  // namespace

Slot<std::vector<RgbTriple>> triangleGridColoursVar("triangleGridColours");
Slot<std::vector<std::array<float, 4>>> pulseSeedsVar("pulseSeeds");
Slot<std::vector<RgbTriple>> diskGridColoursVar("diskGridColours");

// Hues cluster around 0, with lightness from 0.1 to 0.9.
const std::vector<RgbTriple>& triangleGridColours() {
    return keptColours(triangleGridColoursVar, std::size_t{triangleGridSide} * triangleGridSide, 0.0f, 0.1f, 0.8f);
}

// The first 400 four-tuples of the stream from index 0. They reuse the same random numbers as the
// square grid's seed triples, grouped differently.
const std::vector<std::array<float, 4>>& pulseSeeds() {
    if (!pulseSeedsVar.isFilled()) {
        constexpr std::size_t count = std::size_t{pulsingGridSide} * pulsingGridSide;
        std::vector<std::array<float, 4>> seeds;
        seeds.reserve(count);
        for (const std::array<float, 4>& seed : struct4(randomStream(0))) {
            seeds.push_back(seed);
            if (seeds.size() == count) break;
        }
        pulseSeedsVar.fill(std::move(seeds));
    }
    return pulseSeedsVar.get();
}

// Hues cluster around 0.3, with lightness from 0 to 0.8, so a disk can come out black.
const std::vector<RgbTriple>& diskGridColours() {
    return keptColours(diskGridColoursVar, std::size_t{diskGridSide} * diskGridSide, 0.3f, 0.0f, 0.8f);
}

void triangleNoiseGrid(float size) {
    renderSmallShapes(RgbColorSpace{}, SmallShape::SmallTriangle,
                      uniformSizeGrid(triangleGridSide, triangleGridColours(), size));
}

// Each cell's y4 offsets its pulse. The size 0.38 cos(3 y4 + phase) + 0.6 stays between 0.22 and
// 0.98; with y4 = 0 and phase 0 it is 0.98. Colours stay within 0.1 of hue 0.1 and are recomputed
// on every call.
ShapeGrid<RgbTriple> pulsingSquareCells(float phase) {
    std::vector<ShapeCell<RgbTriple>> cells;
    cells.reserve(pulseSeeds().size());
    for (const auto& [y1, y2, y3, y4] : pulseSeeds()) {
        const RgbTriple colour = hslToRgb(frac(0.1f + (y1 - 0.5f) * 0.2f), 0.4f + 0.6f * y2, 0.1f + 0.8f * y3);
        cells.push_back({colour, std::cos(3.0f * y4 + phase) * 0.38f + 0.6f});
    }
    return ShapeGrid<RgbTriple>({0, 0, pulsingGridSide - 1, pulsingGridSide - 1}, std::move(cells));
}

void pulsingSquareGrid(float phase) {
    renderSmallShapes(RgbColorSpace{}, SmallShape::SmallSquare, pulsingSquareCells(phase));
}

void renderDiskGrid(float size) {
    renderSmallShapes(RgbColorSpace{}, SmallShape::SmallDisk, uniformSizeGrid(diskGridSide, diskGridColours(), size));
}
