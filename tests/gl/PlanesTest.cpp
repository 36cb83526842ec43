// The full-frame layers on a real context: the wash covers the frame in one flat colour, and the
// noise and picture planes span their textures where their streams say.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Framework/OpenGL/Texturing.h"
#include "LightmapGl.h"
#include "Postprocess/Lightmaps/Planes.h"
#include "TextureState.h"
#include "state/GlobalState.h"

using namespace lightmapgl;
using glharness::matrix;
using glharness::Rgba;

// ---- flat colour wash ----

TEST_F(LightmapGl, TheWashCoversTheFrameInOneFlatColour) {
    const GLuint texture = flatTexture(2, GL_RGBA, {0, 0, 0, 255});
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    colourWash({0.2f, 0.4f, 0.6f});
    EXPECT_FALSE(enabled(GL_TEXTURE_2D));
    EXPECT_EQ(currentColour(), (std::array<GLfloat, 4>{0.2f, 0.4f, 0.6f, 1.0f}));
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{319, 199}, std::pair{160, 100}}) {
        expectNear(glharness::readPixel(x, y), {51, 102, 153}, 1, "wash");
    }
    glDeleteTextures(1, &texture);
}

// ---- noise and picture planes ----

TEST_F(LightmapGl, NoiseAndPicturePlanesSpanTheirTextures) {
    const GLuint noise = flatTexture(4, GL_LUMINANCE, {200, 0, 0, 0});
    const SlotFor<GLuint> noiseSlot(noiseTextureVar, noise);
    shapeEmitterVar.set(stateRecorder());

    const float r1 = randomFloat(333);
    const float r2 = randomFloat(517);
    const struct {
        float zoom;
        float span;
    } zooms[] = {{0.0f, 4.0f}, {0.75f, 1.0f}, {1.0f, 0.0f}, {1.5f, -2.0f}};
    for (const auto& z : zooms) {
        emitted.clear();
        glEnable(GL_BLEND);
        renderNoisePlane({1.0f, 0.5f, 0.25f}, z.zoom, 2.0f);
        EXPECT_EQ(texCoords(), (std::vector<std::array<float, 2>>{
                                   {r1, r2 + z.span}, {r1, r2}, {r1 + z.span, r2}, {r1 + z.span, r2 + z.span}}))
            << z.zoom;
        EXPECT_EQ(emitted.front().e_kind, 'c');
        EXPECT_EQ((std::array<float, 3>{emitted.front().e_a, emitted.front().e_b, emitted.front().e_c}),
                  (std::array<float, 3>{2.0f, 1.0f, 0.5f}));
        EXPECT_TRUE(enabled(GL_TEXTURE_2D));
        EXPECT_FALSE(enabled(GL_BLEND));
        EXPECT_EQ(texstate::binding(GL_TEXTURE_BINDING_2D), GLint(noise));
    }
    emitted.clear();
    renderWhiteNoisePlane(0.0f, 0.5f);
    EXPECT_EQ(emitted.front().e_a, 0.5f);
    EXPECT_EQ(emitted.front().e_c, 0.5f);

    // The picture's coordinates span one unit from the fractional offset; the top edge gets fy.
    const GLuint picture = flatTexture(2, GL_RGBA, {255, 255, 255, 255});
    emitted.clear();
    drawScrolledTexture(picture, {1.25f, -0.25f});
    EXPECT_EQ(texCoords(),
              (std::vector<std::array<float, 2>>{{0.25f, 1.75f}, {0.25f, 0.75f}, {1.25f, 0.75f}, {1.25f, 1.75f}}));
    EXPECT_FALSE(enabled(GL_TEXTURE_2D));
    EXPECT_EQ(texstate::binding(GL_TEXTURE_BINDING_2D), GLint(picture));

    const SlotFor<std::map<std::string, Tex>> cache(textureCache,
                                                    std::map<std::string, Tex>{{"p.png", Tex{picture, {2, 2}}}});
    emitted.clear();
    drawPicturePlane({0.3f, 0.6f, 0.9f}, "p.png", {0.3f, 0.6f});
    const std::vector<std::array<float, 2>> near = texCoords();
    EXPECT_EQ(emitted.front().e_a, 0.3f);
    emitted.clear();
    drawWhitePicturePlane("p.png", {2.3f, -1.4f});
    EXPECT_EQ(emitted.front().e_a, 1.0f);
    const std::vector<std::array<float, 2>> far = texCoords();
    ASSERT_EQ(far.size(), near.size());
    for (std::size_t k = 0; k < far.size(); ++k) {
        EXPECT_NEAR(far[k][0], near[k][0], 1e-5f);
        EXPECT_NEAR(far[k][1], near[k][1], 1e-5f);
    }
    shapeEmitterVar.set(glShapeEmitter());

    // On screen: the picture's top row of texels at the top of the frame square.
    std::vector<std::uint8_t> quarters = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 0, 255};
    glBindTexture(GL_TEXTURE_2D, picture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, quarters.data());
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    drawPicturePlane({1.0f, 1.0f, 1.0f}, "p.png", {0.0f, 0.0f});
    // Texel row 0 (red, green) along the top, row 1 (blue, yellow) along the bottom.
    EXPECT_EQ(glharness::readPixel(80, 150), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(glharness::readPixel(240, 150), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(glharness::readPixel(80, 50), (Rgba{0, 0, 255, 255}));
    // Half a texture to the right: green comes to the left.
    drawPicturePlane({1.0f, 1.0f, 1.0f}, "p.png", {0.5f, 0.0f});
    EXPECT_EQ(glharness::readPixel(80, 150), (Rgba{0, 255, 0, 255}));
    const GLuint created[] = {noise, picture};
    glDeleteTextures(2, created);
}
