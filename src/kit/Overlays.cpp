// The overlay family: one blended plain quad in one colour.
#include "kit/Overlays.h"

#include "kit/Quads.h"
#include "platform/GL.h"

namespace {

void overlay(float r, float g, float b, float a) {
    projection2D();
    glEnable(GL_BLEND);
    // Texturing is turned off, so the quad takes only the current colour, whatever texture is
    // still bound.
    glDisable(GL_TEXTURE_2D);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(r, g, b, a);
    glBegin(GL_QUADS);
    plainQuad();
    glEnd();
    glDisable(GL_BLEND);
}

}  // namespace

void blackOverlay(float a) { overlay(0.0f, 0.0f, 0.0f, a); }

void whiteOverlay(float a) { overlay(1.0f, 1.0f, 1.0f, a); }

// k is applied twice. For example, a = 0.5 and k = 2 give alpha 2.0.
void colourOverlay(RgbTriple colour, float a, float k) { overlay(colour[0], colour[1], colour[2], (a * k) * k); }

void blackOverlaySquared(float a) { overlay(0.0f, 0.0f, 0.0f, a * a); }

// a = 0 gives full black, a = 1 gives nothing, and a = 0.5 leaves alpha 0.75.
void blackOverlayInverse(float a) { overlay(0.0f, 0.0f, 0.0f, 1.0f - a * a); }

void whiteOverlayScaled(float a, float k) { overlay(1.0f, 1.0f, 1.0f, (a * k) * k); }
