// The atlas tile break-up: step table and tile geometry.
#include "parts/HatosTiles.h"

#include "kit/Helpers.h"
#include "kit/Picture.h"
#include "parts/PictureDraw.h"
#include "platform/GL.h"

#include "parts/PartMath.h"

namespace {

constexpr std::array<int, 1> tile0{0};
constexpr std::array<int, 1> tile1{1};
constexpr std::array<int, 1> tile2{2};
constexpr std::array<int, 1> tile3{3};
constexpr std::array<int, 1> tile4{4};
constexpr std::array<int, 1> tile5{5};
constexpr std::array<int, 3> upperRow{3, 4, 5};
constexpr std::array<int, 3> lowerRow{0, 1, 2};

// One step a beat over sixteen beats: the single tiles from 5 down to 0, rows 3-5 and 0-2, six
// more singles, then two steps of tileIndices.
constexpr std::array<std::span<const int>, 16> steps{tile5,    tile4,    tile3,       tile2,      tile1, tile0,
                                                     upperRow, lowerRow, tile3,       tile1,      tile5, tile2,
                                                     tile4,    tile0,    tileIndices, tileIndices};

// Where a point of the texture square lands in the frame.
Vec2 pictureArea(float s, float t) { return Vec2{0.91f * (2.0f * s - 1.0f), 0.5625f * (2.0f * t - 1.0f)}; }

}  // namespace

// floorMod keeps negative beats in range: beat -1 shows step 15.
std::span<const int> hatosStepTiles(int floor1) { return steps[static_cast<std::size_t>(floorMod(floor1, 16))]; }

// Tile i takes column i mod 3 and row i div 3 of the atlas. Its cell centre is pushed out from the
// middle by a (1.1 to 1.05) and its corners scaled about that centre by k (1.25 to 1.05); texture
// t0 and t1 are paired the other way round from the positions, flipping the picture in t against
// the layout.
TileQuad hatosTileQuad(int tile, float frac1) {
    const float a = 1.1f - 0.05f * frac1;
    const float k = 1.25f - 0.2f * frac1;
    const float s0 = 0.333f * static_cast<float>(floorMod(tile, 3));
    const float s1 = s0 + 0.3333f;
    const float t0 = 0.5f * static_cast<float>(floorDiv(tile, 3));
    const float t1 = t0 + 0.5f;
    const float cs = 0.5f + a * (0.5f * (s0 + s1) - 0.5f);
    const float ct = 0.5f + a * (0.5f * (t0 + t1) - 0.5f);
    const auto moved = [&](float s, float t) { return pictureArea(cs + k * (s - cs), ct + k * (t - ct)); };
    return TileQuad{{Vec2{s0, t1}, Vec2{s1, t1}, Vec2{s1, t0}, Vec2{s0, t0}},
                    {moved(s0, t0), moved(s1, t0), moved(s1, t1), moved(s0, t1)}};
}

void hatosTiles(const PartTime& t) {
    // The atlas is bound once; every tile of the step reads it.
    glBindTexture(GL_TEXTURE_2D, pictureNamed("hatosok.png").tex_object);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (const int tile : hatosStepTiles(t.pt_floor1)) {
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        const TileQuad quad = hatosTileQuad(tile, t.pt_frac1);
        drawTexturedCorners(quad.tq_texture, quad.tq_position);
    }
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
}
