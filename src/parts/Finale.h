// The scheduled part partFinale: the finale, beats 208 to 216.
#pragma once

#include "demo/kit/PartTime.h"

// Draws one frame of the part at part time p, from the state the timeline sets up.
void partFinale(const PartTime& p);
