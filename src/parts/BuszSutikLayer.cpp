// The zooming backdrop's quad.
#include "parts/BuszSutikLayer.h"

#include "parts/PictureDraw.h"

// At frac 0 the window is 0.95 by 1.52, reaching 1 by 1.6 at the beat's end; the smaller window
// shows the picture larger.
PictureQuad buszSutikQuad(float frac1) {
    const float z = 1.0f - 0.05f * (1.0f - frac1);
    return PictureQuad{0.0f, 0.0f, z, 1.6f * z, 0.0f, 0.0f, 1.0f, 1.0f};
}

void buszSutikLayer(const PartTime& t) { drawPictureQuad("busz_sutik.jpg", buszSutikQuad(t.pt_frac1)); }
