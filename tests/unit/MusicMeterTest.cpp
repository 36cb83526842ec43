// The music meter against signals whose loudness and peaks are known, and the generated
// "zene.ogg" held to the figures of a finished track: its loudness and arc, low end, mix, drums,
// the changes where the pictures change part, repetition, and how it ends. The meter prints every
// figure it finds, so a failing run shows the whole picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

#include "Loudness.h"
#include "Meter.h"
#include "OggIn.h"
#include "demo/Timeline.h"

namespace {

using namespace musicmeter;

constexpr int rate = 44100;

// One stretch of a test signal: a sine in both channels.
struct Tone {
    double t_seconds;
    double t_hz;
    double t_dbfs;  // peak level
};

Pcm tones(const std::vector<Tone>& stretches, double phase = 0.0) {
    Pcm pcm{rate, {}, {}};
    for (const Tone& tone : stretches) {
        const double amplitude = std::pow(10.0, tone.t_dbfs / 20.0);
        const auto frames = static_cast<std::size_t>(tone.t_seconds * rate);
        for (std::size_t n = 0; n < frames; ++n) {
            const double t = static_cast<double>(n) / rate;
            const auto v = static_cast<float>(amplitude * std::sin(2.0 * std::numbers::pi * tone.t_hz * t + phase));
            pcm.pcm_left.push_back(v);
            pcm.pcm_right.push_back(v);
        }
    }
    return pcm;
}

double wholeLufs(const Pcm& pcm) { return integratedLufs(loudnessSteps(pcm), 0, pcm.pcm_left.size()); }

TEST(Loudness, GatedIntegratedLoudnessMatchesTheBroadcastReferenceSignals) {
    // A 1 kHz sine in both channels measures its own peak level in LUFS; the absolute gate drops
    // silence and the relative gate drops stretches more than 10 LU under the rest.
    struct Case {
        const char* c_what;
        std::vector<Tone> c_signal;
        double c_lufs;
    };
    const Case cases[] = {
        {"-23 dBFS sine", {{5, 1000, -23}}, -23.0},
        {"-33 dBFS sine", {{5, 1000, -33}}, -33.0},
        {"silence around a -23 dBFS sine", {{2, 1000, -200}, {20, 1000, -23}, {2, 1000, -200}}, -23.0},
        {"-36 dBFS either side of -23 dBFS", {{5, 1000, -36}, {20, 1000, -23}, {5, 1000, -36}}, -23.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(wholeLufs(tones(c.c_signal)), c.c_lufs, 0.1) << c.c_what;
    }
    EXPECT_EQ(wholeLufs(tones({{3, 1000, -200}})), silentLufs);
}

TEST(Loudness, RangeSpansTheQuietAndTheLoudStretches) {
    struct Case {
        std::vector<Tone> c_signal;
        double c_rangeLu;
    };
    const Case cases[] = {
        {{{10, 1000, -20}, {10, 1000, -30}}, 10.0},
        {{{10, 1000, -20}, {10, 1000, -15}}, 5.0},
        // Silence is gated out and a stretch 40 LU under the rest falls under the relative gate.
        {{{5, 1000, -200}, {10, 1000, -20}, {20, 1000, -30}, {10, 1000, -60}}, 10.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(loudnessRangeLu(loudnessSteps(tones(c.c_signal))), c.c_rangeLu, 1.0);
    }
}

TEST(TruePeak, FindsPeaksBetweenTheSamples) {
    // A sine at a quarter of the rate, sampled 45 degrees off its crests, never shows a sample
    // above -3 dBFS; its true peak is 0 dBTP. A slow sine's samples hold its peak already.
    const Pcm between = tones({{1, rate / 4.0, 0.0}}, std::numbers::pi / 4.0);
    float samplePeak = 0.0f;
    for (float v : between.pcm_left) {
        samplePeak = std::max(samplePeak, std::fabs(v));
    }
    EXPECT_NEAR(amplitudeDb(samplePeak), -3.01, 0.05);
    EXPECT_NEAR(amplitudeDb(truePeak(between)), 0.0, 0.2);
    EXPECT_NEAR(amplitudeDb(truePeak(tones({{1, 100.0, -6.0}}))), -6.0, 0.05);
}

// ---- part changes ----

// A small arranged track at 130 beats a minute, beat 0 one second in: each bar of one of two
// grooves, or a break of nothing but the kick. Groove A: a pad chord changing every bar and hats
// on the off-beat eighths. Groove B: a brighter pad, hats on every sixteenth and an off-beat bass.
enum class Bar { GrooveA, GrooveB, Break };

Pcm arrangedTrack(const std::vector<Bar>& bars, const std::vector<double>& crashBeats) {
    const double secondsPerBeat = 60.0 / musicmeter::beatsPerMinute;
    Pcm pcm{rate, {}, {}};
    const auto frames = static_cast<std::size_t>((beatSeconds(4.0 * static_cast<double>(bars.size())) + 1.0) * rate);
    std::vector<double> sound(frames, 0.0);
    std::uint32_t noise = 12345u;
    const auto white = [&noise] {
        noise = noise * 1664525u + 1013904223u;
        return static_cast<double>(noise >> 8) / 8388608.0 - 1.0;
    };
    const auto add = [&](double beat, double seconds, const auto& voice) {
        const auto first = static_cast<std::size_t>(beatSeconds(beat) * rate);
        for (std::size_t n = 0; n < static_cast<std::size_t>(seconds * rate) && first + n < frames; ++n) {
            sound[first + n] += voice(static_cast<double>(n) / rate);
        }
    };
    const double roots[] = {220.0, 196.0, 207.7, 185.0};  // chords that keep to the same octave bands
    for (std::size_t bar = 0; bar < bars.size(); ++bar) {
        const double from = 4.0 * static_cast<double>(bar);
        for (int beat = 0; beat < 4; ++beat) {
            double phase = 0.0;
            add(from + beat, 0.25, [&phase](double t) {
                phase += (50.0 + 150.0 * std::exp(-t / 0.01)) / rate;
                return 0.6 * std::sin(2.0 * std::numbers::pi * phase) * std::exp(-t / 0.08);
            });
        }
        if (bars[bar] == Bar::Break) {
            continue;
        }
        const bool b = bars[bar] == Bar::GrooveB;
        const double root = roots[bar % 4];
        add(from, 4.0 * secondsPerBeat, [root, b](double t) {
            double v =
                std::sin(2.0 * std::numbers::pi * root * t) + 0.7 * std::sin(2.0 * std::numbers::pi * root * 1.5 * t);
            if (b) {
                v += 0.6 * std::sin(2.0 * std::numbers::pi * root * 4.0 * t) +
                     0.4 * std::sin(2.0 * std::numbers::pi * root * 6.0 * t);
            }
            return 0.06 * v;
        });
        for (double step = 0.0; step < 4.0; step += b ? 0.25 : 1.0) {
            add(from + step + (b ? 0.0 : 0.5), 0.05,
                [&white](double t) { return 0.15 * white() * std::exp(-t / 0.015); });
        }
        if (b) {
            for (int beat = 0; beat < 4; ++beat) {
                add(from + beat + 0.5, 0.4 * secondsPerBeat, [](double t) {
                    return 0.3 * std::sin(2.0 * std::numbers::pi * 110.0 * t) * std::min(1.0, t / 0.005);
                });
            }
        }
    }
    for (double beat : crashBeats) {
        add(beat, 2.0, [&white](double t) { return 0.5 * white() * std::exp(-t / 0.4); });
    }
    for (double v : sound) {
        pcm.pcm_left.push_back(static_cast<float>(v));
        pcm.pcm_right.push_back(static_cast<float>(v));
    }
    return pcm;
}

TEST(PartChanges, TheMeterHoldsEveryBeatWhereTheTimelineChangesPart) {
    // The schedule's part time is the beat minus 16.
    ScheduledPart previous = scheduledPartAt(-16.0f);
    for (int beat = 1; beat <= 222; ++beat) {
        const ScheduledPart part = scheduledPartAt(static_cast<float>(beat - 16));
        if (part != previous) {
            EXPECT_NE(std::find(std::begin(partChangeBeats), std::end(partChangeBeats), beat),
                      std::end(partChangeBeats))
                << "the part changes at beat " << beat;
        }
        previous = part;
    }
}

TEST(PartChanges, CountOnlyANewArrangementThatLasts) {
    // Four 16-beat parts and silence after the last. Into beat 16 the arrangement goes on as it
    // was, behind a bar's break and a crash on the downbeat: a change a listener shrugs off. At
    // beats 32 and 48 the groove itself changes and stays changed.
    using enum Bar;
    const std::vector<Bar> bars{GrooveA, GrooveA, GrooveA, Break,   GrooveA, GrooveA, GrooveA, GrooveA, GrooveB,
                                GrooveB, GrooveB, GrooveB, GrooveA, GrooveA, GrooveA, GrooveA, Break,   Break};
    const BarLineChanges changes = measureBarLineChanges(arrangedTrack(bars, {16.0}), {16, 32, 48, 64});
    ASSERT_EQ(changes.blc_boundaries.size(), 4u);

    EXPECT_EQ(changes.blc_ordinaryLines, 4);  // beats 8, 24, 40 and 56
    struct Case {
        double c_beat;
        bool c_heard;
    };
    for (const Case c : {Case{16, false}, Case{32, true}, Case{48, true}, Case{64, true}}) {
        const auto found = std::find_if(changes.blc_boundaries.begin(), changes.blc_boundaries.end(),
                                        [&c](const BoundaryFigures& b) { return b.bf_beat == c.c_beat; });
        ASSERT_NE(found, changes.blc_boundaries.end()) << "beat " << c.c_beat;
        if (c.c_heard) {
            EXPECT_GE(found->bf_ratio, 2.0) << "beat " << c.c_beat;
        } else {
            EXPECT_LT(found->bf_ratio, 1.5) << "beat " << c.c_beat;
        }
    }
}

TEST(PartChanges, NeedTheBarsAfterTheLastChange) {
    const Pcm short_ = arrangedTrack({Bar::GrooveA, Bar::GrooveA, Bar::GrooveA, Bar::GrooveA, Bar::GrooveB}, {});
    EXPECT_TRUE(measureBarLineChanges(short_, {16}).blc_boundaries.empty());
    EXPECT_TRUE(measureBarLineChanges(short_, {}).blc_boundaries.empty());
}

// ---- the generated track ----

// Measuring the track takes seconds and every test runs in a process of its own, so one test
// measures it once and holds it to every figure, grouped by what a listener would notice.
TEST(FinishedTrack, MeasuresAsAFinishedTrack) {
    const DecodedFile decoded = readOggVorbis(BRIMVALE_BIN_DIR "/zene.ogg");
    ASSERT_EQ(decoded.df_failure, "");
    const TrackFigures f = measureTrack(decoded.df_pcm);
    printFigures(f, stdout);
    {
        SCOPED_TRACE("mastered loud without clipping");
        EXPECT_EQ(f.tf_rate, 44100);
        EXPECT_GE(f.tf_integratedLufs, -11.0);
        EXPECT_LE(f.tf_integratedLufs, -9.0);
        EXPECT_LE(f.tf_truePeakDbtp, -1.0);
        EXPECT_EQ(f.tf_clippedSamples, 0);
    }
    {
        SCOPED_TRACE("rises to the drop, the loudest and fullest part");
        EXPECT_GE(f.tf_loudnessRangeLu, 6.0);
        EXPECT_GE(f.tf_drop.sf_lufs - f.tf_middle.sf_lufs, 1.5);
        for (const SectionFigures& part : f.tf_parts) {
            if (part.sf_fromBeat < f.tf_drop.sf_fromBeat || part.sf_fromBeat >= f.tf_drop.sf_toBeat) {
                EXPECT_GT(f.tf_drop.sf_lufs, part.sf_lufs) << "part from beat " << part.sf_fromBeat;
                EXPECT_GT(f.tf_drop.sf_fullnessDb, part.sf_fullnessDb) << "part from beat " << part.sf_fromBeat;
            }
        }
    }
    {
        SCOPED_TRACE("every part change heard, every downbeat as bright as what led to it");
        ASSERT_EQ(f.tf_barLines.blc_boundaries.size(), std::size(partChangeBeats));
        for (const BoundaryFigures& b : f.tf_barLines.blc_boundaries) {
            EXPECT_GE(b.bf_ratio, 2.0) << "part change at beat " << b.bf_beat;
            EXPECT_GE(b.bf_topAfterDb, b.bf_topBeforeDb) << "part change at beat " << b.bf_beat;
        }
    }
    {
        SCOPED_TRACE("low end tuned to the key, leaving room");
        EXPECT_LE(f.tf_lowSharePercent, 35.0);
        EXPECT_LE(std::fabs(f.tf_lowPeakCentsFromA), 30.0) << f.tf_lowPeakHz << " Hz";
    }
    {
        // More in the presence band than in the band above it, and the very top well under both:
        // cymbals that shimmer without hiss. Pads and arpeggio spread wide around a mono bass.
        SCOPED_TRACE("presence, band-limited top, width, mono bass");
        EXPECT_GE(f.tf_presenceDb, f.tf_airDb + 3.0);
        EXPECT_LE(f.tf_topDb, f.tf_airDb - 6.0);
        EXPECT_GE(f.tf_sideMidDb, -10.0);
        EXPECT_LE(f.tf_bassSideMidDb, -20.0);
    }
    {
        SCOPED_TRACE("kicks on the grid, human hats, a strong snare, fills");
        EXPECT_EQ(f.tf_kicks, 144);  // one on every beat of the full sections
        EXPECT_LE(f.tf_kickWorstMs, 5.0);
        EXPECT_GE(f.tf_hats, 100);
        EXPECT_GE(f.tf_hatMeanOffsetMs, 1.0);
        EXPECT_LE(f.tf_hatMeanOffsetMs, 10.0);
        EXPECT_GE(f.tf_hatLevelSpreadDb, 1.5);
        EXPECT_GE(f.tf_snareLiftDb, 3.0);
        ASSERT_FALSE(f.tf_fills.empty());
        for (const FillFigures& fill : f.tf_fills) {
            EXPECT_GE(fill.ff_liftDb, 3.0) << "fill into beat " << fill.ff_beat;
        }
    }
    {
        SCOPED_TRACE("no phrase back unchanged more than twice");
        EXPECT_FALSE(f.tf_phrases.empty());
        EXPECT_LE(f.tf_largestPhraseFamily, 3);
    }
    {
        SCOPED_TRACE("the last hit dies away before the player stops");
        EXPECT_LT(f.tf_belowMinus50Seconds, quitSeconds);
        EXPECT_LE(f.tf_peakAfterQuitDbfs, -90.0);
        EXPECT_GE(f.tf_seconds, 118.0);
    }
}

TEST(MusicGenerator, WritesTheSameBytesOnEveryRun) {
    // In this build's own directory: another build's tests may run this at the same time.
    const std::string again = std::string(BRIMVALE_GEN_DIR) + "/zene_again.ogg";
    ASSERT_EQ(std::system((std::string(MUSICGEN_PROGRAM) + " " + again + " > /dev/null").c_str()), 0);
    const auto bytes = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    const std::vector<char> built = bytes(BRIMVALE_BIN_DIR "/zene.ogg");
    ASSERT_FALSE(built.empty());
    EXPECT_TRUE(bytes(again) == built);
    std::remove(again.c_str());
}

}  // namespace
