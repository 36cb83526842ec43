// The dice picture: one alpha-blended quad of "dobokockak.png" at a place, width and angle, and
// its animation in the frame's middle that grows over every sixteen beats while it rocks.
#pragma once

#include "kit/PartTime.h"

// Width and angle (radians) of the animated dice picture at x.
struct DobokockaPose {
    float dp_size;
    float dp_angle;
};

// The animated pose at x: the width grows from 0.2 to 1.15 over 16 beats, the swing widens.
DobokockaPose dobokockaAnimPose(float x);

// The dice picture centred on (x, y), size wide (856:612), turned by angle radians about its
// centre. Leaves colour (1, 1, 1, 1), blending and texturing off, the matrix as before.
void dobokockaLayer(float x, float y, float size, float angle);
// The animated dice picture in the middle of the frame.
void dobokockaAnim(const PartTime& t);
