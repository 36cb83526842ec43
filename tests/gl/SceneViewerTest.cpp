// The scene viewer on a real context: the grid's lines and colours, the background pieces the
// switches choose, the view glyphs, and scene objects drawn from their array buffers in the
// wireframe and camera-light styles with "zshade".
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Files/DataDir.h"
#include "Files/Packed.h"
#include "Framework/OpenGL/Shader.h"
#include "Framework/OpenGL/ShaderFiles.h"
#include "GlHarness.h"
#include "Mesh/Render.h"
#include "TextureState.h"
#include "state/Scene.h"

namespace {

using glharness::Rgba;

// One primitive as GL feedback reports it: its vertices' positions and colours in window space.
struct FedVertex {
    float x, y, z;
    float r, g, b;
};
struct FedPrimitive {
    GLfloat token;
    std::vector<FedVertex> vertices;
};

template <typename Draw>
std::vector<FedPrimitive> feedback(Draw draw) {
    std::vector<GLfloat> buffer(1 << 16);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    const GLint used = glRenderMode(GL_RENDER);
    std::vector<FedPrimitive> primitives;
    const auto vertexAt = [&](GLint i) {
        return FedVertex{buffer[i], buffer[i + 1], buffer[i + 2], buffer[i + 3], buffer[i + 4], buffer[i + 5]};
    };
    for (GLint i = 0; i < used;) {
        const GLfloat token = buffer[i];
        FedPrimitive primitive{token, {}};
        if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
            primitive.vertices = {vertexAt(i + 1), vertexAt(i + 8)};
            i += 15;
        } else if (token == GL_POLYGON_TOKEN) {
            const int count = static_cast<int>(buffer[i + 1]);
            for (int k = 0; k < count; ++k) primitive.vertices.push_back(vertexAt(i + 2 + 7 * k));
            i += 2 + 7 * count;
        } else {
            ADD_FAILURE() << "unexpected feedback token " << token;
            break;
        }
        primitives.push_back(primitive);
    }
    return primitives;
}

// The bounding box (min x, min y, max x, max y) of every vertex fed back, in window pixels.
std::array<float, 4> extent(const std::vector<FedPrimitive>& primitives) {
    std::array<float, 4> box{1e9f, 1e9f, -1e9f, -1e9f};
    for (const FedPrimitive& p : primitives) {
        for (const FedVertex& v : p.vertices) {
            box = {std::min(box[0], v.x), std::min(box[1], v.y), std::max(box[2], v.x), std::max(box[3], v.y)};
        }
    }
    return box;
}

void expectExtent(const std::vector<FedPrimitive>& primitives, const std::array<float, 4>& expected, const char* what) {
    const std::array<float, 4> box = extent(primitives);
    for (std::size_t k = 0; k < 4; ++k) EXPECT_NEAR(box[k], expected[k], 1e-2) << what << " " << k;
}

// A front view: x to the right, y up, 10 pixels a scene unit around (160, 100).
void frontView() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-16, 16, -10, 10, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

class SceneViewer : public testing::Test {
protected:
    void SetUp() override {
        glharness::resetGlState();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    void TearDown() override {
        sceneHatterVar.set({true, true, true});
        sceneHatTrafoVar.set(backgroundTrafoPreset);
        glharness::resetGlState();
    }
};

TEST_F(SceneViewer, GridLinesEveryFifthOfItsSizeOnlyTheAxesColoured) {
    glMatrixMode(GL_PROJECTION);
    glOrtho(-4, 4, -4, 4, -4, 4);
    glMatrixMode(GL_MODELVIEW);
    glTranslatef(9, 9, 9);  // the grid loads the identity itself
    glEnable(GL_TEXTURE_2D);
    // Seen from above: the window shows x across and z downwards.
    glMatrixMode(GL_PROJECTION);
    glRotatef(90, 1, 0, 0);
    glMatrixMode(GL_MODELVIEW);
    const std::vector<FedPrimitive> lines = feedback([] { drawGrid(3.0f); });
    ASSERT_EQ(lines.size(), 27u);
    // Lines 0..10 run along x at z = 3 i / 5; lines 13..23 along z at x = 3 i / 5.
    for (int i = -5; i <= 5; ++i) {
        const FedPrimitive& alongX = lines[static_cast<std::size_t>(i + 5)];
        const FedPrimitive& alongZ = lines[static_cast<std::size_t>(i + 18)];
        const float offset = 3.0f * static_cast<float>(i) / 5.0f;
        // Window pixels: 40 a unit around (160, 100) across, 25 a unit downwards.
        EXPECT_NEAR(alongX.vertices[0].x, 160 - 120, 1e-2) << i;
        EXPECT_NEAR(alongX.vertices[1].x, 160 + 120, 1e-2) << i;
        EXPECT_NEAR(alongX.vertices[0].y, 100 - 25 * offset, 1e-2) << i;
        EXPECT_NEAR(alongZ.vertices[0].x, 160 + 40 * offset, 1e-2) << i;
        const std::array<float, 3> xColour = {alongX.vertices[0].r, alongX.vertices[0].g, alongX.vertices[0].b};
        const std::array<float, 3> zColour = {alongZ.vertices[0].r, alongZ.vertices[0].g, alongZ.vertices[0].b};
        EXPECT_EQ(xColour, (i == 0 ? std::array<float, 3>{1, 0, 0} : std::array<float, 3>{0.5f, 0.5f, 0.5f})) << i;
        EXPECT_EQ(zColour, (i == 0 ? std::array<float, 3>{0, 0, 1} : std::array<float, 3>{0.5f, 0.5f, 0.5f})) << i;
    }
    EXPECT_EQ(lines[11].vertices[0].r, 1.0f);  // the x axis's head
    EXPECT_EQ(lines[24].vertices[0].b, 1.0f);  // the z axis's head
    EXPECT_EQ(lines[26].vertices[0].g, 1.0f);  // the y axis, green
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(texstate::binding(GL_CURRENT_PROGRAM), 0);
    std::array<float, 16> modelView{};
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView.data());
    EXPECT_EQ(modelView, (std::array<float, 16>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
}

TEST_F(SceneViewer, BackgroundPiecesFollowTheSwitches) {
    frontView();
    glTranslatef(0.5f, 0, 0);
    std::array<float, 16> before{};
    glGetFloatv(GL_MODELVIEW_MATRIX, before.data());
    sceneHatterVar.set({false, false, false});
    EXPECT_TRUE(feedback([] { drawBackground(); }).empty());
    // The wall alone: the quad (-2, 0) .. (2, 3) at z = -2, seen from the front.
    sceneHatterVar.set({false, false, true});
    expectExtent(feedback([] { drawBackground(); }), {140, 100, 180, 130}, "wall");
    // The panel turned by two quarter turns stands mirrored, from x = -2 to x = -6.
    sceneHatterVar.set({true, false, false});
    sceneHatTrafoVar.set(Targeted{{0, 0}, 2, {0, 0, 0}, 0, 0});
    expectExtent(feedback([] { drawBackground(); }), {100, 100, 140, 130}, "panel");
    // The floor alone lies edge-on in this view, at y = 0 from x = -8 to 2.
    sceneHatterVar.set({false, true, false});
    expectExtent(feedback([] { drawBackground(); }), {80, 100, 180, 100}, "floor");
    // The caller's matrix is back afterwards.
    std::array<float, 16> after{};
    glGetFloatv(GL_MODELVIEW_MATRIX, after.data());
    EXPECT_EQ(after, before);
}

TEST_F(SceneViewer, CanvasAndGlyphsDraw) {
    frontView();
    expectExtent(feedback([] { drawCanvas(); }), {150, 100, 170, 120}, "canvas");
    // The glyphs: per view one quad in half the colour (fed back as two triangles) and four lines
    // in the full colour.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-20, 20, -20, 20, -40, 40);
    glMatrixMode(GL_MODELVIEW);
    const std::vector<FedPrimitive> glyphs = feedback([] { drawSceneGlyphs(); });
    ASSERT_EQ(glyphs.size(), 18u);
    EXPECT_EQ(glyphs[0].token, static_cast<GLfloat>(GL_POLYGON_TOKEN));
    EXPECT_EQ((std::array<float, 3>{glyphs[0].vertices[0].r, glyphs[0].vertices[0].g, glyphs[0].vertices[0].b}),
              (std::array<float, 3>{0, 0.25f, 0.5f}));
    EXPECT_EQ(glyphs[2].token, static_cast<GLfloat>(GL_LINE_TOKEN));
    EXPECT_EQ((std::array<float, 3>{glyphs[2].vertices[0].r, glyphs[2].vertices[0].g, glyphs[2].vertices[0].b}),
              (std::array<float, 3>{0, 0.5f, 1}));
    EXPECT_EQ((std::array<float, 3>{glyphs[6].vertices[0].r, glyphs[6].vertices[0].g, glyphs[6].vertices[0].b}),
              (std::array<float, 3>{0.5f, 0.5f, 0}));
    EXPECT_EQ((std::array<float, 3>{glyphs[17].vertices[0].r, glyphs[17].vertices[0].g, glyphs[17].vertices[0].b}),
              (std::array<float, 3>{1, 1, 0}));
    EXPECT_EQ(texstate::binding(GL_CURRENT_PROGRAM), 0);
}

// Objects drawn from their buffers: a triangle over the window's middle, with the production's
// "zshade" program from the built pack.
class SceneObjects : public testing::Test {
protected:
    static void SetUpTestSuite() {
        dataDir.set(std::string(BRIMVALE_BIN_DIR) + "/");
        packDirectory.set(loadPack(std::string(BRIMVALE_BIN_DIR) + "/stuff.dat"));
        loadShaderFiles({"zshade"}, {"zshade"});
        linkPrograms(ProgramTable{{"zshade", {{"zshade"}, {"zshade"}}}});
    }
    void SetUp() override {
        glharness::resetGlState();
        glMatrixMode(GL_PROJECTION);
        glOrtho(-1, 1, -1, 1, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glClearColor(0, 0, 0, 1);
        glColor3f(1, 1, 1);
    }
    void TearDown() override {
        objectStoreVar.set({});
        useNoProgram();
        glFrontFace(GL_CCW);
        glharness::resetGlState();
    }
    // One triangle facing the viewer; clockwise on screen when `clockwise`.
    static VBO triangle(const std::string& name, bool clockwise) {
        VertexArrays arrays;
        arrays.vaVertexCount = 3;
        const std::vector<float> ccw = {-0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f, 0, 0.5f, 0.5f};
        const std::vector<float> cw = {-0.5f, -0.5f, 0.5f, 0, 0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
        const std::vector<float>& p = clockwise ? cw : ccw;
        arrays.vaVertices = std::shared_ptr<float[]>(new float[9]);
        std::copy(p.begin(), p.end(), arrays.vaVertices.get());
        arrays.vaNormals = std::shared_ptr<float[]>(new float[9]{0, 0, 1, 0, 0, 1, 0, 0, 1});
        return makeVBO(name, interleaveVertexArrays({arrays}));
    }
};

TEST_F(SceneObjects, CameraLightDrawsLitObjectsAndReportsMissingOnes) {
    objectStoreVar.set({{"lap", triangle("lap", false)}});
    glClearColor(0.2f, 0, 0, 1);
    std::fflush(stdout);
    testing::internal::CaptureStdout();
    renderWithStyle(RenderingStyle::CameraLight, {"nincs", "lap"});
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "object named \"nincs\" not found in da store\n");
    // Cleared, then the object shaded by its facing (straight at the eye: full colour, faded by
    // the distance 0.5 from it).
    const Rgba middle = glharness::readPixel(160, 90);
    EXPECT_GT(middle[0], 200);
    EXPECT_EQ(middle[0], middle[1]);
    EXPECT_EQ(glharness::readPixel(5, 190), (Rgba{51, 0, 0, 255}));
    EXPECT_EQ(texstate::binding(GL_CURRENT_PROGRAM), 0);
    EXPECT_FALSE(currentProgramVar.get().has_value());
    EXPECT_EQ(texstate::binding(GL_ARRAY_BUFFER_BINDING), 0);
    // The grid comes last, with no program: its green y axis runs up from the window's centre.
    const std::vector<std::uint8_t> axis = glharness::readPixels(158, 150, 4, 1);
    bool green = false;
    for (std::size_t x = 0; x < 4; ++x)
        green = green || (axis[4 * x] == 0 && axis[4 * x + 1] == 255 && axis[4 * x + 2] == 0);
    EXPECT_TRUE(green);
}

TEST_F(SceneObjects, WireframeDrawsOutlinesAndRestoresFill) {
    objectStoreVar.set({{"lap", triangle("lap", false)}});
    renderWithStyle(RenderingStyle::Wireframe, {"lap"});
    EXPECT_EQ(glharness::readPixel(160, 90), (Rgba{0, 0, 0, 255})) << "inside the outline stays clear";
    GLint modes[2] = {0, 0};
    glGetIntegerv(GL_POLYGON_MODE, modes);
    EXPECT_EQ(modes[0], GL_FILL);
    EXPECT_EQ(modes[1], GL_FILL);
    // The bottom edge (y = -0.5, between window rows 49 and 50) is drawn as a lit line.
    const std::vector<std::uint8_t> rows = glharness::readPixels(100, 48, 120, 4);
    int lit = 0;
    for (std::size_t i = 0; i < 4 * 120; ++i) lit += rows[4 * i] > 100 ? 1 : 0;
    EXPECT_GT(lit, 60);
}

TEST_F(SceneObjects, ClockwiseFrontsAreCulledExceptOnLevels) {
    for (const auto& [name, drawn] : std::vector<std::pair<std::string, bool>>{{"fal", false}, {"fal_level", true}}) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        useProgramByName("zshade");
        renderVBO(triangle(name, true));
        EXPECT_EQ(glharness::readPixel(160, 90)[0] > 100, drawn) << name;
        EXPECT_TRUE(glIsEnabled(GL_CULL_FACE)) << name;
        EXPECT_EQ(texstate::binding(GL_CULL_FACE_MODE), GL_BACK) << name;
        EXPECT_EQ(texstate::binding(GL_FRONT_FACE), GL_CW) << name;
        EXPECT_EQ(texstate::binding(GL_ARRAY_BUFFER_BINDING), 0) << name;
        EXPECT_EQ(currentProgramVar.get(), std::optional<std::string>("zshade")) << name;
        EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
        EXPECT_FALSE(glIsEnabled(GL_NORMAL_ARRAY));
    }
    glDisable(GL_CULL_FACE);
    useProgramByName("zshade");
    renderVBO(triangle("fal", false));
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
}

TEST_F(SceneObjects, BufferGoesWithTheLastCopyOfItsObject) {
    GLuint name = 0;
    {
        const VBO object = triangle("lap", false);
        name = vboBufferName(object);
        objectStoreVar.set({{"lap", object}});
        EXPECT_TRUE(glIsBuffer(name));
        EXPECT_EQ(vboBufferName(lookupObject("lap")), name);
    }
    EXPECT_TRUE(glIsBuffer(name)) << "the store still holds it";
    objectStoreVar.set({});
    EXPECT_FALSE(glIsBuffer(name));
}

}  // namespace
