// The kaleidoscope: the source triangle's motion and the wedge layout.
#include "parts/Kaleidoscope.h"

#include <cmath>

#include "Framework/Error.h"

namespace {

// The source triangle in its base position; the first corner goes to the disc's centre.
constexpr std::array<Vec2, 3> baseTriangle{{{0.0f, 0.6f}, {0.15f, -0.35f}, {-0.15f, -0.35f}}};

}  // namespace

KaleidoscopeGeometry kaleidoscopeGeometry(int wedgePairs, float phase, float textureScale, float delta) {
    const int wedges = 2 * wedgePairs;
    const float k = 1.0f + delta;
    const float tau = phase * 0.001f;
    const float turn = 7.0f * tau;
    const float wobble = 7.0f * (1.23f * tau + 0.29f);
    const Vec2 w{0.25f * std::cos(wobble / 3.17f), 0.25f * std::sin(wobble / 2.39f)};
    const float s = textureScale * 0.5f;
    const float c = std::cos(turn);
    const float sn = std::sin(turn);
    KaleidoscopeGeometry g{wedges, -(8.0f * (3.23f * tau + 1.69f)), 6.2831855f / static_cast<float>(wedges), {}};
    for (std::size_t j = 0; j < baseTriangle.size(); ++j) {
        const Vec2 q = baseTriangle[j];
        const Vec2 p{k * (q.x * c - q.y * sn) + w.x, k * (q.x * sn + q.y * c) + w.y};
        g.kg_texture[j] = Vec2{s * (0.5f * p.x + 0.5f), s * (0.5f * p.y + 0.5f)};
    }
    return g;
}

float kaleidoscopeDelta(std::span<const float> recorded) {
    if (recorded.size() != 1) unrecoverableFailure("Pattern match failure in do expression at demo:895:4-10");
    return recorded[0];
}
