// The nebula's flicker follows the two- and four-beat phases and builds over sixteen beats; its
// zoom jumps irregularly because its angle sweeps faster than the beat.
#include "parts/Nebula.h"

#include <cmath>

#include "Framework/Misc.h"

#include "base/MathConstants.h"
#include "kit/Overlays.h"
#include "kit/PartTime.h"
#include "kit/Picture.h"
#include "parts/Shaky.h"
#include "platform/GL.h"

// g = frac(x/16) ramps the opacity up over sixteen beats; l floors the flicker at 0.25 and m adds
// a swell only while frac4 lies between 0.25 and 0.75. At x = 8, frac2 = frac4 = 0: c = 1, l =
// 1.091, m = 0, g = 0.5, alpha ≈ 0.546. The width shrinks as |phi| grows.
NebulaLook nebulaLook(float x, float frac2, float frac4) {
    const float g = x / 16.0f - floorF(x / 16.0f);
    const float k = x / 32.0f - floorF(x / 32.0f);
    const float c = std::cos((frac2 * 2.0f) * pi);
    const float w = c * std::sin(c + (frac4 * 2.0f) * pi);
    const float l = w >= 0.0f ? w + 0.25f : 0.25f;
    const float swell = -std::cos(twoPi * frac4);
    const float m = swell >= 0.0f ? std::pow(swell, 0.3f) : std::pow(0.0f, 0.3f);
    const float alpha = (0.65f * m + l) * g;
    const float theta = 44.5f * std::pow(k, 2.3f) + 2.3f * x - 0.3f;
    const float phi = std::sin(theta + 2.0f * std::sin(x / 2.5f)) + 0.35f * std::cos(2.1f * theta);
    const float width = 1.0f - (0.65f * std::fabs(phi)) * (0.75f + 0.45f * k);
    return {alpha, width};
}

// Zero at x = 96; at x = 112 with frac4 = 0.5 it is 0.5^3.5 ≈ 0.088.
float gradeEnvelope(float x, float frac4) { return std::pow(frac4, 1.75f) * std::pow((x - 96.0f) / 32.0f, 1.75f); }

void nebulaLayer(const PartTime& t) {
    const NebulaLook look = nebulaLook(t.pt_x, t.pt_frac2, t.pt_frac4);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1.0f, 1.0f, 1.0f, look.nl_alpha);
    drawPicture("nebula.jpg", 0.0f, 0.0f, look.nl_width, 1.6f * look.nl_width, 0.0f, 0.0f, 1.0f, 1.0f);
    glDisable(GL_BLEND);
}

void nebulaTint(const PartTime& t) {
    const float e = gradeEnvelope(t.pt_x, t.pt_frac4);
    const float p = (t.pt_x - 96.0f) / 32.0f;
    // The darkening is 0.25 e^2, at most 0.25 when e = 1.
    blackOverlay((0.5f * e) * (0.5f * e));
    glColor4f(1.0f, 1.0f, 1.0f, e);
    // Over x = 96 to 128 these two arguments grow from 0.5 to 1.3 and from 0.35 to 1.55.
    shakyPicture(t.pt_x, 0.5f + 0.8f * p, 0.35f + 1.2f * p);
}
