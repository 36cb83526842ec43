// The one way the parts put a picture on the screen: a rectangle of a cached picture drawn as one
// textured quad with a given centre and half size.
#pragma once

#include <string_view>

#include "Framework/OpenGL/Texturing.h"
#include "base/Vec.h"

// Draws the rectangle of picture `name` centred (ou, ov) from the texture's centre (positive ov
// towards the picture's bottom) of size (su, sv) in texture units (negative sizes mirror) as one
// GL_QUADS with centre (cx, cy) and half size (hw, hh), upright for positive sv. Binds the
// picture on the active unit and leaves it bound; GL_TEXTURE_2D is off afterwards. Colour,
// blending and matrices are the caller's. A name the cache lacks ends the run before any GL call.
void drawPicture(std::string_view name, float ou, float ov, float su, float sv, float cx, float cy, float hw, float hh);
// The cached picture of that name, found without building a key; a miss ends the run with the
// cache's error.
const Tex& pictureNamed(std::string_view name);
// drawPicture with the numbers in pairs: offset, size, centre, half size.
void drawPicturePairs(std::string_view name, Vec2 offset, Vec2 size, Vec2 centre, Vec2 halfSize);
// drawPicturePairs over the square (-1, -1)..(1, 1).
void drawPictureFull(std::string_view name, Vec2 offset, Vec2 size);
