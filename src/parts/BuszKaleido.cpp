// The kaleidoscoped bus picture: what the kaleidoscope is given each beat.
#include "parts/BuszKaleido.h"

#include "Framework/Colour.h"
#include "Framework/Misc.h"
#include "parts/Kaleidoscope.h"
#include "platform/GL.h"

// 5 + (floor2 mod 8) gives 5 to 12 pairs, and the last four beats of each 16 add 1 to 4 more. For
// example, floor1 = 15 and floor2 = 7 give 5 + 7 + 4 = 16.
int buszKaleidoPairs(int floor1, int floor2) {
    const int q = floorMod(floor1, 16);
    return 5 + floorMod(floor2, 8) + (q >= 12 ? q - 11 : 0);
}

float buszKaleidoPhase(float x, int floor1) { return 5.0f * x - 100.0f + 13.0f * static_cast<float>(floor1); }

float buszKaleidoScale(float frac1) { return 10.3f + frac1; }

// Folding u about 0.5 mirrors the hues, so u = 0.2 and u = 0.8 match. Lightness falls from 1 to 0
// across each beat.
HslColour buszKaleidoTint(float u, float frac1, float frac8) {
    const float t = u > 0.5f ? 1.0f - u : u;
    return HslColour{frac(frac8 + 0.7f * t), 0.7f, 1.0f - frac1};
}

void buszKaleido(const PartTime& t) {
    const float frac1 = t.pt_frac1;
    const float frac8 = t.pt_frac8;
    kaleidoscopeAt(t.pt_clock, "sok_busz.jpg", buszKaleidoPairs(t.pt_floor1, t.pt_floor2),
                   buszKaleidoPhase(t.pt_x, t.pt_floor1), buszKaleidoScale(frac1),
                   [frac1, frac8](float u) { return hslToRgb(buszKaleidoTint(u, frac1, frac8)); });
    // Resets the matrix and colour that the kaleidoscope call leaves behind.
    glLoadIdentity();
    glColor3f(1.0f, 1.0f, 1.0f);
}
