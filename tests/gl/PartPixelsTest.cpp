// The first half of the show on screen, through the contact sheet's frame renderer (the real
// start-up and parts with the clock held still): at beats where what is on screen is pinned (a
// fade to black, a veil or flash at full strength, a band that must or must not show, the bars
// outside the 8:5 frame), colours are checked within tolerances.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "ContactShots.h"

namespace {

using contactshots::Brightness;
using contactshots::frameBrightness;
using contactshots::pixelBrightness;
using contactshots::renderShots;
using contactshots::Shot;
using contactshots::wholeFrame;

class PartPixels : public testing::Test {
protected:
    static void SetUpTestSuite() {
        shots = new std::map<float, Shot>(renderShots(
            "320x200", {0.0f, 4.0f, 14.0f, 15.0f, 15.99f, 16.0f, 28.25f, 32.0f, 47.99f, 144.0f, 147.5f, 207.99f}));
    }
    static void TearDownTestSuite() {
        delete shots;
        shots = nullptr;
    }
    static const Shot& at(float beat) { return (*shots)[beat]; }
    static std::map<float, Shot>* shots;
};

std::map<float, Shot>* PartPixels::shots = nullptr;

TEST_F(PartPixels, FanClubBandsShowOnlyWhereTheirSlotsAre) {
    // The band picture is lettering on a transparent ground: inside a band the letters reach
    // full brightness; outside every band only the faint first noise layer (alpha 0.23) shows.
    const auto band = [](const Brightness& b) { return b.br_max > 200 && b.br_mean > 35.0; };
    const auto empty = [](const Brightness& b) { return b.br_max < 70 && b.br_mean < 20.0; };
    // Beat 0: band 0 alone in the middle slot.
    EXPECT_TRUE(band(frameBrightness(at(0.0f), -0.5f, -0.08f, 0.5f, 0.08f)));
    EXPECT_TRUE(empty(frameBrightness(at(0.0f), -1.0f, 0.3f, 1.0f, 0.6f)));
    EXPECT_TRUE(empty(frameBrightness(at(0.0f), -1.0f, -0.6f, 1.0f, -0.3f)));
    // Beat 4: two bands about the middle still leave the top of the frame empty.
    EXPECT_TRUE(band(frameBrightness(at(4.0f), -0.5f, -0.2f, 0.5f, 0.2f)));
    EXPECT_TRUE(empty(frameBrightness(at(4.0f), -0.5f, 0.38f, 0.5f, 0.52f)));
    // Beat 15: five bands, the top slot filled.
    EXPECT_TRUE(band(frameBrightness(at(15.0f), -0.5f, 0.38f, 0.5f, 0.52f)));
}

TEST_F(PartPixels, FanClubFadesToBlackAndTheCaptionStartsOnBeatSixteen) {
    EXPECT_GT(frameBrightness(at(14.0f), -0.5f, -0.3f, 0.5f, 0.3f).br_max, 200);
    // x = -0.01: the black overlay at 0.99^2.8, then the noise layers on top.
    const Brightness faded = wholeFrame(at(15.99f));
    EXPECT_LT(faded.br_max, 80);
    EXPECT_LT(faded.br_mean, 25.0);
    // x = 0 belongs to the caption half: the grid background and the cake are there at once.
    EXPECT_GT(wholeFrame(at(16.0f)).br_mean, faded.br_mean + 60.0);
}

TEST_F(PartPixels, TheIntrosLastBarIsOnlyTheFaintNoise) {
    // Beat 28.25: no background, bands or cake; the first noise layer at alpha 0.03, the second 0.
    const Brightness frame = wholeFrame(at(28.25f));
    EXPECT_LE(frame.br_max, 12);
    EXPECT_LT(frame.br_mean, 4.0);
}

TEST_F(PartPixels, AtlasVeilCoversTheFrameOnlyAtThePhrasesEnd) {
    EXPECT_GE(wholeFrame(at(47.99f)).br_min, 240);
    EXPECT_GE(wholeFrame(at(207.99f)).br_min, 240);
    // At the phrase's first beat the veil is fully transparent: the kaleidoscope and tile show.
    const Brightness start = wholeFrame(at(32.0f));
    EXPECT_LT(start.br_mean, 230.0);
    EXPECT_GT(start.br_max - start.br_min, 100);
}

TEST_F(PartPixels, GridFlashIsFullAtItsStartAndGoneAfterThreeAndAHalfBeats) {
    EXPECT_GE(wholeFrame(at(144.0f)).br_min, 250);
    const Brightness after = wholeFrame(at(147.5f));
    EXPECT_LT(after.br_mean, 230.0);
    EXPECT_LT(after.br_min, 200);
}

TEST(PartPixelsLetterbox, BarsOutsideTheEightByFiveFrameStayBlack) {
    // A 4:3 window: the 320 x 200 frame in the middle, 20-pixel bars above and below it.
    std::map<float, Shot> shots = renderShots("320x240", {144.0f});
    const Shot& flash = shots[144.0f];
    ASSERT_EQ(flash.sh_height, 240);
    EXPECT_LE(pixelBrightness(flash, 0, 0, 320, 20).br_max, 5);
    EXPECT_LE(pixelBrightness(flash, 0, 220, 320, 240).br_max, 5);
    EXPECT_GE(pixelBrightness(flash, 0, 21, 320, 219).br_min, 250);
}

}  // namespace
