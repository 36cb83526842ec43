// Drawing a vertex-array record: its triangles land where the caller's matrices put them, its
// texture coordinates reach the texture, and the client arrays are off again afterwards.
#include <gtest/gtest.h>

#include <vector>

#include "GlHarness.h"
#include "Mesh/Render.h"

namespace {

std::shared_ptr<float[]> array(const std::vector<float>& values) {
    std::shared_ptr<float[]> data(new float[values.size()]);
    std::copy(values.begin(), values.end(), data.get());
    return data;
}

// Two triangles covering the left half of the window (x from -1 to 0).
VertexArrays leftHalf(bool withTextureCoordinates) {
    VertexArrays mesh;
    mesh.vaVertexCount = 6;
    mesh.vaVertices = array({-1, -1, 0, 0, -1, 0, 0, 1, 0, -1, -1, 0, 0, 1, 0, -1, 1, 0});
    mesh.vaNormals = array(std::vector<float>(18, 0.0f));
    // Every vertex samples the right texel of a two-texel texture.
    if (withTextureCoordinates) mesh.vaUVCoords = array(std::vector<float>(12, 0.75f));
    return mesh;
}

bool clientArraysOff() {
    return !glIsEnabled(GL_VERTEX_ARRAY) && !glIsEnabled(GL_NORMAL_ARRAY) && !glIsEnabled(GL_TEXTURE_COORD_ARRAY);
}

class DrawVertexArrays : public testing::Test {
protected:
    void SetUp() override {
        glharness::resetGlState();
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    void TearDown() override { glharness::resetGlState(); }
};

TEST_F(DrawVertexArrays, DrawsTheTrianglesInTheCurrentColour) {
    glColor3f(0.0f, 1.0f, 0.0f);
    drawVertexArrays(leftHalf(false));
    EXPECT_EQ(glharness::readPixel(40, 100), (glharness::Rgba{0, 255, 0, 255}));
    EXPECT_EQ(glharness::readPixel(280, 100), (glharness::Rgba{0, 0, 0, 255}));
    EXPECT_TRUE(clientArraysOff());
}

TEST_F(DrawVertexArrays, TextureCoordinatesReachTheBoundTexture) {
    const GLuint texture = glharness::rgbaTexture(2, 1, {255, 0, 0, 255, 0, 0, 255, 255});  // red, then blue
    glBindTexture(GL_TEXTURE_2D, texture);
    glEnable(GL_TEXTURE_2D);
    drawVertexArrays(leftHalf(true));
    glDisable(GL_TEXTURE_2D);
    glDeleteTextures(1, &texture);
    EXPECT_EQ(glharness::readPixel(40, 100), (glharness::Rgba{0, 0, 255, 255}));
    EXPECT_TRUE(clientArraysOff());
}

TEST_F(DrawVertexArrays, EmptyRecordDrawsNothingAndCallerTexCoordArrayEndsDisabled) {
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    VertexArrays empty;
    empty.vaVertices = array({});
    empty.vaNormals = array({});
    drawVertexArrays(empty);
    EXPECT_EQ(glharness::readPixel(40, 100), (glharness::Rgba{0, 0, 0, 255}));
    EXPECT_TRUE(clientArraysOff());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
