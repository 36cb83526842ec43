// The music clock held still: an audio library whose stream never moves from the position the
// contact sheet sets, so the real start-up and the real parts draw any chosen beat.
#pragma once

#include "platform/AudioLibrary.h"

// An audio library table that opens one output, loads any file as a stream and answers a fixed
// playback position; it plays no sound.
AudioLibrary fixedClockLibrary();

// Puts the fixed clock under the music player (before start-up opens the audio device).
void installFixedClock();

// Moves the still clock to the earliest playback position at which the timeline's part time
// x = beat - 16 is not below the one of `beat`; returns the x the timeline then sees.
float setClockToBeat(float beat);
