// The finale has no chain of its own: everything lands straight on the screen.
#include "parts/Finale.h"

#include <cmath>

#include "Framework/Colour.h"
#include "Framework/Misc.h"
#include "kit/NoiseQuad.h"
#include "kit/Overlays.h"
#include "kit/PartTime.h"
#include "parts/Shaky.h"
#include "platform/GL.h"

// Only the first four beats of the eight-beat cycle have strength: frac4 = 0.5 there gives 0.177.
float finaleStrength(float frac4, float frac8) { return frac8 < 0.5f ? std::pow(1.0f - frac4, 2.5f) : 0.0f; }

float finaleDinoOpacity(float frac8) {
    const float rest = 1.0f - frac8;
    return rest >= 0.0f ? std::pow(rest, 5.0f) : 0.0f;
}

void partFinale(const PartTime& t) {
    const float x = t.pt_x;
    const float e = t.pt_frac8;
    const float strength = finaleStrength(t.pt_frac4, e);
    // Lightness follows strength, so the colour starts white and darkens as it fades.
    const RgbTriple colour = hslToRgb(frac(0.5f + 1.5f * t.pt_frac2), 0.9f, strength);
    glColor4f(colour[0], colour[1], colour[2], strength);
    noiseQuad(x);
    glColor4f(1.0f, 1.0f, 1.0f, finaleDinoOpacity(e));
    // Over the eight beats the first argument falls from 0.55 to 0.3 and the last two grow from
    // 0.6 to 3.18 and 3.23.
    shakyDino(0.55f - 0.25f * e, x, 0.6f + 2.58f * std::pow(e, 0.76f), 0.6f + 2.63f * std::pow(e, 0.67f));
    colourOverlay(colour, 1.0f, strength);
}
