// The track measured as a listener and a mixing engineer would: loudness and its arc, the low end,
// the mix's bands and width, the drums' timing and dynamics, how the music changes at the picture
// changes, how much its phrases repeat, and how it ends. Every figure comes from decoded samples.
#pragma once

#include <cstdio>
#include <vector>

#include "Loudness.h"

namespace musicmeter {

// The timeline the music is written to: 130 beats a minute, beat 0 one second in.
constexpr double beatsPerMinute = 130.0;
constexpr double beatZeroSeconds = 1.0;
// The beats where the pictures change part; the music must change audibly at each.
constexpr double partChangeBeats[] = {16, 32, 48, 64, 80, 112, 144, 160, 176, 192, 208, 216};
constexpr double lastBeat = 216.0;     // the last hit
constexpr double quitSeconds = 102.4;  // the player stops the music here
constexpr double barBeats = 4.0;

// Seconds into the track at which a beat starts.
double beatSeconds(double beat);

// Loudness and fullness of one stretch of beats.
struct SectionFigures {
    double sf_fromBeat;
    double sf_toBeat;
    double sf_lufs;        // gated integrated loudness
    double sf_fullnessDb;  // mean octave-band level from 63 Hz to 8 kHz (dBFS)
};

// How the music changes across one bar line, as a listener hears it: the groove of the bar
// before the lead-in bar (the bar 8 beats back, so a fill or a break just before the line does
// not count) set against each of the two bars from the line, each bar over its second half. Only
// the change both bars carry counts, so a hit on the downbeat alone is not a new arrangement.
struct BoundaryFigures {
    double bf_beat;
    double bf_timbreDb;     // RMS difference of the octave-band levels (dB)
    double bf_rhythmDb;     // RMS difference of the onset patterns in the kick, snare and hat bands (dB)
    double bf_change;       // the two, each over its median at ordinary bar lines, averaged
    double bf_ratio;        // bf_change over its median at ordinary bar lines
    double bf_topBeforeDb;  // 6-12 kHz level over the beat before the line (dBFS)
    double bf_topAfterDb;   // the same over the beat from the line (the downbeat)
};

// The change at every part change against the change at the ordinary bar lines: those with the
// 8 beats either side inside one part.
struct BarLineChanges {
    int blc_ordinaryLines = 0;
    double blc_ordinaryTimbreDb = 0.0;  // medians over the ordinary bar lines
    double blc_ordinaryRhythmDb = 0.0;
    double blc_ordinaryChange = 0.0;
    double blc_largestOrdinaryRatio = 0.0;  // the most changing ordinary bar line, over the median
    double blc_largestOrdinaryBeat = 0.0;
    std::vector<BoundaryFigures> blc_boundaries;
};

// A drum fill leading into an 8-bar line.
struct FillFigures {
    double ff_beat;    // the line the fill leads into
    double ff_liftDb;  // 1-5 kHz energy of the beat before the line over the same beat of ordinary bars
};

// One 4-bar phrase and the phrases that repeat it.
struct PhraseFigures {
    double pf_beat;
    std::vector<double> pf_repeatBeats;  // phrases alike in harmony, sound and rhythm
    double pf_closestBeat;               // the phrase most alike in harmony
    double pf_closestChroma;             // its chroma similarity (cosine)
    double pf_closestTimbreDb;           // its RMS octave-band difference
    double pf_closestRhythm;             // its onset-pattern correlation
};

struct TrackFigures {
    int tf_rate = 0;
    double tf_seconds = 0.0;
    // levels
    double tf_samplePeakDbfs = 0.0;
    double tf_truePeakDbtp = 0.0;
    long tf_clippedSamples = 0;  // samples at or beyond full scale
    double tf_integratedLufs = 0.0;
    double tf_loudnessRangeLu = 0.0;
    std::vector<SectionFigures> tf_parts;  // one per part of the timeline
    SectionFigures tf_middle{};            // beats 32 to 112
    SectionFigures tf_drop{};              // beats 144 to 192
    // the mix, over the full sections (beats 32-112 and 144-208)
    double tf_lowSharePercent = 0.0;  // energy below 60 Hz
    double tf_lowPeakHz = 0.0;        // the strongest tone from 35 to 120 Hz
    double tf_lowPeakCentsFromA = 0.0;
    double tf_presenceDb = 0.0;     // 2-6 kHz share of the energy
    double tf_airDb = 0.0;          // 6-12 kHz share
    double tf_topDb = 0.0;          // 12-20 kHz share
    double tf_sideMidDb = 0.0;      // side energy over mid energy
    double tf_bassSideMidDb = 0.0;  // the same below 120 Hz
    BarLineChanges tf_barLines;     // the change at the part changes
    // drums, over the full sections
    int tf_kicks = 0;
    double tf_kickWorstMs = 0.0;  // largest distance of a kick onset from the beat grid
    int tf_hats = 0;
    double tf_hatMeanOffsetMs = 0.0;   // mean distance of hat onsets from the sixteenth grid
    double tf_hatLevelSpreadDb = 0.0;  // standard deviation of the closed hats' levels
    double tf_snareLiftDb = 0.0;       // 1-5 kHz energy from each snare hit over the moment before it
    std::vector<FillFigures> tf_fills;
    // repetition
    std::vector<PhraseFigures> tf_phrases;
    int tf_largestPhraseFamily = 0;  // most occurrences of one phrase
    // the ending
    double tf_belowMinus50Seconds = 0.0;  // from here on the track stays below -50 dBFS
    double tf_peakAfterQuitDbfs = 0.0;    // peak from quitSeconds to the end
};

// Measures the decoded track.
TrackFigures measureTrack(const Pcm& pcm);

// The bar-line changes of a track whose parts change at `partChanges` (beats, ascending; the
// first part starts at beat 0, the last change ends the timeline). The track must hold the two
// bars after the last change.
BarLineChanges measureBarLineChanges(const Pcm& pcm, const std::vector<double>& partChanges);

// Prints every figure, one topic a line.
void printFigures(const TrackFigures& figures, std::FILE* out);

// Onsets (seconds) of the kick drum: the energy below 300 Hz, averaged over 10 ms, rising by at
// least 45 % of its largest value within 15 ms; each onset is where it is halfway up.
std::vector<double> kickOnsetSeconds(const std::vector<float>& mono, double rate);

}  // namespace musicmeter
