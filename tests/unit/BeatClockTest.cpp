// The beat clock: beats from milliseconds and from the music's position.
#include <gtest/gtest.h>

#include "../support/FakeAudioLibrary.h"
#include "audio/BeatClock.h"

namespace {

// The music clock at a whole number of 44100 Hz frames (4 bytes each) into the music.
void musicAtFrames(std::uint64_t frames) { fakeAudio().fa_positionBytes = frames * 4; }

TEST(BeatClock, CountsBeatsAt130PerMinuteFromBeat0At1000Ms) {
    EXPECT_EQ(msToBeats(60000.0f), 130.0f);
    EXPECT_EQ(msToBeats(0.0f), 0.0f);
    EXPECT_EQ(beatAtPositionMs(1000.0f), 0.0f);
    EXPECT_EQ(beatAtPositionMs(61000.0f), 130.0f);
    EXPECT_EQ(beatAtPositionMs(0.0f), -1000.0f * 130.0f / 60000.0f);
}

TEST(Clock, CurrentBeatCountsFrom1000MsAt130PerMinute) {
    useFakeAudio();
    musicAtFrames(44100);  // 1000 ms
    EXPECT_EQ(currentBeat(), 0.0f);
    musicAtFrames(2690100);  // 61000 ms
    EXPECT_EQ(currentBeat(), 130.0f);
    musicAtFrames(0);
    EXPECT_FLOAT_EQ(currentBeat(), -2.1666667f);
    usePlatformAudio();
}

}  // namespace
