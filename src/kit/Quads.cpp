// Fixed quads, the drawing-state reset and the inverted-copy pass.
#include "kit/Quads.h"

#include <cmath>

#include "Framework/OpenGL/GLHelpers.h"
#include "Framework/OpenGL/Shader.h"
#include "audio/Audio.h"
#include "audio/BeatClock.h"
#include "base/MathConstants.h"
#include "kit/Uniforms.h"
#include "platform/GL.h"
#include "state/GlobalState.h"

void texturedQuad() {
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(-1.0f, 1.0f);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(-1.0f, -1.0f);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(1.0f, -1.0f);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(1.0f, 1.0f);
}

void texturedQuadFlipped() {
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(-1.0f, 1.0f);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(-1.0f, -1.0f);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(1.0f, -1.0f);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(1.0f, 1.0f);
}

// These vertices are wound clockwise, while texturedQuad's are counter-clockwise. The difference
// only shows when face culling is on.
void plainQuad() {
    glVertex2f(-1.0f, -1.0f);
    glVertex2f(-1.0f, 1.0f);
    glVertex2f(1.0f, 1.0f);
    glVertex2f(1.0f, -1.0f);
}

void defaultDrawState() {
    useNoProgram();
    projection2D();
    // The GL_TEXTURE_2D enable is per texture unit, so making unit 0 active first decides which
    // unit gets texturing turned off.
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
}

void invCopyPass() {
    useProgramByName("inv_copy");
    setUniformInt("inv_copy", "tex", 0);
}

void resetMatrices() {
    // The projection matrix is reset last, so it stays the current matrix mode. Callers that go on
    // to transform with model-view must switch back first.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
}

void plainQuadPrimitive() {
    glBegin(GL_QUADS);
    plainQuad();
    glEnd();
}

void beatDisc() {
    const float beat = readMusicClock().mc_beat;
    const bool recording = recordingVar.get();
    const BeatRange range = beatRangeVar.get();
    // All three values are read before any check. The negated comparisons also return early when
    // the beat or a bound is NaN.
    if (!recording) return;
    if (!(beat >= range.br_start)) return;
    if (!(beat < range.br_end)) return;
    projection2D();
    useNoProgram();
    glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
    glBegin(GL_TRIANGLE_FAN);
    glVertex2f(0.75f, 0.45f);
    // i runs from 0 to 32 in steps of pi/16, giving 33 rim vertices. The last one repeats the
    // first and closes the fan at radius 0.065.
    for (int i = 0; i <= 32; ++i) {
        const float angle = static_cast<float>(i) * pi / 16.0f;
        glVertex2f(0.75f + 0.065f * std::cos(angle), 0.45f + 0.065f * std::sin(angle));
    }
    glEnd();
}
