// Our audio library under the music player, through SDL's headless drivers: "dummy" for the
// device list and refusals, "disk" to see that what reaches the output is the decoded music, in
// order, and that the clock follows it through a loop, a pause and a seek.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "FakeAudioLibrary.h"
#include "OggTestFiles.h"
#include "audio/Audio.h"
#include "platform/sdl/SdlAudio.h"

namespace {

constexpr long rate = 44100;
constexpr int segmentFrames = 11025;  // a quarter second a tone
const std::vector<double> tonesHz = {440.0, 660.0, 990.0};
constexpr std::int64_t musicFrames = 3 * segmentFrames;

using Samples = std::vector<std::int16_t>;

int code(AudioError error) { return static_cast<int>(error); }

class AudioOutput : public testing::Test {
protected:
    void SetUp() override {
        usePlatformAudio();
        audioLibrary.set(sdlAudioLibrary());
        dir = testing::TempDir() + "brimvale_audio_" + std::to_string(getpid()) + "_" +
              testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        audioLibrary.get().BASS_Free();
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        usePlatformAudio();
        std::filesystem::remove_all(dir);
    }

    static void useDriver(const char* driver) { setenv("SDL_AUDIODRIVER", driver, 1); }

    // The output of the disk driver goes to out.raw in the test's folder.
    std::string useDiskOutput() {
        const std::string path = dir + "/out.raw";
        setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
        useDriver("disk");
        return path;
    }

    std::string writeMusic(const std::string& name, int channels, long fileRate) {
        const std::string path = dir + "/" + name;
        ogg_test::writeFile(
            path, ogg_test::encodeOggVorbis(ogg_test::toneSequence(tonesHz, segmentFrames, channels, fileRate),
                                            channels, fileRate));
        return path;
    }

    // Starts output device 1 and loads the three-tone music; answers its reference decode.
    Samples startWithMusic() {
        const std::string music = writeMusic("tones.ogg", 2, rate);
        Samples reference = ogg_test::referenceDecode(music);
        EXPECT_EQ(static_cast<std::int64_t>(reference.size() / 2), musicFrames);
        EXPECT_EQ(audioCheckVersion(), 1);
        EXPECT_EQ(audioDeviceCount(), 1);
        EXPECT_EQ(audioInit(1), 1);
        EXPECT_TRUE(loadMusicFile(music)) << audioFailureReason();
        return reference;
    }

    std::string dir;
};

// The clock in frames without the latency lead.
std::int64_t clockFrames() { return std::int64_t{musicPositionFrames()} - latencyFrames.get(); }

// Frames a hand-over can put between the clock and the file: one buffer, plus what the disk
// writer's stdio buffer may still hold.
std::int64_t slackFrames() { return static_cast<std::int64_t>(updatePeriodMs.get() * 44.1f) + 64 + 2048; }

std::int64_t writtenFrames(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return error ? 0 : static_cast<std::int64_t>(size / 4);
}

Samples readOutput(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    Samples samples(static_cast<std::size_t>(writtenFrames(path)) * 2);
    in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 2));
    return samples;
}

void waitForClock(std::int64_t frames) {
    for (int polls = 0; clockFrames() < frames; ++polls) {
        ASSERT_LT(polls, 10000) << "the clock stopped at " << clockFrames() << " frames";
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

bool silent(const Samples& samples, std::int64_t frame) {
    return samples[frame * 2] == 0 && samples[frame * 2 + 1] == 0;
}

std::int64_t firstSound(const Samples& samples) {
    std::int64_t frame = 0;
    while (frame < static_cast<std::int64_t>(samples.size() / 2) && silent(samples, frame)) ++frame;
    return frame;
}

// Frames of `out` from outFrame on that equal `music` from musicFrame on, looping the music.
std::int64_t matchingRun(const Samples& out, std::int64_t outFrame, const Samples& music, std::int64_t musicFrame) {
    const std::int64_t outEnd = static_cast<std::int64_t>(out.size() / 2);
    std::int64_t run = 0;
    while (outFrame + run < outEnd &&
           std::memcmp(&out[(outFrame + run) * 2], &music[((musicFrame + run) % musicFrames) * 2], 4) == 0) {
        ++run;
    }
    return run;
}

// Where the music's first frame landed in the output (the output is silent before it).
std::int64_t musicStart(const Samples& out, const Samples& music) { return firstSound(out) - firstSound(music); }

// The loudest of the three tones in a run of one channel.
double loudestTone(const Samples& samples, std::int64_t frame, std::int64_t frames, int channel) {
    double best = 0.0;
    double bestHz = 0.0;
    for (const double hz : tonesHz) {
        const double power = ogg_test::tonePower(&samples[frame * 2], static_cast<std::size_t>(frames), channel,
                                                 hz * (channel + 1), rate);
        if (power > best) best = power, bestHz = hz;
    }
    return bestHz;
}

TEST_F(AudioOutput, HeadlessDriverGivesOneDeviceOpenedAtItsRealPeriod) {
    useDriver("dummy");
    ASSERT_EQ(audioCheckVersion(), 1);
    EXPECT_EQ(audioDeviceCount(), 1);
    EXPECT_STREQ(audioDeviceDescription(1), "System audio output device");
    EXPECT_STREQ(audioDeviceDescription(2), "");

    EXPECT_EQ(audioInit(2), 0);
    EXPECT_EQ(audioErrorCode.get(), code(AudioError::deviceInvalid));
    EXPECT_EQ(audioFailureReason(), "cannot open audio device 2: error 2 (no output device 2 (1 found))");

    ASSERT_EQ(audioInit(1), 1);
    // SDL's buffer of 1024 frames is both the buffer and the update period: 23 ms, lead 507 frames.
    EXPECT_EQ(bufferMs.get(), 23.0f);
    EXPECT_EQ(updatePeriodMs.get(), 23.0f);
    EXPECT_EQ(latencyFrames.get(), 507);

    EXPECT_EQ(audioInit(1), 0);
    EXPECT_EQ(audioErrorCode.get(), code(AudioError::alreadyInitialized));
}

TEST_F(AudioOutput, UpdatePeriodIsChosenBeforeTheDeviceOpens) {
    useDriver("dummy");
    const AudioLibrary& library = audioLibrary.get();
    const struct {
        std::uint32_t askedMs;
        int result;
        std::uint32_t periodMs;  // SDL's power-of-two buffer covering the period
    } cases[] = {{10, 1, 12}, {1, 1, 1}, {1000, 1, 743}, {0, 0, 743}, {1001, 0, 743}};
    for (const auto& c : cases) {
        EXPECT_EQ(library.BASS_SetConfig(audioConfigUpdatePeriodMs, c.askedMs), c.result) << c.askedMs;
        EXPECT_EQ(library.BASS_GetConfig(audioConfigUpdatePeriodMs), c.periodMs) << c.askedMs;
    }
    EXPECT_EQ(library.BASS_SetConfig(audioConfigBufferMs, 500), 0);
    EXPECT_EQ(library.BASS_ErrorGetCode(), code(AudioError::notAvailable));
    EXPECT_EQ(library.BASS_GetConfig(2), 0xFFFFFFFFU);
    EXPECT_EQ(library.BASS_ErrorGetCode(), code(AudioError::illegalParameter));

    ASSERT_EQ(library.BASS_SetConfig(audioConfigUpdatePeriodMs, 10), 1);
    ASSERT_EQ(audioCheckVersion(), 1);
    ASSERT_EQ(audioInit(1), 1);
    EXPECT_EQ(bufferMs.get(), 12.0f);
    EXPECT_EQ(updatePeriodMs.get(), 12.0f);
    EXPECT_EQ(latencyFrames.get(), 264);
    library.BASS_SetConfig(audioConfigUpdatePeriodMs, 23);  // back to the default for later tests
}

TEST_F(AudioOutput, NoUsableOutputMeansNoDevices) {
    useDriver("no-such-driver");
    ASSERT_EQ(audioCheckVersion(), 1);
    EXPECT_EQ(audioDeviceCount(), 0);
    EXPECT_TRUE(audioDevices().empty());
    EXPECT_EQ(audioInit(1), 0);
    EXPECT_EQ(audioErrorCode.get(), code(AudioError::noOutput));
    EXPECT_EQ(audioFailureReason(),
              "cannot open audio device 1: error 1 (no audio output: Audio target 'no-such-driver' not available)");
}

TEST_F(AudioOutput, MusicItCannotClockIsRefusedWithCodeAndReason) {
    useDriver("dummy");
    const std::string notOgg = dir + "/notes.txt";
    ogg_test::writeFile(notOgg, {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'});
    const std::string empty = dir + "/empty.ogg";
    ogg_test::writeFile(empty, {});
    struct Case {
        std::string path;
        AudioError error;
        std::string reason;
    };
    const Case cases[] = {
        {writeMusic("half-rate.ogg", 2, 22050), AudioError::sampleFormat,
         "22050 Hz, 2 channel(s); only 44100 Hz two-channel music can be played"},
        {writeMusic("mono.ogg", 1, rate), AudioError::sampleFormat,
         "44100 Hz, 1 channel(s); only 44100 Hz two-channel music can be played"},
        {notOgg, AudioError::fileFormat, "not an Ogg Vorbis file"},
        {empty, AudioError::fileFormat, "not an Ogg Vorbis file"},
        {dir + "/missing.ogg", AudioError::fileOpen, "cannot open: No such file or directory"},
    };
    ASSERT_EQ(audioCheckVersion(), 1);
    ASSERT_EQ(audioInit(1), 1);
    for (const Case& c : cases) {
        musicStream.set(9);
        EXPECT_EQ(musicLoadFile(c.path.c_str()), 0) << c.path;
        EXPECT_EQ(musicStream.get(), 0U) << c.path;
        EXPECT_EQ(audioErrorCode.get(), code(c.error)) << c.path;
        EXPECT_EQ(audioFailureReason(), "cannot load music file \"" + c.path + "\": error " +
                                            std::to_string(code(c.error)) + " (" + c.reason + ")");
    }
}

TEST_F(AudioOutput, LibraryRefusesRequestsItCannotHonour) {
    useDriver("dummy");
    const auto music = ogg_test::encodeOggVorbis(ogg_test::toneSequence({440.0}, 4410, 2, rate), 2, rate);
    const AudioLibrary& library = audioLibrary.get();
    EXPECT_EQ(library.BASS_StreamCreateFile(1, music.data(), 0, static_cast<std::uint32_t>(music.size()), 4), 0U);
    EXPECT_EQ(library.BASS_ErrorGetCode(), code(AudioError::notInitialized));
    ASSERT_EQ(library.BASS_Init(1, 44100, 0, nullptr, nullptr), 1);

    const auto size = static_cast<std::uint32_t>(music.size());
    struct Case {
        const char* what;
        int memory;
        const void* file;
        std::uint32_t offset;
        std::uint32_t length;
        std::uint32_t flags;
        AudioError error;
    };
    const Case cases[] = {
        {"memory block without length", 1, music.data(), 0, 0, 4, AudioError::illegalParameter},
        {"unknown flag", 1, music.data(), 0, size, 4 | 8, AudioError::illegalParameter},
        {"no file", 0, nullptr, 0, 0, 4, AudioError::illegalParameter},
        {"cut before the end", 1, music.data(), 0, size / 2, 4, AudioError::fileFormat},
        {"offset past the start", 1, music.data(), 1, size - 1, 4, AudioError::fileFormat},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(library.BASS_StreamCreateFile(c.memory, c.file, c.offset, c.length, c.flags), 0U) << c.what;
        EXPECT_EQ(library.BASS_ErrorGetCode(), code(c.error)) << c.what << ": " << library.lastErrorText();
    }
    EXPECT_EQ(library.BASS_Init(1, 48000, 0, nullptr, nullptr), 0);
    EXPECT_EQ(library.BASS_ErrorGetCode(), code(AudioError::alreadyInitialized));

    const AudioHandle stream = library.BASS_StreamCreateFile(1, music.data(), 0, size, 0);
    ASSERT_NE(stream, 0U);
    EXPECT_EQ(library.BASS_ChannelGetLength(stream), 4410U * 4);
    EXPECT_EQ(library.BASS_ChannelSetPosition(stream, 4410 * 4), 0);
    EXPECT_EQ(library.BASS_ErrorGetCode(), code(AudioError::positionInvalid));
    EXPECT_EQ(library.BASS_ChannelPause(stream), 0);
    EXPECT_EQ(library.BASS_ErrorGetCode(), code(AudioError::notPlaying));
    EXPECT_EQ(library.BASS_ChannelSetAttributes(stream, 22050, 50, 0), 0);
    EXPECT_EQ(library.BASS_ChannelSetAttributes(stream, 44100, 101, 0), 0);
    EXPECT_EQ(library.BASS_ChannelSetAttributes(stream, 44100, 50, -101), 0);
    EXPECT_EQ(library.BASS_ErrorGetCode(), code(AudioError::illegalParameter));
    EXPECT_EQ(library.BASS_StreamFree(stream), 1);
    EXPECT_EQ(library.BASS_ChannelGetPosition(stream), 0U);
    EXPECT_EQ(library.BASS_ErrorGetCode(), code(AudioError::handleInvalid));
}

TEST_F(AudioOutput, MusicLoadsFromMemoryWithItsLength) {
    useDriver("dummy");
    const auto music = ogg_test::encodeOggVorbis(ogg_test::toneSequence(tonesHz, segmentFrames, 2, rate), 2, rate);
    ASSERT_EQ(audioCheckVersion(), 1);
    ASSERT_EQ(audioInit(1), 1);
    ASSERT_EQ(musicLoadMemory(music.data(), static_cast<std::uint32_t>(music.size())), 1) << audioFailureReason();
    EXPECT_EQ(musicLengthMs(), 750);
    // Loaded, not yet playing: the clock stands at the lead.
    EXPECT_EQ(musicPositionFrames(), latencyFrames.get());
}

TEST_F(AudioOutput, OutputIsTheDecodedMusicInOrderAndTheClockFollowsIt) {
    const std::string output = useDiskOutput();
    const Samples music = startWithMusic();
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(musicLengthMs(), 750);

    struct Reading {
        std::int64_t r_writtenBefore;
        std::int64_t r_frames;  // unwrapped across the loop
        std::int64_t r_writtenAfter;
    };
    std::vector<Reading> readings;
    int wraps = 0;
    std::int64_t previous = 0;
    musicPlay();
    for (;;) {
        const std::int64_t before = writtenFrames(output);
        const std::int64_t frames = clockFrames();
        const std::int64_t after = writtenFrames(output);
        if (frames < previous) ++wraps;
        previous = frames;
        readings.push_back({before, frames + wraps * musicFrames, after});
        if (wraps > 0 && frames > 8000) break;
        ASSERT_LT(readings.size(), 20000U) << "the clock never wrapped";
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    audioShutdown();
    EXPECT_EQ(wraps, 1);

    const Samples out = readOutput(output);
    const std::int64_t start = musicStart(out, music);
    const std::int64_t played = static_cast<std::int64_t>(out.size() / 2) - start;
    ASSERT_GT(played, musicFrames + 8000);
    EXPECT_EQ(matchingRun(out, start, music, 0), played) << "output differs from the music";
    for (int segment = 0; segment < 3; ++segment) {
        for (int channel = 0; channel < 2; ++channel) {
            EXPECT_EQ(loudestTone(out, start + segment * segmentFrames + 1024, segmentFrames - 2048, channel),
                      tonesHz[segment])
                << "segment " << segment << " channel " << channel;
        }
    }
    const std::int64_t slack = slackFrames();
    for (const Reading& r : readings) {
        EXPECT_GE(r.r_frames, r.r_writtenBefore - start - slack);
        EXPECT_LE(r.r_frames, r.r_writtenAfter - start + slack);
    }
}

// Freeing the library lets all of SDL go (its D-Bus connection with it); a later start in the
// same process starts SDL afresh and plays as the first one did.
TEST_F(AudioOutput, OutputStartsAgainAfterTheLibraryIsFreed) {
    useDriver("dummy");
    ASSERT_EQ(audioCheckVersion(), 1);
    ASSERT_EQ(audioInit(1), 1);
    EXPECT_EQ(audioShutdown(), 1);
    EXPECT_EQ(audioShutdown(), 0);
    EXPECT_EQ(audioLibrary.get().BASS_ErrorGetCode(), code(AudioError::notInitialized));

    const std::string output = useDiskOutput();
    const Samples music = startWithMusic();
    ASSERT_FALSE(HasFailure());
    musicPlay();
    waitForClock(8000);
    EXPECT_EQ(audioShutdown(), 1);
    const Samples out = readOutput(output);
    EXPECT_GE(matchingRun(out, musicStart(out, music), music, 0), 8000 - slackFrames());
}

TEST_F(AudioOutput, PauseHoldsTheClockAndSeekMovesIt) {
    const std::string output = useDiskOutput();
    const Samples music = startWithMusic();
    ASSERT_FALSE(HasFailure());
    const std::int64_t buffer = slackFrames();

    musicPlay();
    waitForClock(8000);
    EXPECT_EQ(musicPause(), 1);
    const std::int64_t pausedAt = clockFrames();
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(clockFrames(), pausedAt);
    EXPECT_EQ(musicPlay(), 1);
    EXPECT_GE(clockFrames(), pausedAt);
    waitForClock(pausedAt + 4000);
    const std::int64_t beforeSeek = clockFrames();
    EXPECT_EQ(musicSetPositionMs(500), 1);
    const std::int64_t seekedTo = clockFrames();
    EXPECT_GE(seekedTo, 22050);
    EXPECT_LE(seekedTo, 22050 + buffer);
    waitForClock(22050 + 4000);
    audioShutdown();

    // Output: silence, music up to the pause point, silence, the music on from there, then the
    // music from 500 ms on.
    const Samples out = readOutput(output);
    const std::int64_t start = musicStart(out, music);
    ASSERT_EQ(matchingRun(out, start, music, 0), pausedAt);
    std::int64_t resumed = start + pausedAt;
    while (resumed < static_cast<std::int64_t>(out.size() / 2) && silent(out, resumed)) ++resumed;
    EXPECT_GT(resumed, start + pausedAt) << "no silence while paused";
    const std::int64_t resumedRun = matchingRun(out, resumed, music, pausedAt);
    EXPECT_GE(pausedAt + resumedRun, beforeSeek);
    const std::int64_t afterSeek = resumed + resumedRun;
    EXPECT_EQ(matchingRun(out, afterSeek, music, 22050), static_cast<std::int64_t>(out.size() / 2) - afterSeek);
    EXPECT_GE(static_cast<std::int64_t>(out.size() / 2) - afterSeek, 4000 - buffer);
}

}  // namespace
