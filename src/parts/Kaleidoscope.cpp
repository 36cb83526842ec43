// The kaleidoscope: the source triangle's motion and the wedge layout.
#include "parts/Kaleidoscope.h"

#include <cmath>

#include "Framework/OpenGL/Shader.h"
#include "base/Error.h"
#include "base/MathConstants.h"
#include "kit/Picture.h"
#include "platform/GL.h"
#include "state/Recording.h"

namespace {

// The source triangle in its base position; the first corner goes to the disc's centre.
constexpr std::array<Vec2, 3> baseTriangle{{{0.0f, 0.6f}, {0.15f, -0.35f}, {-0.15f, -0.35f}}};

// The recorded breathing: the one controller the kaleidoscope reads, in a list of one, read
// without building a list on the heap.
constexpr std::array<int, 1> deltaControllers{13};

// The controller list has one entry, so kaleidoscopeDelta's size check passes here; the value is
// read at the clock's position in milliseconds.
float recordedDelta(const MusicClock& clock) {
    std::array<float, deltaControllers.size()> values{};
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = recordedValueAtPosition(clock.mc_positionMs, "delta", deltaControllers[i]);
    return kaleidoscopeDelta(values);
}

}  // namespace

// The triangle is scaled by 1 + delta, turned by 7 tau with tau = phase / 1000, and shifted by a
// wobble of at most 0.25 per axis; its corners then map from [-1, 1] to [0, textureScale / 2] in
// each texture axis. For 3 pairs N = 6, W ≈ 1.047, and phase 0 starts wedge 0 at R = -13.52.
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
    KaleidoscopeGeometry g{wedges, -(8.0f * (3.23f * tau + 1.69f)), twoPi / static_cast<float>(wedges), {}};
    for (std::size_t j = 0; j < baseTriangle.size(); ++j) {
        const Vec2 q = baseTriangle[j];
        const Vec2 p{k * (q.x * c - q.y * sn) + w.x, k * (q.x * sn + q.y * c) + w.y};
        g.kg_texture[j] = Vec2{s * (0.5f * p.x + 0.5f), s * (0.5f * p.y + 0.5f)};
    }
    return g;
}

// Any count but one ends the run through unrecoverableFailure before the span is indexed.
float kaleidoscopeDelta(std::span<const float> recorded) {
    if (recorded.size() != 1) unrecoverableFailure("Pattern match failure in do expression at demo:895:4-10");
    return recorded[0];
}

void kaleidoscope(std::string_view picture, int wedgePairs, float phase, float textureScale,
                  const WedgeColour& colour) {
    kaleidoscopeAt(readMusicClock(), picture, wedgePairs, phase, textureScale, colour);
}

void kaleidoscopeAt(const MusicClock& clock, std::string_view picture, int wedgePairs, float phase, float textureScale,
                    const WedgeColour& colour) {
    projection2D();
    useNoProgram();
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    const Tex& texture = pictureNamed(picture);
    glEnable(GL_TEXTURE_2D);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture.tex_object);
    // The filters are set on the picture's texture object, so they stay with it after the call.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    useNoProgram();
    const KaleidoscopeGeometry g = kaleidoscopeGeometry(wedgePairs, phase, textureScale, recordedDelta(clock));
    glBegin(GL_TRIANGLES);
    // Each wedge is one triangle from the centre to radius 1.5, spanning theta to theta + W. Even
    // wedges put T1 on their leading edge and odd ones T2, so each shared edge carries the same
    // texture coordinate on both sides and neighbours mirror each other. The tint takes i / N,
    // from 0 up to (N - 1) / N; with wedgePairs below 1 the loop draws nothing.
    for (int i = 0; i < g.kg_wedges; ++i) {
        const RgbTriple rgb = colour(static_cast<float>(i) / static_cast<float>(g.kg_wedges));
        glColor3f(rgb[0], rgb[1], rgb[2]);
        const float theta = g.kg_start + g.kg_wedgeAngle * static_cast<float>(i);
        const bool even = i % 2 == 0;
        const Vec2 leading = g.kg_texture[even ? 1 : 2];
        const Vec2 trailing = g.kg_texture[even ? 2 : 1];
        glTexCoord2f(g.kg_texture[0].x, g.kg_texture[0].y);
        glVertex2f(0.0f, 0.0f);
        glTexCoord2f(leading.x, leading.y);
        glVertex2f(1.5f * std::cos(theta), 1.5f * std::sin(theta));
        glTexCoord2f(trailing.x, trailing.y);
        glVertex2f(1.5f * std::cos(theta + g.kg_wedgeAngle), 1.5f * std::sin(theta + g.kg_wedgeAngle));
    }
    glEnd();
    glDisable(GL_TEXTURE_2D);
}
