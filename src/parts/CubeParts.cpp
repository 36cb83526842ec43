// Both cube parts blur their scene hardest on the first frame of every four-beat window; the
// second grades it more and more towards its end.
#include "parts/CubeParts.h"

#include "base/MathConstants.h"

#include <cmath>

float cubeBlurStrength(float a, float frac4) {
    const float q = 1.0f - 1.5f * frac4;
    const float s = a + (q >= 0.0f ? std::pow(q, 1.3f) : std::pow(0.0f, 1.3f));
    return s >= 1.0f ? 1.0f : s;
}

float cubeBlurDirection(float b, float frac8) { return b + (frac8 * 2.0f) * pi; }
