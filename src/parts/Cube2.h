// The scheduled part partCube2: the second cube part, beats 112 to 144.
#pragma once

#include "kit/PartTime.h"

// Draws one frame of the part at part time p, from the state the timeline sets up.
void partCube2(const PartTime& p);
