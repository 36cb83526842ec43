// The scheduled part partAtlas: the picture atlas, in the windows the schedule gives it.
#pragma once

#include "demo/kit/PartTime.h"

// Draws one frame of the part at part time p, from the state the timeline sets up.
void partAtlas(const PartTime& p);
