// The lightmap pass on a real context: it renders into its own textures, adds the noise layer and
// subtracts the picture, gives the caller's state back, and stops when its resources are missing.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../support/ErrorText.h"
#include "Framework/OpenGL/Shader.h"
#include "Framework/OpenGL/Texturing.h"
#include "LightmapGl.h"
#include "Postprocess/Lightmaps/LightmapPass.h"
#include "TextureState.h"
#include "state/GlobalState.h"

using namespace lightmapgl;
using glharness::matrix;
using glharness::Rgba;

TEST_F(LightmapGl, ThePassRendersIntoItsOwnTexturesAndGivesTheStateBack) {
    GLuint framebuffer = 0;
    glGenFramebuffersEXT(1, &framebuffer);
    const GLuint noise = flatTexture(256, GL_LUMINANCE, {64, 0, 0, 0});
    const GLuint grey = flatTexture(2, GL_RGBA, {128, 128, 128, 255});
    const GLuint callerTexture = flatTexture(2, GL_RGBA, {255, 255, 255, 255});
    const SlotFor<GLuint> framebufferSlot(postFramebufferVar, framebuffer);
    const SlotFor<GLuint> noiseSlot(noiseTextureVar, noise);
    const SlotFor<GLuint> lightmapA(lightmapTextureAVar, std::nullopt);
    const SlotFor<GLuint> lightmapB(lightmapTextureBVar, std::nullopt);
    const SlotFor<std::map<std::string, Tex>> cache(textureCache,
                                                    std::map<std::string, Tex>{{"grey.png", Tex{grey, {2, 2}}}});
    const SlotFor<std::optional<std::string>> program(currentProgramVar, std::optional<std::string>("caller"));

    // The caller's state, none of it what the pass works in.
    glViewport(10, 20, 100, 50);
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glMatrixMode(GL_PROJECTION);
    glOrtho(-2, 2, -1, 1, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glTranslatef(0.1f, 0.2f, 0.0f);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, callerTexture);
    glColor4f(0.1f, 0.2f, 0.3f, 0.4f);
    const std::array<GLfloat, 16> callerProjection = matrix(GL_PROJECTION_MATRIX);
    const std::array<GLfloat, 16> callerModelview = matrix(GL_MODELVIEW_MATRIX);
    const std::array<GLfloat, 4> callerColour = currentColour();

    struct Seen {
        std::array<GLint, 4> s_viewport;
        GLint s_framebuffer;
        std::array<GLfloat, 16> s_projection;
        std::array<GLfloat, 16> s_modelview;
        bool s_depth;
        bool s_cull;
        GLint s_program;
        std::array<GLfloat, 4> s_colour;
    } seen{};
    // Content: the left half of the unit square in (0.25, 0.5, 0.75), texturing off.
    const auto content = [&] {
        seen = {viewport(),
                texstate::binding(GL_FRAMEBUFFER_BINDING_EXT),
                matrix(GL_PROJECTION_MATRIX),
                matrix(GL_MODELVIEW_MATRIX),
                enabled(GL_DEPTH_TEST),
                enabled(GL_CULL_FACE),
                texstate::binding(GL_CURRENT_PROGRAM),
                currentColour()};
        glDisable(GL_TEXTURE_2D);
        glColor3f(0.25f, 0.5f, 0.75f);
        glRectf(-1.0f, -1.0f, 0.0f, 1.0f);
    };

    renderIntoLightmap(0.25f, false, std::nullopt, content);

    // The content ran in the unit frame on the lightmap, with no depth and no culling.
    EXPECT_EQ(seen.s_viewport, (std::array<GLint, 4>{0, 0, 1024, 1024}));
    EXPECT_EQ(seen.s_framebuffer, GLint(framebuffer));
    EXPECT_EQ(seen.s_projection, (std::array<GLfloat, 16>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1}));
    EXPECT_EQ(seen.s_modelview, identity);
    EXPECT_FALSE(seen.s_depth);
    EXPECT_FALSE(seen.s_cull);
    EXPECT_EQ(seen.s_program, 0);
    EXPECT_EQ(seen.s_colour, (std::array<GLfloat, 4>{1, 1, 1, 1}));

    // Both textures were created at 1024 x 1024, and the pass drew into A.
    ASSERT_TRUE(lightmapTextureAVar.isFilled());
    ASSERT_TRUE(lightmapTextureBVar.isFilled());
    const GLuint textureA = lightmapTextureAVar.get();
    const GLuint textureB = lightmapTextureBVar.get();
    EXPECT_NE(textureA, textureB);
    glBindTexture(GL_TEXTURE_2D, textureB);
    EXPECT_EQ(texstate::level0(GL_TEXTURE_2D, GL_TEXTURE_WIDTH), 1024);
    EXPECT_EQ(texstate::level0(GL_TEXTURE_2D, GL_TEXTURE_HEIGHT), 1024);
    glBindTexture(GL_TEXTURE_2D, callerTexture);

    // The caller's state is back.
    EXPECT_EQ(viewport(), (std::array<GLint, 4>{10, 20, 100, 50}));
    EXPECT_EQ(texstate::binding(GL_FRAMEBUFFER_BINDING_EXT), 0);
    EXPECT_EQ(matrix(GL_PROJECTION_MATRIX), callerProjection);
    EXPECT_EQ(matrix(GL_MODELVIEW_MATRIX), callerModelview);
    EXPECT_EQ(texstate::binding(GL_MATRIX_MODE), GL_MODELVIEW);
    EXPECT_TRUE(enabled(GL_CULL_FACE));
    EXPECT_TRUE(enabled(GL_DEPTH_TEST));
    EXPECT_EQ(texstate::binding(GL_DEPTH_FUNC), GL_LEQUAL);
    EXPECT_TRUE(enabled(GL_BLEND));
    EXPECT_EQ(texstate::binding(GL_BLEND_SRC_RGB), GL_SRC_ALPHA);
    EXPECT_EQ(texstate::binding(GL_BLEND_DST_RGB), GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_TRUE(enabled(GL_TEXTURE_2D));
    EXPECT_EQ(texstate::binding(GL_TEXTURE_BINDING_2D), GLint(callerTexture));
    EXPECT_EQ(currentColour(), callerColour);
    EXPECT_EQ(currentProgramVar.get(), std::optional<std::string>("caller"));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    // Content plus 0.25 of the noise texel (64): about 16 added everywhere.
    const std::vector<std::uint8_t> a = textureBytes(textureA);
    expectNear(texel(a, 100, 500), {64 + 16, 128 + 16, 191 + 16}, 2, "A left");
    expectNear(texel(a, 900, 500), {16, 16, 16}, 2, "A right");

    // Into B with the grey picture and no noise: 0.5 * (1 - 0.5) = 0.25 subtracted. The caller's
    // blend equation comes back too.
    glBlendEquation(GL_MAX);
    renderIntoLightmap(0.0f, true, std::string("grey.png"), content);
    EXPECT_EQ(texstate::binding(GL_BLEND_EQUATION_RGB), GL_MAX);
    const std::vector<std::uint8_t> b = textureBytes(textureB);
    expectNear(texel(b, 100, 500), {0, 128 - 64, 191 - 64}, 2, "B left");
    expectNear(texel(b, 900, 500), {0, 0, 0}, 2, "B right");
    EXPECT_EQ(textureBytes(textureA), a);  // the other lightmap is not touched
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    // The layers' streams at music time 0: white for the content, the noise quad at the table's
    // offsets N[333] and N[517] spanning four units, the picture from (0, 0.3) spanning one.
    shapeEmitterVar.set(stateRecorder());
    emitted.clear();
    renderIntoLightmap(0.5f, false, std::string("grey.png"), [] {});
    shapeEmitterVar.set(glShapeEmitter());
    std::vector<std::array<float, 4>> colours;
    for (const Emitted& e : emitted) {
        if (e.e_kind == 'c') colours.push_back({e.e_a, e.e_b, e.e_c, 0});
    }
    EXPECT_EQ(colours, (std::vector<std::array<float, 4>>{{1, 1, 1, 0}, {0.5f, 0.5f, 0.5f, 0}, {1, 1, 1, 0}}));
    const float r1 = randomFloat(333);
    const float r2 = randomFloat(517);
    const float v = 0.3f;
    EXPECT_EQ(texCoords(),
              (std::vector<std::array<float, 2>>{
                  {r1, r2 + 4}, {r1, r2}, {r1 + 4, r2}, {r1 + 4, r2 + 4}, {0, v + 1}, {0, v}, {1, v}, {1, v + 1}}));

    glDeleteFramebuffersEXT(1, &framebuffer);
    const GLuint created[] = {textureA, textureB, noise, grey, callerTexture};
    glDeleteTextures(5, created);
}

TEST_F(LightmapGl, ThePassStopsWithAMessageWhenItsResourcesAreMissing) {
    const SlotFor<GLuint> noFramebuffer(postFramebufferVar, std::nullopt);
    bool ran = false;
    EXPECT_EQ(errorOf([&] { renderIntoLightmap(0.0f, false, std::nullopt, [&] { ran = true; }); }),
              "renderIntoLightmap: the post-processing framebuffer has not been created");

    GLuint framebuffer = 0;
    glGenFramebuffersEXT(1, &framebuffer);
    const SlotFor<GLuint> someFramebuffer(postFramebufferVar, framebuffer);
    const SlotFor<GLuint> noNoise(noiseTextureVar, std::nullopt);
    EXPECT_EQ(errorOf([&] { renderIntoLightmap(0.5f, false, std::nullopt, [&] { ran = true; }); }),
              "renderIntoLightmap: the noise texture has not been created");
    EXPECT_FALSE(ran);
    EXPECT_EQ(viewport(), (std::array<GLint, 4>{0, 0, glharness::windowWidth, glharness::windowHeight}));
    glDeleteFramebuffersEXT(1, &framebuffer);
}
