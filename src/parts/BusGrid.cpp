// The bus tile grid: tile order, tile geometry and the cube's place.
#include "parts/BusGrid.h"

#include "Framework/Colour.h"
#include "Framework/OpenGL/GLHelpers.h"
#include "Mesh/Kocka.h"
#include "base/Error.h"
#include "kit/Helpers.h"
#include "kit/NoiseQuad.h"
#include "kit/Picture.h"
#include "parts/PartMath.h"
#include "parts/PictureDraw.h"
#include "parts/SpinPicture.h"
#include "platform/GL.h"

// Beats 0 to 5 show tiles 0 to 5 in order; beats 8 to 10 give tiles 2, 1, 0 and beats 11 to 13
// give 5, 4, 3; beats 6 and 14 give 1, and beats 7 and 15 give 4. A negative beat comes back
// unchanged, so the beat should go through busGridTileAt's floorMod first.
int busGridTile(int beat) {
    if (beat < 6) return beat;
    switch (beat) {
        case 6:
            return 1;
        case 7:
            return 4;
        case 8:
        case 9:
        case 10:
            return 10 - beat;
        case 11:
        case 12:
        case 13:
            return 16 - beat;
        case 14:
            return 1;
        case 15:
            return 4;
        default:
            unrecoverableFailure("demo:(1903,6)-(1909,22)|function idx");
    }
}

int busGridTileAt(int floor1) { return busGridTile(floorMod(floor1, 16)); }

// Tile k sits in row q = k div 3 and column r = k mod 3, and its texture window is a third wide
// and a half high. The texture corners start at vb while the positions start at py(va), so texture
// v runs against screen y.
BusTileQuad busGridTileQuad(int tile, float frac1) {
    const float q = static_cast<float>(floorDiv(tile, 3));
    const float r = static_cast<float>(floorMod(tile, 3));
    const float ua = 0.333f * r;
    const float ub = ua + 0.3333f;
    const float va = 0.5f * q;
    const float vb = 0.5f + 0.5f * q;
    // The scale grows from 1.25 to 1.35 over the beat, so the tile overflows its own window. For
    // tile 4 at frac 0, x runs from about -0.42 to 0.42 and y from about -0.08 to 0.70.
    const float s = 1.25f + 0.1f * frac1;
    const float cu = 0.5f * (ua + ub);
    const float cv = 0.5f * (va + vb);
    const auto px = [&](float u) { return 2.0f * ((u - cu) * s + cu) - 1.0f; };
    const auto py = [&](float v) { return 0.625f * (2.0f * ((v - cv) * s + cv) - 1.0f); };
    return BusTileQuad{{Vec2{ua, vb}, Vec2{ub, vb}, Vec2{ub, va}, Vec2{ua, va}},
                       {Vec2{px(ua), py(va)}, Vec2{px(ub), py(va)}, Vec2{px(ub), py(vb)}, Vec2{px(ua), py(vb)}}};
}

// 5 - k pairs tiles 0 and 5, 1 and 4, and 2 and 3, so the cube lands in the other row. Even beats
// use factors 2.1 and 1.55 at scale 0.6; odd beats use 1.95 and 1.42 at scale 1.15.
BusGridCube busGridCube(int floor1, int tile) {
    if (floorMod(floor1, 2) == 0) return BusGridCube{5 - tile, 2.1f, 1.55f, 0.6f};
    return BusGridCube{5 - tile, 1.95f, 1.42f, 1.15f};
}

void busGrid(const PartTime& t) {
    glBindTexture(GL_TEXTURE_2D, pictureNamed("busz_sutik.jpg").tex_object);
    glEnable(GL_TEXTURE_2D);
    // The hue goes once round the colour wheel every four beats.
    colorRGB(hslToRgb(t.pt_frac4, 0.6f, 0.6f));
    const int tile = busGridTileAt(t.pt_floor1);
    const BusTileQuad quad = busGridTileQuad(tile, t.pt_frac1);
    drawTexturedCorners(quad.bt_texture, quad.bt_position);
    glDisable(GL_TEXTURE_2D);
    if (t.pt_x < 64.0f) spinPicture(t);
    partColor(t, 1.0f);
    if (t.pt_x >= 64.0f) {
        const BusGridCube cube = busGridCube(t.pt_floor1, tile);
        const Vec2 centre = atlasTileCentre(cube.bc_tile, cube.bc_factorX, cube.bc_factorY);
        renderCube(t, Vec3{centre.x, centre.y, 0.0f}, cube.bc_scale);
    }
    // This runs after both branches, so the caller always gets the 2-D frame back.
    projection2D();
}
