// Small turning, pulsing stars on chosen spots of a picture drawn over the whole 2-D frame, and
// the star drawn once at a place, size and angle.
#pragma once

#include "Framework/OpenGL/GLHelpers.h"
#include "base/Vec.h"

// The rectangle of a picture as drawPicture takes it: centre offset and size in texture units.
struct TexRect {
    Vec2 tr_offset;  // (ou, ov)
    Vec2 tr_size;    // (su, sv)
};
// The point of the 2-D frame on which the picture's texture coordinate (u, 1 - v) lands when the
// rectangle is drawn with centre (0, 0) and half size (1, 0.625): u left to right, v bottom to
// top. The rectangle's sizes must not be 0.
Vec2 pictureSpotInFrame(Vec2 spot, const TexRect& rect);
// The figure's colour at w = t + phase: HSL(0, 0.6 + 0.2 sin w, 0.7 - 0.1 sin w).
RgbTriple meshTreeColour(float w);
// The figure's scale at w: size (0.18 + 0.06 cos(0.6 + 1.8 w)).
float meshTreeScale(float w, float size);
// One star on the picture's spot (u, v), turned by t radians, coloured and pulsing with t + phase,
// at alpha 0.3. Leaves that colour current; blending is the caller's.
void hueMeshTree(float t, Vec2 spot, float phase, const TexRect& rect, float size);
// The star turned by angle (radians), scaled, then moved to (x, y), in the current colour; the
// matrices and matrix mode are left as found.
void meshObject(float angle, float scale, float x, float y);
// The five-petal star of arcs (5 arms, 0.62831855, 16 rim points an arm) moved to (x, y), scaled
// and turned about z by angle * rate radians, in the current colour; the model-view matrix is
// left as found.
void drawPetalStar(float x, float y, float scale, float angle, float rate);
