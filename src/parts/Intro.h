// The scheduled part partIntro, beats 0 to 32: the fan-club row until x = 0, the caption strips
// from there, and two tinted noise layers over every frame.
#pragma once

#include "kit/PartTime.h"

// Draws one frame of the intro at part time p (x < 16), from the state the timeline sets up.
void partIntro(const PartTime& p);
