// The dice part: the pulsing bus backdrop, a video filter and a blur, the wobbling dice and the
// cube, a misztikum pass onto the screen, then three cake ghosts flying across.
#pragma once

#include <array>

#include "kit/PartTime.h"

// Centre of the dice picture for the place index m = floor x mod 4.
std::array<float, 2> dicePlace(int m);
// The blur strength at frac(x/4) for the recorded floor a: a + max(0, 0.8 - frac)^1.3, at most 1.
float diceBlurStrength(float a, float frac4);

// One cake ghost of the frame: where it is translated to, its turn (degrees), grey, alpha and
// half size.
struct CakeGhost {
    float cg_tx;
    float cg_ty;
    float cg_degrees;
    float cg_grey;
    float cg_alpha;
    float cg_half;
};
// The ghost with offset d at x, frac(x/4), floor(x/4) and floor(x/8).
CakeGhost cakeGhost(float x, float frac4, int floor4, int floor8, float d);

// Beats 176 to 192 of the timeline.
void partDice(const PartTime& t);
