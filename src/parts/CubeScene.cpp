// The cube scene changes its content at x = 80 and x = 96; the cube jumps to a new place on
// every beat and sways within it.
#include "parts/CubeScene.h"

#include <cmath>

#include "Framework/Misc.h"

#include "Framework/Colour.h"
#include "Mesh/Kocka.h"
#include "kit/HueShapes.h"
#include "kit/Misztikum.h"
#include "kit/Overlays.h"
#include "kit/PartTime.h"
#include "kit/Quads.h"
#include "parts/DobokockaLayer.h"
#include "parts/PartMath.h"
#include "parts/PictureScroller.h"
#include "platform/GL.h"

// Terms in i shift both phases at every whole beat, which makes the jump. The cube stays within
// ±0.55 in x and ±0.35 in y, with scale 0.7 to 1.7.
CubePlacement cubeScenePlacement(float x) {
    const float i = floorF(x);
    return {std::cos(x * 1.3f + 2.0f + i * 0.23f) * 0.55f, std::sin(x * 1.6f + 3.0f + i * 0.18f) * 0.35f,
            std::sin(x * 1.7f) * 0.5f + 1.2f};
}

// The factor is 1 at x = 80, 2/3 at x = 96 and 0 at x = 128. The envelope is 1 at a window's start
// and 0 once frac4 reaches about 0.59.
FlashStrength cubeSceneFlash(float x, float frac4) {
    const float base = 1.0f - 1.7f * frac4;
    return {1.0f - (x - 80.0f) / 48.0f, base >= 0.0f ? std::pow(base, 1.3f) : 0.0f};
}

void cubeScene(const PartTime& t) {
    const float x = t.pt_x;
    defaultDrawState();
    if (x < 80.0f) {
        pictureScroller(t);
        return;
    }
    // ms only drives the misztikum picture's motion, at 0.8 times the beat time.
    const float ms = beatsToMs(x) * 0.8f;
    if (x >= 96.0f) blendedShapes(t, t.pt_frac4, 1.0f);
    misztikumPicture(ms, t.pt_frac4);
    if (x >= 96.0f && floorMod(t.pt_floor1, 4) >= 2) dobokockaAnim(t);
    // The cube appears only before x = 96 and skips every eighth beat, where floor x mod 8 = 7.
    if (x < 96.0f && floorMod(t.pt_floor1, 8) != 7) {
        const CubePlacement place = cubeScenePlacement(x);
        renderCube(t, Vec3{place.cp_x, place.cp_y, 0.0f}, place.cp_scale);
    }
    const FlashStrength flash = cubeSceneFlash(x, t.pt_frac4);
    // The hue steps by 0.321 per beat.
    colourOverlay(hslToRgb(frac(0.5f + 0.321f * x), 0.6f, 0.6f), flash.fs_factor, flash.fs_envelope);
}
