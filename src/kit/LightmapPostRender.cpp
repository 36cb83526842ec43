// The square-grid background of the intro.
#include "kit/LightmapPostRender.h"

#include <cmath>

#include "Postprocess/Lightmaps/ShapeGrids.h"
#include "Postprocess/Postprocess.h"
#include "base/MathConstants.h"
#include "kit/Helpers.h"
#include "kit/Overlays.h"
#include "kit/Passes.h"
#include "kit/Quads.h"
#include "platform/GL.h"
#include "state/Recording.h"

float lightmapGridScale(float frac8) {
    const float w = std::sin((frac8 * 2.0f) * pi);
    // The result is 1.1 + 0.45 |sin(2 pi f)|, so it ranges from 1.1 to 1.55 and peaks twice per
    // eight beats. For example, f = 0.25 gives 1.55 and f = 0.5 gives 1.1.
    return w < 0.0f ? (-w) * 0.45f + 1.1f : w * 0.45f + 1.1f;
}

// For example, e = 0.7 with c0 = 0.5 is clamped to 1, and e = 0.2 with c0 = 0.3 gives 0.5.
float lightmapBlurStrength(float e, float c0) { return 1.0f <= e + c0 ? 1.0f : e + c0; }

float lightmapBlurDirection(float c21, float x) {
    const float q = x / 16.0f;
    // For example, x = 24 gives q = 1.5, whose fractional part 0.5 adds pi to c21.
    return c21 + ((q - std::floor(q)) * 2.0f) * pi;
}

void lightmapPostRender(const PartTime& p, float e, float a) {
    // Controller 0 first, then 21, at the music position the part time was read at.
    const float c0 = recordedValueAtPosition(p.pt_clock.mc_positionMs, "blur", 0);
    const float c21 = recordedValueAtPosition(p.pt_clock.mc_positionMs, "blur", 21);
    const float x = p.pt_x;
    const float frac8 = p.pt_frac8;
    const float strength = lightmapBlurStrength(e, c0);
    const float direction = lightmapBlurDirection(c21, x);
    renderWithPostprocess({
        NormalRender{[x, frac8] {
            glClear(colorClear);
            GLint mode = GL_MODELVIEW;
            glGetIntegerv(GL_MATRIX_MODE, &mode);
            glPushMatrix();
            const float v = lightmapGridScale(frac8);
            // The vertical scale is divided by 1.6, so v = 1.55 scales y by about 0.97.
            glScalef(v, v / 1.6f, 1.0f);
            // The grid's phase runs backwards four times as fast as the part time. For example, x
            // = 2 gives -8.
            renderSquareGrid(0.7f, -(x * 4.0f), 0.4f);
            glMatrixMode(static_cast<GLenum>(mode));
            glPopMatrix();
        }},
        PostProcessPrime{[strength, direction] { blur16Pass(strength, direction); }},
        PostProcess{invCopyPass},
    });
    // The drawing state is reset after the post-processing chain and before the overlay, so the
    // overlay starts from the default state.
    defaultDrawState();
    blackOverlay(a);
}
