// The scene both cube parts render into their chain: the picture scroller, then the misztikum
// picture with a jumping cube and coloured flashes, then hue shapes and the dice.
#pragma once

#include "kit/PartTime.h"

// The offset (x, y) and scale of the cube scene's cube at x.
struct CubePlacement {
    float cp_x;
    float cp_y;
    float cp_scale;
};

// Where the scene's cube sits at x: it sways with x and jumps with floor x.
CubePlacement cubeScenePlacement(float x);
// The flash's overall factor and envelope at x and frac(x/4): 1 - (x - 80)/48 and
// (1 - 1.7 frac)^1.3 (0 once negative).
struct FlashStrength {
    float fs_factor;
    float fs_envelope;
};
FlashStrength cubeSceneFlash(float x, float frac4);

// Draws the scene for the frame into the current target.
void cubeScene(const PartTime& t);
