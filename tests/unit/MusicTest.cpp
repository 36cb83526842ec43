// The music file "zene.ogg" as the build makes it: its format and length, and its kick drum,
// found in the decoded sound itself, on the beat grid (beat 0 at 1000 ms, 130 beats a minute)
// in exactly the stretches where the pictures expect it.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "Meter.h"
#include "audio/BeatClock.h"

namespace {

constexpr double beatOriginMs = beatZeroMs;
constexpr double msPerBeat = double{msPerMinute} / beatsPerMinute;
constexpr double onsetToleranceMs = 5.0;

constexpr int decimation = 4;  // the kick is found in a quarter-rate copy: plenty for 300 Hz
constexpr double silentFromSeconds = 113.0;

struct DecodedMusic {
    long dm_rate = 0;
    int dm_channels = 0;
    std::int64_t dm_frames = 0;      // as the stream header reports them
    std::int64_t dm_decoded = 0;     // as many as decoding gave
    float dm_peak = 0.0f;            // largest absolute sample of either channel
    float dm_tailPeak = 0.0f;        // the same from silentFromSeconds on
    std::vector<float> dm_quarter;   // both channels averaged over groups of `decimation` frames
    std::vector<double> dm_kicksMs;  // kick onsets found in dm_quarter
};

DecodedMusic decodeFile(const std::string& path) {
    DecodedMusic music;
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0) {
        ADD_FAILURE() << "cannot open " << path << " as Ogg Vorbis";
        return music;
    }
    const vorbis_info* info = ov_info(&file, -1);
    music.dm_rate = info->rate;
    music.dm_channels = info->channels;
    music.dm_frames = ov_pcm_total(&file, -1);
    const auto silentFrom = static_cast<std::int64_t>(silentFromSeconds * static_cast<double>(music.dm_rate));
    int section = 0;
    float group = 0.0f;
    for (;;) {
        float** pcm = nullptr;
        const long frames = ov_read_float(&file, &pcm, 4096, &section);
        if (frames < 0) {
            ADD_FAILURE() << path << ": decoding error " << frames;
            break;
        }
        if (frames == 0) {
            break;
        }
        for (long n = 0; n < frames; ++n) {
            const float left = pcm[0][n];
            const float right = music.dm_channels > 1 ? pcm[1][n] : left;
            const float loudest = std::max(std::fabs(left), std::fabs(right));
            music.dm_peak = std::max(music.dm_peak, loudest);
            if (music.dm_decoded >= silentFrom) {
                music.dm_tailPeak = std::max(music.dm_tailPeak, loudest);
            }
            group += left + right;
            if (++music.dm_decoded % decimation == 0) {
                music.dm_quarter.push_back(group / (2.0f * decimation));
                group = 0.0f;
            }
        }
    }
    ov_clear(&file);
    return music;
}

// Onsets (ms from the start) of the kick drum, as the music meter finds them.
std::vector<double> kickOnsetsMs(const std::vector<float>& mono, double rate) {
    std::vector<double> onsets = musicmeter::kickOnsetSeconds(mono, rate);
    for (double& t : onsets) t *= 1000.0;
    return onsets;
}

long nearestBeat(double ms) { return std::lround((ms - beatOriginMs) / msPerBeat); }

double gridMs(long beat) { return beatOriginMs + static_cast<double>(beat) * msPerBeat; }

class Music : public testing::Test {
protected:
    static void SetUpTestSuite() {
        decoded = new DecodedMusic(decodeFile(std::string(BRIMVALE_BIN_DIR) + "/zene.ogg"));
    }
    static void TearDownTestSuite() {
        delete decoded;
        decoded = nullptr;
    }
    // The kick onsets, found once on first use.
    static const std::vector<double>& kicksMs() {
        if (decoded->dm_kicksMs.empty() && !decoded->dm_quarter.empty()) {
            decoded->dm_kicksMs = kickOnsetsMs(decoded->dm_quarter, 44100.0 / decimation);
        }
        return decoded->dm_kicksMs;
    }
    static DecodedMusic* decoded;
};
DecodedMusic* Music::decoded = nullptr;

TEST(KickOnsets, FindSweptHitsOverAQuieterOffbeatBass) {
    // Four kick-like hits (a sine swept from 200 Hz down to 50 Hz) at known frames over a bass
    // tone on every off-beat at half the kick's level: only the hits count, each where it starts.
    const double rate = 44100.0;
    std::vector<float> sound(static_cast<std::size_t>(3 * rate), 0.0f);
    const std::vector<std::int64_t> hits{4410, 24000, 44100, 70000};
    for (std::int64_t start : hits) {
        double phase = 0.0;
        for (std::int64_t n = 0; n < 15000; ++n) {
            const double t = static_cast<double>(n) / rate;
            phase += (50.0 + 150.0 * std::exp(-t / 0.01)) / rate;
            sound[static_cast<std::size_t>(start + n)] +=
                static_cast<float>(0.8 * std::sin(2.0 * std::numbers::pi * phase) * std::exp(-t / 0.2));
        }
    }
    for (std::int64_t start : {14000, 34000, 57000, 90000}) {
        for (std::int64_t n = 0; n < 8000; ++n) {
            const double t = static_cast<double>(n) / rate;
            sound[static_cast<std::size_t>(start + n)] +=
                static_cast<float>(0.4 * std::sin(2.0 * std::numbers::pi * 110.0 * t) * std::min(1.0, t / 0.004));
        }
    }
    const std::vector<double> onsets = kickOnsetsMs(sound, rate);
    ASSERT_EQ(onsets.size(), hits.size());
    for (std::size_t i = 0; i < hits.size(); ++i) {
        EXPECT_NEAR(onsets[i], static_cast<double>(hits[i]) * 1000.0 / rate, 2.0) << "hit " << i;
    }
}

TEST_F(Music, IsStereo44100OutlastsTheRunAndKeepsHeadroom) {
    ASSERT_GT(decoded->dm_decoded, 0);
    EXPECT_EQ(decoded->dm_rate, 44100);
    EXPECT_EQ(decoded->dm_channels, 2);
    EXPECT_EQ(decoded->dm_frames, decoded->dm_decoded);
    // The demo quits at 102.46 s and the stream loops: it must not wrap before that.
    EXPECT_GE(static_cast<double>(decoded->dm_frames) / 44100.0, 118.0);
    // Below -1 dBFS after decoding, so nothing clips.
    EXPECT_LT(decoded->dm_peak, 0.891f);
    EXPECT_GT(decoded->dm_peak, 0.3f);
}

TEST_F(Music, EndsAndFallsSilentBeforeTheStreamLoops) {
    ASSERT_GT(static_cast<double>(decoded->dm_decoded) / 44100.0, silentFromSeconds);
    EXPECT_LT(decoded->dm_tailPeak, 0.001f);
}

TEST_F(Music, KickOnsetsFallOnTheBeatGrid) {
    const std::vector<double>& onsets = kicksMs();
    ASSERT_FALSE(onsets.empty());
    double worstMs = 0.0;
    for (double ms : onsets) {
        const double deviation = ms - gridMs(nearestBeat(ms));
        worstMs = std::max(worstMs, std::fabs(deviation));
        EXPECT_LE(std::fabs(deviation), onsetToleranceMs) << "kick at " << ms << " ms, beat " << nearestBeat(ms);
    }
    std::printf("%zu kick onsets, largest distance from the beat grid %.2f ms\n", onsets.size(), worstMs);
}

TEST_F(Music, KickPlaysAndRestsWhereThePicturesExpect) {
    struct Stretch {
        long s_from;  // first beat
        long s_to;    // first beat after it
        bool s_kick;
        const char* s_what;
    };
    const Stretch stretches[] = {
        {-2, 0, false, "swell before beat 0"},
        {0, 16, false, "fan-club bands"},
        {16, 28, true, "captions"},
        {28, 32, false, "noise only, roll into the atlas"},
        {32, 112, true, "atlas, grid, atlas, first cube part"},
        {112, 128, false, "breakdown while the title fades in"},
        {128, 140, true, "build"},
        {140, 144, false, "roll into the drop"},
        {144, 212, true, "drop, atlas, dice, atlas, finale"},
        {212, 216, false, "roll into the last hit"},
        {216, 217, true, "last hit"},
        {217, 256, false, "ringing out and silence"},
    };
    std::map<long, int> kicksOnBeat;
    for (double ms : kicksMs()) {
        if (std::fabs(ms - gridMs(nearestBeat(ms))) <= onsetToleranceMs) {
            ++kicksOnBeat[nearestBeat(ms)];
        }
    }
    for (const Stretch& s : stretches) {
        SCOPED_TRACE(testing::Message() << "beats " << s.s_from << " to " << s.s_to << ": " << s.s_what);
        for (long beat = s.s_from; beat < s.s_to; ++beat) {
            const auto found = kicksOnBeat.find(beat);
            EXPECT_EQ(found == kicksOnBeat.end() ? 0 : found->second, s.s_kick ? 1 : 0) << "beat " << beat;
        }
    }
}

}  // namespace
