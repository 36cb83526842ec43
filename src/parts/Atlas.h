// The picture atlas part: the kaleidoscoped bus picture through the recorded blur, one overlay
// that depends on the appearance, and a noise layer and white veil swelling at each phrase's end.
#pragma once

#include "kit/PartTime.h"

// The overlay drawn over the chain's picture, chosen by floor x.
enum class AtlasOverlay {
    None,
    Tiles,             // the six-tile break-up (floor x < 32)
    Parallax,          // the bus layer (32 to 63)
    ShapesAndCube,     // hue shapes and the jumping cube (128 to 159)
    ShapesAndParallax  // hue shapes, the bus layer and the part colour noise (160 to 191)
};

// The end-of-phrase swell: grey level of the noise and opacity of the noise and the veil.
struct AtlasTail {
    float at_grey;
    float at_alpha;
};

// The jumping cube: offset in eye space and scale.
struct AtlasCube {
    float ac_offsetX;
    float ac_offsetY;
    float ac_scale;
};

// Which overlay beat n = floor x draws.
AtlasOverlay atlasOverlay(int floor1);
// The swell at part time x (frac1 = frac x): invisible for most of a 16-beat phrase, full at its end.
AtlasTail atlasTail(float x, float frac1);
// The cube on beat n at part time x: a new random offset each beat, small on even beats.
AtlasCube atlasCube(float x, int floor1);

// Draws one frame of the part at part time p, from the state the timeline sets up; leaves the
// state the white veil leaves.
void partAtlas(const PartTime& p);
