// Loudness as broadcast meters measure it (see Loudness.h).
#include "Loudness.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace musicmeter {

namespace {

// Blocks at or below -70 LUFS are dropped before the relative gate is worked out; lufsOfPower maps
// zero power to silentLufs, so silent blocks and windows always fail this test.
constexpr double absoluteGateLufs = -70.0;
// A step is rate/10 frames, so four steps make a 400 ms block; blocks start at every step, so
// neighbouring blocks overlap by 300 ms.
constexpr std::size_t stepsPerBlock = 4;       // 400 ms momentary blocks
// Thirty 100 ms steps make one 3 s window, and like the blocks a window starts at every step.
constexpr std::size_t stepsPerShortTerm = 30;  // 3 s short-term windows

// Coefficients are already divided by a0, so the feedback terms are simply subtracted in
// addChannelPower.
struct Biquad {
    double bq_b0, bq_b1, bq_b2, bq_a1, bq_a2;
};

// The two stages of the K-weighting filter (a high shelf for the head, then a high-pass),
// designed for any rate from their analogue prototypes so 44.1 kHz gets the same curve as 48 kHz.
std::array<Biquad, 2> kWeighting(double rate) {
    const double shelfHz = 1681.974450955533;
    const double shelfGainDb = 3.999843853973347;
    const double shelfQ = 0.7071752369554196;
    // k = tan(pi·f/rate) warps the analogue corner onto the digital axis, so the stage's curve is
    // placed the same at every rate.
    double k = std::tan(std::numbers::pi * shelfHz / rate);
    const double vh = std::pow(10.0, shelfGainDb / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    double a0 = 1.0 + k / shelfQ + k * k;
    const Biquad shelf{(vh + vb * k / shelfQ + k * k) / a0, 2.0 * (k * k - vh) / a0,
                       (vh - vb * k / shelfQ + k * k) / a0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / shelfQ + k * k) / a0};
    const double highPassHz = 38.13547087602444;
    const double highPassQ = 0.5003270373238773;
    k = std::tan(std::numbers::pi * highPassHz / rate);
    a0 = 1.0 + k / highPassQ + k * k;
    // The numerator 1, -2, 1 puts a double zero at 0 Hz, so this stage removes DC completely.
    const Biquad highPass{1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / highPassQ + k * k) / a0};
    return {shelf, highPass};
}

// Adds the K-weighted power of one channel into the steps.
void addChannelPower(const std::vector<float>& channel, const std::array<Biquad, 2>& filters, LoudnessSteps& steps) {
    // Each stage keeps its own two past inputs and outputs, starting at zero, so every channel is
    // filtered as if silence came before it.
    std::array<std::array<double, 4>, 2> state{};  // x1, x2, y1, y2 of each stage
    for (std::size_t n = 0; n < channel.size(); ++n) {
        double x = channel[n];
        for (std::size_t s = 0; s < filters.size(); ++s) {
            const Biquad& f = filters[s];
            std::array<double, 4>& z = state[s];
            const double y = f.bq_b0 * x + f.bq_b1 * z[0] + f.bq_b2 * z[1] - f.bq_a1 * z[2] - f.bq_a2 * z[3];
            // Shifts the delay line: the input becomes x1, the old x1 becomes x2, and the same for
            // the outputs.
            z = {x, z[0], y, z[2]};
            x = y;
        }
        // The frame's step is n / stepFrames: at 44100 Hz a step is 4410 frames, so frame 8820
        // falls in step 2. Frames of a trailing partial step fail the size check and are dropped.
        const std::size_t step = n / steps.ls_stepFrames;
        if (step < steps.ls_power.size()) {
            // Dividing by the step length makes each step a mean square; both channels add into
            // the same step, each with weight 1.
            steps.ls_power[step] += x * x / static_cast<double>(steps.ls_stepFrames);
        }
    }
}

// Power to LUFS is 10·log10 plus a fixed -0.691 offset, so a power of 1.0 gives -0.691 LUFS. Zero
// power gives silentLufs, which lies below the absolute gate.
double lufsOfPower(double power) { return power > 0.0 ? -0.691 + 10.0 * std::log10(power) : silentLufs; }

// Mean power of `width` steps from `first`.
double windowPower(const LoudnessSteps& steps, std::size_t first, std::size_t width) {
    double sum = 0.0;
    for (std::size_t i = first; i < first + width; ++i) {
        sum += steps.ls_power[i];
    }
    return sum / static_cast<double>(width);
}

}  // namespace

LoudnessSteps loudnessSteps(const Pcm& pcm) {
    LoudnessSteps steps;
    steps.ls_rate = pcm.pcm_rate;
    // Integer truncation: 44100 Hz gives 4410 frames; a rate below 10 gives 0, which leaves no
    // steps and makes every later figure silent.
    steps.ls_stepFrames = static_cast<std::size_t>(pcm.pcm_rate / 10);
    if (steps.ls_stepFrames == 0) {
        return steps;
    }
    // Only whole steps are kept, counted from the left channel: 10000 frames at 44100 Hz make 2
    // steps, and the last 1180 frames are ignored.
    steps.ls_power.assign(pcm.pcm_left.size() / steps.ls_stepFrames, 0.0);
    const std::array<Biquad, 2> filters = kWeighting(pcm.pcm_rate);
    // The coefficients are shared, but each call starts with fresh filter state, so left and right
    // are filtered independently.
    addChannelPower(pcm.pcm_left, filters, steps);
    addChannelPower(pcm.pcm_right, filters, steps);
    return steps;
}

double integratedLufs(const LoudnessSteps& steps, std::size_t fromFrame, std::size_t toFrame) {
    if (steps.ls_stepFrames == 0) {
        return silentLufs;
    }
    // Rounding the first step up and the end down keeps every counted step inside the span:
    // fromFrame 5000 and toFrame 30000 at 4410 frames a step give steps 2 to 6.
    const std::size_t first = (fromFrame + steps.ls_stepFrames - 1) / steps.ls_stepFrames;
    const std::size_t end = std::min(toFrame / steps.ls_stepFrames, steps.ls_power.size());
    std::vector<double> blocks;
    // A block needs four whole steps before end; with first 2 and end 6 only the block starting at
    // step 2 fits.
    for (std::size_t i = first; i + stepsPerBlock <= end; ++i) {
        const double power = windowPower(steps, i, stepsPerBlock);
        if (lufsOfPower(power) > absoluteGateLufs) {
            blocks.push_back(power);
        }
    }
    if (blocks.empty()) {
        return silentLufs;
    }
    double mean = 0.0;
    for (double power : blocks) {
        // The mean is taken over block powers, not over their LUFS values.
        mean += power / static_cast<double>(blocks.size());
    }
    const double relativeGate = lufsOfPower(mean) - 10.0;
    double gatedSum = 0.0;
    std::size_t gatedCount = 0;
    for (double power : blocks) {
        // The loudest block's power is at least the mean, so at least one block passes and
        // gatedCount is never zero below.
        if (lufsOfPower(power) > relativeGate) {
            gatedSum += power;
            ++gatedCount;
        }
    }
    return lufsOfPower(gatedSum / static_cast<double>(gatedCount));
}

double loudnessRangeLu(const LoudnessSteps& steps) {
    std::vector<double> shortTerm;
    // Under 30 steps (3 s) no window fits and the range is 0.
    for (std::size_t i = 0; i + stepsPerShortTerm <= steps.ls_power.size(); ++i) {
        const double power = windowPower(steps, i, stepsPerShortTerm);
        if (lufsOfPower(power) > absoluteGateLufs) {
            shortTerm.push_back(power);
        }
    }
    if (shortTerm.empty()) {
        return 0.0;
    }
    double mean = 0.0;
    for (double power : shortTerm) {
        mean += power / static_cast<double>(shortTerm.size());
    }
    const double relativeGate = lufsOfPower(mean) - 20.0;
    std::vector<double> gated;
    for (double power : shortTerm) {
        if (lufsOfPower(power) > relativeGate) {
            // Loudness values, not powers, are stored, so the percentiles and their difference are
            // in LU.
            gated.push_back(lufsOfPower(power));
        }
    }
    std::sort(gated.begin(), gated.end());
    // Nearest rank on the sorted values: with 11 values the 95th percentile is index lround(9.5) =
    // 10 and the 10th is index 1. The loudest window always passes the gate, so gated is never
    // empty.
    const auto percentile = [&gated](double p) {
        const auto at = static_cast<std::size_t>(std::lround(p * static_cast<double>(gated.size() - 1)));
        return gated[at];
    };
    return percentile(0.95) - percentile(0.10);
}

double truePeak(const Pcm& pcm) {
    // Windowed-sinc interpolation at the three points between each pair of samples, from the 16
    // nearest samples; each phase is scaled to unit gain at 0 Hz.
    constexpr int halfTaps = 8;
    // Phase 0 is the sample itself, so only phases 1 to 3 get taps; taps[0] stays zero and is
    // never used.
    constexpr int phases = 4;
    std::array<std::array<double, 2 * halfTaps>, phases> taps{};
    double tapSum = 0.0;  // largest sum of absolute taps of a phase: how far a peak can grow
    for (int p = 1; p < phases; ++p) {
        double sum = 0.0;
        for (int j = 0; j < 2 * halfTaps; ++j) {
            // t is the distance from tap j's sample to the point being estimated: for phase 1, tap
            // 7 is sample n at t = -0.25 and tap 8 is n+1 at 0.75. t is never a whole number, so
            // the sinc has no 0/0 case.
            const double t = static_cast<double>(j - halfTaps + 1) - static_cast<double>(p) / phases;
            const double sinc = std::sin(std::numbers::pi * t) / (std::numbers::pi * t);
            const double u = t / halfTaps;
            const double window =
                0.42 + 0.5 * std::cos(std::numbers::pi * u) + 0.08 * std::cos(2.0 * std::numbers::pi * u);
            taps[p][j] = sinc * window;
            sum += taps[p][j];
        }
        double absolute = 0.0;
        for (double& tap : taps[p]) {
            // Dividing by the sum of the taps gives each phase a gain of exactly 1 at 0 Hz.
            tap /= sum;
            absolute += std::fabs(tap);
        }
        // |y| can be at most tapSum times the largest |x| among its 16 inputs; the block skip
        // below depends on this bound.
        tapSum = std::max(tapSum, absolute);
    }
    double peak = 0.0;
    constexpr std::size_t blockFrames = 256;
    // peak carries over from the left channel, so right-channel blocks can be skipped against it
    // too.
    for (const std::vector<float>* channel : {&pcm.pcm_left, &pcm.pcm_right}) {
        const std::vector<float>& x = *channel;
        const std::size_t blocks = (x.size() + blockFrames - 1) / blockFrames;
        std::vector<double> blockPeak(blocks, 0.0);
        for (std::size_t n = 0; n < x.size(); ++n) {
            blockPeak[n / blockFrames] = std::max(blockPeak[n / blockFrames], static_cast<double>(std::fabs(x[n])));
            // The sample peak is a lower bound on the true peak and gives the skip test a starting
            // point.
            peak = std::max(peak, static_cast<double>(std::fabs(x[n])));
        }
        for (std::size_t b = 0; b < blocks; ++b) {
            // A block whose neighbourhood cannot reach the peak so far is skipped: the result is
            // the same as interpolating everywhere.
            const double reach =
                std::max({blockPeak[b], b > 0 ? blockPeak[b - 1] : 0.0, b + 1 < blocks ? blockPeak[b + 1] : 0.0}) *
                tapSum;
            // An estimate for frame n reads samples n-7 to n+8, which lie in block b or one of its
            // neighbours because halfTaps is smaller than blockFrames.
            if (reach <= peak) {
                continue;
            }
            const std::size_t end = std::min(x.size(), (b + 1) * blockFrames);
            for (std::size_t n = b * blockFrames; n < end; ++n) {
                for (int p = 1; p < phases; ++p) {
                    double y = 0.0;
                    for (int j = 0; j < 2 * halfTaps; ++j) {
                        const auto k = static_cast<std::ptrdiff_t>(n) + j - halfTaps + 1;
                        // Samples before the start or past the end count as zero.
                        if (k >= 0 && k < static_cast<std::ptrdiff_t>(x.size())) {
                            y += taps[p][j] * x[static_cast<std::size_t>(k)];
                        }
                    }
                    peak = std::max(peak, std::fabs(y));
                }
            }
        }
    }
    return peak;
}

// Zero or negative amplitude gives the -200 dB floor instead of minus infinity.
double amplitudeDb(double amplitude) { return amplitude > 0.0 ? 20.0 * std::log10(amplitude) : -200.0; }

double powerDb(double power) { return power > 0.0 ? 10.0 * std::log10(power) : -200.0; }

}  // namespace musicmeter
