// The second half of the show on screen through the contact sheet program, in one run: the cube
// parts, the dice part and the finale at beats where what is on screen is pinned (a flash at a
// known colour and strength, the cube in the middle, a picture placed, turned and sized by the
// part, the finale's fade), checked within tolerances; and the whole production from beat 0 to
// 222 at a coarse step, every frame drawn without a failure.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ContactShots.h"
#include "Framework/Misc.h"
#include "Framework/Noise.h"
#include "demo/Timeline.h"
#include "parts/CubeScene.h"
#include "parts/Dice.h"
#include "parts/DobokockaLayer.h"
#include "parts/Shaky.h"

namespace {

using contactshots::ChannelStats;
using contactshots::ContactRun;
using contactshots::frameBrightness;
using contactshots::frameChannels;
using contactshots::loadImageBytes;
using contactshots::Shot;
using contactshots::wholeFrame;

// The whole production at a coarse step: every part at several of its beats, and the beats past
// the schedule up to the last one the display action draws.
std::vector<float> productionBeats() {
    std::vector<float> beats;
    for (int beat = 0; beat <= 222; beat += 3) beats.push_back(static_cast<float>(beat));
    return beats;
}

// Beats whose frames the tests below pin.
const std::vector<float> pinnedBeats = {80.0f,   80.5f,  96.0f,   98.0f,   103.9f, 112.0f, 119.9f, 123.5f,  140.0f,
                                        143.99f, 176.0f, 178.48f, 182.48f, 208.0f, 210.0f, 212.0f, 215.99f, 216.0f};

// Every beat of the one run, in order.
std::vector<float> allBeats() {
    std::set<float> beats(pinnedBeats.begin(), pinnedBeats.end());
    for (const float beat : productionBeats()) beats.insert(beat);
    return std::vector<float>(beats.begin(), beats.end());
}

// A picture of the run directory's data as RGBA, top row first.
struct Picture {
    int pi_width = 0;
    int pi_height = 0;
    std::vector<unsigned char> pi_rgba;
};

Picture loadPicture(const std::string& name) {
    Picture picture;
    picture.pi_rgba =
        loadImageBytes(std::string(BRIMVALE_GEN_DIR) + "/Data/" + name, 4, picture.pi_width, picture.pi_height);
    return picture;
}

// Where a part puts a whole picture: a quad of half extents (hw, hh) turned by `radians` about
// its centre (cx, cy) in the 2-D frame, drawn in grey g with alpha a (the picture's top row at the
// quad's top edge, as drawPicture maps it).
struct Placement {
    float pl_cx, pl_cy, pl_radians, pl_hw, pl_hh, pl_grey, pl_alpha;
};

struct Match {
    int ma_points;
    double ma_meanError;  // mean absolute difference per channel, 0..255
};

// Compares the frame with the picture where the placement puts it, at points of the picture that
// are opaque all around them: the frame there must lie within the colours of the texels around the
// point (so a pixel's worth of rounding or a soft gradient does not count), times grey and alpha;
// what lies below shows through only by 1 - alpha. The error is how far it lies outside.
Match matchPicture(const Shot& frame, const Picture& picture, const Placement& place) {
    // The texels that one and a half frame pixels span.
    const float pixel = 2.0f / static_cast<float>(frame.sh_width);
    const float texels =
        pixel * std::max(picture.pi_width / (2.0f * place.pl_hw), picture.pi_height / (2.0f * place.pl_hh));
    const int radius = static_cast<int>(std::ceil(1.5f * texels));
    const int step = std::max(1, radius / 4);
    const auto texel = [&](int px, int py, int c) {
        return static_cast<int>(picture.pi_rgba[(static_cast<std::size_t>(py) * picture.pi_width + px) * 4 + c]);
    };
    const float scale = std::min(place.pl_grey, 1.0f) * place.pl_alpha;
    const float cosA = std::cos(place.pl_radians);
    const float sinA = std::sin(place.pl_radians);
    Match match{0, 0.0};
    double errorSum = 0.0;
    const int grid = 64;
    for (int gy = 1; gy < grid; ++gy) {
        for (int gx = 1; gx < grid; ++gx) {
            const int px = gx * picture.pi_width / grid;
            const int py = gy * picture.pi_height / grid;
            if (px - radius < 0 || py - radius < 0 || px + radius >= picture.pi_width ||
                py + radius >= picture.pi_height)
                continue;
            int lo[3] = {255, 255, 255};
            int hi[3] = {0, 0, 0};
            bool opaque = true;
            for (int dy = -radius; dy <= radius && opaque; dy += step) {
                for (int dx = -radius; dx <= radius && opaque; dx += step) {
                    opaque = texel(px + dx, py + dy, 3) == 255;
                    for (int c = 0; c < 3; ++c) {
                        lo[c] = std::min(lo[c], texel(px + dx, py + dy, c));
                        hi[c] = std::max(hi[c], texel(px + dx, py + dy, c));
                    }
                }
            }
            if (!opaque) continue;
            // The texel's place in the quad, turned and moved into the frame.
            const float lx =
                (2.0f * (static_cast<float>(px) + 0.5f) / static_cast<float>(picture.pi_width) - 1.0f) * place.pl_hw;
            const float ly =
                (1.0f - 2.0f * (static_cast<float>(py) + 0.5f) / static_cast<float>(picture.pi_height)) * place.pl_hh;
            const float fx = place.pl_cx + cosA * lx - sinA * ly;
            const float fy = place.pl_cy + sinA * lx + cosA * ly;
            const int column = static_cast<int>(std::floor((fx + 1.0f) * 0.5f * static_cast<float>(frame.sh_width)));
            const int row = static_cast<int>(std::floor((0.625f - fy) / 1.25f * static_cast<float>(frame.sh_height)));
            if (column < 1 || row < 1 || column >= frame.sh_width - 1 || row >= frame.sh_height - 1) continue;
            for (int c = 0; c < 3; ++c) {
                const double seen = frame.sh_rgb[(static_cast<std::size_t>(row) * frame.sh_width + column) * 3 + c];
                errorSum += std::max({0.0, lo[c] * scale - seen, seen - hi[c] * scale});
            }
            ++match.ma_points;
        }
    }
    if (match.ma_points > 0) match.ma_meanError = errorSum / (3.0 * match.ma_points);
    return match;
}

// The 2-D frame point where the cube scene's cube centre lands: the offset moves the cube in eye
// space at distance 5 under the 45-degree perspective of an 8:5 viewport.
std::array<float, 2> cubeCentreOnScreen(float x) {
    const CubePlacement place = cubeScenePlacement(x);
    const float focal = 1.0f / std::tan(22.5f * 3.1415927f / 180.0f);
    return {place.cp_x * focal / 1.6f / 5.0f, place.cp_y * focal / 5.0f * 0.625f};
}

class SecondHalfPixels : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // The shake reads the float table as the program fills it at start-up: the generator's
        // first 65536 values.
        Ran2State state;
        std::vector<float> floats(noiseTableSize);
        for (float& f : floats) f = ran2(state);
        noiseFloatTable.set(std::move(floats));
        run = new ContactRun(contactshots::runContactSheet("320x200", allBeats()));
    }
    static void TearDownTestSuite() {
        delete run;
        run = nullptr;
    }
    static const Shot& at(float beat) { return run->cr_shots[beat]; }
    static ContactRun* run;
};

ContactRun* SecondHalfPixels::run = nullptr;

TEST_F(SecondHalfPixels, TheWholeProductionRendersEveryFrame) {
    ASSERT_TRUE(run->cr_exitedWithZero);
    // Start-up prints its four lines; then each frame prints its file and the part that drew it,
    // and nothing else: a shader program, uniform or picture that a part fails to find would print
    // a line of its own.
    ASSERT_EQ(run->cr_lines.size(), 4 + allBeats().size());
    EXPECT_EQ(run->cr_lines[0], "oke");
    EXPECT_EQ(run->cr_lines[2], "window resolution = (320,200)");
    EXPECT_EQ(run->cr_lines[3], "shaders linked ok");
    std::set<std::string> parts;
    for (std::size_t i = 4; i < run->cr_lines.size(); ++i) {
        const std::string& line = run->cr_lines[i];
        EXPECT_NE(line.find(".png "), std::string::npos) << line;
        parts.insert(line.substr(line.find(".png ") + 5));
    }
    EXPECT_EQ(parts, (std::set<std::string>{"partIntro", "partAtlas", "partGrid", "partCube1", "partCube2", "partDice",
                                            "partFinale", ""}));
    // From the atlas to the finale's first beat every frame shows something (the darkest, beat
    // 111, is the cube scene without its cube while the goat's flash starts at opacity 0).
    for (const float beat : productionBeats()) {
        if (beat >= 48.0f && beat < 208.0f) {
            EXPECT_GT(wholeFrame(at(beat)).br_max, 8) << beat;
        }
    }
}

TEST_F(SecondHalfPixels, ScrollerFadesInFromBlackUnderTheRedNoise) {
    // x = 64, frac(x/4) = 0: the scroller picture in black; only the first noise layer (hue 0,
    // alpha 0.23) and the stars, blurred at full strength.
    const ChannelStats dark = frameChannels(at(80.0f), -1.0f, -0.625f, 1.0f, 0.625f);
    EXPECT_LT(dark.cs_mean[0], 40.0);
    EXPECT_LT(dark.cs_mean[1], 10.0);
    EXPECT_LT(dark.cs_mean[2], 10.0);
    EXPECT_GT(dark.cs_mean[0], dark.cs_mean[1] + 10.0);
    // Half a beat later the picture has come up to grey 0.25^0.4 = 0.57.
    EXPECT_GT(wholeFrame(at(80.5f)).br_mean, 35.0);
}

TEST_F(SecondHalfPixels, FlashesCoverTheFrameAtTheirWindowsStart) {
    // x = 80: HSL(0.18, 0.6, 0.6) = (204, 214, 92) at opacity 1, blurred: the same everywhere.
    const ChannelStats full = frameChannels(at(96.0f), -1.0f, -0.625f, 1.0f, 0.625f);
    const int first[3] = {204, 214, 92};
    for (int c = 0; c < 3; ++c) {
        EXPECT_GE(full.cs_min[c], first[c] - 4) << c;
        EXPECT_LE(full.cs_max[c], first[c] + 4) << c;
    }
    // x = 96: HSL(0.316, 0.6, 0.6) = (105, 214, 92) at opacity 2/3 over the scene, then graded
    // with nothing: at least two thirds of the flash, at most that plus a third of white.
    const ChannelStats twoThirds = frameChannels(at(112.0f), -1.0f, -0.625f, 1.0f, 0.625f);
    const int second[3] = {105, 214, 92};
    for (int c = 0; c < 3; ++c) {
        EXPECT_GE(twoThirds.cs_min[c], second[c] * 2 / 3 - 4) << c;
        EXPECT_LE(twoThirds.cs_max[c], second[c] * 2 / 3 + 85 + 4) << c;
    }
}

TEST_F(SecondHalfPixels, TheCubeSitsWhereTheSceneMovesIt) {
    // x = 82: the misztikum picture with the cube over it; the flash has died down.
    const auto centre = cubeCentreOnScreen(82.0f);
    const auto cube =
        frameBrightness(at(98.0f), centre[0] - 0.06f, centre[1] - 0.06f, centre[0] + 0.06f, centre[1] + 0.06f);
    const auto left = frameBrightness(at(98.0f), -1.0f, -0.625f, -0.8f, 0.625f);
    const auto right = frameBrightness(at(98.0f), 0.8f, -0.625f, 1.0f, 0.625f);
    EXPECT_GT(cube.br_mean, 180.0);
    EXPECT_GT(cube.br_mean, left.br_mean + 80.0);
    EXPECT_GT(cube.br_mean, right.br_mean + 80.0);
    // The dice part's first frame: its cube covers the middle of the chain's image, which the
    // final pass keeps in the middle.
    EXPECT_GE(frameBrightness(at(176.0f), -0.05f, -0.05f, 0.05f, 0.05f).br_min, 150);
}

TEST_F(SecondHalfPixels, GoatShowsThroughItsMaskOnly) {
    // x = 87.9: the goat at opacity 0.9^1.3 over the first cube part's (here dark) scene; where
    // the mask is black (the corners) nothing of the picture shows.
    const auto body = frameChannels(at(103.9f), -0.25f, -0.15f, -0.05f, -0.05f);
    for (int c = 0; c < 3; ++c) EXPECT_GT(body.cs_mean[c], 160.0) << c;
    EXPECT_LT(std::abs(body.cs_mean[0] - body.cs_mean[2]), 40.0);
    EXPECT_LE(frameBrightness(at(103.9f), -1.0f, -0.625f, -0.8f, -0.4f).br_max, 10);
    EXPECT_LE(frameBrightness(at(103.9f), 0.8f, 0.4f, 1.0f, 0.625f).br_max, 10);
    // x = 103.9: inside the second part's chain, under its (still light) grade.
    EXPECT_GT(frameBrightness(at(119.9f), -0.25f, -0.15f, -0.05f, -0.05f).br_mean, 150.0);
}

TEST_F(SecondHalfPixels, DicePictureRocksInTheMiddleOfTheSecondCubePart) {
    // x = 107.5: floor x mod 4 = 3, so the animated dice picture is drawn, 0.69 wide and turned by
    // 2.52 radians; the nebula (alpha 0.18) and the title (alpha 0.13) lie lightly over it.
    const Picture dice = loadPicture("dobokockak.png");
    ASSERT_GT(dice.pi_width, 0);
    const DobokockaPose pose = dobokockaAnimPose(107.5f);
    const float hw = pose.dp_size * 0.5f;
    const Placement place{0.0f, 0.0f, pose.dp_angle, hw, hw * 612.0f / 856.0f, 1.0f, 1.0f};
    const Match match = matchPicture(at(123.5f), dice, place);
    EXPECT_GE(match.ma_points, 200);
    EXPECT_LT(match.ma_meanError, 15.0);
    // A turn of 0.3 radians more is already plainly off.
    Placement turned = place;
    turned.pl_radians += 0.3f;
    EXPECT_GT(matchPicture(at(123.5f), dice, turned).ma_meanError, match.ma_meanError + 8.0);
}

TEST_F(SecondHalfPixels, TitleFadesInOverEachWindowOfTheSecondCubePart) {
    // x = 127.99: the tint's strength e = 0.995, so "brimvale.png" lies nearly opaque over the
    // darkened frame, shaken by the table entries of this x; at x = 124 (e = 0) it is not there.
    const Picture title = loadPicture("brimvale.png");
    ASSERT_GT(title.pi_width, 0);
    const float x = 127.99f;
    const float p = (x - 96.0f) / 32.0f;
    const ShakePlacement shake = shakePlacement(1.0f, x, 0.5f + 0.8f * p, 0.35f + 1.2f * p);
    const Placement place{shake.sp_cx, shake.sp_cy, 0.0f, shake.sp_hw, shake.sp_hh, 1.0f, 0.995f};
    const Match late = matchPicture(at(143.99f), title, place);
    EXPECT_GE(late.ma_points, 100);
    EXPECT_LT(late.ma_meanError, 6.0);
    EXPECT_GT(matchPicture(at(140.0f), title, place).ma_meanError, 30.0);
}

TEST_F(SecondHalfPixels, CakeGhostsCrossFromTheirWindowsCorner) {
    // The last ghost (d = 0.11) is drawn on top, so it shows whole: x = 162.48 brings it from the
    // lower right with "torta01b.png", x = 166.48 from the lower left with "torta03.png".
    struct Row {
        float beat;
        const char* picture;
        int floor4, floor8;
    };
    const Row rows[] = {{178.48f, "torta01b.png", 40, 20}, {182.48f, "torta03.png", 41, 20}};
    for (const Row& r : rows) {
        const Picture cake = loadPicture(r.picture);
        ASSERT_GT(cake.pi_width, 0) << r.picture;
        const float x = r.beat - 16.0f;
        const CakeGhost ghost = cakeGhost(x, frac(x * 0.25f), r.floor4, r.floor8, 0.11f);
        EXPECT_LT(ghost.cg_ty, 0.0f) << r.beat;  // below the middle, on the side the table says
        const Placement place{ghost.cg_tx,   ghost.cg_ty,   ghost.cg_degrees / 57.29578f, ghost.cg_half, ghost.cg_half,
                              ghost.cg_grey, ghost.cg_alpha};
        const Match match = matchPicture(at(r.beat), cake, place);
        EXPECT_GE(match.ma_points, 200) << r.beat;
        EXPECT_LT(match.ma_meanError, 6.0) << r.beat;
        Placement mirrored = place;
        mirrored.pl_cx = -place.pl_cx;
        EXPECT_GT(matchPicture(at(r.beat), cake, mirrored).ma_meanError, 30.0) << r.beat;
        Placement turned = place;
        turned.pl_radians += 0.3f;
        EXPECT_GT(matchPicture(at(r.beat), cake, turned).ma_meanError, 10.0) << r.beat;
    }
}

TEST_F(SecondHalfPixels, FinaleFadesFromWhiteToBlack) {
    // x = 192: the wash in opaque white over everything.
    EXPECT_GE(wholeFrame(at(208.0f)).br_min, 250);
    // x = 194: the dinosaur at opacity 0.75^5 over the dark noise, green through and through.
    const ChannelStats dino = frameChannels(at(210.0f), -1.0f, -0.625f, 1.0f, 0.625f);
    EXPECT_GT(dino.cs_mean[1], dino.cs_mean[0] + 10.0);
    EXPECT_GT(dino.cs_mean[1], 20.0);
    // x = 196: strength 0, the dinosaur at 0.5^5; just before x = 200 nothing is left to see.
    EXPECT_LE(wholeFrame(at(212.0f)).br_max, 12);
    EXPECT_LE(wholeFrame(at(215.99f)).br_max, 3);
    // From beat 216 nothing is drawn at all.
    EXPECT_EQ(wholeFrame(at(216.0f)).br_max, 0);
}

}  // namespace
