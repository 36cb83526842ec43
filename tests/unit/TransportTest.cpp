// Authoring helpers over the fake audio library: transport and oscillators.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../support/FakeAudioLibrary.h"
#include "state/Recording.h"
#include "state/Transport.h"

namespace {

class Authoring : public testing::Test {
protected:
    void SetUp() override {
        useFakeAudio();
        musicStream.set(7);
        lfoStateVar.set({});
    }
    void TearDown() override {
        usePlatformAudio();
        lfoStateVar.set({});
    }
    static std::vector<std::string> takeCalls() {
        auto calls = fakeAudio().fa_calls;
        fakeAudio().fa_calls.clear();
        return calls;
    }
};

TEST(BeatToMs, CountsFromBeatZeroWithoutOffset) {
    EXPECT_EQ(beatToMs(0.0f), 0.0f);
    EXPECT_EQ(beatToMs(130.0f), 60000.0f);
    EXPECT_NEAR(beatToMs(-1.0f), -461.54f, 0.01f);
    EXPECT_NEAR(beatToMs(2.0f), 923.08f, 0.01f);
}

TEST_F(Authoring, SeekRoundsToTheNearestMillisecondHalvesToEven) {
    takeCalls();
    seekToBeat(0.0f);
    seekToBeat(2.0f);   // 923.077 ms: 923 ms of 176.4 bytes
    seekToBeat(1e12f);  // far past the int range: saturates
    EXPECT_EQ(takeCalls(),
              (std::vector<std::string>{"BASS_ChannelSetPosition(7,0)", "BASS_ChannelSetPosition(7,162817)",
                                        "BASS_ChannelSetPosition(7,378816115330)"}));
}

TEST_F(Authoring, PausesAroundTheActionOnlyWhileTheMusicPlays) {
    takeCalls();
    EXPECT_EQ(withMusicPaused([] {
                  fakeAudio().fa_calls.push_back("action");
                  return 42;
              }),
              42);
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{"BASS_ChannelPause(7)", "action", "BASS_ChannelPlay(7,0)"}));
    musicPlayingVar.set(false);
    withMusicPaused([] { fakeAudio().fa_calls.push_back("action"); });
    musicPlayingVar.set(true);
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{"action"}));
}

TEST_F(Authoring, OscillatorPhaseRunsBackwardsAndKeepsItsTime) {
    EXPECT_EQ(lfoPhaseAt(3000.0f, "x", 1.0f), -2.0);
    EXPECT_FLOAT_EQ(waveformValue(Waveform::Sin, -2.0), 0.5f);
    EXPECT_FLOAT_EQ(waveformValue(Waveform::Saw, -2.0), 1.0f);
    EXPECT_DOUBLE_EQ(lfoPhaseAt(3250.0f, "x", 1.0f), -2.25);
    EXPECT_NEAR(waveformValue(Waveform::Sin, -2.25), 0.0f, 1e-7f);
    EXPECT_FLOAT_EQ(waveformValue(Waveform::Saw, -2.25), 0.25f);
    // Rate 0 holds the phase while the stored time follows the clock; a new rate covers the whole
    // interval since the previous call.
    EXPECT_DOUBLE_EQ(lfoPhaseAt(4000.0f, "x", 0.0f), -2.25);
    EXPECT_DOUBLE_EQ(lfoPhaseAt(4500.0f, "x", 2.0f), -3.25);
    EXPECT_EQ(lfoStateVar.get().at("x").lfo_time, 3500.0f);
}

TEST_F(Authoring, OscillatorOfAMissingRecordingTurnsSlowly) {
    fakeAudio().fa_positionBytes = 3000 / 10 * 441 * 4;  // 3000 ms: 2000 ms after beat 0
    const float v = lfoValue(Waveform::Saw, "nothing", 5);
    const double rate = std::exp(5.0f * (0.0f - 0.5f));
    EXPECT_NEAR(lfoStateVar.get().at("nothing").lfo_phase, -rate * 0.001 * 2000.0, 1e-6);
    EXPECT_NEAR(v, 1.0 - (-rate * 2.0 - std::floor(-rate * 2.0)), 1e-6);
}

TEST_F(Authoring, DriftIntegratesTheRecordedControllerAroundItsMiddleUnderItsOwnName) {
    // "blur" controller 21 holds 50/127 from early on, so the drift's rate is 50/127 - 0.5 cycles
    // per second, negative: the phase rises as the music advances.
    const double rate = static_cast<double>(50.0f / 127.0f - 0.5f);
    fakeAudio().fa_positionBytes = 5000 / 10 * 441 * 4;  // 4000 ms after beat 0
    const float first = lfoDrift("blur", "drift", 21);
    EXPECT_FLOAT_EQ(first, static_cast<float>(rate * 0.001 * -4000.0));
    EXPECT_GT(first, 0.0f);
    fakeAudio().fa_positionBytes = 6000 / 10 * 441 * 4;
    EXPECT_FLOAT_EQ(lfoDrift("blur", "drift", 21), static_cast<float>(rate * 0.001 * -5000.0));
    EXPECT_EQ(lfoStateVar.get().count("drift"), 1u);
    EXPECT_EQ(lfoStateVar.get().count("blur"), 0u);
    // A controller the recording lacks drives the phase backwards at half a cycle per second.
    EXPECT_FLOAT_EQ(lfoDrift("blur", "other", 0), static_cast<float>(-0.5 * 0.001 * -5000.0));

    // The float phase is the accumulator's phase rounded once, and it moves the accumulator on.
    EXPECT_EQ(lfoPhaseFloat("f", 0.1f), static_cast<float>(static_cast<double>(0.1f) * 0.001 * -5000.0));
    fakeAudio().fa_positionBytes = 7000 / 10 * 441 * 4;
    EXPECT_FLOAT_EQ(lfoPhaseFloat("f", 0.1f), static_cast<float>(static_cast<double>(0.1f) * 0.001 * -6000.0));
}

}  // namespace
