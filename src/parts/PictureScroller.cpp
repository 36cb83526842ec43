// The scroller window drifts over the long picture and stops at a different height in each
// quarter of a sixteen-beat cycle; the stars are pinned to picture points, so they move with it.
#include "parts/PictureScroller.h"

#include <array>
#include <cmath>

#include "Framework/Misc.h"

#include "Framework/Noise.h"
#include "base/MathConstants.h"
#include "kit/Cycles.h"
#include "kit/MeshFigures.h"
#include "kit/NoiseQuad.h"
#include "kit/PartTime.h"
#include "kit/Picture.h"
#include "platform/GL.h"

namespace {

// Height anchors of the four quarters: centre m, drift k and shift c.
struct Quarter {
    float q_m;
    float q_k;
    float q_c;
};
constexpr std::array<Quarter, 4> quarters{
    {{0.125f, 0.67f, -0.56f}, {0.375f, 0.93f, -0.48f}, {0.625f, 0.4f, -0.56f}, {0.875f, 0.92f, -0.63f}}};

}  // namespace

ScrollerWindow scrollerWindow(float x, int w, float frac8) {
    const float s = frac(x * 0.0625f);
    const int j = s < 0.25f ? 0 : s < 0.5f ? 1 : s < 0.75f ? 2 : 3;
    const Quarter& q = quarters[static_cast<std::size_t>(j)];
    const float su = 0.73f - 0.035f * std::pow(std::sin(-0.7f + (frac8 * 2.1f) * pi) + 1.0f, 2.0f);
    const float sv = w % 2 == 0 ? 0.21f : 0.23f;
    const float ou = (std::sqrt(std::cos((frac8 * 5.3f) * pi) + 1.0f) - 1.0f) * 0.01f + 0.26f * (s - 0.5f);
    const float ov = 0.75f * ((q.q_m + ((s - q.q_m) * q.q_k) * 0.9f) + q.q_c);
    return {ou, ov, su, sv};
}

std::string_view scrollerCake(int n) {
    // n - 2 floor(n/4) + 6 of the endless cycle, so counted modulo 8 (floor division, never negative).
    return tortaCycle[n - 2 * static_cast<int>(ifloor(static_cast<float>(n) / 4.0f)) + 6];
}

namespace {

// Picture points the three stars stay pinned to, their index and scale.
struct PinnedStar {
    float ps_px;
    float ps_py;
    float ps_k;
    float ps_scale;
};
constexpr std::array<PinnedStar, 3> pinnedStars{{{0.354375f, 0.623046875f, 1.0f, 1.0f},
                                                 {0.6275f, 0.61767578125f, 2.0f, 1.0f},
                                                 {0.623125f, 0.322265625f, 3.0f, 1.3f}}};

}  // namespace

void pictureScroller(const PartTime& time) {
    const float x = time.pt_x;
    const int w = time.pt_floor4;
    const float f4 = time.pt_frac4;
    const float f8 = time.pt_frac8;
    const ScrollerWindow win = scrollerWindow(x, w, f8);
    if (f4 < 0.5f) {
        const float v = std::pow(2.0f * f4, 0.4f);
        glColor3f(v, v, v);
        drawPicture("Vendolin_szkroller2.jpg", win.sw_ou, win.sw_ov, win.sw_su, win.sw_sv, 0.0f, 0.0f, 1.0f, 0.625f);
        glColor3f(1.0f, 1.0f, 1.0f);
        partColor(time, 0.8f);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        for (const PinnedStar& star : pinnedStars)
            hueMeshTree(x, Vec2{star.ps_px, star.ps_py}, star.ps_k,
                        TexRect{{win.sw_ou, win.sw_ov}, {win.sw_su, win.sw_sv}}, star.ps_scale);
        glDisable(GL_BLEND);
        return;
    }
    const float g = (x - 64.0f) - floorF(x - 64.0f);
    const float c = std::pow(1.0f - g, 0.75f);
    glColor4f(c, c, c, 1.0f);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const auto n = static_cast<std::int32_t>(ifloor(x - 64.0f));
    const float d = 0.05f * (randomFloat(n) - 0.5f);
    const float h = 0.7f - 0.2f * g;
    drawPicture(scrollerCake(n), 0.0f, 0.0f, 1.0f, 1.0f, d, d, h, h);
    glDisable(GL_BLEND);
    partColor(time, 0.8f);
}
