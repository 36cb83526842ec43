// The dice picture keeps the 856:612 shape of its source whatever width it is drawn at.
#include "parts/DobokockaLayer.h"

#include <cmath>

#include "Framework/Misc.h"

#include "base/MathConstants.h"
#include "kit/PartTime.h"
#include "kit/Picture.h"
#include "platform/GL.h"

// e = frac(x/16), so the pose restarts every 16 beats. At x = 8, e² = 0.25 gives width 0.4375 and
// swing amplitude 1.5 × 1.975 ≈ 2.96 radians.
DobokockaPose dobokockaAnimPose(float x) {
    const float e = frac(x * 0.0625f);
    const float e2 = std::pow(e, 2.0f);
    return {e2 * 0.95f + 0.2f, (e2 * 3.9f + 1.0f) * (std::sin(x / 1.5f) * 1.5f)};
}

// The push and pop keep the translate and rotate local, and white colour leaves the picture
// untinted.
void dobokockaLayer(float x, float y, float size, float angle) {
    glPushMatrix();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor3f(1.0f, 1.0f, 1.0f);
    glTranslatef(x, y, 0.0f);
    glRotatef(angle * degreesPerRadian, 0.0f, 0.0f, 1.0f);
    const float hw = size * 0.5f;
    // hw is half the width; a size of 1 gives a 0.5 by about 0.357 half extent.
    drawPicture("dobokockak.png", 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, hw, (hw * 612.0f) / 856.0f);
    glDisable(GL_BLEND);
    glPopMatrix();
}

void dobokockaAnim(const PartTime& t) {
    const DobokockaPose pose = dobokockaAnimPose(t.pt_x);
    dobokockaLayer(0.0f, 0.0f, pose.dp_size, pose.dp_angle);
}
