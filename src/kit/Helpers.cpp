// The kit's small helpers.
#include "kit/Helpers.h"

#include <cmath>

#include "Framework/Colour.h"
#include "Framework/Misc.h"
#include "kit/VideoFilter.h"

namespace {

Vec2 tileCentre(std::int64_t column, std::int64_t row, float sx, float sy) {
    const float m = static_cast<float>(column);
    const float d = static_cast<float>(row);
    // Taking the midpoint of the span, times 2 minus 1, maps 0..1 onto -1..1. Column 0 gives
    // -0.6667 sx, column 2 gives 0.6653 sx, row 0 gives -0.5 sy and row 1 gives 0.5 sy.
    return Vec2{((0.333f * m + (0.3333f + 0.333f * m)) * 0.5f * 2.0f - 1.0f) * sx,
                ((0.5f * d + (0.5f + 0.5f * d)) * 0.5f * 2.0f - 1.0f) * sy};
}

}  // namespace

Vec2 atlasTileCentre(std::int32_t i, float sx, float sy) { return atlasTileCentreWide(i, sx, sy); }

Vec2 atlasTileCentreWide(std::int64_t i, float sx, float sy) {
    // The remainder is negative for negative i, so 3 is added to get floor modulo. For example, i
    // = -1 gives column 2, and the division (-1 - 2) / 3 is exact, giving row -1.
    std::int64_t column = i % 3;
    if (column < 0) column += 3;
    return tileCentre(column, (i - column) / 3, sx, sy);
}

HLine makeHLine(float w, float first, float second, float a, float b, float c) {
    return HLine{0.5f - w * w, first, second, ColorMod{0.4f + 0.6f * a, 0.5f * (b - 0.5f), 0.3f + 0.9f * c}};
}

std::uint32_t packColour(const Vec4& colour) {
    // Each byte is widened to 32 bits before its shift, so the w byte can occupy bits 24-31
    // without shifting a signed int.
    return static_cast<std::uint32_t>(encodeDeformChannel(colour.x)) |
           static_cast<std::uint32_t>(encodeDeformChannel(colour.y)) << 8 |
           static_cast<std::uint32_t>(encodeDeformChannel(colour.z)) << 16 |
           static_cast<std::uint32_t>(encodeDeformChannel(colour.w)) << 24;
}

RgbTriple hslTriple(float h, float s, float l) { return hslToRgb(h, s, l); }

float phaseOf(float c, float a, float b) { return frac(c + (a / 8000.0f) * b); }

Vec4 quantise(const Vec4& colour) {
    // For example, x = 0.5 gives floor(5.25) / 10.5 = 5 / 10.5, about 0.476.
    const auto down = [](float x) { return std::floor(x * 10.5f) / 10.5f; };
    return Vec4{down(colour.x), down(colour.y), down(colour.z), down(colour.w)};
}
