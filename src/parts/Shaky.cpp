// The shake reads four table entries per seed, so with the timeline value as seed the picture
// jumps on practically every frame while staying near the frame's centre.
#include "parts/Shaky.h"

#include <string_view>

#include "Framework/Misc.h"
#include "Framework/Noise.h"
#include "kit/Picture.h"
#include "platform/GL.h"

namespace {

std::int32_t shakeIndex(float factor, float seed, std::int32_t offset) {
    // Two's-complement wrap of the floored product, then the 16-bit mask: a negative product
    // floors downward and still lands inside the table.
    const auto sum = static_cast<std::uint64_t>(ifloor(factor * seed)) + static_cast<std::uint64_t>(offset);
    return static_cast<std::int32_t>(sum & 0xffffu);
}

}  // namespace

std::array<std::int32_t, 4> shakeIndices(float seed) {
    return {shakeIndex(490.0f, seed, 137), shakeIndex(593.0f, seed, 138), shakeIndex(440.0f, seed, 139),
            shakeIndex(423.0f, seed, 140)};
}

ShakePlacement shakePlacement(float amount, float seed, float width, float height) {
    const auto idx = shakeIndices(seed);
    const float* table = noiseFloats();
    const float j1 = table[idx[0]], j2 = table[idx[1]], j3 = table[idx[2]], j4 = table[idx[3]];
    return {(amount * 0.05f) * j1, (amount * 0.05f) * j2, width * (1.0f - (0.15f * j3) * amount),
            (height * (1.0f - (0.35f * j4) * amount)) / 1.5f};
}

namespace {

void shake(std::string_view picture, float amount, float seed, float width, float height) {
    const ShakePlacement p = shakePlacement(amount, seed, width, height);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    drawPicture(picture, 0.0f, 0.0f, 1.0f, 1.0f, p.sp_cx, p.sp_cy, p.sp_hw, p.sp_hh);
    glDisable(GL_BLEND);
}

}  // namespace

void shakyPicture(float seed, float width, float height) { shake("brimvale.png", 1.0f, seed, width, height); }

void shakyDino(float amount, float seed, float width, float height) {
    shake("nemtorta_dino.png", amount, seed, width, height);
}
