// The kaleidoscoped bus picture: what the kaleidoscope is given each beat.
#include "parts/BuszKaleido.h"

#include "Misc.h"

int buszKaleidoPairs(int floor1, int floor2) {
    const int q = floorMod(floor1, 16);
    return 5 + floorMod(floor2, 8) + (q >= 12 ? q - 11 : 0);
}

float buszKaleidoPhase(float x, int floor1) { return 5.0f * x - 100.0f + 13.0f * static_cast<float>(floor1); }

float buszKaleidoScale(float frac1) { return 10.3f + frac1; }

HslColour buszKaleidoTint(float u, float frac1, float frac8) {
    const float t = u > 0.5f ? 1.0f - u : u;
    return HslColour{frac(frac8 + 0.7f * t), 0.7f, 1.0f - frac1};
}
