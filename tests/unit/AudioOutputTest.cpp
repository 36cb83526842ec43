// Our audio library under the music player, through SDL's headless drivers: "dummy" for the
// device list and refusals, "disk" to see that what reaches the output is the decoded music, in
// order, and that the clock follows it through a loop, a pause and a seek, also where the output
// meets music its decoder has not reached yet.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "../support/FakeAudioLibrary.h"
#include "../support/ThreadRefusal.h"
#include "OggTestFiles.h"
#include "audio/Audio.h"
#include "base/Error.h"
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
        sdlHoldDecoding(std::numeric_limits<std::uint64_t>::max());
        audioLibrary.get().BASS_Free();
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        unsetenv("SDL_DISKAUDIODELAY");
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

    // One tone a second whose file gives a length shifted by deltaFrames from what it decodes to.
    std::string writeMislabelled(const std::string& name, const std::vector<double>& tones, int frames,
                                 std::int64_t deltaFrames) {
        auto bytes = ogg_test::encodeOggVorbis(ogg_test::toneSequence(tones, frames, 2, rate), 2, rate);
        ogg_test::shiftLastGranule(bytes, deltaFrames);
        const std::string path = dir + "/" + name;
        ogg_test::writeFile(path, bytes);
        return path;
    }

    std::string dir;
};

// The music player's length in whole ms of a stream of `frames`, as it computes it.
int lengthMs(std::int64_t frames) {
    const auto seconds = static_cast<float>(static_cast<double>(frames * 4) / 176400.0);
    return static_cast<int>(seconds * 1000.0f);
}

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

// Frames the looping clock has moved from `from` to `to`, taking `to` as the later reading.
std::int64_t framesAfter(std::int64_t from, std::int64_t to) {
    return ((to - from) % musicFrames + musicFrames) % musicFrames;
}

// Waits until the clock is at least `frames` past `from`. A poll that comes late may find it
// past the loop's end; it waits for the next time round rather than for a position never shown.
void waitForClock(std::int64_t from, std::int64_t frames) {
    for (int polls = 0; framesAfter(from, clockFrames()) < frames; ++polls) {
        ASSERT_LT(polls, 10000) << "the clock stopped at " << clockFrames() << " frames";
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Waits until the output has written at least `frames` frames; however long that takes, only an
// output that stops writing fails.
void waitForOutput(const std::string& path, std::int64_t frames) {
    std::int64_t written = writtenFrames(path);
    for (int idlePolls = 0; written < frames; ++idlePolls) {
        ASSERT_LT(idlePolls, 10000) << "the output stopped at " << written << " frames";
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const std::int64_t now = writtenFrames(path);
        if (now != written) idlePolls = 0;
        written = now;
    }
}

// Waits until the output has run on past the slack and checks that the clock still stands at frame.
void expectClockStanding(const std::string& output, std::int64_t frame) {
    waitForOutput(output, writtenFrames(output) + slackFrames() + 1);
    EXPECT_EQ(clockFrames(), frame);
}

bool silent(const Samples& samples, std::int64_t frame) {
    return samples[frame * 2] == 0 && samples[frame * 2 + 1] == 0;
}

// The first frame from `frame` on that is not silent.
std::int64_t nextSound(const Samples& samples, std::int64_t frame) {
    while (frame < static_cast<std::int64_t>(samples.size() / 2) && silent(samples, frame)) ++frame;
    return frame;
}

std::int64_t firstSound(const Samples& samples) { return nextSound(samples, 0); }

// The frame after the last sound. The music is freed before the device closes, so the output
// thread may hand over silent buffers in between: the output ends in any amount of silence.
std::int64_t soundEnd(const Samples& samples) {
    std::int64_t frame = static_cast<std::int64_t>(samples.size() / 2);
    while (frame > 0 && silent(samples, frame - 1)) --frame;
    return frame;
}

// Frames of `out` from outFrame on that equal `music` from musicFrame on, looping the music at
// loopFrames.
std::int64_t matchingRun(const Samples& out, std::int64_t outFrame, const Samples& music, std::int64_t musicFrame,
                         std::int64_t loopFrames = musicFrames) {
    const std::int64_t outEnd = static_cast<std::int64_t>(out.size() / 2);
    std::int64_t run = 0;
    while (outFrame + run < outEnd &&
           std::memcmp(&out[(outFrame + run) * 2], &music[((musicFrame + run) % loopFrames) * 2], 4) == 0) {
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

// Music long enough to need its decoder thread: without that thread, or without the memory to
// start it, the load fails with its code and reason, nothing unwinds out of the library, and the
// library loads the next music as before.
TEST_F(AudioOutput, MusicWhoseDecoderCannotStartIsRefusedWithCodeAndReason) {
    useDriver("dummy");
    const std::string music = writeMusic("tones.ogg", 2, rate);
    const struct {
        const char* what;
        std::exception_ptr refusal;
        AudioError error;
        std::string reason;
    } cases[] = {
        {"processes run out", systemThreadRefusal(), AudioError::threadRefused,
         "cannot start a thread: Resource temporarily unavailable"},
        {"memory runs out", std::make_exception_ptr(std::bad_alloc()), AudioError::outOfMemory, "out of memory"},
    };
    ASSERT_EQ(audioCheckVersion(), 1);
    ASSERT_EQ(audioInit(1), 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            const ThreadRefusal refusal(1, c.refusal);
            EXPECT_FALSE(loadMusicFile(music));
        }
        EXPECT_EQ(musicStream.get(), 0U);
        EXPECT_EQ(audioErrorCode.get(), code(c.error));
        EXPECT_EQ(audioFailureReason(), "cannot load music file \"" + music + "\": error " +
                                            std::to_string(code(c.error)) + " (" + c.reason + ")");
        ASSERT_TRUE(loadMusicFile(music)) << audioFailureReason();
        EXPECT_EQ(audioLibrary.get().BASS_StreamFree(musicStream.get()), 1);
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
    const std::int64_t played = soundEnd(out) - start;
    ASSERT_GT(played, musicFrames + 8000);
    EXPECT_GE(matchingRun(out, start, music, 0), played) << "output differs from the music";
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
    waitForClock(0, 8000);
    EXPECT_EQ(audioShutdown(), 1);
    const Samples out = readOutput(output);
    EXPECT_GE(matchingRun(out, musicStart(out, music), music, 0), 8000 - slackFrames());
}

// Every check on the clock is against what the output has written, never against a wait: a
// reading may come any number of buffers late.
TEST_F(AudioOutput, PauseHoldsTheClockAndSeekMovesIt) {
    const std::string output = useDiskOutput();
    const Samples music = startWithMusic();
    ASSERT_FALSE(HasFailure());
    const std::int64_t buffer = slackFrames();

    musicPlay();
    waitForClock(0, 8000);
    EXPECT_EQ(musicPause(), 1);
    const std::int64_t pausedAt = clockFrames();
    // Past the slack, what is written was handed over after the pause: the output runs on while
    // the clock holds.
    waitForOutput(output, writtenFrames(output) + buffer + 1);
    EXPECT_EQ(clockFrames(), pausedAt);

    // On resuming and after seeking, the clock has moved on at most by what the output was
    // handed since.
    std::int64_t writtenBefore = writtenFrames(output);
    EXPECT_EQ(musicPlay(), 1);
    const std::int64_t resumedAt = clockFrames();
    EXPECT_LE(framesAfter(pausedAt, resumedAt), writtenFrames(output) - writtenBefore + buffer) << resumedAt;
    waitForClock(pausedAt, 4000);
    const std::int64_t beforeSeek = clockFrames();
    writtenBefore = writtenFrames(output);
    EXPECT_EQ(musicSetPositionMs(500), 1);
    const std::int64_t seekedTo = clockFrames();
    EXPECT_LE(framesAfter(22050, seekedTo), writtenFrames(output) - writtenBefore + buffer) << seekedTo;
    waitForClock(22050, 4000);
    audioShutdown();

    // Output: silence, music up to the pause point, silence, the music on from there, then the
    // music from 500 ms on.
    const Samples out = readOutput(output);
    const std::int64_t start = musicStart(out, music);
    const std::int64_t pauseRun = matchingRun(out, start, music, 0);
    ASSERT_EQ(pauseRun % musicFrames, pausedAt);
    std::int64_t resumed = start + pauseRun;
    while (resumed < static_cast<std::int64_t>(out.size() / 2) && silent(out, resumed)) ++resumed;
    EXPECT_GT(resumed, start + pauseRun) << "no silence while paused";
    const std::int64_t resumedRun = matchingRun(out, resumed, music, pausedAt);
    EXPECT_GE(resumedRun, framesAfter(pausedAt, beforeSeek));
    const std::int64_t afterSeek = resumed + resumedRun;
    const std::int64_t seekRun = matchingRun(out, afterSeek, music, 22050);
    EXPECT_GE(afterSeek + seekRun, soundEnd(out)) << "output differs from the music after the seek";
    EXPECT_GE(seekRun, 4000 - buffer);
}

// The production's music, decoded by the library's own thread and played through the disk output
// at many times real time: more than once round, the output is the reference decode.
TEST_F(AudioOutput, TheProductionsMusicPlaysAsItsReferenceDecode) {
    const std::string output = useDiskOutput();
    // 1 ms a 2048-frame buffer: faster than that, the silence before the music would fill the disk.
    setenv("SDL_DISKAUDIODELAY", "1", 1);
    const AudioLibrary& library = audioLibrary.get();
    ASSERT_EQ(library.BASS_SetConfig(audioConfigUpdatePeriodMs, 40), 1);
    const std::string path = std::string(BRIMVALE_BIN_DIR) + "/zene.ogg";
    const Samples music = ogg_test::referenceDecode(path);
    const auto frames = static_cast<std::int64_t>(music.size() / 2);
    ASSERT_GT(frames, 44100 * 100);
    ASSERT_EQ(audioCheckVersion(), 1);
    ASSERT_EQ(audioInit(1), 1);
    library.BASS_SetConfig(audioConfigUpdatePeriodMs, 23);  // the default again for later tests
    ASSERT_TRUE(loadRunMusic(path, 102461.54)) << audioFailureReason();
    // The length is the one the file gives, known before the decode.
    EXPECT_EQ(library.BASS_ChannelGetLength(musicStream.get()), static_cast<std::uint64_t>(frames) * 4);
    EXPECT_EQ(musicLengthMs(), lengthMs(frames));
    // Decoded whole first, so that the output never waits for it: every frame it writes is music.
    EXPECT_EQ(sdlDecodeWhole(musicStream.get()), AudioError::ok);
    const std::int64_t silence = writtenFrames(output);
    musicPlay();
    waitForOutput(output, silence + frames + 2 * 44100);
    audioShutdown();

    const Samples out = readOutput(output);
    const std::int64_t start = musicStart(out, music);
    const std::int64_t played = soundEnd(out) - start;
    ASSERT_GT(played, frames + 44100) << out.size() / 2 << " frames written, sound from " << firstSound(out) << " on";
    EXPECT_GE(matchingRun(out, start, music, 0, frames), played) << "output differs from the music";
}

// The decoder held at 8000 frames, then at 16000, then let go: the output waits at each hold with
// the clock standing there, goes on from exactly that frame, takes a seek past the decoded music
// at once and plays from there when the decoder arrives, then loops.
TEST_F(AudioOutput, OutputWaitsForTheDecoderAndSeeksPastIt) {
    const std::string output = useDiskOutput();
    sdlHoldDecoding(8000);
    const Samples music = startWithMusic();
    ASSERT_FALSE(HasFailure());
    const std::int64_t buffer = slackFrames();

    musicPlay();
    waitForClock(0, 8000);
    expectClockStanding(output, 8000);
    sdlHoldDecoding(16000);
    waitForClock(8000, 8000);
    expectClockStanding(output, 16000);
    EXPECT_EQ(musicSetPositionMs(500), 1);  // frame 22050, not decoded yet
    expectClockStanding(output, 22050);
    sdlHoldDecoding(std::numeric_limits<std::uint64_t>::max());
    waitForClock(22050, musicFrames - 22050 + 4000);
    audioShutdown();

    // Output: silence, the music to 8000, silence, on to 16000, silence, then from 22050 round
    // the loop.
    const Samples out = readOutput(output);
    std::int64_t at = musicStart(out, music);
    for (const auto& [from, to] : {std::pair<std::int64_t, std::int64_t>{0, 8000}, {8000, 16000}}) {
        ASSERT_EQ(matchingRun(out, at, music, from), to - from) << "from " << from;
        at += to - from;
        ASSERT_TRUE(silent(out, at)) << "no wait at " << to;
        at = nextSound(out, at);
    }
    const std::int64_t run = matchingRun(out, at, music, 22050);
    EXPECT_GE(at + run, soundEnd(out)) << "output differs from the music after the seek";
    EXPECT_GE(run, musicFrames - 22050 + 4000 - buffer);
}

// Music that does not loop waits for the decoder like any other, and stands at its end once played.
TEST_F(AudioOutput, MusicThatDoesNotLoopWaitsForTheDecoderAndStopsAtItsEnd) {
    const std::string output = useDiskOutput();
    sdlHoldDecoding(8000);
    const std::string path = writeMusic("once.ogg", 2, rate);
    const Samples music = ogg_test::referenceDecode(path);
    ASSERT_EQ(audioCheckVersion(), 1);
    ASSERT_EQ(audioInit(1), 1);
    const AudioLibrary& library = audioLibrary.get();
    musicStream.set(library.BASS_StreamCreateFile(0, path.c_str(), 0, 0, 0));
    ASSERT_NE(musicStream.get(), 0U) << library.lastErrorText();

    ASSERT_EQ(library.BASS_ChannelPlay(musicStream.get(), 0), 1);
    waitForClock(0, 8000);
    expectClockStanding(output, 8000);
    sdlHoldDecoding(std::numeric_limits<std::uint64_t>::max());
    waitForClock(8000, musicFrames - 8000);
    expectClockStanding(output, musicFrames);
    EXPECT_EQ(library.BASS_ChannelPause(musicStream.get()), 0) << "still playing after its end";
    audioShutdown();

    // Output: silence, the music to 8000, silence, the rest of the music once, silence.
    const Samples out = readOutput(output);
    const std::int64_t start = musicStart(out, music);
    ASSERT_EQ(matchingRun(out, start, music, 0), 8000);
    ASSERT_TRUE(silent(out, start + 8000));
    const std::int64_t resumed = nextSound(out, start + 8000);
    EXPECT_EQ(matchingRun(out, resumed, music, 8000), musicFrames - 8000);
    EXPECT_EQ(soundEnd(out), resumed + musicFrames - 8000);
}

// Music that decodes to fewer frames than it gives as its length loads, plays, and ends the run at
// the next clock reading once its decoder finds the end, with the line a failed load gives.
TEST_F(AudioOutput, MusicFailingPartWayEndsAtTheNextClockReading) {
    useDriver("dummy");
    // Two seconds that give 20000 frames more: the decoder finds the end early.
    const std::string path = writeMislabelled("longer.ogg", {440.0, 660.0}, 44100, 20000);
    const std::string reason = ogg_test::lengthMismatch(path);
    ASSERT_NE(reason, "");
    ASSERT_EQ(audioCheckVersion(), 1);
    ASSERT_EQ(audioInit(1), 1);
    sdlHoldDecoding(8000);
    ASSERT_TRUE(loadMusicFile(path)) << audioFailureReason();
    EXPECT_EQ(musicLengthMs(), lengthMs(ogg_test::declaredFrames(path)));
    EXPECT_EQ(musicPlay(), 1);
    EXPECT_GE(musicPositionFrames(), 0);
    sdlHoldDecoding(std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(sdlDecodeWhole(musicStream.get()), AudioError::fileFormat);

    const std::string line = "cannot load music file \"" + path + "\": error 8 (" + reason + ")";
    try {
        musicPositionMs();
        ADD_FAILURE() << "no failure raised";
    } catch (const DemoError& error) {
        EXPECT_EQ(error.what(), line);
        EXPECT_EQ(error.de_kind, FailureKind::data);
    }
    EXPECT_EQ(audioErrorCode.get(), code(AudioError::fileFormat));
    const AudioLibrary& library = audioLibrary.get();
    EXPECT_EQ(library.BASS_ChannelPlay(musicStream.get(), 0), 0);
    EXPECT_EQ(library.BASS_ChannelSetPosition(musicStream.get(), 0), 0);
    EXPECT_EQ(library.BASS_ErrorGetCode(), code(AudioError::fileFormat));
    EXPECT_STREQ(library.lastErrorText(), reason.c_str());

    // Music whose decode fails within its first frames is refused at load, as before.
    // Here 2000 frames that give 1000: they run past it before the output could start.
    const std::string shortPath = writeMislabelled("short.ogg", {440.0}, 2000, -1000);
    ASSERT_NE(ogg_test::lengthMismatch(shortPath), "");
    EXPECT_FALSE(loadMusicFile(shortPath));
    EXPECT_EQ(audioErrorCode.get(), code(AudioError::fileFormat));
    EXPECT_EQ(audioFailureReason(),
              "cannot load music file \"" + shortPath + "\": error 8 (" + ogg_test::lengthMismatch(shortPath) + ")");
}

}  // namespace
