// The scroller window drifts over the long picture and stops at a different height in each
// quarter of a sixteen-beat cycle; the stars are pinned to picture points, so they move with it.
#include "parts/Scroller.h"

#include <array>
#include <cmath>

#include "Misc.h"

namespace {

// Height anchors of the four quarters: centre m, drift k and shift c.
struct Quarter {
    float q_m;
    float q_k;
    float q_c;
};
constexpr std::array<Quarter, 4> quarters{{{0.125f, 0.67f, -0.56f},
                                           {0.375f, 0.93f, -0.48f},
                                           {0.625f, 0.4f, -0.56f},
                                           {0.875f, 0.92f, -0.63f}}};

constexpr std::array<const char*, 8> cakes{"torta01b.png", "torta09b.png", "torta03.png", "torta02b.png",
                                           "torta04b.png", "torta08.png",  "torta07b.png", "torta05b.png"};

}  // namespace

ScrollerWindow scrollerWindow(float x, int w, float frac8) {
    const float pi = 3.1415927f;
    const float s = frac(x * 0.0625f);
    const int j = s < 0.25f ? 0 : s < 0.5f ? 1 : s < 0.75f ? 2 : 3;
    const Quarter& q = quarters[static_cast<std::size_t>(j)];
    const float su = 0.73f - 0.035f * std::pow(std::sin(-0.7f + (frac8 * 2.1f) * pi) + 1.0f, 2.0f);
    const float sv = w % 2 == 0 ? 0.21f : 0.23f;
    const float ou = (std::sqrt(std::cos((frac8 * 5.3f) * pi) + 1.0f) - 1.0f) * 0.01f + 0.26f * (s - 0.5f);
    const float ov = 0.75f * ((q.q_m + ((s - q.q_m) * q.q_k) * 0.9f) + q.q_c);
    return {ou, ov, su, sv};
}

const char* scrollerCake(int n) {
    // n - 2 floor(n/4) + 6, counted modulo 8 (floor division, so never negative).
    const int index = n - 2 * static_cast<int>(ifloor(static_cast<float>(n) / 4.0f)) + 6;
    return cakes[static_cast<std::size_t>(((index % 8) + 8) % 8)];
}
