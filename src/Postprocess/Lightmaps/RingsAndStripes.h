// The layers drawn from band lists: scrolled rings and stripes, square band frames and the crossed
// stripes.
#pragma once

#include <cstdint>
#include <span>
#include <tuple>
#include <vector>

#include "Postprocess/Lightmaps/Bands.h"
#include "base/Slot.h"

// ---- scrolled ring and stripe layers ----

// The ring and stripe layers' band lists, cut to the unit range on first use and kept: plain, and
// with every second band black (rings) or at 40 % (stripes).
const std::vector<Band>& ringBands();
const std::vector<Band>& ringBandsAlternating();
const std::vector<Band>& stripeBands();
const std::vector<Band>& stripeBandsAlternating();
extern Slot<std::vector<Band>> ringBandsVar;
extern Slot<std::vector<Band>> ringBandsAlternatingVar;
extern Slot<std::vector<Band>> stripeBandsVar;
extern Slot<std::vector<Band>> stripeBandsAlternatingVar;

// Segment count of a ring from radius sqrt 2 * s to sqrt 2 * e: grows with its mean circumference,
// 16 at the centre.
std::int32_t ringSegments(float s, float e);
// Draws the ring bands scrolled by offset as flat annuli around the origin, the unit range mapped
// onto radii 0 to sqrt 2, each in its colour with the given alpha. Changes only the current colour.
void renderScrolledRings(bool mode, float offset, float alpha);
// Draws each band as a horizontal stripe across x from -1 to 1, y = -1 + 2 v. Changes only the
// current colour.
void renderStripes(std::span<const Band> bands);
// renderStripes of the stripe bands scrolled by offset.
void renderScrolledStripes(bool mode, float offset);

// ---- square band frames ----

// Draws each band as a square frame around the origin, inner radius 1.4142 start + 0.01, outer
// 1.4142 end - 0.01, corners on the diagonals. Changes only the current colour.
void renderSquareBands(std::span<const Band> bands);
// The ten-band frame pattern of width 0.1 each, hues drifting with offset, every second band at
// 0.15 when alternate, scrolled outward by offset.
std::vector<Band> squareBandPatternBands(bool alternate, float offset);
// Draws squareBandPatternBands(alternate, offset).
void squareBandPattern(bool alternate, float offset);

// ---- crossed stripes ----

// The crossed layer's band lists, cut to the unit range on first use and kept: plain, and with
// every second band at 20 %.
const std::vector<Band>& orangeBands();
const std::vector<Band>& orangeBandsAlternating();
const std::vector<Band>& cyanBands();
const std::vector<Band>& cyanBandsAlternating();
extern Slot<std::vector<Band>> orangeBandsVar;
extern Slot<std::vector<Band>> orangeBandsAlternatingVar;
extern Slot<std::vector<Band>> cyanBandsVar;
extern Slot<std::vector<Band>> cyanBandsAlternatingVar;

// Draws each band as a vertical stripe over the full height, x = -1 + 2 v. Changes only the
// current colour.
void renderVerticalStripes(std::span<const Band> bands);
// Draws the orange bands as horizontal stripes, then adds (blend one, one) the cyan bands as
// vertical stripes turned by angle (radians) and enlarged by sqrt 2, both scrolled by offset.
// Leaves blending off with the function (one, one); the model-view matrix is the caller's again.
void renderCrossedStripes(bool mode, float offset, float angle);
// renderCrossedStripes with the offset read from the first field of the record.
template <typename Record>
void renderCrossedStripesFrom(bool mode, const Record& offsetRecord, float angle) {
    renderCrossedStripes(mode, static_cast<float>(std::get<0>(offsetRecord)), angle);
}
