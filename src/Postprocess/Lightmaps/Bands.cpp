// Band arithmetic and the band sequences; the run ends (with the failure text of its step) where a
// band list or a finite input runs out.
#include "Postprocess/Lightmaps/Bands.h"

#include <cmath>

#include "Framework/Colour.h"
#include "Framework/Misc.h"
#include "Postprocess/Lightmaps/Common.h"
#include "base/Error.h"

using lightmaps_detail::noiseAt;

namespace {

BandSpec bandSpec(float width, float hue, float saturation, float lightness) {
    return {width, hslToRgb(hue, saturation, lightness)};
}

// A slot is filled only once, so the rule passed on later calls is not used after the first.
BandSequence& keptSequence(Slot<BandSequence>& slot, BandSequence::SpecRule rule) {
    // Every layer's bands come from the quadruples of the random stream that starts at index 1.
    if (!slot.isFilled()) slot.fill(BandSequence(1, rule));
    return slot.getMut();
}

}  // namespace

// An even count means the missing element would have been an unshaded band (flip) and an odd count
// a shaded one (flop); e.g. a 3-band input asked for a fourth band fails with flop.
void lightmaps_detail::FlipFlopEnd::fail(std::size_t count) {
    unrecoverableFailure(count % 2 == 0 ? "Lightmaps:131:2-30|function flip" : "Lightmaps:132:2-79|function flop");
}

std::vector<Band> scrollIt(float offset, std::span<const Band> bands) {
    if (bands.empty()) unrecoverableFailure("Lightmaps:(135,0)-(144,15)|function scrollIt");
    std::vector<Band> scrolled;
    scrolled.reserve(bands.size() + 1);
    for (const Band& band : bands) {
        // Example with offset 0.1: band 0.8..0.95 gives s = 0.9 and t = frac(1.05) = 0.05, and |d|
        // = 0.85 splits it into (0.9, 1) and (0, 0.05); band 0.2..0.3 gives 0.3..0.4 and stays
        // whole.
        const float s = frac(band.band_start + offset);
        // Capping the end first means a band that runs past the unit range scrolls as if it ended
        // at 1.0.
        const float e = band.band_end >= 1.0f ? 1.0f : band.band_end;
        const float t = frac(e + offset);
        const float d = s - t;
        if (std::fabs(d) < 0.5f) {
            scrolled.push_back({s, t, band.band_colour});
        } else {
            scrolled.push_back({s, 1.0f, band.band_colour});
            scrolled.push_back({0.0f, t, band.band_colour});
        }
    }
    return scrolled;
}

Band shadeBand(float k, const Band& band) {
    const auto [r, g, b] = band.band_colour;
    return {band.band_start, band.band_end, {r * k, g * k, b * k}};
}

Band bandStep(const Band& previous, const BandSpec& spec) {
    // Each band starts exactly where the previous one ends, so the bands tile the range without
    // gaps or overlaps.
    return {previous.band_end, previous.band_end + spec.spec_width, spec.spec_colour};
}

bool bandStartsBelowOne(const Band& band) { return band.band_start < 1.0f; }

BandSpec makeStripeBandSpec(float a, float b, float c, float d) {
    // Width grows linearly with a from 0.007, the hue is shifted from 0.6 turn by (b - 0.5) * 0.2,
    // and the lightness scales with d; e.g. a = 0.5 gives a width of 0.022.
    return bandSpec(0.007f + 0.03f * a, frac(0.6f + (b - 0.5f) * 0.2f), 0.6f + 0.4f * c, 0.8f * d);
}

BandSpec makeRingBandSpec(float a, float b, float c, float d) {
    return bandSpec(0.01f + 0.05f * a, frac(0.1f + (b - 0.5f) * 0.2f), 0.6f + 0.4f * c, 0.8f * d);
}

BandSpec makeOrangeBandSpec(float a, float b, float c, float d) {
    return bandSpec(0.01f + 0.04f * a, frac(0.1f + (b - 0.5f) * 0.2f), 0.6f + 0.4f * c, 0.6f * d);
}

BandSpec makeCyanBandSpec(float a, float b, float c, float d) {
    return bandSpec(0.01f + 0.04f * a, frac(0.5f + (b - 0.5f) * 0.2f), 0.6f + 0.4f * c, 0.6f * d);
}

Band BandSequence::at(std::size_t k) {
    // Every missing band up to k is computed in order, because each one needs the end of the band
    // before it; e.g. reading band 1000 first computes 1001 bands.
    while (bs_bands.size() <= k) {
        // Quadruple n holds stream elements 4n .. 4n + 3.
        const std::int64_t first = std::int64_t{bs_start} + 4 * static_cast<std::int64_t>(bs_bands.size());
        const BandSpec spec = bs_rule(noiseAt(first), noiseAt(first + 1), noiseAt(first + 2), noiseAt(first + 3));
        // The seed band ends at 0.0, so band 0 starts at 0.0.
        const Band previous = bs_bands.empty() ? Band{0.0f, 0.0f, {}} : bs_bands.back();
        bs_bands.push_back(bandStep(previous, spec));
    }
    // A copy is returned because a later push_back can reallocate bs_bands and invalidate any
    // reference into it.
    return bs_bands[k];
}

Slot<BandSequence> stripeBandSequenceVar("stripeBandSequence");
Slot<BandSequence> ringBandSequenceVar("ringBandSequence");
Slot<BandSequence> orangeBandSequenceVar("orangeBandSequence");
Slot<BandSequence> cyanBandSequenceVar("cyanBandSequence");

// All four sequences start at stream index 1 (through keptSequence), so the same quadruple k
// drives band k of each layer.
BandSequence& stripeBandSequence() { return keptSequence(stripeBandSequenceVar, makeStripeBandSpec); }
BandSequence& ringBandSequence() { return keptSequence(ringBandSequenceVar, makeRingBandSpec); }
BandSequence& orangeBandSequence() { return keptSequence(orangeBandSequenceVar, makeOrangeBandSpec); }
BandSequence& cyanBandSequence() { return keptSequence(cyanBandSequenceVar, makeCyanBandSpec); }
