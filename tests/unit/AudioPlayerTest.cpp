// The music player over a fake library: the exact library calls of each operation, and the
// clock arithmetic at the positions where rounding, truncation and 32-bit wrapping show.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "../support/FakeAudioLibrary.h"
#include "audio/Audio.h"
#include "base/Error.h"
#include "base/ProcessEnd.h"

namespace {

using Calls = std::vector<std::string>;

// Each test starts with the fake library installed and ends with the platform one restored, so the
// player's global state and the fake's settings start over per test; takeCalls drains the recorded
// call log, so each expectation sees only the calls made since the previous drain.
class AudioPlayer : public testing::Test {
protected:
    void SetUp() override { useFakeAudio(); }
    void TearDown() override { usePlatformAudio(); }
    // std::exchange hands back the whole log and leaves an empty vector in its place, which is
    // what lets consecutive checks see disjoint call lists.
    static Calls takeCalls() { return std::exchange(fakeAudio().fa_calls, {}); }
};

// The version check alone probes descriptions 1, 2 and 3, stopping at the first missing one;
// audioDeviceCount and audioDevices add no library calls, and the fourth description call comes
// from audioDeviceDescription(1).
TEST_F(AudioPlayer, StartUpMakesTheLibraryCallsInOrder) {
    fakeAudio().fa_descriptions = {{1, "Speakers"}, {2, "Headphones"}};
    fakeAudio().fa_lengthBytes = 529288;

    EXPECT_EQ(audioCheckVersion(), 1);
    EXPECT_EQ(audioDeviceCount(), 2);
    EXPECT_EQ(audioDevices(), (std::vector<int>{1, 2}));
    EXPECT_STREQ(audioDeviceDescription(1), "Speakers");
    EXPECT_EQ(audioInit(1), 1);
    EXPECT_TRUE(loadMusicFile("/run/zene.ogg"));
    EXPECT_EQ(musicPlay(), 1);

    EXPECT_EQ(takeCalls(),
              (Calls{"BASS_GetVersion()", "BASS_GetDeviceDescription(1)", "BASS_GetDeviceDescription(2)",
                     "BASS_GetDeviceDescription(3)", "BASS_GetDeviceDescription(1)", "BASS_Init(1,44100,0,0,0)",
                     "BASS_GetConfig(0)", "BASS_GetConfig(1)", "BASS_StreamCreateFile(0,/run/zene.ogg,0,0,4)",
                     "BASS_ChannelGetLength(7)", "BASS_ChannelBytes2Seconds(7,529288)", "BASS_ChannelPlay(7,0)"}));
    // Every later channel call in this test names handle 7, the one stored here from the stream
    // creation.
    EXPECT_EQ(musicStream.get(), 7U);
    EXPECT_EQ(bufferMs.get(), 500.0f);
    EXPECT_EQ(updatePeriodMs.get(), 100.0f);
    // 2205 frames is half the 100 ms update period at 44100 Hz: 44100 × 0.05 = 2205.
    EXPECT_EQ(latencyFrames.get(), 2205);
    // 529288 bytes are 3.0004988 s; × 1000 in float and truncated.
    EXPECT_EQ(musicLengthMs(), 3000);
    EXPECT_EQ(audioFailureReason(), "");
}

// Only versions whose high 16 bits are 0x0203 pass, whatever the low half (0x0203ffff passes); any
// other version returns 0 with no description probing and leaves the count at 0.
TEST_F(AudioPlayer, VersionCheckCountsDescribedDevicesOnlyForVersion2Point3) {
    struct Case {
        std::uint32_t version;
        std::map<int, std::string> descriptions;
        int result;
        int count;
        Calls calls;
    };
    const Case cases[] = {
        {0x02030000,
         {{1, "a"}, {2, "b"}, {3, "c"}},
         1,
         3,
         {"BASS_GetVersion()", "BASS_GetDeviceDescription(1)", "BASS_GetDeviceDescription(2)",
          "BASS_GetDeviceDescription(3)", "BASS_GetDeviceDescription(4)"}},
        {0x0203ffff, {}, 1, 0, {"BASS_GetVersion()", "BASS_GetDeviceDescription(1)"}},
        // Counting stops at the first gap: device 3 is not reached.
        {0x02030001,
         {{1, "a"}, {3, "c"}},
         1,
         1,
         {"BASS_GetVersion()", "BASS_GetDeviceDescription(1)", "BASS_GetDeviceDescription(2)"}},
        {0x02040000, {{1, "a"}}, 0, 0, {"BASS_GetVersion()"}},
        {0x00030203, {{1, "a"}}, 0, 0, {"BASS_GetVersion()"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.version);
        // Reinstalling the fake per case resets its settings and the counted devices, so one
        // case's version or descriptions cannot leak into the next.
        useFakeAudio();
        fakeAudio().fa_version = c.version;
        fakeAudio().fa_descriptions = c.descriptions;
        EXPECT_EQ(audioCheckVersion(), c.result);
        EXPECT_EQ(audioDeviceCount(), c.count);
        EXPECT_EQ(audioDevices().size(), static_cast<std::size_t>(c.count));
        EXPECT_EQ(takeCalls(), c.calls);
    }
}

// A missing description reads as empty text through both the C-string and the audio:: string form,
// and each read goes to the library again instead of being cached.
TEST_F(AudioPlayer, DeviceWithoutDescriptionReadsAsEmptyText) {
    fakeAudio().fa_descriptions = {{1, "Speakers"}};
    EXPECT_STREQ(audioDeviceDescription(1), "Speakers");
    EXPECT_STREQ(audioDeviceDescription(2), "");
    EXPECT_EQ(audio::audioDeviceDescription(2), "");
    EXPECT_EQ(takeCalls(),
              (Calls{"BASS_GetDeviceDescription(1)", "BASS_GetDeviceDescription(2)", "BASS_GetDeviceDescription(2)"}));
}

// The lead is period/2 ms worth of frames, truncated: 23 ms gives 44100 × 0.0115 = 507.15 → 507,
// 10 ms gives 220.5 → 220, and 1 ms gives 22.05 → 22.
TEST_F(AudioPlayer, LatencyLeadIsHalfTheUpdatePeriodInFrames) {
    const struct {
        std::uint32_t periodMs;
        int frames;
    } cases[] = {{100, 2205}, {10, 220}, {23, 507}, {1, 22}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.periodMs);
        // Without the reset the 0 ms period of the last case would stay set; the check at the end
        // gets 2205 again only because the fake's default period returns.
        useFakeAudio();
        fakeAudio().fa_updatePeriodMs = c.periodMs;
        EXPECT_TRUE(audio::audioInit(1));
        EXPECT_EQ(latencyFrames.get(), c.frames);
    }
    // At position 0 the clock reads the lead alone: 2205 frames are exactly 50 ms.
    useFakeAudio();
    audioInit(1);
    EXPECT_EQ(musicPositionMs(), 50.0f);
}

// A failed init neither recomputes nor clears the lead from the earlier success, and it skips the
// GetConfig reads; it fetches the error code and text and formats them as device, code and
// parenthesised text.
TEST_F(AudioPlayer, FailedInitKeepsTheLeadAndRecordsTheCodeAndReason) {
    audioInit(1);
    // Drains the first, successful init so the next list holds only the failing one.
    takeCalls();
    fakeAudio().fa_initResult = 0;
    fakeAudio().fa_errorCode = 3;
    fakeAudio().fa_errorText = "cannot open \"Speakers\": device busy";

    EXPECT_EQ(audioInit(2), 0);
    EXPECT_EQ(takeCalls(), (Calls{"BASS_Init(2,44100,0,0,0)", "BASS_ErrorGetCode()", "lastErrorText()"}));
    EXPECT_EQ(audioErrorCode.get(), 3);
    EXPECT_EQ(latencyFrames.get(), 2205);
    EXPECT_EQ(audioFailureReason(), "cannot open audio device 2: error 3 (cannot open \"Speakers\": device busy)");

    // A library without texts (or an empty one) still gives the device and the code.
    fakeAudio().fa_errorText = nullptr;
    // With a null or empty library text the parenthesised part is dropped and only the device and
    // code remain.
    EXPECT_FALSE(audio::audioInit(1));
    EXPECT_EQ(audioFailureReason(), "cannot open audio device 1: error 3");
    fakeAudio().fa_errorText = "";
    EXPECT_FALSE(audio::audioInit(1));
    EXPECT_EQ(audioFailureReason(), "cannot open audio device 1: error 3");
}

// Contrast with the 50 ms reading after a good init: when no init ever succeeded, no lead was set,
// so position 0 reads 0 ms.
TEST_F(AudioPlayer, FailedInitFromStartLeavesTheClockWithoutLead) {
    fakeAudio().fa_initResult = 0;
    EXPECT_EQ(audioInit(1), 0);
    EXPECT_EQ(musicPositionMs(), 0.0f);
}

// A failed load stores the library's 0 handle over any earlier one, records the error code, leaves
// the length at 0 and makes no length query. The memory form passes flag 1, offset 0 and the byte
// count, and the fake logs the address as ptr.
TEST_F(AudioPlayer, FailedLoadStoresTheNullHandleAndSaysWhichFile) {
    const std::uint8_t block[4] = {};
    struct Case {
        const char* name;
        // Captureless lambdas convert to plain function pointers, which lets both load forms sit
        // in one table.
        int (*load)(const void*);
        Calls calls;
        std::string reason;
    };
    const Case cases[] = {
        {"file",
         [](const void*) { return musicLoadFile("Data/zene.ogg"); },
         {"BASS_StreamCreateFile(0,Data/zene.ogg,0,0,4)", "BASS_ErrorGetCode()", "lastErrorText()"},
         "cannot load music file \"Data/zene.ogg\": error 7 (cannot open: No such file or directory)"},
        {"memory",
         [](const void* address) { return musicLoadMemory(address, 4); },
         {"BASS_StreamCreateFile(1,ptr,0,4,4)", "BASS_ErrorGetCode()", "lastErrorText()"},
         "cannot load music from memory: error 7 (cannot open: No such file or directory)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useFakeAudio();
        musicStream.set(5);  // an earlier stream's handle is overwritten by the failed result
        fakeAudio().fa_stream = 0;
        fakeAudio().fa_errorCode = 7;
        fakeAudio().fa_errorText = "cannot open: No such file or directory";
        EXPECT_EQ(c.load(block), 0);
        EXPECT_EQ(takeCalls(), c.calls);
        EXPECT_EQ(musicStream.get(), 0U);
        EXPECT_EQ(audioErrorCode.get(), 7);
        EXPECT_EQ(streamLengthMs.get(), 0);
        EXPECT_EQ(audioFailureReason(), c.reason);
    }
    // The boolean wrappers report the same failure as false.
    EXPECT_FALSE(loadMusicFile("x.ogg"));
    EXPECT_FALSE(audio::musicLoadMemory(block, 4));
}

// Music that loaded and then fails to decode part way ends the run at the next clock reading,
// with the line its load would have given, whichever position query reads it.
TEST_F(AudioPlayer, MusicFailingPartWayRaisesItsLoadLineFromEveryPositionQuery) {
    const struct {
        const char* name;
        int (*load)();
        std::string line;
    } cases[] = {
        {"file", [] { return musicLoadFile("Data/zene.ogg"); },
         "cannot load music file \"Data/zene.ogg\": error 8 (Ogg Vorbis audio data is damaged)"},
        {"memory", [] { return musicLoadMemory("OggS", 4); },
         "cannot load music from memory: error 8 (Ogg Vorbis audio data is damaged)"},
    };
    const std::pair<const char*, void (*)()> queries[] = {
        {"musicPositionMs", [] { musicPositionMs(); }},           {"musicPositionMsInt", [] { musicPositionMsInt(); }},
        {"musicPositionSeconds", [] { musicPositionSeconds(); }}, {"musicPositionBeats", [] { musicPositionBeats(); }},
        {"musicPositionFrames", [] { musicPositionFrames(); }},   {"musicTime", [] { musicTime(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        useFakeAudio();
        fakeAudio().fa_lengthBytes = 529288;
        // ASSERT stops the case here, since every later check needs the stream (handle 7) that
        // this load created.
        ASSERT_EQ(c.load(), 1);
        EXPECT_EQ(audioFailureReason(), "");
        // From here the fake reports the failure marker as the position and supplies the error the
        // next query will fetch.
        fakeAudio().fa_positionBytes = audioPositionFailed;
        fakeAudio().fa_errorCode = 8;
        fakeAudio().fa_errorText = "Ogg Vorbis audio data is damaged";
        for (const auto& [name, query] : queries) {
            SCOPED_TRACE(name);
            // Drains the load's calls, or the previous query's, so each query is checked alone.
            takeCalls();
            try {
                query();
                // Reached only when the query returned normally instead of throwing.
                ADD_FAILURE() << "no failure raised";
            } catch (const DemoError& error) {
                EXPECT_EQ(error.what(), c.line);
                EXPECT_EQ(error.de_kind, FailureKind::data);
            }
            // A failing query makes exactly one position read, then the error code and text reads,
            // and nothing else.
            EXPECT_EQ(takeCalls(), (Calls{"BASS_ChannelGetPosition(7)", "BASS_ErrorGetCode()", "lastErrorText()"}));
            EXPECT_EQ(audioErrorCode.get(), 8);
            EXPECT_EQ(audioFailureReason(), c.line);
        }
    }
    // One position short of the failure value is a position like any other.
    fakeAudio().fa_positionBytes = audioPositionFailed - 1;
    EXPECT_EQ(musicPositionFrames(), 1073741823);
}

// Each query reads the position once and works from frames = low 32 bits of the bytes / 4 + lead,
// kept as int32. Milliseconds are frames / 44.1, the whole-millisecond form truncates toward zero,
// seconds keep only whole seconds, and beats run at 2.8333 per second. Example: 0xFFFFFFFC bytes /
// 4 = 1073741823, plus lead 1 gives 1073741824 frames; 24347887.16 ms truncates to 24347887, while
// the float reads 24347888. With lead 0x40000001 the sum is 2^31, which wraps to INT_MIN.
TEST_F(AudioPlayer, PositionQueriesShareOneCorrectedFrameCount) {
    struct Case {
        std::uint64_t positionBytes;
        int lead;
        float ms;
        int msInt;
        float seconds;
        float beats;
        std::int32_t frames;
    };
    const Case cases[] = {
        {0, 2205, 50.0f, 50, 0.0f, 0.14166666567325592f, 2205},
        {176400, 0, 1000.0f, 1000, 1.0f, 2.8333332538604736f, 44100},
        {176396, 0, 999.977294921875f, 999, 0.0f, 2.8332691192626953f, 44099},
        // A byte count inside a frame is cut down to the frame.
        {176399, 0, 999.977294921875f, 999, 0.0f, 2.8332691192626953f, 44099},
        // Only the low 32 bits of the byte position count.
        {0x100000000ULL + 176400, 0, 1000.0f, 1000, 1.0f, 2.8333332538604736f, 44100},
        {0xFFFFFFFCULL, 1, 24347888.0f, 24347887, 24347.0f, 68985.6796875f, 1073741824},
        // The lead is added in 32 bits and the sum read as signed: it wraps negative.
        {0xFFFFFFFCULL, 0x40000001, -48695776.0f, -48695774, -48695.0f, -137971.359375f,
         std::numeric_limits<std::int32_t>::min()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.positionBytes);
        useFakeAudio();
        // Stream and lead are set directly, so no init or load calls enter the log.
        musicStream.set(7);
        latencyFrames.set(c.lead);
        fakeAudio().fa_positionBytes = c.positionBytes;
        EXPECT_EQ(musicPositionMs(), c.ms);
        EXPECT_EQ(musicPositionMsInt(), c.msInt);
        EXPECT_EQ(musicPositionSeconds(), c.seconds);
        EXPECT_EQ(musicPositionBeats(), c.beats);
        EXPECT_EQ(musicPositionFrames(), c.frames);
        // Five identical reads show that no query reuses an earlier reading.
        EXPECT_EQ(takeCalls(), Calls(5, "BASS_ChannelGetPosition(7)"));
    }
}

// Music time is position ms minus 1000: 88200 bytes are 500 ms, so −500. At 176404 bytes, 44101
// frames give 1000.0227 ms; the subtraction in float leaves 0.022705078125, and the whole form
// truncates that to 0.
TEST_F(AudioPlayer, TimesFromBeatZeroAreNegativeBeforeIt) {
    const struct {
        std::uint64_t positionBytes;
        float time;
        int timeInt;
    } cases[] = {{176400, 0.0f, 0}, {0, -1000.0f, -1000}, {88200, -500.0f, -500}, {176400 + 4, 0.022705078125f, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.positionBytes);
        fakeAudio().fa_positionBytes = c.positionBytes;
        EXPECT_EQ(musicTime(), c.time);
        EXPECT_EQ(musicTimeInt(), c.timeInt);
    }
}

TEST_F(AudioPlayer, MusicValueReadsItsSlotRoundedHalvesToEvenAndScaled) {
    EXPECT_EQ(musicValue(), 0.0f);
    EXPECT_EQ(musicValueRounded(), 0);
    EXPECT_EQ(musicValueScaled(), 0.0f);
    const struct {
        float value;
        int rounded;
    } cases[] = {{2.5f, 2}, {3.5f, 4}, {-2.5f, -2}, {2.4f, 2}, {2.6f, 3}};
    for (const auto& c : cases) {
        musicValueVar.set(c.value);
        EXPECT_EQ(musicValueRounded(), c.rounded) << c.value;
        EXPECT_EQ(musicValueScaled(), c.value * 0.001f) << c.value;
    }
}

// The byte target is ms × 176.4 (44100 frames of 4 bytes per second), truncated and kept in 64
// bits. So 1 ms → 176, and −1 ms → −176 reinterpreted as unsigned, i.e. 2^64 − 176.
TEST_F(AudioPlayer, SeekAsksForTheByteOfThatMillisecond) {
    const struct {
        int ms;
        std::uint64_t bytes;
    } cases[] = {
        {1000, 176400},
        {0, 0},
        {1, 176},
        // Negative times become byte positions past any end (sign-extended), which the library refuses.
        {-1, 18446744073709551440ULL},
        // Past 2^31 bytes the position stays whole instead of wrapping.
        {13000000, 2293200000ULL},
        {std::numeric_limits<int>::max(), 378816115330ULL},
    };
    musicStream.set(7);
    // The library refuses every seek here, and its 0 is returned unchanged.
    fakeAudio().fa_result = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(musicSetPositionMs(c.ms), 0);
        EXPECT_EQ(takeCalls(), (Calls{"BASS_ChannelSetPosition(7," + std::to_string(c.bytes) + ")"})) << c.ms;
    }
}

// Volume is changed by reading all three attributes and writing them back, with only the volume
// replaced.
TEST_F(AudioPlayer, ChannelVolumeKeepsFrequencyAndPan) {
    musicStream.set(7);
    fakeAudio().fa_frequency = 48000;
    fakeAudio().fa_volume = 80;
    fakeAudio().fa_pan = -20;
    EXPECT_EQ(musicSetChannelVolume(40), 1);
    EXPECT_EQ(takeCalls(), (Calls{"BASS_ChannelGetAttributes(7)", "BASS_ChannelSetAttributes(7,48000,40,-20)"}));
}

// The factor is clamped to 0..1, scaled to 0..100 and rounded with halves going up: 0.125 → 12.5 →
// 13, 0.999 → 99.9 → 100. NaN lands on 0 and the infinities on the ends. The fake's default result
// of 1 is returned each time.
TEST_F(AudioPlayer, MasterVolumeIsClampedAndRoundedHalvesAway) {
    const struct {
        float volume;
        const char* call;
    } cases[] = {
        {-0.3f, "BASS_SetVolume(0)"},         {0.5f, "BASS_SetVolume(50)"},      {1.2f, "BASS_SetVolume(100)"},
        {0.125f, "BASS_SetVolume(13)"},       {0.0f, "BASS_SetVolume(0)"},       {0.999f, "BASS_SetVolume(100)"},
        {std::nanf(""), "BASS_SetVolume(0)"}, {INFINITY, "BASS_SetVolume(100)"}, {-INFINITY, "BASS_SetVolume(0)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(audioSetMasterVolume(c.volume), 1);
        EXPECT_EQ(takeCalls(), Calls{c.call}) << c.volume;
    }
}

// No stream was loaded here, so handle 0 goes to the library, and its 0 results come back
// unchanged.
TEST_F(AudioPlayer, TransportPassesTheLibraryResultsThrough) {
    fakeAudio().fa_result = 0;
    EXPECT_EQ(musicPlay(), 0);
    EXPECT_EQ(musicPause(), 0);
    EXPECT_EQ(takeCalls(), (Calls{"BASS_ChannelPlay(0,0)", "BASS_ChannelPause(0)"}));
}

// The stream is freed before the library and only when the handle is non-zero. The stored handle
// stays 7 afterwards, and the fake's 0 comes back as the result.
TEST_F(AudioPlayer, ShutdownFreesTheStreamOnlyWhenOneWasLoaded) {
    EXPECT_EQ(audioShutdown(), 1);
    EXPECT_EQ(takeCalls(), Calls{"BASS_Free()"});

    musicStream.set(7);
    fakeAudio().fa_result = 0;
    EXPECT_EQ(audioShutdown(), 0);
    EXPECT_EQ(takeCalls(), (Calls{"BASS_StreamFree(7)", "BASS_Free()"}));
    EXPECT_EQ(musicStream.get(), 7U);
}

}  // namespace

// Whichever way the process ends after the output opened, the library is freed first: an action
// registered before audioInit runs after the player's own and shows the calls that reached it.
TEST(AudioPlayerExit, EveryExitFreesAnOpenOutputOnce) {
    // A fresh process each: the order of the end actions depends on which registered first.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* name;
        void (*end)();
        int status;
    };
    const Case cases[] = {
        {"endProcess", [] { endProcess(3); }, 3},
        {"exit", [] { std::exit(4); }, 4},
    };
    // Prints the call log to stderr, each call followed by ';'. Registered before audioInit, it
    // runs after the player's own end action, so it shows what that action called.
    const auto showCalls = [] {
        for (const std::string& call : fakeAudio().fa_calls) std::fprintf(stderr, "%s;", call.c_str());
        std::fflush(stderr);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The anchored pattern requires exactly one StreamFree(7) and one Free, in that order, for
        // both the library's endProcess and a plain std::exit.
        EXPECT_EXIT(
            {
                useFakeAudio();
                atProcessEnd(showCalls);
                audioInit(1);
                musicStream.set(7);
                fakeAudio().fa_calls.clear();
                c.end();
            },
            testing::ExitedWithCode(c.status), "^BASS_StreamFree\\(7\\);BASS_Free\\(\\);$");
    }
    // The log is not cleared here, so the only calls expected are the failed init and its error
    // reads; no Free follows.
    EXPECT_EXIT(
        {
            useFakeAudio();
            atProcessEnd(showCalls);
            fakeAudio().fa_initResult = 0;
            audioInit(1);
            endProcess(0);
        },
        testing::ExitedWithCode(0), "^BASS_Init\\(1,44100,0,0,0\\);BASS_ErrorGetCode\\(\\);lastErrorText\\(\\);$")
        << "an output that never opened is not freed";
}
