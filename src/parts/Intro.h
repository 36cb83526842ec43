// The scheduled part partIntro: the intro, beats 0 to 32.
#pragma once

#include "demo/kit/PartTime.h"

// Draws one frame of the part at part time p, from the state the timeline sets up.
void partIntro(const PartTime& p);
