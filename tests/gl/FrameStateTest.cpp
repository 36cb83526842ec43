// The per-frame GL reset: what it sets on a context a frame left in disorder, and what it keeps.
#include <gtest/gtest.h>

#include <array>

#include "Framework/OpenGL/Base.h"
#include "GlHarness.h"
#include "TestProgram.h"

namespace {

using glharness::getInt;
using glharness::matrix;

// Both arrays run in step: bindings[t] is the query that reports what is bound to targets[t], so
// the tests use one index t for both.
constexpr std::array<GLenum, 3> targets{GL_TEXTURE_1D, GL_TEXTURE_2D, GL_TEXTURE_CUBE_MAP};
constexpr std::array<GLenum, 3> bindings{GL_TEXTURE_BINDING_1D, GL_TEXTURE_BINDING_2D, GL_TEXTURE_BINDING_CUBE_MAP};
// Units 0-3 are reset; unit 4 shows where the reset stops.
constexpr int unitsUsed = 5;

// Reads the S, T and R wrap modes of the texture bound to target on the active unit, in that
// order, so one expected mode can be compared against all three.
std::array<GLint, 3> wrapOf(GLenum target) {
    std::array<GLint, 3> wrap{};
    glGetTexParameteriv(target, GL_TEXTURE_WRAP_S, &wrap[0]);
    glGetTexParameteriv(target, GL_TEXTURE_WRAP_T, &wrap[1]);
    glGetTexParameteriv(target, GL_TEXTURE_WRAP_R, &wrap[2]);
    return wrap;
}

// Column by column, as matrix() returns them; scaledByTwo is what glScalef(2, 2, 2) makes of the
// identity.
constexpr std::array<float, 16> identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
constexpr std::array<float, 16> scaledByTwo{2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1};

// A frame's leftovers: every unit 0-4 with a texture of each target bound, enabled and clamped,
// texture matrices scaled on units 0 and 2 (2 active), a program, blending, culling, depth state
// and a scissor box that the reset must undo or keep.
class ResetFrameState : public testing::Test {
protected:
    // Builds the disorder and calls resetFrameState() last, so each test sees only what the reset
    // left behind.
    void SetUp() override {
        glharness::resetGlState();
        ASSERT_GE(getInt(GL_MAX_TEXTURE_UNITS), unitsUsed);
        // The expected viewport 96 0 1728 1080 follows from this size: a box 1.6 times as wide as
        // the height of 1080 is 1728 wide, leaving (1920 - 1728) / 2 = 96 pixels on each side.
        windowSizeVar.set({1920, 1080});
        glGenTextures(static_cast<GLsizei>(textures.size()), textures.data());
        for (int unit = 0; unit < unitsUsed; ++unit) {
            glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
            for (std::size_t t = 0; t < targets.size(); ++t) {
                // Names are laid out unit by unit, three per unit, at unit * 3 + t; textureOf uses
                // the same layout.
                glBindTexture(targets[t], textures[unit * targets.size() + t]);
                setWrapMode(targets[t], GL_CLAMP_TO_EDGE);
                glEnable(targets[t]);
            }
            // GL_REPLACE on every unit, so the test can tell that only unit 0 is set back to
            // GL_MODULATE.
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
            glMatrixMode(GL_TEXTURE);
            glLoadIdentity();
            if (unit == 0 || unit == 2) glScalef(2, 2, 2);
        }
        // The reset begins with unit 2 active; this is why unit 2's texture matrix is back to
        // identity while unit 0's stays scaled.
        glActiveTexture(GL_TEXTURE2);
        glMatrixMode(GL_PROJECTION);
        glScalef(2, 2, 2);
        glMatrixMode(GL_MODELVIEW);
        glScalef(2, 2, 2);
        // Left in projection mode, so the reset must be the thing that makes modelview current.
        glMatrixMode(GL_PROJECTION);
        glColor4f(0.25f, 0.5f, 0.75f, 0.5f);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
        glEnable(GL_CULL_FACE);
        glDisable(GL_DEPTH_TEST);
        glDepthFunc(GL_GREATER);
        glDepthMask(GL_FALSE);
        glEnable(GL_SCISSOR_TEST);
        glViewport(1, 2, 3, 4);
        // The clear colour, the blend function and the program set here are the ones the reset
        // must keep.
        glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
        program = glharness::linkPlainProgram();
        glUseProgram(program);
        resetFrameState();
    }

    // resetGlState touches only the active unit's 2D texture, so each unit is cleared here; going
    // from 4 down to 0 leaves unit 0 active afterwards.
    void TearDown() override {
        for (int unit = unitsUsed - 1; unit >= 0; --unit) {
            glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
            for (GLenum target : targets) {
                glDisable(target);
                glBindTexture(target, 0);
            }
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
            glMatrixMode(GL_TEXTURE);
            glLoadIdentity();
        }
        glDeleteTextures(static_cast<GLsizei>(textures.size()), textures.data());
        glDeleteProgram(program);
        // GL's initial values, which resetGlState does not set back.
        glBlendFunc(GL_ONE, GL_ZERO);
        glClearColor(0, 0, 0, 0);
        glDepthFunc(GL_LESS);
        glharness::resetGlState();
    }

    GLuint textureOf(int unit, std::size_t target) const { return textures[unit * targets.size() + target]; }

    std::array<GLuint, unitsUsed * targets.size()> textures{};
    GLuint program = 0;
};

TEST_F(ResetFrameState, LoadsIdentityMatricesWithModelViewCurrentAndWhiteColour) {
    EXPECT_EQ(getInt(GL_MATRIX_MODE), GL_MODELVIEW);
    EXPECT_EQ(matrix(GL_PROJECTION_MATRIX), identity);
    EXPECT_EQ(matrix(GL_MODELVIEW_MATRIX), identity);
    // Only the texture matrix of the unit active when the reset began is reset.
    glActiveTexture(GL_TEXTURE2);
    EXPECT_EQ(matrix(GL_TEXTURE_MATRIX), identity);
    glActiveTexture(GL_TEXTURE0);
    EXPECT_EQ(matrix(GL_TEXTURE_MATRIX), scaledByTwo);
    std::array<float, 4> colour{};
    glGetFloatv(GL_CURRENT_COLOR, colour.data());
    EXPECT_EQ(colour, (std::array<float, 4>{1, 1, 1, 1}));
}

// After the reset unit 0 is active; units 0 to 3 are disabled and set to repeat but keep their
// bindings, and unit 4 stays exactly as SetUp left it.
TEST_F(ResetFrameState, DisablesTargetsAndRepeatsTheBoundTexturesOfUnits0To3) {
    EXPECT_EQ(getInt(GL_ACTIVE_TEXTURE), GL_TEXTURE0);
    for (int unit = 0; unit < unitsUsed; ++unit) {
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
        const bool reset = unit < 4;
        for (std::size_t t = 0; t < targets.size(); ++t) {
            SCOPED_TRACE(testing::Message() << "unit " << unit << " target " << t);
            EXPECT_EQ(glIsEnabled(targets[t]), reset ? GL_FALSE : GL_TRUE);
            EXPECT_EQ(getInt(bindings[t]), static_cast<GLint>(textureOf(unit, t)));
            const GLint wrap = reset ? GL_REPEAT : GL_CLAMP_TO_EDGE;
            EXPECT_EQ(wrapOf(targets[t]), (std::array<GLint, 3>{wrap, wrap, wrap}));
        }
        GLint envMode = 0;
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &envMode);
        EXPECT_EQ(envMode, unit == 0 ? GL_MODULATE : GL_REPLACE) << "unit " << unit;
    }
    glActiveTexture(GL_TEXTURE0);
}

TEST_F(ResetFrameState, SetsDepthBlendCullAndTheCentredViewport) {
    EXPECT_EQ(glIsEnabled(GL_BLEND), GL_FALSE);
    EXPECT_EQ(glIsEnabled(GL_CULL_FACE), GL_FALSE);
    EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST), GL_TRUE);
    EXPECT_EQ(getInt(GL_DEPTH_FUNC), GL_LESS);
    EXPECT_EQ(getInt(GL_DEPTH_WRITEMASK), GL_TRUE);
    EXPECT_EQ(glIsEnabled(GL_SCISSOR_TEST), GL_FALSE);
    std::array<GLint, 4> viewport{};
    glGetIntegerv(GL_VIEWPORT, viewport.data());
    EXPECT_EQ(viewport, (std::array<GLint, 4>{96, 0, 1728, 1080}));
}

TEST_F(ResetFrameState, KeepsTheProgramBlendFunctionAndClearColour) {
    EXPECT_EQ(getInt(GL_CURRENT_PROGRAM), static_cast<GLint>(program));
    EXPECT_EQ(getInt(GL_BLEND_SRC_RGB), GL_ONE);
    EXPECT_EQ(getInt(GL_BLEND_DST_RGB), GL_ONE);
    std::array<float, 4> clear{};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear.data());
    EXPECT_EQ(clear, (std::array<float, 4>{0, 1, 0, 1}));
}

TEST(SetWrapMode, SetsSTAndROfTheBoundTextureOnEveryTarget) {
    glharness::resetGlState();
    for (GLenum target : targets) {
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(target, texture);
        // Each mode overwrites the one before, so every check sees the value of the latest call.
        for (GLint mode : {GL_CLAMP_TO_EDGE, GL_MIRRORED_REPEAT, GL_REPEAT}) {
            setWrapMode(target, mode);
            EXPECT_EQ(wrapOf(target), (std::array<GLint, 3>{mode, mode, mode})) << "target " << target;
        }
        glBindTexture(target, 0);
        glDeleteTextures(1, &texture);
    }
}

}  // namespace
