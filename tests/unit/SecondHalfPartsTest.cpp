// The arithmetic of the cube, dice and finale parts against the values the show is designed
// around: window anchors, flash windows, blur envelopes, ghost paths and shake indices.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Framework/Misc.h"
#include "Framework/Noise.h"
#include "parts/CubeParts.h"
#include "parts/CubeScene.h"
#include "parts/Dice.h"
#include "parts/DobokockaLayer.h"
#include "parts/Finale.h"
#include "parts/GoatFlashes.h"
#include "parts/Nebula.h"
#include "parts/PictureScroller.h"
#include "parts/Recorded.h"
#include "parts/Shaky.h"

namespace {

TEST(PictureScroller, WindowAtTheFirstFrameOfTheScroller) {
    // At x = 64 with 16, frac(64/16) = 0, so this is the window's first frame. The offsets are
    // compared against recorded constants and the sizes against their closed forms.
    const ScrollerWindow w = scrollerWindow(64.0f, 16, 0.0f);
    EXPECT_NEAR(w.sw_ou, -0.1258579f, 1e-6f);
    EXPECT_FLOAT_EQ(w.sw_su, 0.73f - 0.035f * std::pow(std::sin(-0.7f) + 1.0f, 2.0f));
    EXPECT_NEAR(w.sw_ov, -0.38278f, 1e-5f);
    EXPECT_FLOAT_EQ(w.sw_sv, 0.21f);
    // At x = 68 with 17 and 0.5, the vertical size reads 0.23 instead of 0.21.
    EXPECT_FLOAT_EQ(scrollerWindow(68.0f, 17, 0.5f).sw_sv, 0.23f);
}

TEST(PictureScroller, HeightJumpsAtEachQuarterOfTheCycle) {
    // s = frac(x/16) crosses 0.25 at x = 68 (and 0.5, 0.75 at 72, 76).
    EXPECT_NEAR(scrollerWindow(std::nextafter(68.0f, 0.0f), 16, 0.5f).sw_ov, -0.26972f, 1e-4f);
    // Each quarter raises the leading term (0.375, 0.625, 0.875) while the subtracted constant
    // grows (0.48, 0.56, 0.63).
    EXPECT_NEAR(scrollerWindow(68.0f, 17, 0.5f).sw_ov, 0.75f * (0.375f - 0.125f * 0.837f - 0.48f), 1e-5f);
    EXPECT_NEAR(scrollerWindow(72.0f, 18, 0.0f).sw_ov, 0.75f * (0.625f - 0.125f * 0.36f - 0.56f), 1e-5f);
    EXPECT_NEAR(scrollerWindow(76.0f, 19, 0.5f).sw_ov, 0.75f * (0.875f - 0.125f * 0.828f - 0.63f), 1e-5f);
}

TEST(PictureScroller, EachCakeOnceInListOrder) {
    // The beats come in pairs four apart (2 and 3, 6 and 7, and so on), and each of the eight
    // names is expected exactly once.
    const char* expected[] = {"torta01b.png", "torta09b.png", "torta03.png",  "torta02b.png",
                              "torta04b.png", "torta08.png",  "torta07b.png", "torta05b.png"};
    const int beats[] = {2, 3, 6, 7, 10, 11, 14, 15};
    for (int k = 0; k < 8; ++k) EXPECT_EQ(scrollerCake(beats[k]), expected[k]) << beats[k];
    EXPECT_EQ(scrollerCake(-1), "torta05b.png");  // counted modulo 8, never a negative index
}

TEST(DiceAnimation, GrowsOverSixteenBeatsAndRocks) {
    // e = frac(x/16): width e^2 * 0.95 + 0.2, angle (e^2 * 3.9 + 1) * 1.5 sin(x/1.5) radians.
    struct Row {
        float x, size, angle;
    };
    // Worked through the formula: x = 100 gives e = frac(100/16) = 0.25 and a width of 0.0625 *
    // 0.95 + 0.2 = 0.259375. x = 168 gives e = 0.5 and 0.25 * 0.95 + 0.2 = 0.4375.
    const Row rows[] = {
        {160.0f, 0.2f, -0.2204242f},       // e = 0: the narrowest picture and the plain swing
        {100.0f, 0.259375f, -1.1921680f},  // e = 1/4
        {168.0f, 0.4375f, -2.6366120f},    // e = 1/2: the swing's amplitude at 2.475
        {107.5f, 0.6907715f, 2.5157969f}, {175.5f, 1.0915527f, -4.8210492f},  // near the span's end: almost 1.15 wide
    };
    for (const Row& r : rows) {
        const DobokockaPose pose = dobokockaAnimPose(r.x);
        EXPECT_NEAR(pose.dp_size, r.size, 1e-6f) << r.x;
        EXPECT_NEAR(pose.dp_angle, r.angle, 1e-4f) << r.x;
    }
    // Just below 176, e approaches 1 and the width approaches 0.95 + 0.2 = 1.15. At 176 itself
    // frac(11) = 0, so the width would fall back to 0.2.
    EXPECT_NEAR(dobokockaAnimPose(std::nextafter(176.0f, 0.0f)).dp_size, 1.15f, 1e-4f);
}

TEST(CubeParts, BlurEnvelopeOverTheFourBeatWindow) {
    struct Row {
        float a, frac4, strength;
    };
    // The rows pin an envelope of (1 - 1.5 * frac4)^1.3: at frac4 = 0.5 that is 0.25^1.3 =
    // 0.16494, and it is zero from 2/3 on. The result never drops below the first argument and
    // never exceeds 1.
    const Row rows[] = {
        {0.0f, 0.0f, 1.0f},      // full strength at the window's first frame
        {0.5f, 0.0f, 1.0f},      // capped at 1
        {0.0f, 0.5f, 0.16494f},  // (1 - 0.75)^1.3
        {0.25f, 0.7f, 0.25f},    // past 2/3 only the recorded floor remains
        {0.0f, 2.0f / 3.0f, 0.0f},
    };
    for (const Row& r : rows) EXPECT_NEAR(cubeBlurStrength(r.a, r.frac4), r.strength, 1e-5f) << r.frac4;
    EXPECT_FLOAT_EQ(cubeBlurDirection(0.25f, 0.0f), 0.25f);
    EXPECT_FLOAT_EQ(cubeBlurDirection(0.0f, 0.5f), 3.1415927f);
}

TEST(CubeParts, GradeEnvelopeRisesOverThePart) {
    // The envelope is still exactly 0 at 96 and at 100. At 127.99, frac(127.99 * 0.25) = 0.9975,
    // and the value must be within 1e-3 of 0.995.
    EXPECT_EQ(gradeEnvelope(96.0f, 0.0f), 0.0f);
    EXPECT_EQ(gradeEnvelope(100.0f, 0.0f), 0.0f);
    EXPECT_NEAR(gradeEnvelope(127.99f, frac(127.99f * 0.25f)), 0.995f, 1e-3f);
}

TEST(CubeScene, FlashAndCubePlacement) {
    const FlashStrength at80 = cubeSceneFlash(80.0f, 0.0f);
    EXPECT_FLOAT_EQ(at80.fs_factor, 1.0f);
    EXPECT_FLOAT_EQ(at80.fs_envelope, 1.0f);
    // 1 - (x - 80)/48: two thirds at x = 96, nothing left at x = 128.
    EXPECT_FLOAT_EQ(cubeSceneFlash(96.0f, 0.0f).fs_factor, 2.0f / 3.0f);
    EXPECT_EQ(cubeSceneFlash(128.0f, 0.0f).fs_factor, 0.0f);
    // A second argument of about 0.588 already drives the envelope to exactly zero at x = 81.
    EXPECT_EQ(cubeSceneFlash(81.0f, 0.5882353f).fs_envelope, 0.0f);
    // Checks the arithmetic alone, with no call: 0.5 + 0.321 * 80 = 26.18, whose fractional part
    // is 0.18.
    EXPECT_NEAR(frac(0.5f + 0.321f * 80.0f), 0.18f, 1e-4f);
    const CubePlacement p = cubeScenePlacement(80.5f);
    // The phase terms use 80 rather than x, so at x = 80.5 only the first term inside each cosine
    // and sine moves with x.
    EXPECT_FLOAT_EQ(p.cp_x, std::cos(80.5f * 1.3f + 2.0f + 80.0f * 0.23f) * 0.55f);
    EXPECT_FLOAT_EQ(p.cp_y, std::sin(80.5f * 1.6f + 3.0f + 80.0f * 0.18f) * 0.35f);
    EXPECT_FLOAT_EQ(p.cp_scale, std::sin(80.5f * 1.7f) * 0.5f + 1.2f);
}

TEST(Nebula, FlickerWindowAndTintOverThePart) {
    struct Row {
        float x, alpha, width, envelope;
    };
    const Row rows[] = {
        {96.0f, 0.0f, 0.5914515f, 0.0f},            // g = 0 and e = 0: nothing of either shows
        {100.0f, 0.2728677f, 0.7303497f, 0.0f},     // frac(x/4) = 0: the tint vanishes again
        {102.0f, 0.3375f, 0.9781042f, 0.0158836f},  // m = 1, w < 0: the swell's peak over l = 0.25
        {104.5f, 0.1328125f, 0.2630192f, 0.0025826f},
        {111.0f, 0.7409200f, 0.9263208f, 0.1605109f},
        {112.0f, 0.0f, 0.7839991f, 0.0f},  // the second sixteen beats start from nothing
    };
    // frac2 and frac4 are derived from x the way the part's arguments are, so each row stands for
    // one frame. The width tolerance is looser than the alpha one.
    for (const Row& r : rows) {
        const float frac2 = frac(r.x * 0.5f);
        const float frac4 = frac(r.x * 0.25f);
        const NebulaLook look = nebulaLook(r.x, frac2, frac4);
        EXPECT_NEAR(look.nl_alpha, r.alpha, 5e-5f) << r.x;
        EXPECT_NEAR(look.nl_width, r.width, 5e-3f) << r.x;
        // The same frames also pin gradeEnvelope, which is 0 at 96, 100 and 112.
        EXPECT_NEAR(gradeEnvelope(r.x, frac4), r.envelope, 1e-6f) << r.x;
    }
}

TEST(DicePart, FirstFrameOfThePart) {
    // Dice 0 and 1 mirror each other in x, and dice 3 sits at the opposite y of dice 0.
    EXPECT_FLOAT_EQ(dicePlace(0)[0], 0.65f);
    EXPECT_FLOAT_EQ(dicePlace(0)[1], -0.4f);
    EXPECT_FLOAT_EQ(dicePlace(1)[0], -0.65f);
    EXPECT_FLOAT_EQ(dicePlace(3)[1], 0.4f);
    // At (0, 0) the strength is 0.7482. Late in the window (0.85) only the first argument, 0.3,
    // remains, and a large first argument is capped at 1.
    EXPECT_NEAR(diceBlurStrength(0.0f, 0.0f), 0.7482f, 1e-4f);
    EXPECT_FLOAT_EQ(diceBlurStrength(0.3f, 0.85f), 0.3f);
    EXPECT_FLOAT_EQ(diceBlurStrength(0.9f, 0.0f), 1.0f);
    const CakeGhost middle = cakeGhost(160.0f, 0.0f, 40, 20, 0.0f);
    EXPECT_NEAR(middle.cg_tx, 5.575f, 1e-3f);
    EXPECT_NEAR(middle.cg_ty, -3.717f, 1e-3f);
    EXPECT_NEAR(middle.cg_half, 0.212f, 1e-3f);
    // Checks the angle arithmetic alone, with no call: with the growth term at 0 the factor is 1,
    // and 1.5 * sin(160/1.5 + 320) is about -0.8345.
    EXPECT_NEAR((1.0f + 2.3f * 0.0f) * (std::sin(160.0f / 1.5f + 2.0f * 160.0f) * 1.5f), -0.8345f, 1e-4f);
}

TEST(DicePart, GhostsComeFromEachCornerInTurn) {
    struct Row {
        float x;
        int floor4, floor8;
        float signX, signY;  // the direction the ghost starts from
    };
    // The x direction flips with the parity of floor4 (40 gives +, 41 gives -) and the y direction
    // with the parity of floor8 (20 gives -, 21 gives +). Four steps therefore visit all four
    // corners.
    const Row rows[] = {{160.0f, 40, 20, 1.0f, -1.0f},
                        {164.0f, 41, 20, -1.0f, -1.0f},
                        {168.0f, 42, 21, 1.0f, 1.0f},
                        {172.0f, 43, 21, -1.0f, 1.0f}};
    for (const Row& r : rows) {
        const CakeGhost g = cakeGhost(r.x, 0.0f, r.floor4, r.floor8, 0.0f);
        EXPECT_EQ(std::signbit(g.cg_tx), r.signX < 0) << r.x;
        EXPECT_EQ(std::signbit(g.cg_ty), r.signY < 0) << r.x;
    }
    // Raising the last argument from -0.11 to 0.11 raises the alpha by 0.11, from 0.865 to 0.975.
    EXPECT_FLOAT_EQ(cakeGhost(160.0f, 0.5f, 40, 20, -0.11f).cg_alpha, 0.865f);
    EXPECT_FLOAT_EQ(cakeGhost(160.0f, 0.5f, 40, 20, 0.11f).cg_alpha, 0.975f);
}

TEST(GoatFlashes, WindowsScaleAndOpacity) {
    struct Row {
        float x;
        bool active;
    };
    // The rows sample one-beat windows opening at 87, 95, 103 and 111. Each window's start is
    // active and its end (88, 112) is not, while 100 falls between windows.
    const Row rows[] = {{86.999f, false}, {87.0f, true},  {87.99f, true},  {88.0f, false}, {95.5f, true},
                        {103.0f, true},   {111.9f, true}, {112.0f, false}, {100.0f, false}};
    for (const Row& r : rows) EXPECT_EQ(goatFlashActive(r.x), r.active) << r.x;
    // The scale shrinks from 1.25 at 0 to 1.025 at 0.5, while the opacity starts at exactly 0.
    EXPECT_FLOAT_EQ(goatFlashScale(0.0f), 1.25f);
    EXPECT_FLOAT_EQ(goatFlashScale(0.5f), 1.025f);
    EXPECT_EQ(goatFlashOpacity(0.0f), 0.0f);
    EXPECT_NEAR(goatFlashOpacity(0.5f), 0.406f, 1e-3f);
}

TEST(Finale, StrengthAndDinosaurFade) {
    // The strength is 1 at (0, 0) and exactly 0 once the second argument is 0.5. The dinosaur
    // opacity falls from 1, through 0.03125 at 0.5, to exactly 0 at 1.5.
    EXPECT_FLOAT_EQ(finaleStrength(0.0f, 0.0f), 1.0f);
    EXPECT_EQ(finaleStrength(0.0f, 0.5f), 0.0f);
    EXPECT_FLOAT_EQ(finaleDinoOpacity(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(finaleDinoOpacity(0.5f), 0.03125f);
    EXPECT_EQ(finaleDinoOpacity(1.5f), 0.0f);
}

TEST(ShakingPictures, IndicesWrapAndFloorDownward) {
    using Indices = std::array<std::int32_t, 4>;
    EXPECT_EQ(shakeIndices(192.0f), (Indices{28681, 48458, 19083, 15820}));
    EXPECT_EQ(shakeIndices(96.0f), (Indices{47177, 57066, 42379, 40748}));
    // A seed just below zero still yields a valid non-negative index, 136.
    EXPECT_EQ(shakeIndices(-0.001f)[0], 136);
}

TEST(ShakingPictures, OffsetsAndSizesFollowTheTableEntries) {
    // initNoiseTables fills the table that shakePlacement reads. The table is fetched afterwards
    // so the four indices can be looked up directly.
    initNoiseTables();
    const std::vector<float>& table = noiseFloatTable.get();
    struct Row {
        float amount, seed, width, height;
    };
    const Row rows[] = {{1.0f, 96.0f, 0.5f, 0.35f},
                        {1.0f, 127.99f, 1.3f, 1.55f},
                        {0.55f, 192.0f, 0.6f, 0.6f},
                        {0.3f, 198.5f, 2.9f, 3.0f},
                        {1.0f, -0.001f, 1.0f, 1.0f}};
    for (const Row& r : rows) {
        const auto idx = shakeIndices(r.seed);
        const auto at = [&](int k) { return table[static_cast<std::size_t>(idx[static_cast<std::size_t>(k)])]; };
        const ShakePlacement p = shakePlacement(r.amount, r.seed, r.width, r.height);
        // These use exact equality rather than a tolerance. Each expected value repeats the
        // placement's arithmetic in the same order, so any reordering of the float operations
        // shows up here.
        EXPECT_EQ(p.sp_cx, (r.amount * 0.05f) * at(0)) << r.seed;
        EXPECT_EQ(p.sp_cy, (r.amount * 0.05f) * at(1)) << r.seed;
        EXPECT_EQ(p.sp_hw, r.width * (1.0f - (0.15f * at(2)) * r.amount)) << r.seed;
        EXPECT_EQ(p.sp_hh, (r.height * (1.0f - (0.35f * at(3)) * r.amount)) / 1.5f) << r.seed;
    }
}

TEST(ShakingPictures, PlacementStaysNearTheCentre) {
    initNoiseTables();
    // With amount 0 the offsets vanish and the sizes are the inputs, except the height, which is
    // still divided by 1.5.
    const ShakePlacement still = shakePlacement(0.0f, 192.0f, 0.55f, 0.6f);
    EXPECT_EQ(still.sp_cx, 0.0f);
    EXPECT_EQ(still.sp_cy, 0.0f);
    EXPECT_FLOAT_EQ(still.sp_hw, 0.55f);
    EXPECT_FLOAT_EQ(still.sp_hh, 0.6f / 1.5f);
    // Across the part's seeds from 96 to 128, the offset stays in [0, 0.05). The width shrinks by
    // less than 15 % and the height by less than 35 %, and height 1.5 divided by 1.5 leaves bounds
    // of (0.65, 1].
    for (float seed = 96.0f; seed < 128.0f; seed += 0.37f) {
        const ShakePlacement p = shakePlacement(1.0f, seed, 1.0f, 1.5f);
        EXPECT_GE(p.sp_cx, 0.0f);
        EXPECT_LT(p.sp_cx, 0.05f);
        EXPECT_GT(p.sp_hw, 0.85f);
        EXPECT_LE(p.sp_hw, 1.0f);
        EXPECT_GT(p.sp_hh, 0.65f);
        EXPECT_LE(p.sp_hh, 1.0f);
    }
}

}  // namespace

namespace {

TEST(RecordedPair, AnyOtherCountEndsTheRunWithThePartsMessage) {
    const float two[] = {0.25f, 0.5f};
    // Exactly two values come back as an array, and the message is then unused.
    EXPECT_EQ(requirePair(two, "unused"), (std::array<float, 2>{0.25f, 0.5f}));
    const float three[] = {0.0f, 0.0f, 0.0f};
    // Any other count, three values or none, ends the process. The death message is the text
    // passed as the second argument.
    EXPECT_DEATH(requirePair(three, "Pattern match failure in do expression at demo:1320:2-14"),
                 "Pattern match failure in do expression at demo:1320:2-14");
    EXPECT_DEATH(requirePair({}, "Pattern match failure in do expression at demo:1210:2-14"), "demo:1210:2-14");
}

}  // namespace
