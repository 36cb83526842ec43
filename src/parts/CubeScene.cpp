// The cube scene changes its content at x = 80 and x = 96; the cube jumps to a new place on
// every beat and sways within it.
#include "parts/CubeScene.h"

#include <cmath>

#include "Misc.h"

CubePlacement cubeScenePlacement(float x) {
    const float i = floorF(x);
    return {std::cos(x * 1.3f + 2.0f + i * 0.23f) * 0.55f, std::sin(x * 1.6f + 3.0f + i * 0.18f) * 0.35f,
            std::sin(x * 1.7f) * 0.5f + 1.2f};
}

FlashStrength cubeSceneFlash(float x, float frac4) {
    const float base = 1.0f - 1.7f * frac4;
    return {1.0f - (x - 80.0f) / 48.0f, base >= 0.0f ? std::pow(base, 1.3f) : 0.0f};
}
