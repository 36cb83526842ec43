// The misztikum pass and picture.
#include "kit/Misztikum.h"

#include <cmath>

#include "Framework/OpenGL/GLHelpers.h"
#include "Framework/OpenGL/Shader.h"
#include "base/MathConstants.h"
#include "kit/Picture.h"
#include "kit/Uniforms.h"
#include "platform/GL.h"

float misztikumStrength(float p, float k) {
    const float rise = p + 0.4f;
    const float fall = 1.0f - p;
    // The division by 0.233 sets the peak near k. The curve is highest at p = 0.16, where it gives
    // about 0.80 k, and p = 1 gives 0.
    return k * (rise * rise) * (fall * fall * fall) / 0.233f;
}

std::array<Vec2, 4> misztikumCorners(float t, float s) {
    // The rotation is slow: t = 1000 turns the sampled rectangle by 1 rad.
    const float theta = 0.001f * t;
    const float uScale = 0.99f * s;
    // 0.61875 is 0.99 times 0.625, so the sampled rectangle keeps the ratio 1 : 0.625.
    const float vScale = 0.61875f * s;
    const Vec2 u{uScale * std::cos(theta), uScale * std::sin(theta)};
    const Vec2 v{vScale * std::cos(theta + halfPi), vScale * std::sin(theta + halfPi)};
    // At t = 0 and s = 1, corner (-1, -1) gives texture coordinate (-0.49, -0.11875) and corner
    // (1, 1) gives (1.49, 1.11875).
    const auto corner = [&](float a, float b) { return Vec2{0.5f + a * u.x + b * v.x, 0.5f + a * u.y + b * v.y}; };
    return {corner(-1.0f, -1.0f), corner(1.0f, -1.0f), corner(1.0f, 1.0f), corner(-1.0f, 1.0f)};
}

void misztikumPass(float t, float p, float k, float s) {
    projection2D();
    glDepthMask(GL_FALSE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    useProgramByName("misztikum");
    // A sampler takes only the integer form of its unit.
    setUniformInt("misztikum", "tex", 0);
    setUniformFloat("misztikum", "strength", misztikumStrength(p, k));
    setUniformFloat("misztikum", "time", 0.005f * t);
    const std::array<Vec2, 4> texCoords = misztikumCorners(t, s);
    constexpr std::array<Vec2, 4> corners = {Vec2{-1.0f, -1.0f}, Vec2{1.0f, -1.0f}, Vec2{1.0f, 1.0f},
                                             Vec2{-1.0f, 1.0f}};
    glBegin(GL_QUADS);
    for (std::size_t i = 0; i < corners.size(); ++i) {
        glTexCoord2f(texCoords[i].x, texCoords[i].y);
        glVertex2f(corners[i].x, corners[i].y);
    }
    glEnd();
    // Program and texturing are turned off again, but the depth state set above is left as it is,
    // and blending is left to the caller.
    useNoProgram();
    glDisable(GL_TEXTURE_2D);
}

void misztikumPicture(float t, float p) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The picture is bound to whichever texture unit is active, while the pass's sampler reads
    // unit 0, so unit 0 must be active when this is called.
    glBindTexture(GL_TEXTURE_2D, pictureNamed("sok_busz.jpg").tex_object);
    misztikumPass(t, p, 1.0f, 1.0f);
    glDisable(GL_BLEND);
}
