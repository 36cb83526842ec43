// The second half's own layers against a real GL context: the state the dice picture, the goat
// flashes and the shaking pictures leave, and the masked program's uniforms.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "Framework/OpenGL/Shader.h"
#include "Framework/OpenGL/Texturing.h"
#include "GlHarness.h"
#include "KitResources.h"
#include "kit/Quads.h"
#include "parts/DobokockaLayer.h"
#include "parts/GoatFlashes.h"
#include "parts/Shaky.h"

namespace {

using glharness::getInt;

// Reads the current modelview matrix through the harness, so a test can compare it element by
// element before and after a layer draws.
std::array<GLfloat, 16> modelView() { return glharness::matrix(GL_MODELVIEW_MATRIX); }

class SecondHalfLayers : public testing::Test {
protected:
    // Loads the five pictures once for the whole suite from "Data/", skipping any name the texture
    // cache already holds, so getTexture in the tests below finds them.
    static void SetUpTestSuite() {
        kittest::prepareKitResources();
        for (const char* name :
             {"dobokockak.png", "kecske.jpg", "kecske_mask.jpg", "brimvale.png", "nemtorta_dino.png"})
            if (!textureCache.get().contains(name))
                textureCache.getMut().insert_or_assign(name, loadTexture(std::string("Data/") + name));
    }
    // Each test starts from reset GL state and the default draw state. It then drains the error
    // queue, so the TearDown check sees only errors the test itself raised.
    void SetUp() override {
        glharness::resetGlState();
        kittest::prepareKitResources();
        defaultDrawState();
        // glGetError hands back one recorded error per call, so it is called until it reports
        // none.
        while (glGetError() != GL_NO_ERROR) {
        }
    }
    // Any GL error a test leaves behind fails that test.
    void TearDown() override { EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)); }
};

// The caller's translation and its colour (0.2, 0.3, 0.4, 0.5) are set first. The dice layer must
// restore the matrix exactly and still leave opaque white, blending off and 2-D texturing off.
TEST_F(SecondHalfLayers, DicePictureRestoresTheMatrixAndLeavesWhiteWithoutBlending) {
    glTranslatef(0.25f, 0.0f, 0.0f);
    const auto before = modelView();
    glColor4f(0.2f, 0.3f, 0.4f, 0.5f);
    dobokockaLayer(0.3f, -0.2f, 0.8f, 1.2f);
    EXPECT_EQ(modelView(), before);
    std::array<GLfloat, 4> colour{};
    glGetFloatv(GL_CURRENT_COLOR, colour.data());
    EXPECT_EQ(colour, (std::array<GLfloat, 4>{1, 1, 1, 1}));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
}

// These four x values are the ones the test treats as outside the flash windows. Under the
// caller's 2x scale, each call must leave the matrix unchanged and program 0 bound.
TEST_F(SecondHalfLayers, GoatFlashTouchesNothingOutsideItsWindows) {
    glScalef(2.0f, 2.0f, 1.0f);
    const auto scaled = modelView();
    for (const float x : {86.999f, 88.0f, 100.0f, 112.0f}) {
        goatFlashes(x, 0.5f);
        EXPECT_EQ(modelView(), scaled) << x;
        EXPECT_EQ(getInt(GL_CURRENT_PROGRAM), 0) << x;
    }
}

// At x = 103.5 the flash draws, and it leaves more state behind than it found. The modelview
// becomes the identity instead of the caller's scale, and no program is bound or recorded by name.
// Unit 0 is active with the goat picture bound, and unit 1 holds the mask; texturing and blending
// are off on both units.
TEST_F(SecondHalfLayers, GoatFlashLeavesTheIdentityAndItsTexturesBound) {
    glScalef(2.0f, 2.0f, 1.0f);
    goatFlashes(103.5f, 0.5f);
    EXPECT_EQ(modelView(), (std::array<GLfloat, 16>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
    EXPECT_EQ(getInt(GL_CURRENT_PROGRAM), 0);
    EXPECT_FALSE(currentProgramVar.get().has_value());
    EXPECT_EQ(getInt(GL_ACTIVE_TEXTURE), GL_TEXTURE0);
    EXPECT_EQ(static_cast<GLuint>(getInt(GL_TEXTURE_BINDING_2D)), getTexture("kecske.jpg").tex_object);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    // The binding and enable state are per texture unit, so unit 1 is selected to query them. Unit
    // 0 is then selected again, so the later blend check and later tests see it active.
    glActiveTexture(GL_TEXTURE1);
    EXPECT_EQ(static_cast<GLuint>(getInt(GL_TEXTURE_BINDING_2D)), getTexture("kecske_mask.jpg").tex_object);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    glActiveTexture(GL_TEXTURE0);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    // The masked program keeps the values of the flash: units 0 and 1, opacity 0.5^1.3.
    const GLuint masked = programObject("masked");
    GLint unit = -1;
    glGetUniformiv(masked, glGetUniformLocation(masked, "im"), &unit);
    EXPECT_EQ(unit, 0);
    glGetUniformiv(masked, glGetUniformLocation(masked, "mask"), &unit);
    EXPECT_EQ(unit, 1);
    GLfloat opacity = -1.0f;
    glGetUniformfv(masked, glGetUniformLocation(masked, "opacity"), &opacity);
    // 0.5^1.3 is about 0.406, the flash strength 0.5 raised to 1.3.
    EXPECT_FLOAT_EQ(opacity, std::pow(0.5f, 1.3f));
}

// The caller's alpha of 0.25 must survive both shaking pictures, with blending and texturing off
// afterwards.
TEST_F(SecondHalfLayers, ShakingPicturesKeepTheCallersColourAndTurnBlendingOff) {
    glColor4f(1.0f, 1.0f, 1.0f, 0.25f);
    shakyPicture(96.0f, 0.5f, 0.35f);
    shakyDino(0.3f, 192.0f, 0.6f, 0.6f);
    std::array<GLfloat, 4> colour{};
    glGetFloatv(GL_CURRENT_COLOR, colour.data());
    EXPECT_FLOAT_EQ(colour[3], 0.25f);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
}

}  // namespace
