// The masked goat flashes of the cube parts: the goat picture cut out by its mask, flashed over
// the frame during four one-beat windows.
#pragma once

// True when x lies in one of the flash windows [87, 88), [95, 96), [103, 104), [111, 112).
bool goatFlashActive(float x);
// The flash's scale for the position p in [0, 1) within its beat: 1.25 shrinking to 0.8.
float goatFlashScale(float p);
// The flash's opacity for the position p within its beat: p^1.3.
float goatFlashOpacity(float p);

// One full-frame quad of image combined with mask by the "masked" program, alpha-blended.
// Leaves unit 0 active, both textures bound and disabled, blending off, no program.
void drawMasked(const char* image, const char* mask, float opacity);
// Flashes the goat when x is in a window; then the current matrix is the identity. Outside the
// windows it makes no GL call.
void goatFlashes(float x, float p);
