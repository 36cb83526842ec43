// Loudness as broadcast meters measure it (ITU-R BS.1770 / EBU R 128): K-weighted gated loudness,
// loudness range and the true peak found by 4x oversampling.
#pragma once

#include <cstddef>
#include <vector>

namespace musicmeter {

// Two float channels of equal length at `pcm_rate` frames a second; full scale is 1.0.
struct Pcm {
    int pcm_rate = 0;
    std::vector<float> pcm_left;
    std::vector<float> pcm_right;
};

// Loudness of silence or of a span too short to hold one 400 ms block.
constexpr double silentLufs = -200.0;

// The K-weighted mean square of both channels summed, one value per 100 ms step: the building
// block of every loudness figure below.
struct LoudnessSteps {
    int ls_rate = 0;
    std::size_t ls_stepFrames = 0;
    std::vector<double> ls_power;  // K-weighted power of both channels in step i
};

// K-weights both channels and collects their power in 100 ms steps.
LoudnessSteps loudnessSteps(const Pcm& pcm);

// Gated integrated loudness (LUFS) of the frames [fromFrame, toFrame): 400 ms blocks every 100 ms,
// absolute gate at -70 LUFS, relative gate 10 LU below the ungated mean.
double integratedLufs(const LoudnessSteps& steps, std::size_t fromFrame, std::size_t toFrame);

// Loudness range (LU): the spread from the 10th to the 95th percentile of the 3 s short-term
// loudness taken every 100 ms, gated at -70 LUFS and 20 LU below their mean.
double loudnessRangeLu(const LoudnessSteps& steps);

// Largest absolute value of either channel after 4x oversampling (linear, 1.0 = 0 dBTP).
double truePeak(const Pcm& pcm);

// Decibels of a linear amplitude; -200 for zero.
double amplitudeDb(double amplitude);

// Decibels of a power ratio; -200 for zero.
double powerDb(double power);

}  // namespace musicmeter
