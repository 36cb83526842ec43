// The cube on screen: the face tiles' colours by their light (d = 1, d <= 0, a zero-scale matrix),
// the atlas tile and its orientation on a face, and renderCube with the production's own shader,
// mesh, cube map and atlas: what it draws and the GL state it leaves.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "../support/GlobalSlots.h"
#include "Files/DataDir.h"
#include "Files/Packed.h"
#include "Framework/Colour.h"
#include "Framework/OpenGL/Capabilities.h"
#include "Framework/OpenGL/Shader.h"
#include "Framework/OpenGL/ShaderFiles.h"
#include "Framework/OpenGL/Texturing.h"
#include "GlHarness.h"
#include "Mesh/Kocka.h"
#include "TextureState.h"
#include "demo/Tables.h"

namespace {

using glharness::rgbaTexture;

using glharness::Rgba;

// The part time as the drawing kit hands it over; renderCube reads only pt_x and pt_floor1.
PartTime testTime(float x, std::int32_t floor1) {
    PartTime time{};
    time.pt_x = x;
    time.pt_floor1 = floor1;
    return time;
}

void useAtlas(GLuint texture, int width, int height) {
    textureCache.set({{"hatosok.png", Tex{texture, TexSize{width, height}}}});
}

std::array<float, 4> currentColour() {
    std::array<float, 4> colour{};
    glGetFloatv(GL_CURRENT_COLOR, colour.data());
    return colour;
}

void expectNear(const Rgba& pixel, const std::array<float, 3>& colour, const char* what) {
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(pixel[c], colour[c] * 255.0f, 1.0) << what << " channel " << c;
}

std::array<float, 3> scaled(const RgbTriple& c, float f) { return {c[0] * f, c[1] * f, c[2] * f}; }

// The face pass under an orthographic view along -z: face 4 (+z) fills the middle of the window,
// face 5 (-z) lies behind it.
class CubeFacePass : public testing::Test {
protected:
    void SetUp() override {
        glharness::resetGlState();
        glMatrixMode(GL_PROJECTION);
        glOrtho(-2, 2, -1.25, 1.25, -10, 10);
        glMatrixMode(GL_MODELVIEW);
        glClearColor(0, 0, 0, 1);
        glClearDepth(1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);
        glActiveTexture(GL_TEXTURE0);
        white = rgbaTexture(1, 1, {255, 255, 255, 255});
        useAtlas(white, 1, 1);
    }
    void TearDown() override {
        glDeleteTextures(1, &white);
        resetGlobalSlots();
        glDisable(GL_DEPTH_TEST);
        glharness::resetGlState();
    }
    GLuint white = 0;
    const float hue = 0.3f;
    const RgbTriple tint = hslToRgb(0.3f, 0.8f, 0.95f);
};

TEST_F(CubeFacePass, FaceTowardsTheLightGetsTheFullColourTurnedAwayAFifth) {
    struct Case {
        const char* name;
        Vec3 light;
        float frontFactor;  // face 4, drawn in the middle
        float backFactor;   // face 5, the last face: its colour stays current
    };
    const std::vector<Case> cases = {
        {"light from the viewer", {0, 0, 1}, 1.0f, 0.2f},
        {"light from behind", {0, 0, -1}, 0.2f, 1.0f},
        {"light from the side", {1, 0, 0}, 0.2f, 0.2f},
    };
    for (const Case& c : cases) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glLoadIdentity();
        drawCubeFaces(hue, c.light);
        expectNear(glharness::readPixel(160, 100), scaled(tint, c.frontFactor), c.name);
        const std::array<float, 4> last = currentColour();
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(last[k], tint[k] * c.backFactor, 1e-6) << c.name;
        // The tiles end 0.73 from the centre: outside them nothing is drawn.
        EXPECT_EQ(glharness::readPixel(160 + 62, 100), (Rgba{0, 0, 0, 255})) << c.name;
    }
}

TEST_F(CubeFacePass, ZeroScaleMatrixGivesEveryFaceTheUnlitColour) {
    glLoadIdentity();
    glTranslatef(0.2f, 0.1f, 0.0f);
    glScalef(0, 0, 0);
    drawCubeFaces(hue, {0, 0, 1});
    const std::array<float, 4> last = currentColour();
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(last[k], tint[k] * 0.2f, 1e-6);
    EXPECT_EQ(last[3], 1.0f);
    EXPECT_EQ(glharness::readPixel(160, 100), (Rgba{0, 0, 0, 255}));
}

TEST_F(CubeFacePass, LeavesBlendingAndTexturingOffWithTheAtlasBound) {
    glLoadIdentity();
    drawCubeFaces(hue, {0, 0, 1});
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(texstate::binding(GL_BLEND_SRC), GL_SRC_ALPHA);
    EXPECT_EQ(texstate::binding(GL_BLEND_DST), GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(texstate::binding(GL_TEXTURE_BINDING_2D), static_cast<GLint>(white));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(CubeFacePass, FrontFaceShowsTileFourUpright) {
    // A 6 x 4 atlas of 2 x 2-texel tiles; tile 4 (column 1, row 1) holds four colours, every other
    // texel is grey. Rows go bottom-up in GL's v.
    std::vector<std::uint8_t> texels;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 6; ++col) {
            std::array<std::uint8_t, 4> texel{128, 128, 128, 255};
            if (row == 2 && col == 2) texel = {255, 0, 0, 255};
            if (row == 2 && col == 3) texel = {0, 255, 0, 255};
            if (row == 3 && col == 2) texel = {0, 0, 255, 255};
            if (row == 3 && col == 3) texel = {255, 255, 0, 255};
            texels.insert(texels.end(), texel.begin(), texel.end());
        }
    }
    const GLuint atlas = rgbaTexture(6, 4, texels);
    useAtlas(atlas, 6, 4);
    glLoadIdentity();
    drawCubeFaces(hue, {0, 0, 1});
    // The face's first corner (0.73, 0.73) carries v = 0.5: the upper half of the face shows row 2.
    const auto channelsOn = [](const Rgba& p) { return std::array<bool, 3>{p[0] > 100, p[1] > 100, p[2] > 100}; };
    EXPECT_EQ(channelsOn(glharness::readPixel(120, 140)), (std::array<bool, 3>{true, false, false})) << "top left";
    EXPECT_EQ(channelsOn(glharness::readPixel(200, 140)), (std::array<bool, 3>{false, true, false})) << "top right";
    EXPECT_EQ(channelsOn(glharness::readPixel(120, 60)), (std::array<bool, 3>{false, false, true})) << "bottom left";
    EXPECT_EQ(channelsOn(glharness::readPixel(200, 60)), (std::array<bool, 3>{true, true, false})) << "bottom right";
    glDeleteTextures(1, &atlas);
}

// renderCube with the production's data: the built pack's "cube_zshade" and "hatosok.png", the
// cube map of the noise picture and the generated "Data/beta5.vta".
class RenderCube : public testing::Test {
protected:
    static void SetUpTestSuite() {
        dataDir.set(std::string(BRIMVALE_BIN_DIR) + "/");
        packDirectory.set(loadPack(std::string(BRIMVALE_BIN_DIR) + "/stuff.dat"));
        npotSupportedVar.set(true);
        loadShaderFiles({"cube_zshade"}, {"cube_zshade"});
        linkPrograms(ProgramTable{{"cube_zshade", {{"cube_zshade"}, {"cube_zshade"}}}});
        const std::string meshPath = std::string(BRIMVALE_BIN_DIR) + "/Data/beta5.vta";
        std::FILE* file = std::fopen(meshPath.c_str(), "rb");
        ASSERT_NE(file, nullptr);
        std::vector<VertexArrays> records = readVertexArrays(file, meshPath);
        std::fclose(file);
        ASSERT_EQ(records.size(), 1u);
        cubeMeshVar.set(records[0]);
        cubeTexVar.set(loadCubeTexture(noiseCubeFaces));
    }
    static void TearDownTestSuite() { resetGlobalSlots(); }
    void SetUp() override {
        glharness::resetGlState();
        textureCache.set({{"hatosok.png", loadTexture("Data/hatosok.png")}});
        glClearColor(1, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    void TearDown() override { glharness::resetGlState(); }

    // The face colour renderCube leaves current: face 5 lit under the model-view it builds.
    static std::array<float, 3> lastFaceColour(float t, std::int32_t b, float scale) {
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        glTranslatef(0, 0, -5);
        glScalef(0.5f, 0.5f, 0.5f);
        glScalef(scale, scale, scale);
        const CubeAngles angles = cubeAngles(t, static_cast<float>(b));
        glRotatef(angles.ca_first * 57.29578f, 1, 2, 3);
        glRotatef(angles.ca_second * 57.29578f, -4, 1, 2.3f);
        std::array<float, 16> m{};
        glGetFloatv(GL_MODELVIEW_MATRIX, m.data());
        glPopMatrix();
        const float f = cubeFaceLight(m, {0, 0, -1}, cubeLightDirection(t));
        return scaled(hslToRgb(cubeHue(t), 0.8f, 0.95f), f);
    }
};

TEST_F(RenderCube, DrawsALitTexturedCubeOverTheFrameAndLeavesTheTwoDFrame) {
    renderCube(testTime(13.75f, 13), {0, 0, 0}, 1.0f);
    const std::vector<std::uint8_t> frame =
        glharness::readPixels(0, 0, glharness::windowWidth, glharness::windowHeight);
    // The depth is cleared, the colour is not: the red frame stays around the cube.
    EXPECT_EQ(glharness::readPixel(2, 2), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(glharness::readPixel(317, 197), (Rgba{255, 0, 0, 255}));
    // The cube covers the middle in many shades (lighting, grain and tiles), not a flat fill.
    int covered = 0;
    std::set<int> shades;
    for (int y = 80; y < 120; ++y) {
        for (int x = 140; x < 180; ++x) {
            const std::uint8_t* p = &frame[4 * (y * glharness::windowWidth + x)];
            if (!(p[0] == 255 && p[1] == 0 && p[2] == 0)) ++covered;
            shades.insert(p[0] / 8 * 1024 + p[1] / 8 * 32 + p[2] / 8);
        }
    }
    EXPECT_EQ(covered, 40 * 40);
    EXPECT_GT(shades.size(), 30u);

    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    std::array<float, 16> modelView{};
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView.data());
    EXPECT_EQ(modelView, (std::array<float, 16>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
    std::array<float, 16> projection{};
    glGetFloatv(GL_PROJECTION_MATRIX, projection.data());
    EXPECT_EQ(projection, (std::array<float, 16>{1, 0, 0, 0, 0, 1.6f, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1}));
    GLboolean depthWrites = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    EXPECT_EQ(depthWrites, GL_FALSE);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_CUBE_MAP));
    EXPECT_EQ(texstate::binding(GL_ACTIVE_TEXTURE), GL_TEXTURE0);
    EXPECT_EQ(texstate::binding(GL_TEXTURE_BINDING_2D), static_cast<GLint>(getTexture("hatosok.png").tex_object));
    EXPECT_EQ(texstate::binding(GL_TEXTURE_BINDING_CUBE_MAP), static_cast<GLint>(cubeTexVar.get()));
    EXPECT_EQ(texstate::binding(GL_BLEND_SRC), GL_SRC_ALPHA);
    EXPECT_EQ(texstate::binding(GL_BLEND_DST), GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(texstate::binding(GL_CURRENT_PROGRAM), 0);
    EXPECT_FALSE(currentProgramVar.get().has_value());
    const std::array<float, 4> colour = currentColour();
    const std::array<float, 3> expected = lastFaceColour(13.75f, 13, 1.0f);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(colour[k], expected[k], 1e-6);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(RenderCube, OffsetMovesTheCubeWithoutChangingItsColours) {
    const auto columnsCovered = [] {
        const std::vector<std::uint8_t> frame = glharness::readPixels(0, 100, glharness::windowWidth, 1);
        std::pair<int, int> span{-1, -1};
        for (int x = 0; x < glharness::windowWidth; ++x) {
            const std::uint8_t* p = &frame[4 * x];
            if (p[0] == 255 && p[1] == 0 && p[2] == 0) continue;
            if (span.first < 0) span.first = x;
            span.second = x;
        }
        return span;
    };
    renderCube(testTime(2.5f, 2), {0, 0, 0}, 1.0f);
    const auto centred = columnsCovered();
    const std::array<float, 4> centredColour = currentColour();
    glClear(GL_COLOR_BUFFER_BIT);
    renderCube(testTime(2.5f, 2), {0.5f, 0, 0}, 1.0f);
    const auto moved = columnsCovered();
    // The offset acts in eye space at the cube's distance of 5: half a unit moves the centre by
    // 0.5 / 5 / tan(22.5 degrees) of the half-width, 38.6 of the 160 pixels.
    const double shift = ((moved.first + moved.second) - (centred.first + centred.second)) / 2.0;
    EXPECT_NEAR(shift, 38.6, 3.0);
    EXPECT_EQ(currentColour(), centredColour);
    // A larger scale draws a larger cube with the same colours.
    glClear(GL_COLOR_BUFFER_BIT);
    renderCube(testTime(2.5f, 2), {0, 0, 0}, 1.5f);
    const auto larger = columnsCovered();
    EXPECT_GT(larger.second - larger.first, centred.second - centred.first + 20);
    const std::array<float, 4> largerColour = currentColour();
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(largerColour[k], centredColour[k], 1e-6);
}

TEST_F(RenderCube, ZeroScaleDrawsNothingAndLeavesTheUnlitColour) {
    renderCube(testTime(0.0f, 0), {0, 0, 0}, 0.0f);
    EXPECT_EQ(glharness::readPixel(160, 100), (Rgba{255, 0, 0, 255}));
    const std::array<float, 4> colour = currentColour();
    const RgbTriple tint = hslToRgb(0.5f, 0.8f, 0.95f);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(colour[k], tint[k] * 0.2f, 1e-6);
}

TEST_F(RenderCube, SecondCubeOfAFrameDrawsOverTheFirst) {
    renderCube(testTime(1.0f, 1), {0, 0, 0}, 1.0f);
    const Rgba first = glharness::readPixel(160, 100);
    // The same cube again, pushed back by nothing but drawn after a depth clear at another time:
    // wherever the two overlap the second one wins.
    renderCube(testTime(3.0f, 3), {0, 0, 0}, 1.0f);
    const Rgba second = glharness::readPixel(160, 100);
    glClear(GL_COLOR_BUFFER_BIT);
    renderCube(testTime(3.0f, 3), {0, 0, 0}, 1.0f);
    EXPECT_EQ(second, glharness::readPixel(160, 100));
    EXPECT_NE(first, second);
}

TEST_F(RenderCube, ACubeProgramLinkedAnewIsLookedUpAnew) {
    // A flat fragment stage whose "rgb" sits behind other uniforms: a frame that kept the first
    // program's locations would write the colour elsewhere and draw black.
    const char* flat =
        "#version 120\n"
        "uniform vec4 pad[6];\n"
        "uniform vec4 lightv;\n"
        "uniform samplerCube cubetex;\n"
        "uniform vec3 rgb;\n"
        "void main() {\n"
        "    float keep = pad[0].x + pad[5].x + lightv.w + textureCube(cubetex, vec3(1.0)).r;\n"
        "    gl_FragColor = vec4(rgb, 1.0) * step(-1.0e9, keep);\n"
        "}\n";
    const GLint firstRgb = glGetUniformLocation(programObject("cube_zshade"), "rgb");
    // Invisible tiles: only the mesh's colour reaches the frame.
    const GLuint clear = rgbaTexture(1, 1, {0, 0, 0, 0});
    useAtlas(clear, 1, 1);
    renderCube(testTime(2.5f, 2), {0, 0, 0}, 1.0f);
    compileShaders({}, {{"flat_rgb", flat}});
    linkPrograms(ProgramTable{{"cube_zshade", {{"cube_zshade"}, {"flat_rgb"}}}});
    ASSERT_NE(glGetUniformLocation(programObject("cube_zshade"), "rgb"), firstRgb);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    renderCube(testTime(2.5f, 2), {0, 0, 0}, 1.0f);
    const Rgba pixel = glharness::readPixel(160, 100);
    linkPrograms(ProgramTable{{"cube_zshade", {{"cube_zshade"}, {"cube_zshade"}}}});
    expectNear(pixel, hslToRgb(cubeHue(2.5f), 0.9f, 0.85f), "mesh");
    glDeleteTextures(1, &clear);
}

}  // namespace
