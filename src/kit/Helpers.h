// Small shared helpers of the kit: the clear masks and tile list the parts share, the centre of an
// atlas tile, neighbour pairs, and older helpers the production keeps but never calls.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "Framework/OpenGL/GLHelpers.h"
#include "base/Vec.h"
#include "platform/GL.h"

// The clear mask of the colour buffer alone.
inline constexpr GLbitfield colorClear = GL_COLOR_BUFFER_BIT;
// The clear mask of the colour and depth buffers together, made from the list of the two.
inline constexpr GLbitfield colorDepthClear = [] {
    GLbitfield mask = 0;
    for (const GLbitfield buffer : {GLbitfield{GL_COLOR_BUFFER_BIT}, GLbitfield{GL_DEPTH_BUFFER_BIT}}) mask |= buffer;
    return mask;
}();
// The six tiles of a 3 x 2 picture atlas.
inline constexpr std::array<std::int32_t, 6> tileIndices = {0, 1, 2, 3, 4, 5};

// The centre of tile i (column i mod 3, row i div 3, floor division) of a 3 x 2 atlas over the
// -1..1 square, x scaled by sx and y by sy; columns use the spans 0.333 m .. 0.333 m + 0.3333.
Vec2 atlasTileCentre(std::int32_t i, float sx, float sy);
// The same for an index of any size (the older form).
Vec2 atlasTileCentreWide(std::int64_t i, float sx, float sy);

// (x0, x1), (x1, x2), ..., (x(n-2), x(n-1)); empty for fewer than two elements.
template <typename T>
std::vector<std::pair<T, T>> adjacentPairs(const std::vector<T>& list) {
    std::vector<std::pair<T, T>> pairs;
    for (std::size_t i = 1; i < list.size(); ++i) pairs.emplace_back(list[i - 1], list[i]);
    return pairs;
}

// A colour change of a horizontal line.
struct ColorMod {
    float cm_red;
    float cm_green;
    float cm_blue;
};
// A horizontal line: its height, two values taken over from the builder, and its colour change.
struct HLine {
    float hl_height;
    float hl_first;
    float hl_second;
    ColorMod hl_colour;
};
// The line of w with colour change (0.4 + 0.6 a, 0.5 (b - 0.5), 0.3 + 0.9 c) and height 0.5 - w w.
HLine makeHLine(float w, float first, float second, float a, float b, float c);
// One 32-bit word of a colour: each component's fractional part times 255 rounded, x in bits 0-7,
// y in 8-15, z in 16-23, w in 24-31.
std::uint32_t packColour(const Vec4& colour);
// (h, s, l) through the HSL conversion, hue in turns.
RgbTriple hslTriple(float h, float s, float l);
// The fractional part of c + (a / 8000) * b.
float phaseOf(float c, float a, float b);
// Each component rounded down to a multiple of 1 / 10.5.
Vec4 quantise(const Vec4& colour);
