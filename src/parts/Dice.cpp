// The dice part's ghosts fly diagonally once every four beats; their direction flips with
// floor(x/4) and floor(x/8), so successive flights start from each corner in turn.
#include "parts/Dice.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::array<std::array<float, 2>, 4> dicePlaces{{{0.65f, -0.4f}, {-0.65f, 0.4f}, {-0.65f, -0.4f}, {0.65f, 0.4f}}};

}  // namespace

std::array<float, 2> dicePlace(int m) { return dicePlaces[static_cast<std::size_t>(((m % 4) + 4) % 4)]; }

float diceBlurStrength(float a, float frac4) {
    return std::min(1.0f, a + std::pow(std::max(0.0f, 0.8f - frac4), 1.3f));
}

CakeGhost cakeGhost(float x, float frac4, int floor4, int floor8, float d) {
    const float w = static_cast<float>(((floor4 % 4) + 4) % 4);
    const float sx = floor4 % 2 == 0 ? 1.5f : -1.5f;
    const float sy = floor8 % 2 == 0 ? 1.0f : -1.0f;
    const float u = (frac4 - 0.47f) / 0.53f;
    const float q = u + d;
    const float wave = 31.0f * q + 6.0f * d + w;
    const float grey = std::cos(wave) * 0.2f + 0.8f + d;
    const float path = 2.68f * (0.5f - q);
    return {path * sx,
            -path * sy,
            (1.9f * x + 8.0f * d) * 57.29578f,
            grey,
            0.92f + d / 2.0f,
            0.1f * (q - 1.0f) + (std::sin(wave) * 0.07f + 0.45f)};
}
