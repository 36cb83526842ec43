// The dice part's ghosts fly diagonally once every four beats; their direction flips with
// floor(x/4) and floor(x/8), so successive flights start from each corner in turn.
#include "parts/Dice.h"

#include <algorithm>
#include <cmath>

#include "Mesh/Kocka.h"
#include "Postprocess/Postprocess.h"
#include "base/MathConstants.h"
#include "kit/Cycles.h"
#include "kit/Helpers.h"
#include "kit/Misztikum.h"
#include "kit/PartTime.h"
#include "kit/Passes.h"
#include "kit/Picture.h"
#include "kit/Quads.h"
#include "kit/VideoFilter.h"
#include "parts/BuszSutikLayer.h"
#include "parts/DobokockaLayer.h"
#include "parts/PartMath.h"
#include "parts/Recorded.h"
#include "platform/GL.h"

namespace {

// These are the four corners at (±0.65, ±0.4). Each pair of consecutive indexes holds opposite
// corners, so the dice cross the frame diagonally from beat to beat.
constexpr std::array<std::array<float, 2>, 4> dicePlaces{
    {{0.65f, -0.4f}, {-0.65f, 0.4f}, {-0.65f, -0.4f}, {0.65f, 0.4f}}};

}  // namespace

// floorMod keeps negative beats in range, so m = -1 picks index 3.
std::array<float, 2> dicePlace(int m) { return dicePlaces[static_cast<std::size_t>(floorMod(m, 4))]; }

// The blur is 0.8^1.3 ≈ 0.75 above a at a window's start and adds nothing once frac4 reaches 0.8.
float diceBlurStrength(float a, float frac4) {
    return std::min(1.0f, a + std::pow(std::max(0.0f, 0.8f - frac4), 1.3f));
}

CakeGhost cakeGhost(float x, float frac4, int floor4, int floor8, float d) {
    const float w = static_cast<float>(floorMod(floor4, 4));
    const float sx = floor4 % 2 == 0 ? 1.5f : -1.5f;
    const float sy = floor8 % 2 == 0 ? 1.0f : -1.0f;
    const float u = (frac4 - 0.47f) / 0.53f;
    const float q = u + d;
    const float wave = 31.0f * q + 6.0f * d + w;
    // The grey level is 0.8 ± 0.2 plus d, and w shifts the wobble's phase in each window of a
    // 16-beat cycle.
    const float grey = std::cos(wave) * 0.2f + 0.8f + d;
    const float path = 2.68f * (0.5f - q);
    return {path * sx, -path * sy,       (1.9f * x + 8.0f * d) * degreesPerRadian,
            grey,      0.92f + d / 2.0f, 0.1f * (q - 1.0f) + (std::sin(wave) * 0.07f + 0.45f)};
}

namespace {

// Each d acts as a time offset along the path and also shifts the grey, the alpha (0.865, 0.92,
// 0.975) and the turn. The +0.11 ghost is drawn last, on top.
constexpr std::array<float, 3> ghostOffsets{-0.11f, 0.0f, 0.11f};

struct DiceFrame {
    const PartTime* df_time;
    float df_strength;
    float df_direction;
};

void diceOnItsPlace(const PartTime& t) {
    const float x = t.pt_x;
    const float n = static_cast<float>(t.pt_floor1);
    const std::array<float, 2> place = dicePlace(t.pt_floor1);
    // The swing amplitude is 1.5 radians at the start of each two-beat window, growing to 4.95 by
    // its end. The 2n term makes the swing jump at every beat.
    const float angle = (1.0f + 2.3f * std::pow(t.pt_frac2, 2.0f)) * (std::sin(x / 1.5f + 2.0f * n) * 1.5f);
    dobokockaLayer(place[0], place[1], 0.55f + 0.1f * t.pt_frac2, angle);
}

void driftingCube(const PartTime& t) {
    const float x = t.pt_x;
    const float n = static_cast<float>(t.pt_floor1);
    renderCube(t,
               Vec3{std::cos(x * 1.3f + 2.0f + n * 0.23f) * 0.65f, std::sin(x * 1.6f + 5.0f + n * 0.18f) * 0.45f, 0.0f},
               std::sin(x * 1.7f) * 0.35f + 1.6f);
}

void misztikumOntoScreen(const PartTime& t) {
    const float x = t.pt_x;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The last argument grows from 0.44 to 3.49 over each four-beat window.
    misztikumPass((beatsToMs(x) / 1.45f) + 1200.0f, t.pt_frac4, 2.55f, std::pow(t.pt_frac4, 2.25f) * 3.05f + 0.44f);
    glDisable(GL_BLEND);
}

void cakeGhosts(const PartTime& t) {
    // The cake picture changes once every four beats.
    const std::string_view cake = tortaCycleShort[t.pt_floor4];
    for (const float d : ghostOffsets) {
        const CakeGhost g = cakeGhost(t.pt_x, t.pt_frac4, t.pt_floor4, t.pt_floor8, d);
        // Each ghost sets its own state, and the push and pop leave the matrix as it was for the
        // next ghost.
        defaultDrawState();
        glColor4f(g.cg_grey, g.cg_grey, g.cg_grey, g.cg_alpha);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glPushMatrix();
        glTranslatef(g.cg_tx, g.cg_ty, 0.0f);
        glRotatef(g.cg_degrees, 0.0f, 0.0f, 1.0f);
        drawPicture(cake, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, g.cg_half, g.cg_half);
        glPopMatrix();
        glDisable(GL_BLEND);
    }
}

}  // namespace

// The lambdas hold the address of the local frame, so they must run inside this
// renderWithPostprocess call and not be kept.
void partDice(const PartTime& p) {
    const auto [a, b] = requirePair(recordedValuesOf(p.pt_clock, "blur", std::array{0, 21}),
                                    "Pattern match failure in do expression at demo:1320:2-14");
    // The direction turns a full circle every 8 beats, as cubeBlurDirection does.
    const DiceFrame frame{&p, diceBlurStrength(a, p.pt_frac4), b + (p.pt_frac8 * 2.0f) * pi};
    const DiceFrame* f = &frame;
    renderWithPostprocess({NormalRender{[f] {
                               glClear(colorClear);
                               buszSutikLayer(*f->df_time);
                           }},
                           PostProcess{[f] { randomVideofilter(f->df_time->pt_x, 0.4f, 2.0f); }},
                           PostProcessPrime{[f] { blur16Pass(f->df_strength, f->df_direction); }},
                           NormalRender{[f] { diceOnItsPlace(*f->df_time); }},
                           NormalRender{[f] { driftingCube(*f->df_time); }},
                           PostProcessPrime{[f] { misztikumOntoScreen(*f->df_time); }}});
    // The ghosts are drawn after the chain returns, so none of its passes touch them.
    cakeGhosts(p);
}
