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
void addPingPongDelay(const StereoBuffer& send, StereoBuffer& out, std::int64_t delayFrames, float feedback, float wet);

// Largest absolute sample value of both channels.
float peakOf(const StereoBuffer& buffer);

// Scales the side (L-R) of a buffer by `sideGain`, leaving the mid (L+R) as it is.
void widen(StereoBuffer& buffer, float sideGain);

// A second-order filter on both channels, as a mixing desk's equaliser band.
enum class EqShape { HighPass, LowPass, Peak };
void equalise(StereoBuffer& buffer, EqShape shape, double hz, double q, double gainDb);

// Stereo-linked bus compressor: above `thresholdDb` the level rises only 1/`ratio` as fast;
// attack and release in seconds; `makeupDb` is added afterwards.
void compressBus(StereoBuffer& buffer, double thresholdDb, double ratio, double attackSeconds, double releaseSeconds,
                 double makeupDb);

// Multiplies the buffer by a gain in dB that moves linearly between (beat, dB) points; before the
// first point and after the last the end values hold.
struct GainPoint {
    double gp_beat;
    double gp_db;
};
void automateGain(StereoBuffer& buffer, const std::vector<GainPoint>& points);

// A low-pass (Q 0.7, 12 dB an octave) on both channels whose cutoff moves between (beat, Hz)
// points, evenly in pitch; before the first point and after the last the end values hold. A jump
// is written as two points close together: the cutoff glides across the gap, so it never clicks.
struct CutoffPoint {
    double cp_beat;
    double cp_hz;
};
void automateLowPass(StereoBuffer& buffer, const std::vector<CutoffPoint>& points);

// Look-ahead peak limiter that adds `untouched` (same length) to `buffer` and turns only `buffer`
// down, so that no sample of the sum, nor any point between samples (estimated at 4x), exceeds
// `ceiling` (linear) wherever `untouched` alone stays under it. The gain falls smoothly over the
// look-ahead and recovers over `releaseSeconds`.
void limitPeaks(StereoBuffer& buffer, const StereoBuffer& untouched, float ceiling, double releaseSeconds);

}  // namespace musicgen
