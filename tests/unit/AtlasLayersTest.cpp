// The picture atlas part and its layers as numbers: wedge counts, phases and tints of the
// kaleidoscoped bus, the kaleidoscope's source triangle, the tile break-up's steps and tiles,
// the bus layer's rectangle, the overlay choice, the phrase swell and the jumping cube.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <span>
#include <vector>

#include "Framework/Noise.h"
#include "parts/Atlas.h"
#include "parts/BuszKaleido.h"
#include "parts/BuszParallax.h"
#include "parts/HatosTiles.h"
#include "parts/Kaleidoscope.h"

namespace {

// Copies the span into a vector, so EXPECT_EQ can compare it with the expected selections and
// print both sides when they differ.
std::vector<int> toVector(std::span<const int> s) { return {s.begin(), s.end()}; }

// Floors rather than truncates, so negative halves round down. Beat -3 gives floor(-1.5) = -2,
// where a cast alone would give -1.
int floorOf(float x) { return static_cast<int>(std::floor(x)); }

}  // namespace

TEST(BuszKaleido, WedgeCountClimbsThroughEveryPhrase) {
    const std::array<int, 16> wedges{10, 10, 12, 12, 14, 14, 16, 16, 18, 18, 20, 20, 24, 26, 30, 32};
    // Every phrase start is a multiple of 16, so each beat is checked by its place in the phrase.
    // Beat 28 is q = 12 and expects 24 wedges, that is 12 pairs.
    for (const int phraseStart : {16, 48, 144, 176}) {
        for (int q = 0; q < 16; ++q) {
            const int n = phraseStart + q;
            EXPECT_EQ(2 * buszKaleidoPairs(n, floorOf(static_cast<float>(n) * 0.5f)),
                      wedges[static_cast<std::size_t>(q)])
                << "beat " << n;
        }
    }
    // Negative beats (never scheduled) still give a count in range: both remainders are floored.
    for (int n = -40; n < 0; ++n) {
        const int pairs = buszKaleidoPairs(n, floorOf(static_cast<float>(n) * 0.5f));
        EXPECT_GE(pairs, 5) << n;
        EXPECT_LE(pairs, 16) << n;
    }
    // Beat -1 lands on the last place of a phrase, whose 32 wedges make 16 pairs.
    EXPECT_EQ(buszKaleidoPairs(-1, -1), 16);
}

TEST(BuszKaleido, PhaseGrowsSmoothlyAndJumpsOnEveryBeat) {
    // Over beat 16 the phase runs from 188 to about 193, then beat 17 starts at 206: a jump of 13
    // on top of the smooth growth.
    EXPECT_EQ(buszKaleidoPhase(16.0f, 16), 188.0f);
    EXPECT_NEAR(buszKaleidoPhase(16.999f, 16), 193.0f, 0.01f);
    EXPECT_EQ(buszKaleidoPhase(17.0f, 17), 206.0f);
    // Both scale readings fit 10.3 plus the argument: 0.75 gives 11.05.
    EXPECT_EQ(buszKaleidoScale(0.0f), 10.3f);
    EXPECT_NEAR(buszKaleidoScale(0.75f), 11.05f, 1e-6f);
}

TEST(BuszKaleido, TintsAreMirrorSymmetricAndFadeOverTheBeat) {
    const float frac8 = 0.375f;
    // Wedges i and N - i share a hue; u = 0 and 0.5 are the ends of the triangle.
    EXPECT_EQ(buszKaleidoTint(0.0f, 0.0f, frac8).hsl_hue, frac8);
    // At u = 0.5 the hue is frac8 + 0.35, here 0.375 + 0.35 = 0.725. With frac8 = 0.875 the same
    // step gives 1.225, which wraps to 0.225.
    EXPECT_NEAR(buszKaleidoTint(0.5f, 0.0f, frac8).hsl_hue, 0.725f, 1e-6f);
    EXPECT_NEAR(buszKaleidoTint(0.9f, 0.0f, frac8).hsl_hue, buszKaleidoTint(0.1f, 0.0f, frac8).hsl_hue, 1e-6f);
    EXPECT_NEAR(buszKaleidoTint(0.999f, 0.0f, frac8).hsl_hue, frac8, 1e-3f);
    // The hue wraps into [0, 1).
    EXPECT_NEAR(buszKaleidoTint(0.5f, 0.0f, 0.875f).hsl_hue, 0.225f, 1e-6f);
    // Saturation stays 0.7 at every u. Lightness is 1 minus the second argument: 0 gives 1, 0.5
    // gives 0.5, and 0.999 gives about 0.
    for (const float u : {0.0f, 0.3f, 0.7f}) {
        EXPECT_EQ(buszKaleidoTint(u, 0.0f, frac8).hsl_saturation, 0.7f);
        EXPECT_EQ(buszKaleidoTint(u, 0.0f, frac8).hsl_lightness, 1.0f);
        EXPECT_EQ(buszKaleidoTint(u, 0.5f, frac8).hsl_lightness, 0.5f);
        EXPECT_NEAR(buszKaleidoTint(u, 0.999f, frac8).hsl_lightness, 0.0f, 1e-3f);
    }
}

TEST(Kaleidoscope, SourceTriangleFollowsThePhase) {
    // Five pairs give 10 wedges, each 2π / 10 = 0.6283 radians wide. Phase 0 and scale 2 give the
    // base triangle that the later cases are measured against.
    const KaleidoscopeGeometry g = kaleidoscopeGeometry(5, 0.0f, 2.0f, 0.0f);
    EXPECT_EQ(g.kg_wedges, 10);
    EXPECT_EQ(g.kg_wedgeAngle, 0.62831855f);
    EXPECT_NEAR(g.kg_start, -13.52f, 1e-5f);
    const std::array<Vec2, 3> texture{{{0.60023f, 0.89386f}, {0.67523f, 0.41886f}, {0.52523f, 0.41886f}}};
    for (std::size_t j = 0; j < 3; ++j) {
        EXPECT_NEAR(g.kg_texture[j].x, texture[j].x, 1e-5f) << j;
        EXPECT_NEAR(g.kg_texture[j].y, texture[j].y, 1e-5f) << j;
    }
    // One second of phase: the triangle has turned by 7 radians and the disc starts at -39.36.
    const KaleidoscopeGeometry later = kaleidoscopeGeometry(5, 1000.0f, 2.0f, 0.0f);
    EXPECT_NEAR(later.kg_start, -39.36f, 1e-4f);
    // q0 is corner 0 turned by 7 radians on a radius of 0.6, and w is the offset it carries at
    // phase 1000. The expression 0.5 · p + 0.5 then maps the sum from [-1, 1] into texture space.
    const Vec2 w{-0.24425f, -0.24156f};
    const Vec2 q0{-0.6f * std::sin(7.0f), 0.6f * std::cos(7.0f)};
    EXPECT_NEAR(later.kg_texture[0].x, 0.5f * (q0.x + w.x) + 0.5f, 1e-5f);
    EXPECT_NEAR(later.kg_texture[0].y, 0.5f * (q0.y + w.y) + 0.5f, 1e-5f);
    // The texture scale magnifies about texture point 0; the breathing grows the triangle about the wobble.
    const KaleidoscopeGeometry big = kaleidoscopeGeometry(5, 0.0f, 10.3f, 0.0f);
    // Scale 10.3 against the base's 2 is a factor of 10.3 / 2 = 5.15 on corner 1's u.
    EXPECT_NEAR(big.kg_texture[1].x, 5.15f * texture[1].x, 1e-4f);
    const KaleidoscopeGeometry grown = kaleidoscopeGeometry(5, 0.0f, 2.0f, 1.0f);
    EXPECT_NEAR(grown.kg_texture[0].y - g.kg_texture[0].y, 0.3f, 1e-5f);
    // No wedges for a count of 0 or below.
    EXPECT_EQ(kaleidoscopeGeometry(0, 0.0f, 2.0f, 0.0f).kg_wedges, 0);
    // The count stays twice the pair count even below zero: -3 pairs give -6.
    EXPECT_EQ(kaleidoscopeGeometry(-3, 0.0f, 2.0f, 0.0f).kg_wedges, -6);
}

TEST(KaleidoscopeDeathTest, ExactlyOneRecordedValueIsRequired) {
    const std::array<float, 2> two{0.5f, 0.25f};
    // A single value, 0.5, comes back as the delta. An empty span or two values end the process
    // with code 1 and the expected line.
    EXPECT_EQ(kaleidoscopeDelta(std::span<const float>(two).first(1)), 0.5f);
    for (const std::size_t count : {std::size_t{0}, std::size_t{2}}) {
        EXPECT_EXIT((void)kaleidoscopeDelta(std::span<const float>(two).first(count)), testing::ExitedWithCode(1),
                    "^demo: Pattern match failure in do expression at demo:895:4-10\n$");
    }
}

TEST(HatosTiles, EachBeatOfThePhraseShowsItsSelection) {
    const std::vector<std::vector<int>> steps{{5}, {4}, {3}, {2}, {1}, {0}, {3, 4, 5},          {0, 1, 2},
                                              {3}, {1}, {5}, {2}, {4}, {0}, {0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4, 5}};
    for (int n = 0; n < 16; ++n) EXPECT_EQ(toVector(hatosStepTiles(16 + n)), steps[static_cast<std::size_t>(n)]) << n;
    // The place in the phrase wraps both ways: beat -1 reads the last selection and beat 32 the
    // first.
    EXPECT_EQ(toVector(hatosStepTiles(-1)), steps[15]);
    EXPECT_EQ(toVector(hatosStepTiles(32)), steps[0]);
}

TEST(HatosTiles, TilesShrinkTowardsTheirCells) {
    struct Case {
        int tile;
        float frac1;
        float left, right, bottom, top;
    };
    // Tile 5 shrinks between frac1 0 and 0.5, its left edge moving from 0.21116 to 0.24981 and its
    // right edge from 0.96942 to 0.94741. At 0.5, tile 0's y edges are tile 5's negated.
    for (const Case c : {Case{5, 0.0f, 0.21116f, 0.96942f, -0.07734f, 0.62578f},
                         Case{5, 0.5f, 0.24981f, 0.94741f, -0.04535f, 0.60152f},
                         Case{0, 0.5f, -0.94867f, -0.25107f, -0.60152f, 0.04535f}}) {
        const TileQuad q = hatosTileQuad(c.tile, c.frac1);
        // Vertices go: from the cell's (s0, t0), (s1, t0), (s1, t1), (s0, t1) corners.
        EXPECT_NEAR(q.tq_position[0].x, c.left, 2e-5f) << c.tile << " " << c.frac1;
        EXPECT_NEAR(q.tq_position[1].x, c.right, 2e-5f) << c.tile << " " << c.frac1;
        EXPECT_NEAR(q.tq_position[0].y, c.bottom, 1e-5f) << c.tile << " " << c.frac1;
        EXPECT_NEAR(q.tq_position[2].y, c.top, 1e-5f) << c.tile << " " << c.frac1;
        // Equal left x and equal bottom y make each quad an axis-aligned rectangle.
        EXPECT_EQ(q.tq_position[0].x, q.tq_position[3].x);
        EXPECT_EQ(q.tq_position[1].y, q.tq_position[0].y);
    }
    // At the beat the rows reach a little beyond the frame and overlap about y = 0.
    EXPECT_NEAR(hatosTileQuad(0, 0.0f).tq_position[0].y, -0.62578f, 1e-5f);
    EXPECT_NEAR(hatosTileQuad(0, 0.0f).tq_position[2].y, 0.07734f, 1e-5f);
    // The edge placed from t0 carries t1: t grows downwards within a tile.
    const TileQuad q = hatosTileQuad(4, 0.25f);
    // Tile 4 at a quarter beat samples s from 0.333 across a width of 0.3333, and t from 1.0 down
    // to 0.5.
    EXPECT_EQ(q.tq_texture[0].x, 0.333f);
    EXPECT_EQ(q.tq_texture[0].y, 1.0f);
    EXPECT_EQ(q.tq_texture[1].x, 0.333f + 0.3333f);
    EXPECT_EQ(q.tq_texture[2].y, 0.5f);
    EXPECT_EQ(q.tq_texture[3].x, 0.333f);
    EXPECT_EQ(q.tq_texture[3].y, 0.5f);
}

TEST(BuszParallax, RectangleGrowsDriftsSwaysAndHops) {
    struct Case {
        float frac1, frac2, frac8;
        float su, sv, cx, cy, hw, hh;
    };
    // Su rises from 1 to 1.05 and sv falls from 1 to 0.95 as the fractions run out. The half-sizes
    // keep a 3:2 ratio in all three cases: 0.4 / 0.26667, 0.4625 / 0.30833 and 0.9 / 0.6.
    for (const Case c : {Case{0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.325f, 0.265f, 0.4f, 0.26667f},
                         Case{0.0f, 0.5f, 0.125f, 1.025f, 0.975f, 0.2125f, 0.19375f, 0.4625f, 0.30833f},
                         Case{0.999f, 0.9995f, 0.999875f, 1.05f, 0.95f, -0.125f, -0.065f, 0.9f, 0.6f}}) {
        const PictureQuad q = buszParallaxQuad(c.frac1, c.frac2, c.frac8);
        EXPECT_EQ(q.pq_ou, 0.0f);
        EXPECT_EQ(q.pq_ov, 0.0f);
        EXPECT_NEAR(q.pq_su, c.su, 1e-4f) << c.frac8;
        EXPECT_NEAR(q.pq_sv, c.sv, 1e-4f) << c.frac8;
        EXPECT_NEAR(q.pq_cx, c.cx, 1e-3f) << c.frac8;
        EXPECT_NEAR(q.pq_cy, c.cy, 1e-3f) << c.frac8;
        EXPECT_NEAR(q.pq_hw, c.hw, 1e-4f) << c.frac8;
        EXPECT_NEAR(q.pq_hh, c.hh, 1e-4f) << c.frac8;
    }
    // The hop: lowest by 0.025 on the beat, back up by mid-beat.
    EXPECT_NEAR(buszParallaxQuad(0.5f, 0.0f, 0.0f).pq_cy - buszParallaxQuad(0.0f, 0.0f, 0.0f).pq_cy, 0.025f, 1e-6f);
}

TEST(PartAtlas, OneOverlayPerAppearance) {
    struct Case {
        int n;
        AtlasOverlay overlay;
    };
    // Each case is the first or last beat of a range, so a boundary off by one fails. Beat 63
    // still shows the parallax, while beat 64 shows none.
    for (const Case c : {Case{16, AtlasOverlay::Tiles}, Case{31, AtlasOverlay::Tiles}, Case{48, AtlasOverlay::Parallax},
                         Case{63, AtlasOverlay::Parallax}, Case{64, AtlasOverlay::None}, Case{127, AtlasOverlay::None},
                         Case{144, AtlasOverlay::ShapesAndCube}, Case{159, AtlasOverlay::ShapesAndCube},
                         Case{176, AtlasOverlay::ShapesAndParallax}, Case{191, AtlasOverlay::ShapesAndParallax},
                         Case{192, AtlasOverlay::None}}) {
        EXPECT_EQ(atlasOverlay(c.n), c.overlay) << c.n;
    }
}

TEST(PartAtlas, NoiseAndVeilSwellAtTheEndOfEveryPhrase) {
    // At each phrase start alpha is 0 and grey 1.5. A hundredth of a beat before the phrase ends,
    // alpha is within 0.01 of 0.99.
    for (const float start : {16.0f, 48.0f, 144.0f, 176.0f}) {
        const AtlasTail first = atlasTail(start, 0.0f);
        EXPECT_EQ(first.at_alpha, 0.0f) << start;
        EXPECT_EQ(first.at_grey, 1.5f) << start;
        const float last = start + 15.99f;
        EXPECT_NEAR(atlasTail(last, last - std::floor(last)).at_alpha, 0.99f, 0.01f) << start;
    }
    const AtlasTail mid = atlasTail(31.5f, 0.5f);
    EXPECT_NEAR(mid.at_alpha, 0.73f, 0.005f);
    EXPECT_EQ(mid.at_grey, 1.0f);
    // v reaches 0.08 only when the phrase is 70 % through.
    const float v = 0.0823543f;
    // At 11.2 beats into the phrase with frac 0.2, alpha is v · (v + (1 − v) / 1.2). At 11 beats
    // with frac 0, alpha stays below 0.08.
    EXPECT_NEAR(atlasTail(16.0f + 11.2f, 0.2f).at_alpha, v * (v + (1.0f - v) * 1.0f / 1.2f), 1e-5f);
    EXPECT_LT(atlasTail(16.0f + 11.0f, 0.0f).at_alpha, 0.08f);
}

TEST(PartAtlas, CubeJumpsEveryBeatAndAlternatesItsSize) {
    // The cube's offsets come from the noise table, which is filled here before noiseFloats is
    // read.
    initNoiseTables();
    const AtlasCube start = atlasCube(144.0f, 144);
    const float* table = noiseFloats();
    EXPECT_EQ(start.ac_scale, 0.85f);
    // At beat 144 the x index is (290 · 144 + 666) & 0xffff = 42426; the mask keeps any beat's
    // index within 0 to 65535.
    EXPECT_EQ(start.ac_offsetX, 0.1f * table[(290 * 144 + 666) & 0xffff]);
    EXPECT_EQ(start.ac_offsetY, 0.1f * table[(390 * 144 + 466) & 0xffff]);
    const AtlasCube odd = atlasCube(151.5f, 151);
    EXPECT_NEAR(odd.ac_scale / 1.5f, 0.837f, 1e-3f);
    // Across the boundary from even beat 150 to odd beat 151 the scale jumps by 1.5 / 0.85, so the
    // cube's size alternates from beat to beat.
    EXPECT_NEAR(atlasCube(151.0f, 151).ac_scale / atlasCube(150.99f, 150).ac_scale, 1.5f / 0.85f, 1e-3f);
    // The offset indices depend on the beat, so beat 145 reads a different entry than beat 144.
    EXPECT_NE(atlasCube(145.0f, 145).ac_offsetX, start.ac_offsetX);
}
