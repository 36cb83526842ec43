// The contact sheet's own logic: its command-line numbers, the list of frames it renders, the
// still clock that puts the timeline on a chosen beat, and the sheet's layout and labels.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "FixedClock.h"
#include "FrameList.h"
#include "PackTestSupport.h"
#include "Sheet.h"
#include "audio/Audio.h"
#include "audio/BeatClock.h"

TEST(ContactSheet, ParsesSizesAndBeats) {
    EXPECT_EQ(parseSize("1728x1080"), (WindowSize{1728, 1080}));
    EXPECT_EQ(parseSize("16x16"), (WindowSize{16, 16}));
    for (const char* bad : {"1728", "x1080", "1728x", "1728x1080x", "15x100", "100x9000", "-5x10", "axb", ""}) {
        EXPECT_FALSE(parseSize(bad).has_value()) << bad;
    }
    EXPECT_EQ(parseBeat("0"), 0.0f);
    EXPECT_EQ(parseBeat("15.99"), 15.99f);
    EXPECT_EQ(parseBeat("222"), 222.0f);
    EXPECT_EQ(parseBeat("016.000000"), 16.0f);
    for (const char* bad :
         {"-1", "222.5", "12b", "", "nan", "beat", "-0", "-0.0", "1e2", ".5", "5.", "+1", " 1", "inf", "1.2.3", "0x10"})
        EXPECT_FALSE(parseBeat(bad).has_value()) << bad;
}

// An output directory that cannot be made ends the run with one line that names it (in the same
// printable form as the demo's messages) and status 1, before any window opens.
TEST(ContactSheet, AnOutputDirectoryThatCannotBeMadeIsOneLine) {
    packtest::TempDir dir;
    packtest::writeText(dir.path() / "file", "a file");
    const std::string file = dir.str() + "/file";
    const struct {
        std::string out;
        std::string line;
    } cases[] = {
        {"", "fatal error: cannot write: (empty name) (Invalid argument)"},
        {file + "/frames", "fatal error: cannot write: " + file + "/frames (Not a directory)"},
        {file + "/\x1b[2J", "fatal error: cannot write: " + file + "/\\x1B[2J (Not a directory)"},
        {"/proc/brimvale-frames", "fatal error: cannot write: /proc/brimvale-frames ("},
    };
    for (const auto& c : cases) {
        const packtest::RunResult run =
            packtest::runIn(dir.path(), "'" BRIMVALE_BIN_DIR "/contactsheet' --out '" + c.out + "' 16");
        EXPECT_EQ(run.rr_status, 1) << c.out;
        EXPECT_TRUE(run.rr_stdout.starts_with(c.line) && run.rr_stdout.ends_with(")\n") &&
                    run.rr_stdout.find('\n') == run.rr_stdout.size() - 1)
            << run.rr_stdout;
        EXPECT_EQ(run.rr_stderr, "");
    }
}

TEST(ContactSheet, RendersAskedBeatsThenTheSheetsEveryOtherBeat) {
    const std::vector<float> sheet = sheetBeats();
    ASSERT_EQ(sheet.size(), 112u);
    EXPECT_EQ(sheet.front(), 0.0f);
    EXPECT_EQ(sheet.back(), 222.0f);
    EXPECT_EQ(frameFileName(16.5f), "beat-016.50.png");
    EXPECT_EQ(frameFileName(0.0f), "beat-000.00.png");

    const std::vector<FrameRequest> asked = frameRequests({15.99f, 32.0f}, false);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].fr_file, "beat-015.99.png");
    EXPECT_FALSE(asked[0].fr_onSheet);

    // A beat both asked for and on the sheet is drawn once, for both.
    const std::vector<FrameRequest> both = frameRequests({15.99f, 32.0f}, true);
    ASSERT_EQ(both.size(), 113u);
    EXPECT_EQ(both[1].fr_beat, 32.0f);
    EXPECT_TRUE(both[1].fr_onSheet);
    EXPECT_EQ(both[2].fr_beat, 0.0f);
    EXPECT_FALSE(both[2].fr_file.has_value());
}

TEST(ContactSheet, StillClockPutsTheTimelineOnTheBeat) {
    const AudioLibrary platform = audioLibrary.get();
    installFixedClock();
    ASSERT_EQ(audioCheckVersion(), 1);
    ASSERT_EQ(audioInit(1), 1);
    ASSERT_EQ(musicLoadFile("anything.ogg"), 1);
    // The timeline's part time reaches the beat's x but lies less than a frame of music past it.
    for (const float beat : {0.0f, 15.99f, 16.0f, 32.0f, 47.99f, 144.0f, 219.0f, 222.0f}) {
        const float x = setClockToBeat(beat);
        EXPECT_GE(x, beat - 16.0f) << beat;
        EXPECT_LT(x - (beat - 16.0f), 1e-4f) << beat;
        EXPECT_EQ(partTimeXAt(musicPositionMs()), x) << beat;
    }
    // The part boundaries land on the side of the part that starts there.
    EXPECT_GE(setClockToBeat(32.0f), 16.0f);
    EXPECT_GE(setClockToBeat(16.0f), 0.0f);
    audioLibrary.set(platform);
}

TEST(ContactSheet, LabelsSayBeatAndPart) {
    EXPECT_EQ(sheetLabel(32.0f, "partAtlas"), "beat 32  partAtlas");
    EXPECT_EQ(sheetLabel(15.5f, "partIntro"), "beat 15.50  partIntro");
    EXPECT_EQ(sheetLabel(218.0f, ""), "beat 218  (nothing)");
    // Text lands as light pixels inside the image, never outside it.
    RgbImage image = blankImage(60, 20, 0, 0, 0);
    drawText(image, 2, 2, "beat 8", 1, 200);
    int lit = 0;
    for (const auto v : image.img_pixels) lit += v == 200 ? 1 : 0;
    EXPECT_GT(lit, 30);
    drawText(image, 50, 15, "clipped at the edge", 2, 255);
}

TEST(ContactSheet, SheetLaysOutThumbnailsInRowsOfEight) {
    std::vector<SheetFrame> frames;
    for (int i = 0; i < 10; ++i) {
        frames.push_back(SheetFrame{2.0f * static_cast<float>(i), "partIntro",
                                    blankImage(480, 300, static_cast<std::uint8_t>(20 * i), 0, 0)});
    }
    const RgbImage sheet = composeSheet(frames, "title");
    EXPECT_EQ(sheet.img_width, 8 + sheetColumns * (sheetThumbWidth + 8));
    EXPECT_EQ(sheet.img_height, 40 + 2 * (sheetThumbHeight + 26 + 8) + 8);
    // The middle of the ninth thumbnail (second row, first column) holds that frame's colour.
    const int x = 8 + sheetThumbWidth / 2;
    const int y = 40 + (sheetThumbHeight + 34) + sheetThumbHeight / 2;
    EXPECT_EQ(sheet.img_pixels[(static_cast<std::size_t>(y) * sheet.img_width + x) * 3], 160);
}
