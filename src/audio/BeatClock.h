// The beat clock: the music position in milliseconds turned into beats and back. Beat 0 lies
// 1000 ms into the music, 130 beats a minute; every reader of the timeline converts here.
#pragma once

// The music position of beat 0 (ms).
inline constexpr float beatZeroMs = 1000.0f;
// Beats a minute.
inline constexpr float beatsPerMinute = 130.0f;
// Milliseconds a minute, the denominator of every conversion.
inline constexpr float msPerMinute = 60000.0f;

// A duration in ms as beats: ms * 130 / 60000, in single precision.
float msToBeats(float ms);
// The beat of a music position (ms from the start of the music), in single precision.
float beatAtPositionMs(float positionMs);
// The music position (ms) at which a beat falls: 1000 + beat * 60000 / 130, in single precision.
float positionMsOfBeat(float beat);
// The beat of a music position taken in double precision and rounded once, as the timeline
// reads it; negative before beat 0.
float beatAtPositionMsExact(float positionMs);
// The current beat of the music clock: beatAtPositionMsExact(musicPositionMs()).
float currentBeat();
