// Drawing what a layer computed: a picture quad through the kit's picture quad, and a quad of four
// textured corners as one GL_QUADS primitive.
#pragma once

#include <array>
#include <string_view>

#include "base/Vec.h"
#include "parts/PartMath.h"

// The kit's picture quad with the placement's nine numbers; colour and blending are the caller's.
void drawPictureQuad(std::string_view picture, const PictureQuad& quad);
// One GL_QUADS primitive of four vertices, each texture coordinate given before its position.
void drawTexturedCorners(const std::array<Vec2, 4>& texture, const std::array<Vec2, 4>& position);
