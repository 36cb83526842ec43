// The nebula layer and the tint of the second cube part: a flickering, restlessly zooming nebula
// inside the chain, then a darkening and the shaking title picture over the finished frame.
#pragma once

#include "kit/PartTime.h"

// The nebula's opacity and texture-window width for a frame.
struct NebulaLook {
    float nl_alpha;  // not capped: the fixed-function pipeline clamps it
    float nl_width;  // texture window width A; the height is 1.6 A
};

// The look at x with the frame's frac(x/2) and frac(x/4).
NebulaLook nebulaLook(float x, float frac2, float frac4);
// The grade envelope of the second cube part: frac(x/4)^1.75 * ((x - 96) / 32)^1.75.
float gradeEnvelope(float x, float frac4);

// "nebula.jpg" over the whole frame with the look of this frame; blending off afterwards.
void nebulaLayer(const PartTime& t);
// Darkens the frame and fades in the shaking "brimvale.png" by the grade envelope.
void nebulaTint(const PartTime& t);
