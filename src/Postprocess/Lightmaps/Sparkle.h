// The sparkle grid: 16 x 16 disks, one lit a tick (1/64 beat) from the noise table, every one
// fading with the music clock, and the refill of all cells at once.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "Framework/Colour.h"
#include "base/Slot.h"

// Cells of the sparkle grid per side; the cell array holds side * side HSL colours, cell (i, j)
// at 16 i + j.
inline constexpr std::int32_t sparkleSide = 16;
using SparkleCells = std::array<HslColour, std::size_t{sparkleSide} * sparkleSide>;
// The grid's cells, all (0, 0, 0) at first.
extern Slot<SparkleCells> sparkleCellsVar;
// The beat up to which the grid has seeded and faded its cells.
extern Slot<float> sparkleBeatVar;
// The start beat of the last refill on change.
extern Slot<float> sparkleStartVar;
// The most ticks one advance covers: a previous beat further back counts as this many ticks
// before now, since older ticks would have faded below any visible level (e^-40 of their peak).
inline constexpr std::int64_t sparkleTickLimit = 4096;

// Advances the cells from beat prev to beat now: lights one random cell for each tick (1/64 beat)
// from prev to now, both included (prev no further back than sparkleTickLimit ticks), then fades
// every cell by the time elapsed. A clock that moved back seeds nothing and leaves the cells as they are;
// a NaN now changes nothing, and a NaN prev counts as now.
void sparkleAdvance(float prev, float now);
// Advances the grid to the music clock's beat and draws its cells as disks of size 0.97 in their
// HSL colours, in the current GL state.
void sparkleGrid();
// Writes every cell from the noise table at noiseOffset + 3 (i + 16 j): hues near 0.3, lightness
// 0.2 to 1.0.
void sparkleRefill(std::int32_t noiseOffset);
// When startBeat differs from the last refill's start beat (NaN always differs): records it as the
// start and as the grid's beat, then refills.
void sparkleRefillOnChange(std::int32_t noiseOffset, float startBeat);
// The 256 cells (i, j) in refill order, i outer, j inner; computed once.
const std::vector<std::pair<std::int32_t, std::int32_t>>& sparkleCellOrder();
extern Slot<std::vector<std::pair<std::int32_t, std::int32_t>>> sparkleCellOrderVar;
