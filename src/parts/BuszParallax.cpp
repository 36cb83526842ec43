// The bus parallax layer's rectangle.
#include "parts/BuszParallax.h"

#include "parts/PictureDraw.h"
#include "platform/GL.h"

#include <cmath>

// The fields run in order: u offset, v offset, u size, v size, x, y, half width, half height. The
// half width grows from 0.4 to 0.9 over 8 beats, with the height at 1/1.5 of it. The squared frac1
// term lowers y by 0.025 at each beat edge and by nothing at mid-beat.
PictureQuad buszParallaxQuad(float frac1, float frac2, float frac8) {
    const float hw = 0.4f + 0.5f * frac8;
    return PictureQuad{0.0f,
                       0.0f,
                       1.0f + 0.05f * frac2,
                       1.0f - 0.05f * frac2,
                       0.15f * (0.5f - frac2) + 0.3f * (1.0f - frac8) - 0.05f,
                       0.05f + 0.25f * (0.8f - frac8) + 0.08f * (0.5f - frac2) - 0.1f * powf(0.5f - frac1, 2.0f),
                       hw,
                       hw / 1.5f};
}

void buszParallax(const PartTime& t) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    drawPictureQuad("busz1_layer.png", buszParallaxQuad(t.pt_frac1, t.pt_frac2, t.pt_frac8));
    glDisable(GL_BLEND);
}
