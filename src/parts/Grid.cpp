// The grid part.
#include "parts/Grid.h"

std::optional<float> gridFlash(float x) {
    if (!(x >= 128.0f && x < 132.0f)) return std::nullopt;
    const float v = 1.0f - (x - 128.0f) / 3.5f;
    return v >= 0.0f ? v * (0.999f * v) : 0.0f;
}
