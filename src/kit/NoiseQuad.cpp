// The noise quad and the part colour wash.
#include "kit/NoiseQuad.h"

#include <cmath>

#include "Framework/Colour.h"
#include "Framework/Misc.h"
#include "Framework/Noise.h"
#include "Framework/OpenGL/GLHelpers.h"
#include "Framework/OpenGL/Shader.h"
#include "base/MathConstants.h"
#include "kit/Passes.h"
#include "platform/GL.h"
#include "state/GlobalState.h"

// One unit of time is 490 steps. For example, t = 1.0 gives scaled = 490, so b = 490 and the
// indices are 627 and 628. Any t inside the same 1/490 step gives the same pair.
NoiseOffsetIndices noiseOffsetIndices(float t) {
    const float scaled = t * 490.0f;
    // Wrapping 32-bit sums; only the low 16 bits select the entry.
    const auto b = static_cast<std::uint32_t>(static_cast<std::int32_t>(ifloor(scaled)));
    return {static_cast<std::int32_t>((b + 137u) & 0xffffu), static_cast<std::int32_t>((b + 138u) & 0xffffu)};
}

void noiseQuad(float t) {
    projection2D();
    useNoProgram();
    glDepthMask(GL_FALSE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindTexture(GL_TEXTURE_2D, noiseTextureVar.get());
    glEnable(GL_TEXTURE_2D);
    const NoiseOffsetIndices at = noiseOffsetIndices(t);
    // u and v come from two neighbouring table entries. The grain offset therefore holds still
    // within a step and jumps to a new place at the next step.
    const float u = randomFloat(at.noi_u);
    const float v = randomFloat(at.noi_v);
    // v grows towards the bottom edge. The top-left corner takes (u, v) and the bottom-right takes
    // (u + 4, v + 4).
    glBegin(GL_QUADS);
    glTexCoord2f(u, v);
    glVertex2f(-1.0f, 1.0f);
    glTexCoord2f(u, v + 4.0f);
    glVertex2f(-1.0f, -1.0f);
    glTexCoord2f(u + 4.0f, v + 4.0f);
    glVertex2f(1.0f, -1.0f);
    glTexCoord2f(u + 4.0f, v);
    glVertex2f(1.0f, 1.0f);
    glEnd();
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
}

float partColorFirstAlpha(float frac1) { return std::cos((frac1 * 4.0f) * pi) * 0.1f + 0.13f; }

float partColorSecondAlpha(float frac2, float k) {
    const float w = -(std::sin((frac2 * 2.0f) * pi) * 0.8f);
    // w is positive only for frac2 in (0.5, 1). Otherwise pow gets base 0, never a negative base,
    // which would give NaN. Example: frac2 = 0.75 gives w = 0.8 and alpha ≈ 0.855 * 0.45 k ≈ 0.385
    // k.
    return (0.0f <= w ? std::pow(w, 0.7f) : std::pow(0.0f, 0.7f)) * 0.45f * k;
}

void partColor(const PartTime& p, float k) {
    const RgbTriple first = hslToRgb(p.pt_frac2, 0.8f, 0.5f);
    glColor4f(first[0], first[1], first[2], partColorFirstAlpha(p.pt_frac1));
    // Both layers use the same time, so they share one grain offset. noiseQuad turns blending on
    // again each call, so the second layer blends over the first.
    noiseQuad(p.pt_x);
    const RgbTriple second = hslToRgb(p.pt_frac8, 0.55f, 0.5f);
    glColor4f(second[0], second[1], second[2], partColorSecondAlpha(p.pt_frac2, k));
    noiseQuad(p.pt_x);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void partColorFull(const PartTime& p) { partColor(p, 1.0f); }
