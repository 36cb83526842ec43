// The dice picture keeps the 856:612 shape of its source whatever width it is drawn at.
#include "parts/DiceLayer.h"

#include <cmath>

#include "Misc.h"

DicePose dobokockaAnimPose(float x) {
    const float e = frac(x * 0.0625f);
    const float e2 = std::pow(e, 2.0f);
    return {e2 * 0.95f + 0.2f, (e2 * 3.9f + 1.0f) * (std::sin(x / 1.5f) * 1.5f)};
}
