// The blur, desaturation and colouring passes.
#include "kit/Passes.h"

#include <cmath>

#include "Framework/OpenGL/Shader.h"
#include "base/MathConstants.h"
#include "kit/Quads.h"
#include "kit/Uniforms.h"
#include "platform/GL.h"
#include "state/Recording.h"

Vec2 blurVector(float s, float d) {
    // s = 1 gives a length of 0.95^2.7 * 0.008 ≈ 0.0070. s = 0 gives a zero vector, so there is no
    // blur.
    const float r = std::pow(s * 0.95f, 2.7f) * 0.008f;
    // d = 0.5 points along +x. Raising d turns the vector clockwise by 1.3 pi per unit of d.
    const float theta = -(((0.65f * (d - 0.5f)) * 2.0f) * pi);
    return Vec2{r * std::cos(theta), r * std::sin(theta)};
}

void blur16Pass(float s, float d) {
    useProgramByName("blur16");
    setUniformInt("blur16", "tex", 0);
    setUniformVec2("blur16", "dv", blurVector(s, d));
    glBegin(GL_QUADS);
    texturedQuad();
    glEnd();
}

void recordedBlur(float x) { recordedBlurAt(readMusicClock(), x); }

void recordedBlurAt(const MusicClock& clock, float x) {
    // Controller 1, then 21: each read moves its own cursor.
    const float strength = recordedValueAtPosition(clock.mc_positionMs, "blur", 1);
    const float direction = recordedValueAtPosition(clock.mc_positionMs, "blur", 21);
    // The x term is added to d before blurVector scales d by 1.3 pi, so it turns with the same
    // factor as the recorded direction.
    blur16Pass(strength, direction + ((x / 16.0f) * 2.0f) * pi);
}

void hajnaliDesatPass(float desat, float darken) {
    useProgramByName("hajnali_desat");
    setUniformInt("hajnali_desat", "tex", 0);
    // Only program state is set here; the caller must draw its own quad while this program is
    // current.
    setUniformFloat("hajnali_desat", "desat", desat);
    setUniformFloat("hajnali_desat", "darken", darken);
}

void szinezoPass() {
    useProgramByName("szinezo");
    setUniformInt("szinezo", "tex", 0);
    setUniformFloat("szinezo", "boost_saturation", 1.2f);
    setUniformFloat("szinezo", "hue_offset", 0.5f);
    glBegin(GL_QUADS);
    // These are the same corners and t values as texturedQuadFlipped, started from the bottom-left
    // corner.
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(-1.0f, -1.0f);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(-1.0f, 1.0f);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(1.0f, 1.0f);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(1.0f, -1.0f);
    glEnd();
}

void szinezoPassWith(float) { szinezoPass(); }
