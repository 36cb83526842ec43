// The finale has no chain of its own: everything lands straight on the screen.
#include "parts/Finale.h"

#include <cmath>

float finaleStrength(float frac4, float frac8) { return frac8 < 0.5f ? std::pow(1.0f - frac4, 2.5f) : 0.0f; }

float finaleDinoOpacity(float frac8) {
    const float rest = 1.0f - frac8;
    return rest >= 0.0f ? std::pow(rest, 5.0f) : 0.0f;
}
