// Colours given as hue, saturation and lightness, the form the procedural layers vary their
// colours in, and their conversion to the (r, g, b) that GL takes.
#pragma once

#include "Framework/OpenGL/GLHelpers.h"

// A colour by hue (in turns: 0 and 1 are both red), saturation and lightness, each nominally 0..1.
struct HslColour {
    float hsl_hue;
    float hsl_saturation;
    float hsl_lightness;
};

// The standard HSL to RGB conversion in single precision, hue in turns (wrapped into [0, 1) per
// channel); values outside the nominal ranges are converted as they are, without clamping.
RgbTriple hslToRgb(float hue, float saturation, float lightness);
// hslToRgb of the colour's three components.
RgbTriple hslToRgb(const HslColour& colour);
