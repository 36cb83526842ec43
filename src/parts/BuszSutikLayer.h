// The zooming backdrop: the bus-and-cakes picture filling the frame, 5 % enlarged on every beat and
// relaxing to its plain size by the next.
#pragma once

#include "kit/PartTime.h"

#include "parts/PartMath.h"

// The backdrop's quad at phase frac1 of the beat.
PictureQuad buszSutikQuad(float frac1);

// Draws the backdrop with the caller's colour, blending and matrices.
void buszSutikLayer(const PartTime& t);
