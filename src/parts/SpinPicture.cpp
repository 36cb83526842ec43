// The spinning cake's pose and picture.
#include "parts/SpinPicture.h"

#include "Postprocess/Lightmaps/SmallShapes.h"
#include "base/MathConstants.h"
#include "kit/Picture.h"
#include "platform/GL.h"

#include <array>
#include <cmath>

#include "Framework/Misc.h"
#include "parts/PartMath.h"

namespace {

constexpr std::array<std::string_view, 4> cakes{"torta10.png", "torta11.png", "torta12.png", "torta13.png"};

}  // namespace

SpinPose spinPose(float x, int floor1) {
    const float n = static_cast<float>(floor1);
    const float tilt = 0.55f * std::sin(x / 2.5f + 0.2f * n);
    // p is the fractional part of (x − 32)/2, so it runs 0..1 over every two units of x: x = 33
    // gives p = 0.5, radius 0.515 − 0.103 = 0.412.
    const float half = (x - 32.0f) / 2.0f;
    const float p = half - floorF(half);
    // floor1 = 5 gives floorMod 1, so the place is 0.55 × (1 − 1.5) = −0.275, and the odd value
    // negates the tilt.
    return SpinPose{0.55f * (static_cast<float>(floorMod(floor1, 4)) - 1.5f), floorMod(floor1, 2) == 1 ? -tilt : tilt,
                    0.515f - 0.206f * p, 0.9f * powf(1.0f - p, 0.9f) + 0.2f + 0.1f * std::sin(pi * x)};
}

std::string_view spinPictureName(int floor4) { return cakes[static_cast<std::size_t>(floorMod(floor4, 4))]; }

void spinPicture(const PartTime& t) {
    const SpinPose pose = spinPose(t.pt_x, t.pt_floor1);
    // The mode is saved so that it can be restored before the pop, which then acts on the stack
    // the push used even if drawing switched modes.
    GLint mode = GL_MODELVIEW;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    glPushMatrix();
    glTranslatef(pose.sp_x, 0.0f, 0.0f);
    glRotatef(pose.sp_angle * degreesPerRadian, 0.0f, 0.0f, 1.0f);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The translucent dark disc is drawn first, so the cake is blended over its shadow.
    glColor4f(0.0f, 0.0f, 0.0f, 0.75f);
    renderDisk(0.0f, 0.0f, pose.sp_radius, pose.sp_radius);
    glColor4f(pose.sp_grey, pose.sp_grey, pose.sp_grey, 1.0f);
    drawPicture(spinPictureName(t.pt_floor4), 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, pose.sp_radius, pose.sp_radius);
    glDisable(GL_BLEND);
    glMatrixMode(static_cast<GLenum>(mode));
    glPopMatrix();
}
