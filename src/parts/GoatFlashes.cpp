// The goat flashes pass through the second cube part's grade but sit on top of the first part's
// blur, so the same operation serves both, drawn wherever the caller puts it.
#include "parts/GoatFlashes.h"

#include <cmath>

#include "Framework/OpenGL/Shader.h"
#include "Framework/OpenGL/Texturing.h"
#include "kit/Quads.h"
#include "kit/Uniforms.h"
#include "platform/GL.h"

bool goatFlashActive(float x) {
    return (87.0f <= x && x < 88.0f) || (95.0f <= x && x < 96.0f) || (103.0f <= x && x < 104.0f) ||
           (111.0f <= x && x < 112.0f);
}

float goatFlashScale(float p) { return 1.25f - 0.45f * p; }

float goatFlashOpacity(float p) { return std::pow(p, 1.3f); }

void drawMasked(const char* image, const char* mask, float opacity) {
    const GLuint imageObject = getTexture(image).tex_object;
    const GLuint maskObject = getTexture(mask).tex_object;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, imageObject);
    glEnable(GL_TEXTURE_2D);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, maskObject);
    glEnable(GL_TEXTURE_2D);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    useProgramByName("masked");
    setUniformInt("masked", "im", 0);
    setUniformInt("masked", "mask", 1);
    setUniformFloat("masked", "opacity", opacity);
    glBegin(GL_QUADS);
    texturedQuadFlipped();
    glEnd();
    useNoProgram();
    glDisable(GL_BLEND);
    glActiveTexture(GL_TEXTURE1);
    glDisable(GL_TEXTURE_2D);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_TEXTURE_2D);
}

void goatFlashes(float x, float p) {
    if (!goatFlashActive(x)) return;
    const float c = goatFlashScale(p);
    glScalef(c, c, c);
    drawMasked("kecske.jpg", "kecske_mask.jpg", goatFlashOpacity(p));
    // Not a push and pop: the flash leaves the identity, whatever the caller had.
    glLoadIdentity();
}
