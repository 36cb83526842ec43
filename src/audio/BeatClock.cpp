// The one conversion between music milliseconds and beats.
#include "audio/BeatClock.h"

#include "audio/Audio.h"

float msToBeats(float ms) { return ms * beatsPerMinute / msPerMinute; }

float beatAtPositionMs(float positionMs) { return msToBeats(positionMs - beatZeroMs); }

float positionMsOfBeat(float beat) { return beatZeroMs + beat * msPerMinute / beatsPerMinute; }

float beatAtPositionMsExact(float positionMs) {
    return static_cast<float>((static_cast<double>(positionMs) - beatZeroMs) * beatsPerMinute / msPerMinute);
}

float currentBeat() { return beatAtPositionMsExact(musicPositionMs()); }
