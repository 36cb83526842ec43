// The HSL to RGB conversion every procedural layer shares.
#include "Framework/Colour.h"

#include <cmath>

namespace {

// The channel's hue position wrapped into [0, 1): t - floor(t).
float wrapTurn(float t) { return t - std::floor(t); }

// One channel from its shifted hue t: rising over [0, 1/6), flat at q up to 1/2, falling to p
// at 2/3, flat at p after that.
float channel(float p, float q, float t) {
    if (t < 1.0f / 6.0f) return p + (q - p) * 6.0f * t;
    if (t < 0.5f) return q;
    if (t < 2.0f / 3.0f) return p + (q - p) * 6.0f * (2.0f / 3.0f - t);
    return p;
}

}  // namespace

RgbTriple hslToRgb(float hue, float saturation, float lightness) {
    const float q =
        lightness < 0.5f ? lightness * (1.0f + saturation) : lightness + saturation - lightness * saturation;
    const float p = 2.0f * lightness - q;
    return {channel(p, q, wrapTurn(hue + 1.0f / 3.0f)), channel(p, q, wrapTurn(hue)),
            channel(p, q, wrapTurn(hue - 1.0f / 3.0f))};
}

RgbTriple hslToRgb(const HslColour& colour) {
    return hslToRgb(colour.hsl_hue, colour.hsl_saturation, colour.hsl_lightness);
}
