// The loop-playback check of authoring sessions: nothing before the range's end; at its end the
// take is ended, playback restarts for the range and the music goes back to the range's start,
// all with the music paused.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../support/FakeAudioLibrary.h"
#include "demo/Rehearsal.h"
#include "state/GlobalState.h"
#include "state/Transport.h"

namespace {

class Rehearsal : public testing::Test {
protected:
    void SetUp() override {
        useFakeAudio();
        musicStream.set(7);
        musicPlayingVar.set(true);
        beatRangeVar.set(BeatRange{4.0f, 10.0f});
    }
    void TearDown() override {
        recordingVar.set(false);
        beatRangeVar.set(BeatRange{0.0f, 253.03847f});
        usePlatformAudio();
    }
    static void atPositionMs(double ms) { fakeAudio().fa_positionBytes = static_cast<std::uint64_t>(ms * 44.1) * 4; }
    static std::vector<std::string> callsNamed(const std::string& prefix) {
        std::vector<std::string> found;
        for (const std::string& call : fakeAudio().fa_calls) {
            if (call.rfind(prefix, 0) == 0) found.push_back(call);
        }
        return found;
    }
};

TEST_F(Rehearsal, NothingHappensBeforeTheEndOfTheRange) {
    // The range ends 10 beats after beat 0: 1000 + 4615.38 ms of music.
    atPositionMs(5600.0);
    recordingVar.set(true);
    loopPlaybackCheck();
    EXPECT_TRUE(callsNamed("BASS_ChannelSetPosition").empty());
    EXPECT_TRUE(callsNamed("BASS_ChannelPause").empty());
    EXPECT_TRUE(recordingVar.get());
}

TEST_F(Rehearsal, AtTheEndTheMusicGoesBackToTheStartWithTheTakeEnded) {
    atPositionMs(5700.0);
    recordingVar.set(true);
    testing::internal::CaptureStdout();
    loopPlaybackCheck();
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(recordingVar.get());
    EXPECT_EQ(callsNamed("BASS_ChannelPause"), std::vector<std::string>{"BASS_ChannelPause(7)"});
    // Beat 4 is 1846 ms (rounded) from the music's start: 1846 * 176.4 bytes.
    const std::vector<std::string> seeks = callsNamed("BASS_ChannelSetPosition");
    ASSERT_EQ(seeks.size(), 1u);
    EXPECT_EQ(seeks[0], "BASS_ChannelSetPosition(7,325634)");
    EXPECT_EQ(callsNamed("BASS_ChannelPlay").size(), 1u);
    const BeatRange range = beatRangeVar.get();
    EXPECT_EQ(range.br_start, 4.0f);
    EXPECT_EQ(range.br_end, 10.0f);
}

}  // namespace
