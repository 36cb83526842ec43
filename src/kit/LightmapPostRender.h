// The intro's square-grid background: the grid of shaded squares rendered through a blur and the
// inverted copy, then darkened on the screen.
#pragma once

#include "kit/PartTime.h"

// The grid's horizontal scale at the eight-beat phase f: 1.1 + 0.45 |sin(2 pi f)|.
float lightmapGridScale(float frac8);
// The blur's strength: e + c0, at most 1.
float lightmapBlurStrength(float e, float c0);
// The blur's direction: c21 plus one turn every 16 units of x.
float lightmapBlurDirection(float c21, float x);
// Renders the grid (scaled, phase -4x, hue 0.4) through the recorded blur at strength e and the
// inverted copy to the screen, resets the drawing state and lays a black overlay of alpha a. Leaves
// what blackOverlay leaves: no program, unit 0, texturing, blending, depth test and writes off.
void lightmapPostRender(const PartTime& p, float e, float a);
