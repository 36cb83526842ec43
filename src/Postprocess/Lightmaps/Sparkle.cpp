// The sparkle cells live in their slots from frame to frame; each frame advances them to the music
// clock's beat before they are drawn as disks.
#include "Postprocess/Lightmaps/Sparkle.h"

#include <algorithm>
#include <cmath>

#include "Framework/Misc.h"
#include "Postprocess/Lightmaps/Common.h"
#include "Postprocess/Lightmaps/SmallShapes.h"
#include "audio/BeatClock.h"

using lightmaps_detail::noiseAt;
using lightmaps_detail::toInt32Range;

Slot<SparkleCells> sparkleCellsVar("sparkleCells", SparkleCells{});
Slot<float> sparkleBeatVar("sparkleBeatVar", 0.0f);
Slot<float> sparkleStartVar("sparkleStartVar", 0.0f);
Slot<std::vector<std::pair<std::int32_t, std::int32_t>>> sparkleCellOrderVar("sparkleCellOrder");

void sparkleAdvance(float prev, float now) {
    // A beat that is not a number names no tick and no elapsed time: without a clock nothing
    // moves, and a NaN start (a refill may store one) restarts the grid at the clock's beat.
    if (std::isnan(now)) return;
    if (std::isnan(prev)) prev = now;
    SparkleCells& cells = sparkleCellsVar.getMut();
    const float nowTicks = 64.0f * now;
    const std::int64_t last = toInt32Range(ifloor(nowTicks));
    // A long pause (or a first call late in the music) would seed every tick since, and the peak
    // of a tick long after prev overflows (e^88 and more) before the fade takes it back to
    // infinity times 0. Ticks that old fade to nothing anyway: the call starts no earlier than
    // the tick limit before now.
    const float prevTicks = std::max(64.0f * prev, static_cast<float>(last - sparkleTickLimit + 1));
    const std::int64_t first = toInt32Range(iceiling(prevTicks));
    for (std::int64_t i = first; i <= last; ++i) {
        const float r0 = noiseAt(5 * i);
        const float r1 = noiseAt(5 * i + 1);
        const float r2 = noiseAt(5 * i + 2);
        const float r3 = noiseAt(5 * i + 3);
        const auto x = static_cast<std::size_t>(ifloor(16.0f * r0));
        const auto y = static_cast<std::size_t>(ifloor(16.0f * r1));
        const float hue = frac(0.3f + (r2 - 0.5f) * 0.2f);
        const float saturation = 0.4f + 0.6f * r3;
        const float lightness = 1.05f * std::exp(-(prevTicks - static_cast<float>(i)) * 0.01f);
        cells.at(x * sparkleSide + y) = {hue, saturation, lightness};
    }
    // A clock that moved back would brighten every cell instead of fading it.
    const float fade = std::min(1.0f, std::exp(-(nowTicks - prevTicks) * 0.01f));
    for (HslColour& cell : cells) cell.hsl_lightness *= fade;
}

void sparkleGrid() {
    const float prev = sparkleBeatVar.get();
    const float now = readMusicClock().mc_beat;
    sparkleBeatVar.set(now);
    sparkleAdvance(prev, now);
    const SparkleCells& cells = sparkleCellsVar.get();
    std::vector<ShapeCell<HslColour>> shapes;
    shapes.reserve(cells.size());
    for (const HslColour& cell : cells) shapes.push_back({cell, 0.97f});
    const GridBounds bounds{0, 0, sparkleSide - 1, sparkleSide - 1};
    renderSmallShapes(HslColorSpace{}, SmallShape::SmallDisk, ShapeGrid<HslColour>(bounds, std::move(shapes)));
}

const std::vector<std::pair<std::int32_t, std::int32_t>>& sparkleCellOrder() {
    if (!sparkleCellOrderVar.isFilled()) {
        std::vector<std::pair<std::int32_t, std::int32_t>> order;
        order.reserve(std::size_t{sparkleSide} * sparkleSide);
        for (std::int32_t i = 0; i < sparkleSide; ++i) {
            for (std::int32_t j = 0; j < sparkleSide; ++j) order.emplace_back(i, j);
        }
        sparkleCellOrderVar.fill(std::move(order));
    }
    return sparkleCellOrderVar.get();
}

void sparkleRefill(std::int32_t noiseOffset) {
    SparkleCells& cells = sparkleCellsVar.getMut();
    for (const auto& [i, j] : sparkleCellOrder()) {
        // The offset wraps in 32 bits; the table index is its low 16 bits either way.
        const std::int64_t b = std::int64_t{noiseOffset} + 3 * (std::int64_t{i} + 16 * std::int64_t{j});
        const float e2 = noiseAt(b + 2);
        const float e3 = noiseAt(b + 3);
        const float e4 = noiseAt(b + 4);
        cells.at(static_cast<std::size_t>(i * sparkleSide + j)) = {frac(0.3f + (e2 - 0.5f) * 0.2f), 0.4f + 0.6f * e3,
                                                                   0.2f + 0.8f * e4};
    }
}

void sparkleRefillOnChange(std::int32_t noiseOffset, float startBeat) {
    if (sparkleStartVar.get() == startBeat) return;
    sparkleStartVar.set(startBeat);
    sparkleBeatVar.set(startBeat);
    sparkleRefill(noiseOffset);
}
