// The band layers' lists are cut from their sequences on first use and kept; each band is drawn
// through the emitter slot as an annulus, a stripe or a square frame.
#include "Postprocess/Lightmaps/RingsAndStripes.h"

#include <array>
#include <cmath>

#include "Framework/Colour.h"
#include "Framework/Misc.h"
#include "Postprocess/Lightmaps/Common.h"
#include "base/MathConstants.h"
#include "platform/GL.h"

using lightmaps_detail::toInt32Range;

namespace {

// The maker runs only while the slot is empty, and later calls return the stored list. The
// returned reference stays valid for as long as the slot holds that list.
template <typename Make>
const std::vector<Band>& keptBands(Slot<std::vector<Band>>& slot, Make make) {
    if (!slot.isFilled()) slot.fill(make());
    return slot.get();
}

}  // namespace

// ---- scrolled ring and stripe layers ----

Slot<std::vector<Band>> ringBandsVar("ringBands");
Slot<std::vector<Band>> ringBandsAlternatingVar("ringBandsAlternating");
Slot<std::vector<Band>> stripeBandsVar("stripeBands");
Slot<std::vector<Band>> stripeBandsAlternatingVar("stripeBandsAlternating");

const std::vector<Band>& ringBands() {
    // Keeps only the part of the ring sequence that lies below one.
    return keptBands(ringBandsVar, [] { return bandsBelowOne(ringBandSequence()); });
}
const std::vector<Band>& ringBandsAlternating() {
    return keptBands(ringBandsAlternatingVar, [] { return bandsBelowOne(flipFlop(0.0f, ringBandSequence())); });
}
const std::vector<Band>& stripeBands() {
    return keptBands(stripeBandsVar, [] { return bandsBelowOne(stripeBandSequence()); });
}
const std::vector<Band>& stripeBandsAlternating() {
    return keptBands(stripeBandsAlternatingVar, [] { return bandsBelowOne(flipFlop(0.4f, stripeBandSequence())); });
}

// Scales the mean ring circumference by 1608.4955 / 25. For s = 0 and e = 0.1 that gives 9.1,
// floored to 9, plus 16 makes 25 segments. The floor is saturated before and after adding 16, so
// the sum stays within 32 bits. A NaN input gives 0 segments and an empty quad list.
std::int32_t ringSegments(float s, float e) {
    const float circumference = ((1608.4955f * (s + e)) * 1.4142135f) / 25.0f;
    if (std::isnan(circumference)) return 0;
    return static_cast<std::int32_t>(toInt32Range(toInt32Range(ifloor(circumference)) + 16));
}

// Radii are the band values times sqrt 2, so a band ending at 1 reaches the frame square's
// corners. Each segment is one quad from angle i/n to (i+1)/n of a full turn, running along the
// inner edge and back along the outer edge.
void renderScrolledRings(bool mode, float offset, float alpha) {
    const ShapeEmitter emit = shapeEmitterVar.get();
    for (const Band& band : scrollIt(offset, mode ? ringBandsAlternating() : ringBands())) {
        const auto [r, g, b] = band.band_colour;
        emit.se_colour4(r, g, b, alpha);
        const std::int32_t n = ringSegments(band.band_start, band.band_end);
        const float rs = 1.4142135f * band.band_start;
        const float re = 1.4142135f * band.band_end;
        const float count = static_cast<float>(n);
        emit.se_begin(GL_QUADS);
        for (std::int32_t i = 0; i < n; ++i) {
            const float a = (twoPi * static_cast<float>(i)) / count;
            const float a2 = (twoPi * static_cast<float>(i + 1)) / count;
            emit.se_vertex(rs * std::cos(a), rs * std::sin(a));
            emit.se_vertex(rs * std::cos(a2), rs * std::sin(a2));
            emit.se_vertex(re * std::cos(a2), re * std::sin(a2));
            emit.se_vertex(re * std::cos(a), re * std::sin(a));
        }
        emit.se_end();
    }
}

void renderStripes(std::span<const Band> bands) {
    const ShapeEmitter emit = shapeEmitterVar.get();
    for (const Band& band : bands) {
        const auto [r, g, b] = band.band_colour;
        // With this mapping v = 0.25 gives y = -0.5, and the unit range covers the square's full
        // height.
        const float y0 = -1.0f + 2.0f * band.band_start;
        const float y1 = -1.0f + 2.0f * band.band_end;
        emit.se_colour(r, g, b);
        emit.se_begin(GL_QUADS);
        emit.se_vertex(-1.0f, y0);
        emit.se_vertex(1.0f, y0);
        emit.se_vertex(1.0f, y1);
        emit.se_vertex(-1.0f, y1);
        emit.se_end();
    }
}

void renderScrolledStripes(bool mode, float offset) {
    renderStripes(scrollIt(offset, mode ? stripeBandsAlternating() : stripeBands()));
}

// ---- square band frames ----

void renderSquareBands(std::span<const Band> bands) {
    // Corners sit at 45, 135, 225 and 315 degrees, so a radius r puts them at (plus or minus
    // r/sqrt 2, plus or minus r/sqrt 2). A band from 0.2 to 0.3 gives radii 0.29284 and 0.41426, a
    // frame with a half-side from about 0.207 to 0.293. The 0.01 trims leave a thin gap between
    // adjacent frames.
    const ShapeEmitter emit = shapeEmitterVar.get();
    for (const Band& band : bands) {
        const auto [r, g, b] = band.band_colour;
        emit.se_colour(r, g, b);
        const float rIn = 1.4142f * band.band_start + 0.01f;
        const float rOut = 1.4142f * band.band_end - 0.01f;
        emit.se_begin(GL_QUADS);
        for (int k = 0; k < 4; ++k) {
            const float a = twoPi * (0.125f + static_cast<float>(k) / 4.0f);
            const float a2 = twoPi * (0.125f + static_cast<float>(k + 1) / 4.0f);
            emit.se_vertex(rIn * std::cos(a), rIn * std::sin(a));
            emit.se_vertex(rIn * std::cos(a2), rIn * std::sin(a2));
            emit.se_vertex(rOut * std::cos(a2), rOut * std::sin(a2));
            emit.se_vertex(rOut * std::cos(a), rOut * std::sin(a));
        }
        emit.se_end();
    }
}

// The colour tuples never run out, so the loop ends only when a stepped band no longer starts
// below one. Hue example: with y2 = 0.5 and offset 0, k = 0 gets 0.9 (including the even-band 0.3)
// and k = 1 gets 0.7. The list is scrolled only after it is built, so offset both shifts the hues
// and moves the frames.
std::vector<Band> squareBandPatternBands(bool alternate, float offset) {
    std::vector<Band> bands;
    Band previous{0.0f, 0.0f, {}};
    std::int32_t k = 0;
    for (const std::array<float, 4>& tuple : bandColourTuples()) {
        const auto [y1, y2, y3, y4] = tuple;
        float h = 0.6f + (y2 - 0.5f) * 0.15f;
        h = h + 0.15f * offset;
        h = h + 0.1f * static_cast<float>(k);
        if (k % 2 == 0) h = h + 0.3f;
        const BandSpec spec{0.1f, hslToRgb(frac(h), 0.4f + 0.4f * y3, 0.1f + 0.8f * y4)};
        const Band band = bandStep(previous, spec);
        if (!bandStartsBelowOne(band)) break;
        // Shading is chosen by the band's position k before scrolling, not by where the band ends
        // up.
        bands.push_back(alternate && k % 2 == 1 ? shadeBand(0.15f, band) : band);
        previous = band;
        ++k;
    }
    return scrollIt(offset, bands);
}

void squareBandPattern(bool alternate, float offset) { renderSquareBands(squareBandPatternBands(alternate, offset)); }

// ---- crossed stripes ----

Slot<std::vector<Band>> orangeBandsVar("orangeBands");
Slot<std::vector<Band>> orangeBandsAlternatingVar("orangeBandsAlternating");
Slot<std::vector<Band>> cyanBandsVar("cyanBands");
Slot<std::vector<Band>> cyanBandsAlternatingVar("cyanBandsAlternating");

const std::vector<Band>& orangeBands() {
    return keptBands(orangeBandsVar, [] { return bandsBelowOne(orangeBandSequence()); });
}
const std::vector<Band>& orangeBandsAlternating() {
    return keptBands(orangeBandsAlternatingVar, [] { return bandsBelowOne(flipFlop(0.2f, orangeBandSequence())); });
}
const std::vector<Band>& cyanBands() {
    return keptBands(cyanBandsVar, [] { return bandsBelowOne(cyanBandSequence()); });
}
const std::vector<Band>& cyanBandsAlternating() {
    return keptBands(cyanBandsAlternatingVar, [] { return bandsBelowOne(flipFlop(0.2f, cyanBandSequence())); });
}

// Uses the same mapping as renderStripes, but on x: v = 0.75 gives x = 0.5.
void renderVerticalStripes(std::span<const Band> bands) {
    const ShapeEmitter emit = shapeEmitterVar.get();
    for (const Band& band : bands) {
        const auto [r, g, b] = band.band_colour;
        const float x0 = -1.0f + 2.0f * band.band_start;
        const float x1 = -1.0f + 2.0f * band.band_end;
        emit.se_colour(r, g, b);
        emit.se_begin(GL_QUADS);
        emit.se_vertex(x0, -1.0f);
        emit.se_vertex(x0, 1.0f);
        emit.se_vertex(x1, 1.0f);
        emit.se_vertex(x1, -1.0f);
        emit.se_end();
    }
}

// The orange stripes draw with the caller's blend state, and only the cyan set is added on top.
// Selecting the model-view stack before reading it makes the saved matrix and the turn act on the
// same stack, which stays current afterwards. The sqrt 2 enlargement lets a turned stripe still
// reach the square's corners.
void renderCrossedStripes(bool mode, float offset, float angle) {
    renderStripes(scrollIt(offset, mode ? orangeBandsAlternating() : orangeBands()));
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glMatrixMode(GL_MODELVIEW);
    // The turn and the enlargement belong to the second set alone: the caller's matrix comes back
    // afterwards, so repeated calls do not pile turns on each other.
    std::array<GLfloat, 16> callerMatrix{};
    glGetFloatv(GL_MODELVIEW_MATRIX, callerMatrix.data());
    // glRotatef takes degrees, so the radian angle is converted first.
    glRotatef(angle * degreesPerRadian, 0.0f, 0.0f, 1.0f);
    glScalef(1.4142135f, 1.4142135f, 1.4142135f);
    renderVerticalStripes(scrollIt(offset, mode ? cyanBandsAlternating() : cyanBands()));
    glLoadMatrixf(callerMatrix.data());
    glDisable(GL_BLEND);
}
