// The one conversion between music milliseconds and beats.
#include "audio/BeatClock.h"

#include "audio/Audio.h"

// All three fields come from the one position, so they agree; position 1000 ms gives beat 0 and
// part time -16.
MusicClock musicClockAt(float positionMs) {
    return MusicClock{positionMs, beatAtPositionMs(positionMs), partTimeXAt(positionMs)};
}

MusicClock readMusicClock() { return musicClockAt(musicPositionMs()); }

float msFromBeatZero(float positionMs) { return positionMs - beatZeroMs; }

float msToBeats(float ms) { return ms * beatsPerMinute / msPerMinute; }

float beatsToMs(float beats) { return ((beats * 60.0f) / beatsPerMinute) * 1000.0f; }

float beatAtPositionMs(float positionMs) { return msToBeats(msFromBeatZero(positionMs)); }

float positionMsOfBeat(float beat) { return beatZeroMs + beat * msPerMinute / beatsPerMinute; }

double positionMsOfBeatExact(double beat) {
    return double{beatZeroMs} + beat * double{msPerMinute} / double{beatsPerMinute};
}

// Subtracts and scales in double and rounds once, unlike beatAtPositionMs, which rounds after each
// float step.
float beatAtPositionMsExact(float positionMs) {
    return static_cast<float>((static_cast<double>(positionMs) - beatZeroMs) * beatsPerMinute / msPerMinute);
}

// Divides by the eight-place secondsPerBeat rather than 60 / 130, so it can differ slightly from
// beatAtPositionMs(p) - 16.
float partTimeXAt(float positionMs) {
    return (msFromBeatZero(positionMs) * 0.001f) / secondsPerBeat - partTimeOffsetBeats;
}

// b must already have the 1000 ms lead removed, since endPointMs excludes it.
bool pastEndPoint(float b) { return b > endPointMs; }

float currentBeat() { return beatAtPositionMsExact(musicPositionMs()); }
