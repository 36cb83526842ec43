// The kit frame shared by the frame allocation test and the kit benchmark.
#include "KitFrame.h"

#include "kit/HueShapes.h"
#include "kit/Misztikum.h"
#include "kit/NoiseQuad.h"
#include "kit/Overlays.h"
#include "kit/PartTime.h"
#include "kit/Passes.h"
#include "kit/Picture.h"
#include "kit/Quads.h"
#include "kit/VideoFilter.h"

void kitFrame(float x) {
    // The part time is worked out once from x and the music clock. Its quarter and eighth
    // fractions feed blendedShapes and misztikumPicture below.
    const PartTime p = partTimeOf(x, readMusicClock());
    defaultDrawState();
    drawPicture("Vendolin_szkroller2.jpg", 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.625f);
    partColor(p, 1.0f);
    blendedShapes(p, p.pt_frac4, 0.7f);
    misztikumPicture(x, p.pt_frac8);
    blur16Pass(0.5f, 0.3f);
    recordedBlur(x);
    hajnaliDesatPass(0.3f, 0.2f);
    invCopyPass();
    randomVideofilter(x, 0.4f, 2.0f);
    // The draw state goes back to its default after the effect passes, as at the frame's start,
    // before the overlays and the noise quad draw.
    defaultDrawState();
    blackOverlay(0.3f);
    colourOverlay({1.0f, 0.5f, 0.0f}, 0.5f, 0.5f);
    whiteOverlay(0.1f);
    noiseQuad(x);
}
