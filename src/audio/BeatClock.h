// The beat clock: the music position in milliseconds turned into beats and back. Beat 0 lies
// 1000 ms into the music, 130 beats a minute; every reader of the timeline converts here.
#pragma once

#include <cstdint>

// The music position of beat 0 (ms).
inline constexpr float beatZeroMs = 1000.0f;
// Beats a minute.
inline constexpr float beatsPerMinute = 130.0f;
// Milliseconds a minute, the denominator of every conversion.
inline constexpr float msPerMinute = 60000.0f;
// Seconds a beat as the timeline's own beat reads it: 60 / 130 written to eight places.
inline constexpr float secondsPerBeat = 0.46153846f;
// Beats of music before the part time starts: x = beat - 16.
inline constexpr float partTimeOffsetBeats = 16.0f;
// The first beat past the drawing window [0, 222).
inline constexpr float drawingEndBeat = 222.0f;
// Music position minus 1000 (ms) past which the run ends: the end of the drawing window less the
// 1000 ms before beat 0, rounded once (position 102461.54 ms, beat 219.83).
inline constexpr float endPointMs = static_cast<float>(
    static_cast<double>(drawingEndBeat) * msPerMinute / beatsPerMinute - static_cast<double>(beatZeroMs));
static_assert(endPointMs == 101461.54f);

// One reading of the music clock and what a frame derives from it. A frame's drawing takes its
// time from one of these instead of asking the clock again.
struct MusicClock {
    float mc_positionMs;  // the music position read, ms from the start of the music
    float mc_beat;        // (position - 1000) * 130 / 60000
    float mc_partX;       // the part time: ((position - 1000) * 0.001) / 0.46153846 - 16
};

// The value the timeline hands the scheduled part each frame, made fresh from x (the kit's
// partTimeOf). It lives here, with the clock, so that every layer that draws can take it.
struct PartTime {
    float pt_x;              // the part time: the beat minus 16
    std::int32_t pt_floor1;  // floor(x)
    std::int32_t pt_floor2;  // floor(x / 2)
    std::int32_t pt_floor4;  // floor(x / 4)
    std::int32_t pt_floor8;  // floor(x / 8)
    float pt_frac1;          // x - floor(x), in [0, 1)
    float pt_frac2;          // the phase within two beats
    float pt_frac4;          // the phase within four beats
    float pt_frac8;          // the phase within eight beats
    MusicClock pt_clock{};   // the reading x came from: what the part reads the music clock by
};

// The clock values of a music position.
MusicClock musicClockAt(float positionMs);
// Reads the music clock once.
MusicClock readMusicClock();

// Milliseconds from beat 0 of a music position: position - 1000.
float msFromBeatZero(float positionMs);
// A duration in ms as beats: ms * 130 / 60000, in single precision.
float msToBeats(float ms);
// A beat count as milliseconds, with no 1000 ms offset: ((beats * 60) / 130) * 1000.
float beatsToMs(float beats);
// The beat of a music position (ms from the start of the music), in single precision.
float beatAtPositionMs(float positionMs);
// The music position (ms) at which a beat falls: 1000 + beat * 60000 / 130, in single precision.
float positionMsOfBeat(float beat);
// The same in double precision: where a fixed clock is set to land on a beat.
double positionMsOfBeatExact(double beat);
// The beat of a music position taken in double precision and rounded once, as the timeline
// reads it; negative before beat 0.
float beatAtPositionMsExact(float positionMs);
// The part time of a music position: ((p - 1000) * 0.001) / 0.46153846 - 16.
float partTimeXAt(float positionMs);
// Whether b (music position minus 1000 ms) lies past the end point.
bool pastEndPoint(float b);
// The current beat of the music clock: beatAtPositionMsExact(musicPositionMs()).
float currentBeat();
