// The track's instruments (see Instruments.h).
#include "Instruments.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace musicgen {

namespace {

constexpr double twoPi = 6.28318530717958647692;
// Filter coefficients change slowly; recomputing them every few frames saves most of the cost.
constexpr int coefficientInterval = 16;

// Frames of a hit that fit in the buffer from `startFrame`, at most `wanted`.
std::int64_t framesThatFit(const StereoBuffer& out, std::int64_t startFrame, std::int64_t wanted) {
    // A hit that starts before frame 0 or at or past the end is dropped whole rather than played
    // in part. Otherwise it is cut at the end of the buffer: with 1000 frames, a start of 990 and
    // 50 wanted, 10 frames play. A negative `wanted` gives a negative count, which the callers'
    // loops treat as nothing.
    const auto size = static_cast<std::int64_t>(out.sb_left.size());
    if (startFrame < 0 || startFrame >= size) {
        return 0;
    }
    return std::min(wanted, size - startFrame);
}

// Adds rather than overwrites, so hits and notes layer. The frame must already be inside the
// buffer, which each caller ensures by looping only up to the count from framesThatFit.
void addSample(StereoBuffer& out, std::int64_t frame, float left, float right) {
    out.sb_left[static_cast<std::size_t>(frame)] += left;
    out.sb_right[static_cast<std::size_t>(frame)] += right;
}

// ADSR level at time t (seconds) of a note held for `held` seconds.
double adsr(const Patch& p, double t, double held) {
    // The level ramps linearly to 1 over the attack, then falls exponentially towards the sustain
    // with the decay as its time constant. With sustain 0.5, one decay time after the attack it is
    // 0.5 + 0.5·e⁻¹ ≈ 0.684. A zero attack skips the ramp, so the note starts at 1.
    auto level = [&p](double s) {
        if (s < p.p_attackSeconds) {
            return s / p.p_attackSeconds;
        }
        const double d = (s - p.p_attackSeconds) / p.p_decaySeconds;
        return p.p_sustain + (1.0 - p.p_sustain) * std::exp(-d);
    };
    if (t < held) {
        return level(t);
    }
    // The release starts from whatever level the note had reached when it was let go, so the
    // envelope has no step at `held`.
    return level(held) * std::exp(-(t - held) / p.p_releaseSeconds);
}

// The bass drum, made once: every kick of the track is the same sound. It sounds as A1 (55 Hz),
// the key's root (its pitch settles a little below, as the sweep's end lifts what is heard), and its body dies within
// about a quarter second so the bass carries the sub between kicks.
std::vector<float> makeKick() {
    const double seconds = 0.32;
    // 0.32 s gives 14112 frames.
    const int length = static_cast<int>(seconds * sampleRate);
    std::vector<float> kick(static_cast<std::size_t>(length));
    // A fixed seed makes the click's noise the same on every run.
    Noise click{0x6b1c4a77u};
    Svf clickFilter;
    const SvfCoefficients clickCoefficients = svfCoefficients(3000.0, 0.7);
    double phase = 0.0;
    for (int n = 0; n < length; ++n) {
        const double t = static_cast<double>(n) / sampleRate;
        // At t = 0 the pitch is 54.6 + 160 + 90 = 304.6 Hz. The 90 Hz term is nearly gone within
        // about 7 ms, when the 160 Hz term has fallen to about 59 Hz, and the pitch then settles
        // towards 54.6 Hz.
        const double hz = 54.6 + 160.0 * std::exp(-t / 0.007) + 90.0 * std::exp(-t / 0.0015);
        const double body = std::sin(twoPi * phase) * std::exp(-t / 0.075);
        // The phase is accumulated from the changing frequency rather than computed as hz·t, so
        // the sweep stays continuous.
        phase += hz / sampleRate;
        const float hiss = svfStep(clickFilter, clickCoefficients, nextNoise(click)).so_high;
        const double clickLevel = 0.3 * std::exp(-t / 0.003);
        // A soft fade over the last 40 ms so the tail never ends with a step.
        const double fade = std::min(1.0, (seconds - t) / 0.04);
        // The tanh saturation is divided by tanh(1.6), so a body at full level still maps to 1.
        // The fade shapes the body only, since the click has long decayed by then.
        kick[static_cast<std::size_t>(n)] =
            static_cast<float>(std::tanh(1.6 * body) / std::tanh(1.6) * fade + hiss * clickLevel);
    }
    // Full scale at its peak, so a kick's gain is its peak level.
    float peak = 0.0f;
    for (float v : kick) {
        peak = std::max(peak, std::fabs(v));
    }
    for (float& v : kick) {
        v /= peak;
    }
    return kick;
}

}  // namespace

void addNote(StereoBuffer& out, std::int64_t startFrame, std::int64_t lengthFrames, double midi, float gain, float pan,
             const Patch& p, std::uint32_t seed) {
    const double held = static_cast<double>(lengthFrames) / sampleRate;
    // The release is cut where it has fallen by about 60 dB.
    const std::int64_t total = lengthFrames + static_cast<std::int64_t>(p.p_releaseSeconds * 7.0 * sampleRate);
    const std::int64_t frames = framesThatFit(out, startFrame, total);
    // The seed is scrambled by a multiply, and the +1 turns seed 0 into state 1 rather than 0.
    Noise noise{seed * 2654435761u + 1u};
    std::vector<double> phases(static_cast<std::size_t>(p.p_saws));
    std::vector<double> ratios(phases.size());
    std::vector<PanGains> gains(phases.size());
    for (std::size_t i = 0; i < phases.size(); ++i) {
        // Each saw starts at its own random phase in [0, 1), mapped from the noise's [-1, 1), so
        // the saws do not all start aligned.
        phases[i] = 0.5 * (static_cast<double>(nextNoise(noise)) + 1.0);
        // Spreads the saws evenly from -1 to 1; three saws get -1, 0 and 1, and a single saw gets
        // 0.
        const double spread = p.p_saws == 1 ? 0.0 : static_cast<double>(i) / (p.p_saws - 1) * 2.0 - 1.0;
        // The outermost saws sit at plus and minus half the detune. With 20 cents, the top saw is
        // 10 cents up, a ratio of about 1.0058.
        ratios[i] = std::pow(2.0, spread * p.p_detuneCents * 0.5 / 1200.0);
        gains[i] = panGains(std::clamp(pan + static_cast<float>(spread) * p.p_width, -1.0f, 1.0f));
    }
    // 1/√n keeps the sum of differently phased saws at a similar level; four saws get 0.5 each.
    const float sawLevel = 1.0f / std::sqrt(static_cast<float>(p.p_saws));
    const PanGains centre = panGains(pan);
    double subPhase = 0.0;
    const bool hasSub = p.p_subSquare != 0.0f || p.p_subSine != 0.0f;
    Svf filterLeft;
    Svf filterRight;
    // These are set on frame 0, since 0 % 16 == 0, before they are first used.
    SvfCoefficients coefficients{};
    double hz = 0.0;
    for (std::int64_t n = 0; n < frames; ++n) {
        const double t = static_cast<double>(n) / sampleRate;
        if (n % coefficientInterval == 0) {
            // The vibrato depth is 0 until 0.15 s, then grows linearly to full at 0.45 s.
            const double vibrato = p.p_vibratoSemitones * std::min(1.0, std::max(0.0, (t - 0.15) / 0.3)) *
                                   std::sin(twoPi * p.p_vibratoHz * t);
            hz = noteHz(midi + vibrato);
            // The cutoff starts at rest plus the envelope amount and decays back to rest. With 800
            // + 3000 Hz, after one decay time it is about 800 + 1104 Hz.
            const double cutoff = p.p_cutoffHz + p.p_envCutoffHz * std::exp(-t / p.p_filterDecaySeconds);
            coefficients = svfCoefficients(cutoff, p.p_q);
        }
        float left = 0.0f;
        float right = 0.0f;
        for (std::size_t i = 0; i < phases.size(); ++i) {
            const double increment = hz * ratios[i] / sampleRate;
            const float s = sawBlep(phases[i], increment) * sawLevel;
            left += s * gains[i].pg_left;
            right += s * gains[i].pg_right;
            phases[i] += increment;
            // A single subtraction wraps the phase as long as the increment stays below one cycle
            // a frame.
            if (phases[i] >= 1.0) {
                phases[i] -= 1.0;
            }
        }
        if (hasSub) {
            // Half the note's frequency, an octave down. The sub is placed at the note's pan
            // without any saw spread.
            const double subIncrement = hz * 0.5 / sampleRate;
            const float sub = squareBlep(subPhase, subIncrement) * p.p_subSquare +
                              static_cast<float>(std::sin(twoPi * subPhase)) * p.p_subSine;
            subPhase += subIncrement;
            if (subPhase >= 1.0) {
                subPhase -= 1.0;
            }
            left += sub * centre.pg_left;
            right += sub * centre.pg_right;
        }
        const auto level = static_cast<float>(adsr(p, t, held)) * gain;
        // Each channel has its own filter state because the saws are panned differently. The ADSR
        // and gain are applied after the filter.
        addSample(out, startFrame + n, svfStep(filterLeft, coefficients, left).so_low * level,
                  svfStep(filterRight, coefficients, right).so_low * level);
    }
}

void addBell(StereoBuffer& out, std::int64_t startFrame, std::int64_t lengthFrames, double midi, float gain,
             float pan) {
    const std::int64_t frames = framesThatFit(out, startFrame, lengthFrames);
    const double hz = noteHz(midi);
    const PanGains g = panGains(pan);
    // Uses the full requested length even when the buffer cuts the note, so the envelope's shape
    // does not depend on the cut.
    const double seconds = static_cast<double>(lengthFrames) / sampleRate;
    for (std::int64_t n = 0; n < frames; ++n) {
        const double t = static_cast<double>(n) / sampleRate;
        // The modulation index decays from 2.5 with a 0.25 s time constant, so the tone loses
        // brightness as it rings.
        const double index = 2.5 * std::exp(-t / 0.25);
        const double modulator = std::sin(twoPi * hz * 3.5 * t) * index;
        const double attack = std::min(1.0, t / 0.002);
        // A 2 ms attack, times an exponential that falls over five time constants across the
        // length, times a linear ramp that reaches exactly 0 at the end. At half the length the
        // level is e^-2.5 · 0.5 ≈ 0.041.
        const double level = attack * std::exp(-t * 5.0 / seconds) * (1.0 - t / seconds);
        const auto s = static_cast<float>(std::sin(twoPi * hz * t + modulator) * level) * gain;
        addSample(out, startFrame + n, s * g.pg_left, s * g.pg_right);
    }
}

void addKick(StereoBuffer& out, std::int64_t startFrame, float gain) {
    // A function-local static, built on the first call and shared by every later kick.
    static const std::vector<float> kick = makeKick();
    const std::int64_t frames = framesThatFit(out, startFrame, static_cast<std::int64_t>(kick.size()));
    for (std::int64_t n = 0; n < frames; ++n) {
        // The kick is mono: the same sample goes to both channels, with no pan.
        const float s = kick[static_cast<std::size_t>(n)] * gain;
        addSample(out, startFrame + n, s, s);
    }
}

// The noise is taken by reference, so successive hits continue the caller's sequence and differ
// from one another.
void addSnare(StereoBuffer& out, std::int64_t startFrame, float gain, Noise& noise) {
    const std::int64_t frames = framesThatFit(out, startFrame, static_cast<std::int64_t>(0.5 * sampleRate));
    // The rattle sits in the presence band, where it cuts through the pads and the bass.
    Svf crack;
    const SvfCoefficients crackCoefficients = svfCoefficients(2900.0, 0.9);
    Svf snap;
    const SvfCoefficients snapCoefficients = svfCoefficients(1300.0, 1.1);
    double phase = 0.0;
    for (std::int64_t n = 0; n < frames; ++n) {
        const double t = static_cast<double>(n) / sampleRate;
        // A high, tight body: it stays clear of the kick's band below 300 Hz.
        const double hz = 330.0 + 80.0 * std::exp(-t / 0.01);
        const double body = std::sin(twoPi * phase) * std::exp(-t / 0.035) * 0.3;
        phase += hz / sampleRate;
        const float white = nextNoise(noise);
        // Two band-passes of the same noise sample are mixed: 2900 Hz weighted 1.7 and 1300 Hz
        // weighted 0.7.
        const float rattle = svfStep(crack, crackCoefficients, white).so_band * 1.7f +
                             svfStep(snap, snapCoefficients, white).so_band * 0.7f;
        const double attack = std::min(1.0, t / 0.0008);
        // The rattle decays with a 75 ms time constant, longer than the body's 35 ms. The 0.8 ms
        // attack makes frame 0 silent.
        const auto s = static_cast<float>((body + rattle * std::exp(-t / 0.075)) * attack) * gain;
        addSample(out, startFrame + n, s, s);
    }
}

void addClap(StereoBuffer& out, std::int64_t startFrame, float gain, Noise& noise) {
    const std::int64_t frames = framesThatFit(out, startFrame, static_cast<std::int64_t>(0.35 * sampleRate));
    Svf left;
    Svf right;
    const SvfCoefficients coefficients = svfCoefficients(1800.0, 1.4);
    for (std::int64_t n = 0; n < frames; ++n) {
        const double t = static_cast<double>(n) / sampleRate;
        // Three quick slaps, then the room.
        double level = std::exp(-t / 0.06);
        // Each slap adds 1.2·e^(-(t - slap)/4 ms) from its start at 0, 9 or 19 ms, on top of the
        // 60 ms room. At t = 0 the level is 1 + 1.2 = 2.2.
        for (double slap : {0.0, 0.009, 0.019}) {
            if (t >= slap) {
                level += std::exp(-(t - slap) / 0.004) * 1.2;
            }
        }
        const auto g = static_cast<float>(level * std::min(1.0, t / 0.0005)) * gain;
        // Each channel draws its own noise sample and has its own filter, which gives the width.
        // The noise therefore advances two steps a frame.
        addSample(out, startFrame + n, svfStep(left, coefficients, nextNoise(noise)).so_band * g,
                  svfStep(right, coefficients, nextNoise(noise)).so_band * g);
    }
}

void addHat(StereoBuffer& out, std::int64_t startFrame, float gain, bool open, float pan, Noise& noise) {
    const double decay = open ? 0.11 : 0.022;
    // The hit lasts six time constants: 0.132 s (5821 frames) closed, 0.66 s (29106 frames) open.
    const std::int64_t frames = framesThatFit(out, startFrame, static_cast<std::int64_t>(decay * 6.0 * sampleRate));
    // A band from about 6.5 to 11 kHz: bright, without hiss above it.
    Svf high;
    const SvfCoefficients highCoefficients = svfCoefficients(6500.0, 0.9);
    Svf low;
    Svf low2;
    const SvfCoefficients lowCoefficients = svfCoefficients(11000.0, 0.7);
    const PanGains g = panGains(pan);
    for (std::int64_t n = 0; n < frames; ++n) {
        const double t = static_cast<double>(n) / sampleRate;
        const float bright = svfStep(high, highCoefficients, nextNoise(noise)).so_high;
        // Two low-passes are cascaded for a steeper fall above 11 kHz after the 6.5 kHz high-pass.
        const float band = svfStep(low2, lowCoefficients, svfStep(low, lowCoefficients, bright).so_low).so_low;
        const float s = band * static_cast<float>(std::exp(-t / decay)) * gain;
        addSample(out, startFrame + n, s * g.pg_left, s * g.pg_right);
    }
}

void addCrash(StereoBuffer& out, std::int64_t startFrame, float gain, Noise& noise) {
    const std::int64_t frames = framesThatFit(out, startFrame, static_cast<std::int64_t>(2.0 * sampleRate));
    Svf highLeft;
    Svf highRight;
    const SvfCoefficients highCoefficients = svfCoefficients(4200.0, 0.6);
    Svf lowLeft;
    Svf lowRight;
    const SvfCoefficients lowCoefficients = svfCoefficients(13000.0, 0.7);
    for (std::int64_t n = 0; n < frames; ++n) {
        const double t = static_cast<double>(n) / sampleRate;
        // A 0.5 s exponential decay with a 1 ms attack, times a linear ramp that is exactly 0 at
        // two seconds.
        const auto level = static_cast<float>(std::exp(-t / 0.5) * std::min(1.0, t / 0.001) * (1.0 - t / 2.0)) * gain;
        const float left =
            svfStep(lowLeft, lowCoefficients, svfStep(highLeft, highCoefficients, nextNoise(noise)).so_high).so_low;
        const float right =
            svfStep(lowRight, lowCoefficients, svfStep(highRight, highCoefficients, nextNoise(noise)).so_high).so_low;
        addSample(out, startFrame + n, left * level, right * level);
    }
}

void addSweep(StereoBuffer& out, std::int64_t startFrame, std::int64_t endFrame, float gain, bool rising,
              Noise& noise) {
    const std::int64_t wanted = endFrame - startFrame;
    // If `endFrame` is not after `startFrame`, the count is not positive and nothing is added, so
    // the division below never sees a zero span.
    const std::int64_t frames = framesThatFit(out, startFrame, wanted);
    Svf left;
    Svf right;
    SvfCoefficients coefficients{};
    for (std::int64_t n = 0; n < frames; ++n) {
        // The position is measured against the whole requested span, so a sweep cut by the buffer
        // keeps its timing.
        const double u = static_cast<double>(n) / static_cast<double>(wanted);
        const double position = rising ? u : 1.0 - u;
        if (n % coefficientInterval == 0) {
            // The band's centre is 300·17^position: 300 Hz at 0, 5100 Hz at 1, and about 1237 Hz
            // halfway, so it moves evenly in pitch.
            coefficients = svfCoefficients(300.0 * std::pow(17.0, position), 2.5);
        }
        // Halfway through, a rising sweep is at 0.125 and a falling one at 0.25.
        const double level = rising ? u * u * u : (1.0 - u) * (1.0 - u);
        const auto g = static_cast<float>(level) * gain;
        addSample(out, startFrame + n, svfStep(left, coefficients, nextNoise(noise)).so_band * g,
                  svfStep(right, coefficients, nextNoise(noise)).so_band * g);
    }
}

void addZap(StereoBuffer& out, std::int64_t startFrame, float gain, float pan) {
    const std::int64_t frames = framesThatFit(out, startFrame, static_cast<std::int64_t>(0.35 * sampleRate));
    const PanGains g = panGains(pan);
    double phase = 0.0;
    for (std::int64_t n = 0; n < frames; ++n) {
        const double t = static_cast<double>(n) / sampleRate;
        // The pitch falls from 2850 Hz towards 250 Hz with a 30 ms time constant. The phase is
        // accumulated so the glide has no jumps.
        const double hz = 250.0 + 2600.0 * std::exp(-t / 0.03);
        phase += hz / sampleRate;
        // A 1 ms attack, then a 50 ms decay.
        const double level = std::min(1.0, t / 0.001) * std::exp(-t / 0.05);
        const auto s = static_cast<float>(std::sin(twoPi * phase) * level) * gain;
        addSample(out, startFrame + n, s * g.pg_left, s * g.pg_right);
    }
}

}  // namespace musicgen
