// The picture atlas part.
#include "parts/Atlas.h"

#include <cmath>
#include <cstdint>

#include "Framework/Misc.h"
#include "Framework/Noise.h"
#include "Mesh/Kocka.h"
#include "Postprocess/Postprocess.h"
#include "kit/Helpers.h"
#include "kit/HueShapes.h"
#include "kit/NoiseQuad.h"
#include "kit/Overlays.h"
#include "kit/Passes.h"
#include "kit/Quads.h"
#include "parts/BuszKaleido.h"
#include "parts/BuszParallax.h"
#include "parts/HatosTiles.h"
#include "platform/GL.h"

namespace {

// frac(x/16) with x/16 formed as x * 0.0625.
float phrasePhase(float x) {
    // Example: x = 40 gives f = 2.5, so the phase is 0.5.
    const float f = x * 0.0625f;
    return f - floorF(f);
}

// The random table entry at (floor(rate * n) + offset) masked to 16 bits.
float beatRandom(int floor1, float rate, std::int32_t offset) {
    // Multiplying by rate scatters neighbouring beats across the table. For example, beat 3 at
    // rate 290 gives base 870, and offset 666 then reads entry 1536.
    const auto base = static_cast<std::int32_t>(ifloor(rate * static_cast<float>(floor1)));
    return noiseFloats()[static_cast<std::uint32_t>(base + offset) & 0xffffu];
}

}  // namespace

AtlasOverlay atlasOverlay(int floor1) {
    // Negative beats also fall under 32 and get Tiles. Beats 64..127 and from 192 on get None.
    if (floor1 < 32) return AtlasOverlay::Tiles;
    if (floor1 < 64) return AtlasOverlay::Parallax;
    if (floor1 >= 128 && floor1 < 160) return AtlasOverlay::ShapesAndCube;
    if (floor1 >= 160 && floor1 < 192) return AtlasOverlay::ShapesAndParallax;
    return AtlasOverlay::None;
}

AtlasTail atlasTail(float x, float frac1) {
    // v rises steeply only at the end of each 16-beat phrase. Phase 0.5 gives v ≈ 0.0078, while
    // phase 0.9 gives v ≈ 0.478.
    const float v = powf(phrasePhase(x), 7.0f);
    // Grey falls from 1.5 by one per beat. The alpha equals v at frac1 = 0 and drops towards v
    // squared as frac1 grows.
    return AtlasTail{1.5f - frac1, v * (v + (1.0f - v) * (1.2f - frac1) / 1.2f)};
}

AtlasCube atlasCube(float x, int floor1) {
    const float r1 = beatRandom(floor1, 290.0f, 666);
    const float r2 = beatRandom(floor1, 390.0f, 466);
    const float s = powf(0.5f * (2.0f - phrasePhase(x)), 0.666f);
    // Even beats use 0.85 s and odd beats 1.5 s. s falls from 1 at the start of a phrase to about
    // 0.63 near its end.
    const float scale = (floor1 % 2 == 0 ? 0.85f : 1.5f) * s;
    return AtlasCube{0.1f * s * r1, 0.1f * s * r2, scale};
}

void partAtlas(const PartTime& p) {
    // The actions capture the time by address: small enough that the pass list is built every
    // frame without touching the heap.
    const PartTime* time = &p;
    const float x = p.pt_x;
    renderWithPostprocess({NormalRender{[time] {
                               // The scene action clears colour and depth before drawing the
                               // kaleidoscope. The prime action then applies the recorded blur at
                               // the part time.
                               glClear(colorDepthClear);
                               buszKaleido(*time);
                           }},
                           PostProcessPrime{[time] { recordedBlurAt(time->pt_clock, time->pt_x); }}});
    // The post-process passes leave their program current, so this reset puts back no program and
    // the 2-D frame before the overlays draw.
    defaultDrawState();
    switch (atlasOverlay(p.pt_floor1)) {
        case AtlasOverlay::Tiles:
            hatosTiles(p);
            break;
        case AtlasOverlay::Parallax:
            buszParallax(p);
            break;
        case AtlasOverlay::ShapesAndCube: {
            // The two shape cases differ in beat phase and strength: frac2 at 0.65 here, frac4 at
            // 0.7 below.
            blendedShapes(p, p.pt_frac2, 0.65f);
            const AtlasCube cube = atlasCube(x, p.pt_floor1);
            renderCube(p, Vec3{cube.ac_offsetX, cube.ac_offsetY, 0.0f}, cube.ac_scale);
            break;
        }
        case AtlasOverlay::ShapesAndParallax:
            blendedShapes(p, p.pt_frac4, 0.7f);
            buszParallax(p);
            partColor(p, 1.0f);
            break;
        case AtlasOverlay::None:
            break;
    }
    // The tail runs after every overlay case. It draws a grain layer and then a white flash at the
    // same alpha, both strongest at the end of a phrase.
    const AtlasTail tail = atlasTail(x, p.pt_frac1);
    glColor4f(tail.at_grey, tail.at_grey, tail.at_grey, tail.at_alpha);
    noiseQuad(x);
    whiteOverlay(tail.at_alpha);
}
