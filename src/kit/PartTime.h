// The part time every scheduled part draws from: the beat minus 16 with its whole and fractional
// phases over one, two, four and eight beats.
#pragma once

#include "audio/BeatClock.h"

// The PartTime of x: halves, quarters and eighths formed as x * 0.5, 0.25 and 0.125, floors
// towards minus infinity, so the fractional parts stay in [0, 1) for negative x too. The clock
// rides along for the recorded values the part reads.
PartTime partTimeOf(float x, const MusicClock& clock);
// The PartTime of the clock's part time.
PartTime partTimeOf(const MusicClock& clock);
