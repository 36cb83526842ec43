// The spinning cake: one cake picture as a square rocking about its centre over a dark disc,
// hopping to the next of four places every beat.
#pragma once

#include "kit/PartTime.h"

#include <string_view>

// Everything one frame of the spinning picture needs.
struct SpinPose {
    float sp_x;       // horizontal place of the centre
    float sp_angle;   // tilt, radians
    float sp_radius;  // half side of the picture and radius of its shadow
    float sp_grey;    // brightness (clamped to 1 by GL)
};

// The pose at part time x (floor1 = floor x).
SpinPose spinPose(float x, int floor1);
// The cake picture of floor(x/4).
std::string_view spinPictureName(int floor4);

// Draws the cake over its shadow at its place and tilt, blended; the matrices are restored, the
// colour is left at the cake's grey and blending and 2-D texturing off.
void spinPicture(const PartTime& t);
