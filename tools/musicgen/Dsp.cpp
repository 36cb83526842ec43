// Sample-level building blocks of the music generator (see Dsp.h).
#include "Dsp.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace musicgen {

namespace {

constexpr double pi = 3.14159265358979323846;

// PolyBLEP residual that rounds off a unit step at phase 0 of a cycle.
double blep(double phase, double increment) {
    if (phase < increment) {
        const double t = phase / increment;
        return t + t - t * t - 1.0;
    }
    if (phase > 1.0 - increment) {
        const double t = (phase - 1.0) / increment;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Feedback comb with a one-pole low-pass in its loop (the reverb's diffuse tail).
struct Comb {
    std::vector<float> cb_line;
    std::size_t cb_pos = 0;
    float cb_store = 0.0f;
};

float combStep(Comb& comb, float in, float feedback, float damping) {
    const float out = comb.cb_line[comb.cb_pos];
    comb.cb_store = out * (1.0f - damping) + comb.cb_store * damping;
    comb.cb_line[comb.cb_pos] = in + comb.cb_store * feedback;
    comb.cb_pos = comb.cb_pos + 1 == comb.cb_line.size() ? 0 : comb.cb_pos + 1;
    return out;
}

// Schroeder all-pass that smears the comb output in time.
struct Allpass {
    std::vector<float> ap_line;
    std::size_t ap_pos = 0;
};

float allpassStep(Allpass& allpass, float in) {
    const float delayed = allpass.ap_line[allpass.ap_pos];
    allpass.ap_line[allpass.ap_pos] = in + delayed * 0.5f;
    allpass.ap_pos = allpass.ap_pos + 1 == allpass.ap_line.size() ? 0 : allpass.ap_pos + 1;
    return delayed - in;
}

// One channel of the reverb; the right channel's lines are a little longer for width.
void reverbChannel(const std::vector<float>& in, std::vector<float>& out, std::size_t spread,
                   float roomSize, float damping, float wet) {
    static constexpr std::array<std::size_t, 8> combLengths{1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static constexpr std::array<std::size_t, 4> allpassLengths{556, 441, 341, 225};
    std::array<Comb, 8> combs;
    for (std::size_t i = 0; i < combs.size(); ++i) {
        combs[i].cb_line.assign(combLengths[i] + spread, 0.0f);
    }
    std::array<Allpass, 4> allpasses;
    for (std::size_t i = 0; i < allpasses.size(); ++i) {
        allpasses[i].ap_line.assign(allpassLengths[i] + spread, 0.0f);
    }
    const float feedback = 0.7f + 0.28f * roomSize;
    for (std::size_t n = 0; n < in.size(); ++n) {
        const float x = in[n] * 0.015f;
        float sum = 0.0f;
        for (Comb& comb : combs) {
            sum += combStep(comb, x, feedback, damping);
        }
        for (Allpass& allpass : allpasses) {
            sum = allpassStep(allpass, sum);
        }
        out[n] += sum * wet;
    }
}

}  // namespace

StereoBuffer makeBuffer(std::size_t frames) {
    return StereoBuffer{std::vector<float>(frames, 0.0f), std::vector<float>(frames, 0.0f)};
}

void mixInto(StereoBuffer& to, const StereoBuffer& from, float gain) {
    for (std::size_t n = 0; n < to.sb_left.size(); ++n) {
        to.sb_left[n] += from.sb_left[n] * gain;
        to.sb_right[n] += from.sb_right[n] * gain;
    }
}

double secondsPerBeat() { return 60.0 / beatsPerMinute; }

std::int64_t beatFrame(double beat) {
    return static_cast<std::int64_t>(std::llround((beatOriginSeconds + beat * secondsPerBeat()) * sampleRate));
}

std::int64_t beatFrames(double beats) {
    return static_cast<std::int64_t>(std::llround(beats * secondsPerBeat() * sampleRate));
}

double noteHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

PanGains panGains(float pan) {
    const double angle = (static_cast<double>(pan) + 1.0) * pi / 4.0;
    return PanGains{static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))};
}

float nextNoise(Noise& noise) {
    std::uint32_t x = noise.n_state;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    noise.n_state = x;
    return static_cast<float>(static_cast<double>(x) / 2147483648.0 - 1.0);
}

float sawBlep(double phase, double increment) {
    return static_cast<float>(2.0 * phase - 1.0 - blep(phase, increment));
}

float squareBlep(double phase, double increment) {
    double half = phase + 0.5;
    if (half >= 1.0) {
        half -= 1.0;
    }
    const double naive = phase < 0.5 ? 1.0 : -1.0;
    return static_cast<float>(naive + blep(phase, increment) - blep(half, increment));
}

SvfCoefficients svfCoefficients(double cutoffHz, double q) {
    const double cutoff = std::clamp(cutoffHz, 10.0, sampleRate * 0.45);
    return SvfCoefficients{static_cast<float>(std::tan(pi * cutoff / sampleRate)), static_cast<float>(1.0 / q)};
}

SvfOutputs svfStep(Svf& state, const SvfCoefficients& c, float in) {
    const float a1 = 1.0f / (1.0f + c.sc_g * (c.sc_g + c.sc_k));
    const float a2 = c.sc_g * a1;
    const float a3 = c.sc_g * a2;
    const float v3 = in - state.sv_ic2;
    const float v1 = a1 * state.sv_ic1 + a2 * v3;
    const float v2 = state.sv_ic2 + a2 * state.sv_ic1 + a3 * v3;
    state.sv_ic1 = 2.0f * v1 - state.sv_ic1;
    state.sv_ic2 = 2.0f * v2 - state.sv_ic2;
    return SvfOutputs{v2, v1, in - c.sc_k * v1 - v2};
}

void addReverb(const StereoBuffer& send, StereoBuffer& out, float roomSize, float damping, float wet) {
    reverbChannel(send.sb_left, out.sb_left, 0, roomSize, damping, wet);
    reverbChannel(send.sb_right, out.sb_right, 23, roomSize, damping, wet);
}

void addPingPongDelay(const StereoBuffer& send, StereoBuffer& out, std::int64_t delayFrames,
                      float feedback, float wet) {
    const std::size_t length = static_cast<std::size_t>(delayFrames);
    std::vector<float> lineLeft(length, 0.0f);
    std::vector<float> lineRight(length, 0.0f);
    float toneLeft = 0.0f;
    float toneRight = 0.0f;
    std::size_t pos = 0;
    for (std::size_t n = 0; n < send.sb_left.size(); ++n) {
        const float echoLeft = lineLeft[pos];
        const float echoRight = lineRight[pos];
        // A gentle low-pass in the loop so later repeats sound further away.
        toneLeft += 0.6f * (echoLeft - toneLeft);
        toneRight += 0.6f * (echoRight - toneRight);
        const float mono = 0.5f * (send.sb_left[n] + send.sb_right[n]);
        // The input enters on the left; each pass crosses to the other side.
        lineLeft[pos] = mono + toneRight * feedback;
        lineRight[pos] = toneLeft * feedback;
        out.sb_left[n] += echoLeft * wet;
        out.sb_right[n] += echoRight * wet;
        pos = pos + 1 == length ? 0 : pos + 1;
    }
}

float peakOf(const StereoBuffer& buffer) {
    float peak = 0.0f;
    for (std::size_t n = 0; n < buffer.sb_left.size(); ++n) {
        peak = std::max({peak, std::fabs(buffer.sb_left[n]), std::fabs(buffer.sb_right[n])});
    }
    return peak;
}

}  // namespace musicgen
