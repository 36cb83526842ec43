// The scheduled part partDice: the dice, beats 176 to 192.
#pragma once

#include "demo/kit/PartTime.h"

// Draws one frame of the part at part time p, from the state the timeline sets up.
void partDice(const PartTime& p);
