// Texture creators: the state each leaves, read back from GL.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "Framework/OpenGL/Texturing.h"
#include "GlHarness.h"
#include "TextureState.h"

using texstate::binding;
using texstate::level0;
using texstate::param;

namespace {

// Printed from inside a death test's exit, after the failure report: what the failed creator left.
void printBoundTexture2D() {
    // Runs through std::atexit in the death-test child, so its line follows the failure report,
    // and the regexes match on this fixed field order: binding, both filters, both wraps, then
    // level-0 width.
    std::fprintf(stderr, "bound=%d min=%d mag=%d wrapS=%d wrapT=%d width=%d\n", binding(GL_TEXTURE_BINDING_2D),
                 param(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER), param(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER),
                 param(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S), param(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T),
                 level0(GL_TEXTURE_2D, GL_TEXTURE_WIDTH));
}

// Shared fixture for the texture creator tests, each of which inspects whatever texture the
// creator left bound.
class TextureObjects : public testing::Test {
protected:
    void SetUp() override {
        // Death tests start a fresh copy of gl_tests, so the child has its own context.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        glharness::resetGlState();
        // The tests here bind 1D and cube-map textures, so both targets are set back to name 0 and
        // each test starts from the same binding on them.
        glBindTexture(GL_TEXTURE_1D, 0);
        glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    }
};

}  // namespace

// The (width, height, channels) form gives bound RGBA8 level-0 storage of exactly the requested
// size, linear filters and clamp on both axes, and raises no GL error.
TEST_F(TextureObjects, EmptyTextureHasClampedLinearStorageAndStaysBound) {
    const GLuint tex = newEmptyTexture(1280, 800, 4);
    EXPECT_NE(tex, 0u);
    EXPECT_EQ(binding(GL_TEXTURE_BINDING_2D), static_cast<GLint>(tex));
    EXPECT_EQ(level0(GL_TEXTURE_2D, GL_TEXTURE_WIDTH), 1280);
    EXPECT_EQ(level0(GL_TEXTURE_2D, GL_TEXTURE_HEIGHT), 800);
    EXPECT_EQ(level0(GL_TEXTURE_2D, GL_TEXTURE_INTERNAL_FORMAT), GL_RGBA8);
    EXPECT_EQ(param(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    EXPECT_EQ(param(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    EXPECT_EQ(param(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S), GL_CLAMP);
    EXPECT_EQ(param(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T), GL_CLAMP);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Channels map to formats as follows: 1 to LUMINANCE8, 2 to LUMINANCE8_ALPHA8, 3 to RGB8, 4 to
// RGBA8. The 2D (TexSize form) and 1D creators must agree for every count.
TEST_F(TextureObjects, ChannelCountChoosesTheInternalFormat) {
    struct Case {
        int channels;
        GLint internal;
    };
    for (const Case c : {Case{1, GL_LUMINANCE8}, Case{2, GL_LUMINANCE8_ALPHA8}, Case{3, GL_RGB8}, Case{4, GL_RGBA8}}) {
        newEmptyTexture(TexSize{8, 4}, c.channels);
        EXPECT_EQ(level0(GL_TEXTURE_2D, GL_TEXTURE_INTERNAL_FORMAT), c.internal) << c.channels;
        newTexture1D(16, c.channels);
        EXPECT_EQ(level0(GL_TEXTURE_1D, GL_TEXTURE_INTERNAL_FORMAT), c.internal) << c.channels;
    }
}

// In the child, 5 channels exits with code 1. The expected text requires a nonzero bound name, the
// filter and wrap values already applied, and width 0, so the parameters are set before the bad
// count is rejected and no image is uploaded.
TEST_F(TextureObjects, BadChannelCountFailsAfterParametersBeforeTheImage) {
    EXPECT_EXIT(
        {
            std::atexit(printBoundTexture2D);
            newEmptyTexture(64, 32, 5);
        },
        testing::ExitedWithCode(1),
        "Framework/OpenGL/Texturing:\\(299,2\\)-\\(303,20\\)\\|case.*bound=[1-9][0-9]* min=9729 mag=9729 "
        "wrapS=10496 wrapT=10496 width=0");
}

// The 1D creator binds to the 1D target with linear filters and sets clamp on S, the only wrap
// axis a 1D texture has.
TEST_F(TextureObjects, OneDimensionalTextureIsClampedOnS) {
    const GLuint tex = newTexture1D(800, 4);
    EXPECT_EQ(binding(GL_TEXTURE_BINDING_1D), static_cast<GLint>(tex));
    EXPECT_EQ(level0(GL_TEXTURE_1D, GL_TEXTURE_WIDTH), 800);
    EXPECT_EQ(level0(GL_TEXTURE_1D, GL_TEXTURE_INTERNAL_FORMAT), GL_RGBA8);
    EXPECT_EQ(param(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    EXPECT_EQ(param(GL_TEXTURE_1D, GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    EXPECT_EQ(param(GL_TEXTURE_1D, GL_TEXTURE_WRAP_S), GL_CLAMP);
}

// initTextureObject takes a name the caller generated, returns it bound with linear filters, and
// leaves wrap at GL's default repeat and level 0 empty (width 0). newTextureObject then makes and
// binds a different name.
TEST_F(TextureObjects, InitTextureObjectBindsOneNameWithLinearFilterAndDefaultWrap) {
    GLuint name = 0;
    glGenTextures(1, &name);
    const std::array<GLuint, 1> names{name};
    EXPECT_EQ(initTextureObject(names), name);
    EXPECT_EQ(binding(GL_TEXTURE_BINDING_2D), static_cast<GLint>(name));
    EXPECT_EQ(param(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    EXPECT_EQ(param(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    EXPECT_EQ(param(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S), GL_REPEAT);
    EXPECT_EQ(param(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T), GL_REPEAT);
    EXPECT_EQ(level0(GL_TEXTURE_2D, GL_TEXTURE_WIDTH), 0);
    const GLuint fresh = newTextureObject();
    EXPECT_NE(fresh, name);
    EXPECT_EQ(binding(GL_TEXTURE_BINDING_2D), static_cast<GLint>(fresh));
}

// Zero names and two names both end the process with code 1 and a pattern-match message. bound=0
// shows the count is checked before anything is bound.
TEST_F(TextureObjects, InitTextureObjectRefusesOtherCountsBeforeBinding) {
    for (const std::vector<GLuint>& names : {std::vector<GLuint>{}, std::vector<GLuint>{5, 6}}) {
        EXPECT_EXIT(
            {
                std::atexit(printBoundTexture2D);
                initTextureObject(names);
            },
            testing::ExitedWithCode(1),
            "Pattern match failure in do expression at Framework/OpenGL/Texturing:269:2-6.*bound=0 ")
            << names.size() << " names";
    }
}

// A repeat texture with 3 channels gets RGB8 and repeat on both axes. The depth creator binds a
// DEPTH_COMPONENT32 texture of the given width with linear filtering and clamp.
TEST_F(TextureObjects, RepeatAndDepthTextures) {
    newRepeatTexture(TexSize{32, 16}, 3);
    EXPECT_EQ(param(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S), GL_REPEAT);
    EXPECT_EQ(param(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T), GL_REPEAT);
    EXPECT_EQ(level0(GL_TEXTURE_2D, GL_TEXTURE_INTERNAL_FORMAT), GL_RGB8);

    const GLuint depth = newDepthTexture(TexSize{64, 32});
    EXPECT_EQ(binding(GL_TEXTURE_BINDING_2D), static_cast<GLint>(depth));
    EXPECT_EQ(level0(GL_TEXTURE_2D, GL_TEXTURE_INTERNAL_FORMAT), GL_DEPTH_COMPONENT32);
    EXPECT_EQ(level0(GL_TEXTURE_2D, GL_TEXTURE_WIDTH), 64);
    EXPECT_EQ(param(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    EXPECT_EQ(param(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S), GL_CLAMP);
    EXPECT_EQ(param(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T), GL_CLAMP);
}

TEST_F(TextureObjects, BorderTextureSetsColourAndClampToBorder) {
    newBorderTexture(Vec4{1, 0, 0, 1}, TexSize{18, 10}, 4);
    // Seeded with -1 so a read that writes nothing cannot match the expected colour.
    GLfloat colour[4] = {-1, -1, -1, -1};
    glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, colour);
    EXPECT_EQ((std::array<GLfloat, 4>{colour[0], colour[1], colour[2], colour[3]}),
              (std::array<GLfloat, 4>{1, 0, 0, 1}));
    EXPECT_EQ(param(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S), GL_CLAMP_TO_BORDER);
    EXPECT_EQ(param(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T), GL_CLAMP_TO_BORDER);
    EXPECT_EQ(param(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
}

// With false the creator uses nearest filtering and with true linear, and wrap is repeat. Texel i
// holds f(i) scaled to a byte: i/3 for i = 0..3 gives 0, 85, 170 and 255.
TEST_F(TextureObjects, GeneratedOneDimensionalTextureEncodesEachTexel) {
    const GLuint tex = generateTexture1D<PixelA8>(
        4, [](int i) { return static_cast<float>(i) / 3.0f; }, false);
    EXPECT_EQ(binding(GL_TEXTURE_BINDING_1D), static_cast<GLint>(tex));
    EXPECT_EQ(level0(GL_TEXTURE_1D, GL_TEXTURE_INTERNAL_FORMAT), GL_ALPHA8);
    EXPECT_EQ(level0(GL_TEXTURE_1D, GL_TEXTURE_WIDTH), 4);
    EXPECT_EQ(param(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER), GL_NEAREST);
    EXPECT_EQ(param(GL_TEXTURE_1D, GL_TEXTURE_MAG_FILTER), GL_NEAREST);
    EXPECT_EQ(param(GL_TEXTURE_1D, GL_TEXTURE_WRAP_S), GL_REPEAT);
    std::array<GLubyte, 4> texels{};
    // Packs bytes tightly so the four alpha bytes land at indices 0 to 3.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_1D, 0, GL_ALPHA, GL_UNSIGNED_BYTE, texels.data());
    EXPECT_EQ(texels, (std::array<GLubyte, 4>{0, 85, 170, 255}));

    generateTexture1D<PixelRGBA8>(
        2,
        [](int i) {
            return Vec4{1, 0.5f, 0, static_cast<float>(i)};
        },
        true);
    EXPECT_EQ(param(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    std::array<GLubyte, 8> rgba{};
    glGetTexImage(GL_TEXTURE_1D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // 0.5 encodes to 128 (127.5 rounded), and alpha i = 0 and 1 gives 0 and 255.
    EXPECT_EQ(rgba, (std::array<GLubyte, 8>{255, 128, 0, 0, 255, 128, 0, 255}));
}

// Each face texel holds the direction through its centre, stored signed: a component c becomes (c
// + 1) / 2 * 255. A component of 1/sqrt 3 ≈ 0.577 gives 201, -0.577 gives 54, and 0 gives 128.
TEST_F(TextureObjects, NormalCubeMapPointsEachTexelAwayFromTheCentre) {
    // 3 x 3 RGB faces: 9-byte rows, so the upload must not assume 4-byte row alignment.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    const GLuint cube = newNormalCubeMap<PixelRGB8S>(
        3, [](const Vec3& d) { return d; }, true);
    EXPECT_EQ(binding(GL_TEXTURE_BINDING_CUBE_MAP), static_cast<GLint>(cube));
    EXPECT_EQ(param(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    // The creator must leave GL_UNPACK_ALIGNMENT at the 4 the test set.
    EXPECT_EQ(binding(GL_UNPACK_ALIGNMENT), 4);
    struct Case {
        GLenum face;
        // Row-major index in the 3 x 3 face: 0 is corner (0, 0), 4 is the centre, 8 is the far
        // corner.
        std::size_t texel;  // row * 3 + column
        std::array<GLubyte, 3> rgb;
    };
    // Centre texels point along the face axis; corner (0, 0) of +X points to (1, 1, 1) / sqrt 3.
    for (const Case c : {Case{GL_TEXTURE_CUBE_MAP_POSITIVE_X, 4, {255, 128, 128}},
                         Case{GL_TEXTURE_CUBE_MAP_NEGATIVE_X, 4, {0, 128, 128}},
                         Case{GL_TEXTURE_CUBE_MAP_POSITIVE_Y, 4, {128, 255, 128}},
                         Case{GL_TEXTURE_CUBE_MAP_NEGATIVE_Z, 4, {128, 128, 0}},
                         Case{GL_TEXTURE_CUBE_MAP_POSITIVE_X, 0, {201, 201, 201}},
                         Case{GL_TEXTURE_CUBE_MAP_POSITIVE_Z, 8, {201, 54, 201}}}) {
        std::array<GLubyte, 27> face{};
        // Without alignment 1, each 9-byte row would be padded to 12 on readback and overrun the
        // 27-byte buffer.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(c.face, 0, GL_RGB, GL_UNSIGNED_BYTE, face.data());
        const std::array<GLubyte, 3> got{face[c.texel * 3], face[c.texel * 3 + 1], face[c.texel * 3 + 2]};
        EXPECT_EQ(got, c.rgb) << std::hex << c.face << " texel " << c.texel;
    }
}
