// The track's instruments: each call adds one hit or one note into a stereo buffer, starting at
// a frame (hits running past the end of the buffer are cut).
#pragma once

#include <cstdint>

#include "Dsp.h"

namespace musicgen {

// A subtractive synthesiser voice: detuned saws (and an optional square an octave down) through
// an envelope-swept low-pass, shaped by an ADSR and panned across the stereo field.
struct Patch {
    int p_saws;                   // number of detuned saws, 1 or more
    double p_detuneCents;         // distance between the two outermost saws
    float p_width;                // stereo spread of the saws, 0 (centre) to 1 (hard sides)
    float p_subSquare;            // level of a square an octave below the note
    float p_subSine;              // level of a sine an octave below the note
    double p_cutoffHz;            // low-pass cutoff at rest
    double p_envCutoffHz;         // added to the cutoff at the start of the note, decaying away
    double p_filterDecaySeconds;  // time constant of that decay
    double p_q;                   // low-pass resonance
    double p_attackSeconds;
    double p_decaySeconds;
    float p_sustain;  // level held after the decay, 0..1
    double p_releaseSeconds;
    double p_vibratoSemitones;  // depth, reached after a short delay
    double p_vibratoHz;
};

// Adds one note of `patch`: held for `lengthFrames`, then released.
void addNote(StereoBuffer& out, std::int64_t startFrame, std::int64_t lengthFrames, double midi, float gain, float pan,
             const Patch& patch, std::uint32_t seed);

// Adds a frequency-modulated bell tone decaying over `lengthFrames`.
void addBell(StereoBuffer& out, std::int64_t startFrame, std::int64_t lengthFrames, double midi, float gain, float pan);

// Adds a bass drum: a sine swept down from about 300 Hz to 55 Hz (A1) with a short click, its body
// gone within a quarter second; its attack starts exactly at `startFrame` and its peak is `gain`.
void addKick(StereoBuffer& out, std::int64_t startFrame, float gain);

// Adds a snare: a short tonal body with a noise burst centred in the presence band (about 3 kHz).
void addSnare(StereoBuffer& out, std::int64_t startFrame, float gain, Noise& noise);

// Adds a hand clap: three quick band-passed noise slaps and a short room, slightly wide.
void addClap(StereoBuffer& out, std::int64_t startFrame, float gain, Noise& noise);

// Adds a hi-hat, closed (short) or open (long): noise limited to about 6.5-11 kHz.
void addHat(StereoBuffer& out, std::int64_t startFrame, float gain, bool open, float pan, Noise& noise);

// Adds a crash cymbal ringing for about two seconds (short enough to leave the bar after it to
// the new part's drums), wide in stereo, from 4 to 13 kHz.
void addCrash(StereoBuffer& out, std::int64_t startFrame, float gain, Noise& noise);

// Adds a noise sweep from `startFrame` to `endFrame`: rising (band from 300 Hz up to 5 kHz, level
// swelling to the end) or falling (band down, fading out).
void addSweep(StereoBuffer& out, std::int64_t startFrame, std::int64_t endFrame, float gain, bool rising, Noise& noise);

// Adds a short downward pitch zap, a bright accent with nothing below 200 Hz.
void addZap(StereoBuffer& out, std::int64_t startFrame, float gain, float pan);

}  // namespace musicgen
