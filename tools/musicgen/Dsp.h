// Sample-level building blocks of the music generator: the stereo buffer, the beat clock in
// frames, a reproducible noise source, oscillators, filters and the two send effects.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace musicgen {

constexpr int sampleRate = 44100;          // frames a second
constexpr double beatOriginSeconds = 1.0;  // beat 0 lies one second into the track
constexpr double beatsPerMinute = 130.0;

// Two float channels of equal length; full scale is 1.0.
struct StereoBuffer {
    std::vector<float> sb_left;
    std::vector<float> sb_right;
};

// A silent buffer of the given number of frames.
StereoBuffer makeBuffer(std::size_t frames);

// Adds `from` into `to` scaled by `gain`; both must have the same length.
void mixInto(StereoBuffer& to, const StereoBuffer& from, float gain);

// The frame at which a beat (fractional beats allowed, negative before beat 0) starts.
std::int64_t beatFrame(double beat);

// Length of a span of beats in frames.
std::int64_t beatFrames(double beats);

// Seconds of one beat.
double secondsPerBeat();

// Frequency in Hz of a MIDI note number (69 = A4 = 440 Hz).
double noteHz(double midi);

// Left and right gains of an equal-power pan position in [-1, 1].
struct PanGains {
    float pg_left;
    float pg_right;
};
PanGains panGains(float pan);

// xorshift32 noise: the same seed gives the same sequence on every run.
struct Noise {
    std::uint32_t n_state;
};
// Next value in [-1, 1).
float nextNoise(Noise& noise);

// Band-limited sawtooth step (PolyBLEP); phase in [0, 1), increment in cycles a frame.
float sawBlep(double phase, double increment);

// Band-limited square step (PolyBLEP), same conventions as sawBlep.
float squareBlep(double phase, double increment);

// Zero-delay state-variable filter (trapezoidal); state only, coefficients per call.
struct Svf {
    float sv_ic1 = 0.0f;
    float sv_ic2 = 0.0f;
};
struct SvfCoefficients {
    float sc_g;  // tan(pi * cutoff / rate)
    float sc_k;  // 1 / resonance Q
};
struct SvfOutputs {
    float so_low;
    float so_band;
    float so_high;
};
// Coefficients for a cutoff in Hz (clamped below Nyquist) and a Q above 0.
SvfCoefficients svfCoefficients(double cutoffHz, double q);
// One filter step.
SvfOutputs svfStep(Svf& state, const SvfCoefficients& c, float in);

// Adds a stereo plate-like reverb of `send` into `out` (same length), scaled by `wet`.
void addReverb(const StereoBuffer& send, StereoBuffer& out, float roomSize, float damping, float wet);

// Adds a ping-pong echo of `send` into `out`: first repeat left after `delayFrames`, then
// alternating sides, each `feedback` times the last and darkened a little.
void addPingPongDelay(const StereoBuffer& send, StereoBuffer& out, std::int64_t delayFrames,
                      float feedback, float wet);

// Largest absolute sample value of both channels.
float peakOf(const StereoBuffer& buffer);

}  // namespace musicgen
