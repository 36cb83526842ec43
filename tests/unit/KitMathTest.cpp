// The drawing kit's arithmetic as tables from the worked values: atlas tile centres, the blur
// vector, the grain offset and colour-wash alphas, the video filter's bytes, generator and random
// driver, the misztikum envelope and texture window, and the sunburst.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Framework/Noise.h"
#include "base/MathConstants.h"
#include "kit/Helpers.h"
#include "kit/HueShapes.h"
#include "kit/LightmapPostRender.h"
#include "kit/MeshFigures.h"
#include "kit/Misztikum.h"
#include "kit/NoiseQuad.h"
#include "kit/Passes.h"
#include "kit/VideoFilter.h"

namespace {

// The random tables as start-up fills them (each test program fills them at most once per suite).
void initNoiseTablesOnce() {
    // A non-null table means an earlier test has already filled it, so this returns instead of
    // filling it again.
    if (noiseFloats() != nullptr) return;
    // The generator gets a default-constructed state before the fill, so the tables do not depend
    // on any state left by earlier code.
    noiseGeneratorState.set(Ran2State{});
    initNoiseTables();
}

// Tiles lie three to a row and two rows high. Columns centre near -0.6667, -0.0007 and 0.6653, and
// rows at -0.5 and 0.5. Both scale factors multiply the centre, so tile 5 at sx = 2 moves to x =
// 1.3306.
TEST(KitHelpers, AtlasTileCentresOfAllSixTiles) {
    const struct {
        std::int32_t i;
        float sx;
        float sy;
        float x;
        float y;
    } cases[] = {
        {0, 1.0f, 1.0f, -0.6667f, -0.5f},
        {1, 1.0f, 1.0f, -0.0007f, -0.5f},
        {2, 1.0f, 1.0f, 0.6653f, -0.5f},
        {3, 1.0f, 1.0f, -0.6667f, 0.5f},
        {4, 1.0f, 1.0f, -0.0007f, 0.5f},
        {5, 1.0f, 1.0f, 0.6653f, 0.5f},
        {5, 2.0f, 1.0f, 1.3306f, 0.5f},
        {0, 0.5f, 3.0f, -0.33335f, -1.5f},
        // Floor division: the index before tile 0 is the last column of the row below.
        {-1, 1.0f, 1.0f, 0.6653f, -1.5f},
    };
    for (const auto& c : cases) {
        const Vec2 centre = atlasTileCentre(c.i, c.sx, c.sy);
        EXPECT_NEAR(centre.x, c.x, 2e-6f) << c.i;
        EXPECT_FLOAT_EQ(centre.y, c.y) << c.i;
        const Vec2 wide = atlasTileCentreWide(c.i, c.sx, c.sy);
        // For small indices, the wide variant must agree exactly with the 32-bit one.
        EXPECT_EQ(wide.x, centre.x);
        EXPECT_EQ(wide.y, centre.y);
    }
    // 6000000000 does not fit in 32 bits. It is a multiple of 3, so its column matches tile 0's.
    // Only x is compared, because its row lies far from any real row.
    EXPECT_EQ(atlasTileCentreWide(6000000000LL, 1.0f, 1.0f).x, atlasTileCentre(0, 1.0f, 1.0f).x);
}

TEST(KitHelpers, NeighbourPairsOfListsAndRings) {
    using Pairs = std::vector<std::pair<char, char>>;
    // For n elements there are n - 1 pairs, so zero or one element gives none. ringPairs adds the
    // pair that closes the ring, which means a lone element pairs with itself.
    EXPECT_EQ(adjacentPairs(std::vector<char>{'a', 'b', 'c'}), (Pairs{{'a', 'b'}, {'b', 'c'}}));
    EXPECT_EQ(adjacentPairs(std::vector<char>{'a'}), Pairs{});
    EXPECT_EQ(adjacentPairs(std::vector<char>{}), Pairs{});
    EXPECT_EQ(ringPairs(std::vector<char>{'x'}), (Pairs{{'x', 'x'}}));
    EXPECT_EQ(ringPairs(std::vector<char>{'x', 'y'}), (Pairs{{'x', 'y'}, {'y', 'x'}}));
    EXPECT_EQ(ringPairs(std::vector<char>{'a', 'b', 'c'}), (Pairs{{'a', 'b'}, {'b', 'c'}, {'c', 'a'}}));
}

TEST(KitHelpers, OlderHelpersKeepTheirFormulas) {
    const HLine line = makeHLine(0.5f, 3.0f, 4.0f, 1.0f, 0.5f, 0.0f);
    EXPECT_EQ(line.hl_height, 0.25f);
    EXPECT_EQ(line.hl_first, 3.0f);
    EXPECT_EQ(line.hl_second, 4.0f);
    EXPECT_FLOAT_EQ(line.hl_colour.cm_red, 1.0f);
    EXPECT_EQ(line.hl_colour.cm_green, 0.0f);
    EXPECT_FLOAT_EQ(line.hl_colour.cm_blue, 0.3f);
    // Red is in the lowest byte, and each channel wraps modulo 1 before it is scaled: 1.0 packs to
    // 0x00, 0.5 to 0x80, and both 0.25 and 1.25 to 0x40.
    EXPECT_EQ(packColour(Vec4{1.0f, 0.5f, 0.25f, 1.25f}), 0x4040'8000u);
    EXPECT_EQ(packColour(Vec4{0.999f, 0.0f, 0.0f, 0.0f}), 0xffu);
    EXPECT_FLOAT_EQ(phaseOf(0.5f, 4000.0f, 1.5f), 0.25f);
    // The results are steps of 1/10.5 taken downward: 0.1 * 10.5 = 1.05 becomes 1, and -0.01
    // becomes -1/10.5 rather than 0.
    const Vec4 q = quantise(Vec4{0.0f, 0.1f, 0.99f, -0.01f});
    EXPECT_EQ(q.x, 0.0f);
    EXPECT_FLOAT_EQ(q.y, 1.0f / 10.5f);
    EXPECT_FLOAT_EQ(q.z, 10.0f / 10.5f);
    EXPECT_FLOAT_EQ(q.w, -1.0f / 10.5f);
    EXPECT_EQ(signedSquare(-3.0f), -9.0f);
    EXPECT_EQ(signedSquare(2.0f), 4.0f);
}

TEST(KitPasses, BlurVectorLengthAndTurn) {
    const struct {
        float s;
        float d;
        float x;
        float y;
    } cases[] = {
        {0.0f, 0.0f, 0.0f, 0.0f},
        {0.0f, 0.37f, 0.0f, 0.0f},
        {1.0f, 0.5f, 0.0069654f, 0.0f},
        {1.0f, 0.5f + 1.0f / 1.3f, -0.0069654f, 0.0f},
        // d = 0 turns it by 0.65 pi counter-clockwise, d = 1 by as much clockwise.
        {1.0f, 0.0f, 0.0069654f * std::cos(0.65f * pi), 0.0069654f * std::sin(0.65f * pi)},
        {1.0f, 1.0f, 0.0069654f * std::cos(0.65f * pi), -0.0069654f * std::sin(0.65f * pi)},
    };
    // The expected vectors have length 0.0069654 * s, and they fit a turn of 1.3 * pi * (0.5 - d).
    // That makes d = 0.5 the unturned direction, while d = 0.5 + 1/1.3 turns it by -pi and
    // reverses x.
    for (const auto& c : cases) {
        const Vec2 dv = blurVector(c.s, c.d);
        EXPECT_NEAR(dv.x, c.x, 2e-7f) << c.s << " " << c.d;
        EXPECT_NEAR(dv.y, c.y, 2e-7f) << c.s << " " << c.d;
    }
}

TEST(KitNoise, GrainOffsetIndicesWrapInSixteenBits) {
    const struct {
        float t;
        std::int32_t u;
        std::int32_t v;
    } cases[] = {
        {65398.0f / 490.0f + 1e-3f, 65535, 0},  // b = 65398
        {-137.0f / 490.0f, 0, 1},               // b = -137
        {-200.0f / 490.0f, 65473, 65474},       // b = -200
        {0.0f, 137, 138},
        {1.0f, 627, 628},
    };
    // The indices are (b + 137) and (b + 138) modulo 65536, where b counts 1/490 steps of t. So t
    // = 1 gives 627 and 628, b = 65398 wraps v to 0, and b = -200 wraps u to 65473. The 1e-3 added
    // in the first case keeps t * 490 from rounding to just below 65398.
    for (const auto& c : cases) {
        const NoiseOffsetIndices at = noiseOffsetIndices(c.t);
        EXPECT_EQ(at.noi_u, c.u) << c.t;
        EXPECT_EQ(at.noi_v, c.v) << c.t;
    }
    // Two times in the same 1/490 interval give the same grain.
    EXPECT_EQ(noiseOffsetIndices(10.0001f).noi_u, noiseOffsetIndices(10.0015f).noi_u);
}

TEST(KitNoise, PartColourAlphasFollowTheBeatPhases) {
    // The first alpha dips from 0.23 to 0.03 at phase 0.25 and is back at 0.23 by 0.5.
    EXPECT_FLOAT_EQ(partColorFirstAlpha(0.0f), 0.23f);
    EXPECT_NEAR(partColorFirstAlpha(0.25f), 0.03f, 1e-7f);
    EXPECT_FLOAT_EQ(partColorFirstAlpha(0.5f), 0.23f);
    // The second alpha is 0 at phases 0 and 0.25. At 0.75 it is 0.45 * 0.8^0.7, scaled by the
    // second argument.
    EXPECT_EQ(partColorSecondAlpha(0.25f, 1.0f), 0.0f);
    EXPECT_EQ(partColorSecondAlpha(0.25f, 0.8f), 0.0f);
    EXPECT_EQ(partColorSecondAlpha(0.0f, 1.0f), 0.0f);
    EXPECT_NEAR(partColorSecondAlpha(0.75f, 1.0f), 0.45f * std::pow(0.8f, 0.7f), 1e-6f);
    EXPECT_NEAR(partColorSecondAlpha(0.75f, 1.0f), 0.385f, 1e-3f);
    EXPECT_NEAR(partColorSecondAlpha(0.75f, 0.8f), 0.8f * 0.45f * std::pow(0.8f, 0.7f), 1e-6f);
}

TEST(KitVideoFilter, ChannelBytesWrapModuloOneAndRoundHalvesToEven) {
    const struct {
        float c;
        int byte;
    } cases[] = {{0.0f, 0},     {1.0f, 0},
                 {1.25f, 64},   {2.5f, 128},
                 {-0.25f, 191}, {0.999f, 255},
                 {0.998f, 254}, {0.5f, 128},
                 {-1.0f, 0},    {std::nextafter(1.0f, 0.0f), 255},
                 {1e30f, 0},    {std::numeric_limits<float>::quiet_NaN(), 0}};
    // The expected bytes fit frac(c) * 255 rounded half to even: 0.5 gives 127.5, which becomes
    // 128, and -0.25 wraps to 0.75, giving 191.25 and so 191. A value as large as 1e30 is a whole
    // number with no fraction, so it gives 0, as NaN does.
    for (const auto& c : cases) EXPECT_EQ(encodeDeformChannel(c.c), c.byte) << c.c;
}

TEST(KitVideoFilter, DriverGeneratorWorkedExample) {
    const VideofilterParams params{0.4f, 0.5f, 1.0f, 1.0f, 0.0f, 0.5f, 0.5f};
    const Vec4 c = videofilterColour(params, 0.5f);
    EXPECT_NEAR(c.x, 0.035164f, 2e-6f);
    EXPECT_NEAR(c.y, 0.070328f, 2e-6f);
    EXPECT_NEAR(c.z, 0.090598f, 2e-6f);
    EXPECT_EQ(c.w, 0.0f);
    // The bytes follow from the table above: 0.035164 * 255 = 8.97 becomes 9, and 0.090598 * 255 =
    // 23.1 becomes 23.
    EXPECT_EQ(encodeDeformChannel(c.x), 9);
    EXPECT_EQ(encodeDeformChannel(c.y), 18);
    EXPECT_EQ(encodeDeformChannel(c.z), 23);
    // Every texel the driver fills has alpha 0, whatever its numbers.
    const VideofilterParams wild{3.0f, 7.0f, 2.0f, 5.0f, 41.5f, 0.9f, 0.1f};
    // The buffer is pre-filled with 0xee, so a zero alpha can only come from the driver writing
    // it.
    std::vector<std::uint8_t> texels(4 * 800, 0xee);
    fillDeformTexels([&](float t) { return videofilterColour(wild, t); }, 800, texels);
    for (std::size_t i = 0; i < 800; ++i) EXPECT_EQ(texels[4 * i + 3], 0) << i;
    // Texel 0 of an 800-row lookup is the generator at t = 0.000625.
    const Vec4 first = videofilterColour(wild, 0.000625f);
    EXPECT_EQ(texels[0], encodeDeformChannel(first.x));
    EXPECT_EQ(texels[2], encodeDeformChannel(first.z));
}

TEST(KitVideoFilter, RandomDriverIndicesFollowTheTime) {
    initNoiseTablesOnce();
    const struct {
        float time;
        std::int32_t k;
        std::int32_t first;
    } cases[] = {{0.0f, 0, 0}, {10.0f, 47, 47}, {125.0f, 590, 590}, {-1.0f, -5, 65531}};
    for (const auto& c : cases) {
        const VideofilterDraw draw = videofilterDraw(c.time, 2.0f);
        EXPECT_EQ(draw.vd_k, c.k) << c.time;
        EXPECT_EQ(draw.vd_cubicWeight, randomFloat(c.first)) << c.time;
        EXPECT_EQ(draw.vd_sinePhase, randomFloat(c.first + 3)) << c.time;
        EXPECT_EQ(draw.vd_cosinePhase, randomFloat(c.first + 4)) << c.time;
    }
    // The cosine phase reads index 65531 + 4, which is the table's last entry.
    EXPECT_EQ(videofilterDraw(-1.0f, 2.0f).vd_cosinePhase, randomFloat(65535));
}

TEST(KitMisztikum, StrengthEnvelope) {
    const struct {
        float p;
        float k;
        float strength;
    } cases[] = {{0.0f, 1.0f, 0.68670f}, {0.16f, 1.0f, 0.79773f}, {0.5f, 1.0f, 0.43455f},
                 {1.0f, 1.0f, 0.0f},     {1.0f, 9.0f, 0.0f},      {0.0f, 2.0f, 1.37339f}};
    // The strength is linear in k (k = 2 doubles 0.68670 to 1.37339) and reaches 0 at p = 1
    // whatever k is. It peaks above its starting value, as at p = 0.16.
    for (const auto& c : cases) EXPECT_NEAR(misztikumStrength(c.p, c.k), c.strength, 1e-5f) << c.p;
    // The result is not clamped, so p past 1 goes negative.
    EXPECT_LT(misztikumStrength(1.5f, 1.0f), 0.0f);
}

TEST(KitMisztikum, TextureWindowTurnsAndScalesAboutTheCentre) {
    // At t = 0 the window spans -0.49 to 1.49 across and -0.11875 to 1.11875 down. Both ranges are
    // centred on 0.5, and k scales them, so k = 0 collapses all four corners onto the centre.
    const std::array<Vec2, 4> still = misztikumCorners(0.0f, 1.0f);
    const std::array<Vec2, 4> expected = {Vec2{-0.49f, -0.11875f}, Vec2{1.49f, -0.11875f}, Vec2{1.49f, 1.11875f},
                                          Vec2{-0.49f, 1.11875f}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(still[i].x, expected[i].x, 1e-6f) << i;
        EXPECT_NEAR(still[i].y, expected[i].y, 1e-6f) << i;
    }
    for (const Vec2& corner : misztikumCorners(123.0f, 0.0f)) {
        EXPECT_EQ(corner.x, 0.5f);
        EXPECT_EQ(corner.y, 0.5f);
    }
    // t = 1000 turns the window by one radian.
    const std::array<Vec2, 4> turned = misztikumCorners(1000.0f, 1.0f);
    // This is the angle of the first edge, from corner 0 to corner 1. It is 0 at t = 0, so at t =
    // 1000 it reads the whole turn.
    const float angle = std::atan2(turned[1].y - turned[0].y, turned[1].x - turned[0].x);
    EXPECT_NEAR(angle, 1.0f, 1e-5f);
}

TEST(KitHueShapes, WedgeColoursAnglesAndFlash) {
    const std::array<float, 32> angles = sunburstAngles(0.0f);
    EXPECT_EQ(angles[0], 0.0f);
    EXPECT_NEAR(angles[1], 0.2276f, 1e-4f);
    // The angles are not evenly spaced: 0.2276 is followed by 0.3927, which is pi / 8.
    EXPECT_NEAR(angles[2], 0.3927f, 1e-4f);
    const RgbTriple wedge0 = sunburstRimColour(0, angles[0]);
    EXPECT_NEAR(wedge0[0], 0.57f, 1e-4f);
    EXPECT_NEAR(wedge0[1], 0.0948f, 1e-4f);
    EXPECT_NEAR(wedge0[2], 0.03f, 1e-4f);
    // The mix here is computed by the test itself: a quarter of the rim colour's average, using
    // 0.333, added to three quarters of each channel. For wedge 0, 0.75 * 0.57 = 0.4275, and
    // adding 0.25 * 0.333 * 0.6948 = 0.0578 gives 0.4853.
    const float m = 0.25f * (0.333f * (wedge0[0] + wedge0[1] + wedge0[2]));
    EXPECT_NEAR(0.75f * wedge0[0] + m, 0.4853f, 1e-4f);
    EXPECT_NEAR(0.75f * wedge0[1] + m, 0.1289f, 1e-4f);
    EXPECT_NEAR(0.75f * wedge0[2] + m, 0.0803f, 1e-4f);
    const RgbTriple wedge1 = sunburstRimColour(1, angles[1]);
    EXPECT_NEAR(wedge1[0], 0.8527f, 1e-4f);
    EXPECT_NEAR(wedge1[1], 0.3795f, 1e-4f);
    EXPECT_NEAR(wedge1[2], 0.315f, 1e-4f);

    const struct {
        float v;
        float alpha;
    } flashes[] = {{0.0f, 0.0f}, {0.3f, 0.0f}, {0.5f, 0.0f}, {0.75f, 2.0f}, {0.9f, 0.5877853f * 2.0f}};
    // The expected alphas fit a * sin(2 * pi * (v - 0.5)) for v past 0.5 and 0 before it: v = 0.75
    // gives the full 2, and v = 0.9 gives 2 * sin(0.8 * pi) = 2 * 0.5877853.
    for (const auto& f : flashes) EXPECT_NEAR(sunburstAlpha(f.v, 2.0f), f.alpha, 1e-6f) << f.v;
}

}  // namespace

namespace {

TEST(KitMeshFigures, ColourScaleAndPlaceOfAFigure) {
    const struct {
        float w;
        float r, g, b;
    } colours[] = {{0.0f, 0.88f, 0.52f, 0.52f}, {1.5707964f, 0.92f, 0.28f, 0.28f}, {-1.5707964f, 0.88f, 0.72f, 0.72f}};
    for (const auto& c : colours) {
        // Green and blue are equal in every case, and red stays between 0.88 and 0.92.
        const RgbTriple rgb = meshTreeColour(c.w);
        EXPECT_NEAR(rgb[0], c.r, 1e-6f) << c.w;
        EXPECT_NEAR(rgb[1], c.g, 1e-6f) << c.w;
        EXPECT_NEAR(rgb[2], c.b, 1e-6f) << c.w;
    }
    EXPECT_FLOAT_EQ(meshTreeScale(0.0f, 1.0f), 0.22952014f);
    // The scale is linear in its second argument.
    EXPECT_FLOAT_EQ(meshTreeScale(0.0f, 1.3f), 1.3f * 0.22952014f);

    const TexRect whole{Vec2{0.0f, 0.0f}, Vec2{1.0f, 1.0f}};
    const struct {
        Vec2 spot;
        TexRect rect;
        Vec2 place;
    } places[] = {
        {{0.5f, 0.5f}, whole, {0.0f, 0.0f}},
        {{0.25f, 0.75f}, whole, {-0.5f, 0.3125f}},
        {{1.0f, 1.0f}, whole, {1.0f, 0.625f}},
        {{0.0f, 0.0f}, whole, {-1.0f, -0.625f}},
        // A rectangle of half the picture moved right: its centre spot lands on the frame's centre.
        {{0.75f, 0.5f}, TexRect{Vec2{0.25f, 0.0f}, Vec2{0.5f, 1.0f}}, {0.0f, 0.0f}},
    };
    for (const auto& c : places) {
        // For the whole picture, spots map to x in [-1, 1] and y in [-0.625, 0.625], which is 1 /
        // 1.6. So (0.25, 0.75) lands at (-0.5, 0.3125).
        const Vec2 place = pictureSpotInFrame(c.spot, c.rect);
        EXPECT_FLOAT_EQ(place.x, c.place.x) << c.spot.x << "," << c.spot.y;
        EXPECT_FLOAT_EQ(place.y, c.place.y) << c.spot.x << "," << c.spot.y;
    }
}

}  // namespace

namespace {

TEST(KitLightmapPostRender, GridScaleBlurStrengthAndDirection) {
    const struct {
        float frac8;
        float scale;
    } scales[] = {{0.0f, 1.1f}, {0.5f, 1.1f}, {0.25f, 1.55f}, {0.75f, 1.55f}};
    for (const auto& c : scales) {
        // The grid scale repeats every 0.5 of frac8, resting at 1.1 on the half beats and reaching
        // 1.55 between them.
        EXPECT_NEAR(lightmapGridScale(c.frac8), c.scale, 1e-6f) << c.frac8;
        EXPECT_NEAR(lightmapGridScale(c.frac8) / 1.6f, c.scale / 1.6f, 1e-6f) << c.frac8;
    }
    EXPECT_FLOAT_EQ(lightmapBlurStrength(0.3f, 0.0f), 0.3f);
    EXPECT_EQ(lightmapBlurStrength(1.0f, 0.0f), 1.0f);
    // In these cases the strength does not exceed 1, even where the arguments together would.
    EXPECT_EQ(lightmapBlurStrength(0.7f, 0.5f), 1.0f);
    // The expected directions fit a turn of 2 * pi * b / 16 taken modulo a full turn: -8 adds pi,
    // 16 returns to 0.25, and 4 gives a quarter turn from 0.
    EXPECT_FLOAT_EQ(lightmapBlurDirection(0.25f, -8.0f), 0.25f + pi);
    EXPECT_FLOAT_EQ(lightmapBlurDirection(0.25f, 16.0f), 0.25f);
    EXPECT_FLOAT_EQ(lightmapBlurDirection(0.0f, 4.0f), 0.5f * pi);
}

}  // namespace
