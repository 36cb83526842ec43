// Sample-level building blocks of the music generator (see Dsp.h).
#include "Dsp.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>

namespace musicgen {

namespace {

constexpr double pi = 3.14159265358979323846;

// PolyBLEP residual that rounds off a unit step at phase 0 of a cycle.
double blep(double phase, double increment) {
    // Just after the wrap, t = phase / increment runs from 0 to 1 and the residual from -1 to 0.
    // With increment 0.01 and phase 0.005, t = 0.5 and the residual is 1 - 0.25 - 1 = -0.25.
    if (phase < increment) {
        const double t = phase / increment;
        return t + t - t * t - 1.0;
    }
    if (phase > 1.0 - increment) {
        // Just before the wrap, t runs from -1 to 0 and the residual from 0 to 1. The two halves
        // together replace the hard jump with a smooth curve across two samples.
        const double t = (phase - 1.0) / increment;
        return t * t + t + t + 1.0;
    }
    // Away from the wrap, the waveform needs no correction.
    return 0.0;
}

// Feedback comb with a one-pole low-pass in its loop (the reverb's diffuse tail).
struct Comb {
    // cb_line is a circular delay whose length is the delay in samples. cb_store is the state of
    // the low-pass inside the loop.
    std::vector<float> cb_line;
    std::size_t cb_pos = 0;
    float cb_store = 0.0f;
};

float combStep(Comb& comb, float in, float feedback, float damping) {
    // The oldest sample is read before its slot is overwritten, so the output lags the input by
    // the whole line length.
    const float out = comb.cb_line[comb.cb_pos];
    // With damping at 0 the feedback is unfiltered. Closer to 1, the feedback is smoothed more and
    // high frequencies fade faster.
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
    // The all-pass has a fixed gain of 0.5. The line stores the input plus half the delayed value,
    // and the output is the delayed value minus the input.
    allpass.ap_line[allpass.ap_pos] = in + delayed * 0.5f;
    allpass.ap_pos = allpass.ap_pos + 1 == allpass.ap_line.size() ? 0 : allpass.ap_pos + 1;
    return delayed - in;
}

// One channel of the reverb; the right channel's lines are a little longer for width.
void reverbChannel(const std::vector<float>& in, std::vector<float>& out, std::size_t spread, float roomSize,
                   float damping, float wet) {
    // Line lengths are in samples. `spread` is added to every comb and all-pass line, so the two
    // channels ring at slightly different lengths.
    static constexpr std::array<std::size_t, 8> combLengths{1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static constexpr std::array<std::size_t, 4> allpassLengths{556, 441, 341, 225};
    std::array<Comb, 8> combs;
    for (std::size_t i = 0; i < combs.size(); ++i) {
        // Lines are allocated and zeroed on every call, so each call starts from silence and keeps
        // no state between buffers.
        combs[i].cb_line.assign(combLengths[i] + spread, 0.0f);
    }
    std::array<Allpass, 4> allpasses;
    for (std::size_t i = 0; i < allpasses.size(); ++i) {
        allpasses[i].ap_line.assign(allpassLengths[i] + spread, 0.0f);
    }
    // roomSize 0 gives feedback 0.7 and roomSize 1 gives 0.98. Higher feedback gives a longer
    // tail.
    const float feedback = 0.7f + 0.28f * roomSize;
    for (std::size_t n = 0; n < in.size(); ++n) {
        // The input is scaled down before the eight combs add up.
        const float x = in[n] * 0.015f;
        float sum = 0.0f;
        for (Comb& comb : combs) {
            sum += combStep(comb, x, feedback, damping);
        }
        for (Allpass& allpass : allpasses) {
            sum = allpassStep(allpass, sum);
        }
        // The tail is added into `out`, not written over it. `out` must be at least as long as
        // `in`.
        out[n] += sum * wet;
    }
}

}  // namespace

StereoBuffer makeBuffer(std::size_t frames) {
    // Both channels have the same length and start at zero.
    return StereoBuffer{std::vector<float>(frames, 0.0f), std::vector<float>(frames, 0.0f)};
}

void mixInto(StereoBuffer& to, const StereoBuffer& from, float gain) {
    // The loop runs over the length of `to`, so `from` must be at least that long.
    for (std::size_t n = 0; n < to.sb_left.size(); ++n) {
        to.sb_left[n] += from.sb_left[n] * gain;
        to.sb_right[n] += from.sb_right[n] * gain;
    }
}

double secondsPerBeat() { return 60.0 / beatsPerMinute; }

std::int64_t beatFrame(double beat) {
    // beatOriginSeconds is added first, so this is an absolute frame index. beatFrames below is a
    // plain duration without the origin. The two differ only by rounding.
    return static_cast<std::int64_t>(std::llround((beatOriginSeconds + beat * secondsPerBeat()) * sampleRate));
}

std::int64_t beatFrames(double beats) {
    return static_cast<std::int64_t>(std::llround(beats * secondsPerBeat() * sampleRate));
}

// MIDI 69 gives 440 Hz. Each 12 steps doubles the frequency: 81 gives 880 and 57 gives 220.
double noteHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

PanGains panGains(float pan) {
    // This is equal-power panning. Pan -1 gives angle 0 and gains (1, 0). Pan 0 gives pi / 4 and
    // (0.707, 0.707). Pan +1 gives (0, 1). The squares of the two gains always sum to 1.
    const double angle = (static_cast<double>(pan) + 1.0) * pi / 4.0;
    return PanGains{static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))};
}

float nextNoise(Noise& noise) {
    std::uint32_t x = noise.n_state;
    // This is a xorshift step with shifts 13, 17 and 5. A state of 0 stays 0 forever, so the state
    // must start non-zero.
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    noise.n_state = x;
    // Dividing by 2^31 and subtracting 1 maps the 32-bit state onto [-1, 1).
    return static_cast<float>(static_cast<double>(x) / 2147483648.0 - 1.0);
}

// The plain saw 2 × phase - 1 drops from +1 to -1 at the wrap. Subtracting the residual rounds
// that drop.
float sawBlep(double phase, double increment) { return static_cast<float>(2.0 * phase - 1.0 - blep(phase, increment)); }

float squareBlep(double phase, double increment) {
    double half = phase + 0.5;
    if (half >= 1.0) {
        half -= 1.0;
    }
    const double naive = phase < 0.5 ? 1.0 : -1.0;
    // The rise from -1 to +1 at phase 0 gets +blep. The fall at phase 0.5 uses the phase shifted
    // by a half, with the sign reversed. Right at either step, the output is about 0, halfway
    // between the two levels.
    return static_cast<float>(naive + blep(phase, increment) - blep(half, increment));
}

SvfCoefficients svfCoefficients(double cutoffHz, double q) {
    // Clamping to between 10 Hz and 0.45 × sampleRate keeps the tan argument under 0.45 × pi, away
    // from pi / 2 where tan goes to infinity.
    const double cutoff = std::clamp(cutoffHz, 10.0, sampleRate * 0.45);
    // g = tan(pi × fc / fs) is the pre-warped integrator gain, and k = 1 / q. A q of 0.7 gives k ≈
    // 1.43, with less damping as q rises.
    return SvfCoefficients{static_cast<float>(std::tan(pi * cutoff / sampleRate)), static_cast<float>(1.0 / q)};
}

SvfOutputs svfStep(Svf& state, const SvfCoefficients& c, float in) {
    const float a1 = 1.0f / (1.0f + c.sc_g * (c.sc_g + c.sc_k));
    const float a2 = c.sc_g * a1;
    const float a3 = c.sc_g * a2;
    // The filter integrates by the trapezoidal rule. sv_ic1 and sv_ic2 carry the two integrators
    // between samples, so one Svf must serve one signal in sample order.
    const float v3 = in - state.sv_ic2;
    const float v1 = a1 * state.sv_ic1 + a2 * v3;
    const float v2 = state.sv_ic2 + a2 * state.sv_ic1 + a3 * v3;
    // Each integrator's state becomes 2v minus the old state, ready for the next sample.
    state.sv_ic1 = 2.0f * v1 - state.sv_ic1;
    state.sv_ic2 = 2.0f * v2 - state.sv_ic2;
    // The values are, in order, low-pass (v2), band-pass (v1) and high-pass (input minus k × band
    // minus low).
    return SvfOutputs{v2, v1, in - c.sc_k * v1 - v2};
}

void addReverb(const StereoBuffer& send, StereoBuffer& out, float roomSize, float damping, float wet) {
    reverbChannel(send.sb_left, out.sb_left, 0, roomSize, damping, wet);
    // The right channel's lines are 23 samples longer, so its tail does not match the left
    // exactly.
    reverbChannel(send.sb_right, out.sb_right, 23, roomSize, damping, wet);
}

void addPingPongDelay(const StereoBuffer& send, StereoBuffer& out, std::int64_t delayFrames, float feedback,
                      float wet) {
    // Reading lineLeft[pos] needs a line length of at least 1, so delayFrames must be positive.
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
        // An impulse comes out on the left after one delay and on the right after two. It keeps
        // alternating, each pass scaled by `feedback` and filtered again.
        lineRight[pos] = toneLeft * feedback;
        out.sb_left[n] += echoLeft * wet;
        out.sb_right[n] += echoRight * wet;
        // Both lines share one position, because they have the same length.
        pos = pos + 1 == length ? 0 : pos + 1;
    }
}

float peakOf(const StereoBuffer& buffer) {
    float peak = 0.0f;
    for (std::size_t n = 0; n < buffer.sb_left.size(); ++n) {
        // The peak covers both channels. An empty buffer gives 0.
        peak = std::max({peak, std::fabs(buffer.sb_left[n]), std::fabs(buffer.sb_right[n])});
    }
    return peak;
}

}  // namespace musicgen

namespace musicgen {

namespace {

// RBJ cookbook biquad in transposed direct form II.
struct Biquad {
    // The coefficients are already divided by a0, so runBiquad needs only five of them.
    double bq_b0, bq_b1, bq_b2, bq_a1, bq_a2;
};

Biquad designEq(EqShape shape, double hz, double q, double gainDb) {
    const double w = 2.0 * pi * hz / sampleRate;
    // w is the centre or corner frequency in radians per sample. alpha sets the bandwidth from q.
    const double alpha = std::sin(w) / (2.0 * q);
    const double c = std::cos(w);
    double b0 = 0, b1 = 0, b2 = 0, a0 = 1, a1 = 0, a2 = 0;
    switch (shape) {
        case EqShape::HighPass:
            b0 = (1.0 + c) / 2.0, b1 = -(1.0 + c), b2 = (1.0 + c) / 2.0;
            a0 = 1.0 + alpha, a1 = -2.0 * c, a2 = 1.0 - alpha;
            break;
        case EqShape::LowPass:
            b0 = (1.0 - c) / 2.0, b1 = 1.0 - c, b2 = (1.0 - c) / 2.0;
            a0 = 1.0 + alpha, a1 = -2.0 * c, a2 = 1.0 - alpha;
            break;
        case EqShape::Peak: {
            // A = 10^(gainDb / 40), so the gain at `hz` is A² = 10^(gainDb / 20). +6 dB gives A ≈
            // 1.41 and a peak about twice as loud.
            const double a = std::pow(10.0, gainDb / 40.0);
            b0 = 1.0 + alpha * a, b1 = -2.0 * c, b2 = 1.0 - alpha * a;
            a0 = 1.0 + alpha / a, a1 = -2.0 * c, a2 = 1.0 - alpha / a;
            break;
        }
    }
    return Biquad{b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0};
}

void runBiquad(const Biquad& f, std::vector<float>& x) {
    // The filter state starts at zero on every call, so each call filters its buffer as if it
    // began from silence.
    double s1 = 0.0;
    double s2 = 0.0;
    for (float& v : x) {
        const double in = v;
        // This is transposed direct form II: the output uses s1, and then the two states update
        // from the input and that output.
        const double out = f.bq_b0 * in + s1;
        s1 = f.bq_b1 * in - f.bq_a1 * out + s2;
        s2 = f.bq_b2 * in - f.bq_a2 * out;
        v = static_cast<float>(out);
    }
}

// 0 dB gives 1, -6 dB about 0.501, and +20 dB gives 10.
double dbToGain(double db) { return std::pow(10.0, db / 20.0); }

}  // namespace

void widen(StereoBuffer& buffer, float sideGain) {
    for (std::size_t n = 0; n < buffer.sb_left.size(); ++n) {
        const float mid = 0.5f * (buffer.sb_left[n] + buffer.sb_right[n]);
        // sideGain 1 leaves the signal unchanged and 0 makes it mono. Values above 1 widen the
        // stereo image.
        const float side = 0.5f * (buffer.sb_left[n] - buffer.sb_right[n]) * sideGain;
        buffer.sb_left[n] = mid + side;
        buffer.sb_right[n] = mid - side;
    }
}

void equalise(StereoBuffer& buffer, EqShape shape, double hz, double q, double gainDb) {
    const Biquad f = designEq(shape, hz, q, gainDb);
    // Both channels use the same design. Each gets its own zeroed state, because runBiquad starts
    // fresh on each call.
    runBiquad(f, buffer.sb_left);
    runBiquad(f, buffer.sb_right);
}

void compressBus(StereoBuffer& buffer, double thresholdDb, double ratio, double attackSeconds, double releaseSeconds,
                 double makeupDb) {
    // The coefficient exp(-1 / (τ × fs)) makes the envelope cover about 63% of a level step within
    // the given time.
    const double attack = std::exp(-1.0 / (attackSeconds * sampleRate));
    const double release = std::exp(-1.0 / (releaseSeconds * sampleRate));
    const double kneeDb = 6.0;
    double envelopeDb = -120.0;
    for (std::size_t n = 0; n < buffer.sb_left.size(); ++n) {
        // Detection takes the louder channel, so both channels get the same gain and the stereo
        // image holds. Silence counts as -120 dB.
        const double peak = std::max(std::fabs(buffer.sb_left[n]), std::fabs(buffer.sb_right[n]));
        const double levelDb = peak > 1e-6 ? 20.0 * std::log10(peak) : -120.0;
        // The envelope moves at the attack rate while the level rises above it, and at the release
        // rate otherwise.
        const double coefficient = levelDb > envelopeDb ? attack : release;
        envelopeDb = levelDb + coefficient * (envelopeDb - levelDb);
        // Soft knee: the ratio fades in over kneeDb around the threshold.
        const double over = envelopeDb - thresholdDb;
        double reductionDb = 0.0;
        // Take threshold -12 dB, ratio 4 and a 6 dB knee. At 10 dB over, the cut is 7.5 dB. At 0
        // dB over, x = 3 and the knee gives 0.75 × 9 / 12 ≈ 0.56 dB. At 3 dB over, both branches
        // give 2.25 dB, so the curve is continuous.
        if (over > kneeDb / 2.0) {
            reductionDb = over * (1.0 - 1.0 / ratio);
        } else if (over > -kneeDb / 2.0) {
            const double x = over + kneeDb / 2.0;
            reductionDb = (1.0 - 1.0 / ratio) * x * x / (2.0 * kneeDb);
        }
        // The makeup gain applies to every sample, including those below the knee.
        const auto gain = static_cast<float>(dbToGain(makeupDb - reductionDb));
        buffer.sb_left[n] *= gain;
        buffer.sb_right[n] *= gain;
    }
}

namespace {

// The value at `beat` of a curve through (beat, value) points: it moves linearly between them,
// or evenly in ratio when `inRatio`; before the first point and after the last the end values
// hold. `next` is the caller's cursor into the points; beats must not go backwards between calls.
template <typename Point>
double curveAt(const std::vector<Point>& points, std::size_t& next, double beat, double Point::*beatOf,
               double Point::*valueOf, bool inRatio) {
    // The cursor moves past every point at or before `beat`, then stops at the first point after
    // it. Since beats only move forward, a whole buffer costs one pass through the points.
    while (next < points.size() && points[next].*beatOf <= beat) {
        ++next;
    }
    if (next == 0) {
        // The points must not be empty, or front() and back() have nothing to return. The automate
        // functions check for that first.
        return points.front().*valueOf;
    }
    if (next == points.size()) {
        return points.back().*valueOf;
    }
    const Point& a = points[next - 1];
    const Point& b = points[next];
    const double span = b.*beatOf - a.*beatOf;
    if (inRatio) {
        // Interpolating in ratio moves geometrically: halfway from 200 Hz to 800 Hz gives 400 Hz.
        // Both values must be non-zero and share a sign.
        return a.*valueOf * std::pow(b.*valueOf / a.*valueOf, (beat - a.*beatOf) / span);
    }
    // Points with equal beats never meet here, because the cursor has passed both of them, so span
    // is never zero.
    return a.*valueOf + (b.*valueOf - a.*valueOf) * (beat - a.*beatOf) / span;
}

double beatOfFrame(std::size_t n) {
    // This inverts beatFrame without rounding. Frames before the beat origin give negative beats,
    // which hold the first point's value.
    return (static_cast<double>(n) / sampleRate - beatOriginSeconds) / secondsPerBeat();
}

}  // namespace

void automateGain(StereoBuffer& buffer, const std::vector<GainPoint>& points) {
    if (points.empty()) {
        return;
    }
    std::size_t next = 0;
    for (std::size_t n = 0; n < buffer.sb_left.size(); ++n) {
        // The curve is linear in decibels, so the gain itself changes exponentially between
        // points.
        const double db = curveAt(points, next, beatOfFrame(n), &GainPoint::gp_beat, &GainPoint::gp_db, false);
        const auto gain = static_cast<float>(dbToGain(db));
        buffer.sb_left[n] *= gain;
        buffer.sb_right[n] *= gain;
    }
}

void automateLowPass(StereoBuffer& buffer, const std::vector<CutoffPoint>& points) {
    if (points.empty()) {
        return;
    }
    // There is one filter state per channel, and it carries across the whole buffer, so changes in
    // the coefficients do not restart the filter.
    Svf left;
    Svf right;
    SvfCoefficients coefficients{};
    std::size_t next = 0;
    for (std::size_t n = 0; n < buffer.sb_left.size(); ++n) {
        // The cutoff moves slowly enough to recompute the coefficients every 16 frames.
        if (n % 16 == 0) {
            const double hz = curveAt(points, next, beatOfFrame(n), &CutoffPoint::cp_beat, &CutoffPoint::cp_hz, true);
            // q 0.7 gives the low-pass a gentle corner with no resonant peak.
            coefficients = svfCoefficients(hz, 0.7);
        }
        // Only the low-pass output is kept.
        buffer.sb_left[n] = svfStep(left, coefficients, buffer.sb_left[n]).so_low;
        buffer.sb_right[n] = svfStep(right, coefficients, buffer.sb_right[n]).so_low;
    }
}

// Only `buffer` is scaled. `untouched` is added back unchanged at the end, so afterwards `buffer`
// holds the scaled part plus the untouched part.
void limitPeaks(StereoBuffer& buffer, const StereoBuffer& untouched, float ceiling, double releaseSeconds) {
    const std::size_t frames = buffer.sb_left.size();
    // Each frame's gain must keep the sum under the ceiling at its samples and at three points
    // towards the next frame, interpolated by a short windowed sinc.
    constexpr int halfTaps = 4;
    std::array<std::array<double, 2 * halfTaps>, 3> taps{};
    for (int p = 0; p < 3; ++p) {
        double sum = 0.0;
        for (int j = 0; j < 2 * halfTaps; ++j) {
            // Phase p interpolates at fraction (p + 1) / 4 between frames n and n + 1. t is never
            // a whole number, so the sinc never divides by zero.
            const double t = static_cast<double>(j - halfTaps + 1) - (p + 1) / 4.0;
            const double window = 0.5 + 0.5 * std::cos(pi * t / halfTaps);
            taps[p][j] = std::sin(pi * t) / (pi * t) * window;
            sum += taps[p][j];
        }
        for (double& tap : taps[p]) {
            // Normalising each phase's taps to sum 1 lets a constant signal interpolate to the
            // same constant.
            tap /= sum;
        }
    }
    std::vector<float> needed(frames, 1.0f);
    const auto need = [&needed, ceiling](std::size_t n, double value, double fixed) {
        // The limited part may use what the untouched part leaves of the ceiling.
        const double room = std::max(0.0, ceiling - std::fabs(fixed));
        if (std::fabs(value) > room) {
            needed[n] = std::min(needed[n], static_cast<float>(room / std::fabs(value)));
        }
    };
    for (int c = 0; c < 2; ++c) {
        const std::vector<float>& x = c == 0 ? buffer.sb_left : buffer.sb_right;
        const std::vector<float>& k = c == 0 ? untouched.sb_left : untouched.sb_right;
        for (std::size_t n = 0; n < frames; ++n) {
            need(n, x[n], k[n]);
            // Frames near either end are checked only at their own samples. The in-between points
            // are checked only where the eight neighbours n - 3 to n + 4 all exist.
            if (n + halfTaps < frames && n >= halfTaps) {
                for (const auto& phase : taps) {
                    double y = 0.0;
                    double fixed = 0.0;
                    for (int j = 0; j < 2 * halfTaps; ++j) {
                        // This is the limited part's value at n + (p + 1) / 4. The gain it needs
                        // is charged to frame n.
                        y += phase[j] * x[n + j - halfTaps + 1];
                        fixed += phase[j] * k[n + j - halfTaps + 1];
                    }
                    need(n, y, fixed);
                }
            }
        }
    }
    // Each frame takes the least gain needed within the look-ahead either side, recovers at the
    // release rate, and the result is averaged over the look-ahead: the average of gains that are
    // all at most what a peak needs is at most that too, so no peak escapes.
    const auto lookAhead = static_cast<std::size_t>(0.002 * sampleRate);
    std::vector<float> least(frames);
    std::deque<std::size_t> window;
    for (std::size_t n = 0; n < frames + lookAhead; ++n) {
        if (n < frames) {
            // Values at the back that are not below the new one can never be the minimum again. So
            // the deque stays increasing and its front is the minimum.
            while (!window.empty() && needed[window.back()] >= needed[n]) {
                window.pop_back();
            }
            window.push_back(n);
        }
        if (n >= lookAhead) {
            const std::size_t at = n - lookAhead;
            // Indices before at - lookAhead leave the front. least[at] is then the smallest need
            // from at - lookAhead to at + lookAhead, clipped to the buffer.
            while (window.front() + 2 * lookAhead < n) {
                window.pop_front();
            }
            least[at] = needed[window.front()];
        }
    }
    const double recovery = 1.0 - std::exp(-1.0 / (releaseSeconds * sampleRate));
    double gain = 1.0;
    for (std::size_t n = 0; n < frames; ++n) {
        // The gain drops at once to what a frame needs, then climbs back towards 1 by the fraction
        // `recovery` each frame.
        gain = std::min(static_cast<double>(least[n]), gain + recovery * (1.0 - gain));
        least[n] = static_cast<float>(gain);
    }
    double sum = 0.0;
    // The average spans 2 × lookAhead + 1 frames centred on the output frame.
    const std::size_t span = 2 * lookAhead + 1;
    for (std::size_t n = 0; n < frames + lookAhead; ++n) {
        sum += n < frames ? least[n] : 1.0;
        if (n >= span) {
            sum -= least[n - span];
        }
        if (n >= lookAhead) {
            const std::size_t at = n - lookAhead;
            const std::size_t count = std::min(n + 1, span);
            // Positions outside the buffer count as gain 1. Near the start, the missing terms are
            // made up with span - count ones.
            const double averaged = (sum + static_cast<double>(span - count)) / static_cast<double>(span);
            const auto g = static_cast<float>(averaged);
            // The averaged gain scales the limited part, and then the untouched part is added
            // back.
            buffer.sb_left[at] = buffer.sb_left[at] * g + untouched.sb_left[at];
            buffer.sb_right[at] = buffer.sb_right[at] * g + untouched.sb_right[at];
        }
    }
}

}  // namespace musicgen
