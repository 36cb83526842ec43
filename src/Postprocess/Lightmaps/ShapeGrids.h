// The square, triangle, pulsing square and disk grids: small-shape grids over the frame square in
// fixed random colours from the module's random stream.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "Framework/OpenGL/GLHelpers.h"
#include "Postprocess/Lightmaps/SmallShapes.h"
#include "base/Slot.h"

// ---- square grid ----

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

// ---- triangle, pulsing square and disk grids ----

// The first 625 square-grid colours of hue 0.0; computed once.
const std::vector<RgbTriple>& triangleGridColours();
extern Slot<std::vector<RgbTriple>> triangleGridColoursVar;
// The 400 pulse seeds: the random stream from 0 grouped by four; computed once.
const std::vector<std::array<float, 4>>& pulseSeeds();
extern Slot<std::vector<std::array<float, 4>>> pulseSeedsVar;
// The 256 disk colours around hue 0.3; computed once.
const std::vector<RgbTriple>& diskGridColours();
extern Slot<std::vector<RgbTriple>> diskGridColoursVar;

// Draws 25 x 25 triangles of the given size in fixed random colours near red.
void triangleNoiseGrid(float size);
// The 20 x 20 grid of pulsingSquareGrid: colours near hue 0.1, sizes 0.6 + 0.38 cos(3 y4 + phase).
ShapeGrid<RgbTriple> pulsingSquareCells(float phase);
// Draws pulsingSquareCells(phase) as squares.
void pulsingSquareGrid(float phase);
// Draws 16 x 16 disks of the given size in fixed random colours near hue 0.3.
void renderDiskGrid(float size);
