// Flat translucent colours over the whole 2-D frame: black to fade, white to flash, any colour to
// tint. Each sets the 2-D frame (identity model-view) and blends (SrcAlpha, OneMinusSrcAlpha); it
// leaves its colour current, that blend function set, blending and GL_TEXTURE_2D off. The program
// is not touched: callers draw them with no program current.
#pragma once

#include "Framework/OpenGL/GLHelpers.h"

// Black at alpha a.
void blackOverlay(float a);
// White at alpha a.
void whiteOverlay(float a);
// The colour at alpha (a * k) * k (GL clamps it to 1).
void colourOverlay(RgbTriple colour, float a, float k);
// Black at alpha a * a.
void blackOverlaySquared(float a);
// Black at alpha 1 - a * a.
void blackOverlayInverse(float a);
// White at alpha (a * k) * k.
void whiteOverlayScaled(float a, float k);
