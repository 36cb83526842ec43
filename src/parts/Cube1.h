// The scheduled part partCube1: the first cube part, beats 80 to 112.
#pragma once

#include "kit/PartTime.h"

// Draws one frame of the part at part time p, from the state the timeline sets up.
void partCube1(const PartTime& p);
