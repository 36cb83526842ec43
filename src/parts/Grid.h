// The scheduled part partGrid: the grid of buses, beats 48 to 64 and 144 to 160.
#pragma once

#include "demo/kit/PartTime.h"

// Draws one frame of the part at part time p, from the state the timeline sets up.
void partGrid(const PartTime& p);
