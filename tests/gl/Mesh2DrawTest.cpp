// Immediate-mode drawing of flat triangle arrays: the star lands where its points are, its
// triangles go out in storage order, and index ranges that do not start at 0 are honoured.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "GlHarness.h"
#include "Mesh/Mesh1/Base.h"
#include "Mesh/Mesh1/Shapes.h"

namespace {

// Window pixel of a point under glOrtho(-1.6, 1.6, -1, 1): 100 pixels a unit, origin at (160, 100).
struct Pixel {
    int x, y;
};
Pixel pixelOf(float x, float y) {
    return {static_cast<int>(std::lround(160 + 100 * x)), static_cast<int>(std::lround(100 + 100 * y))};
}

class Mesh2Draw : public testing::Test {
protected:
    void SetUp() override {
        glharness::resetGlState();
        glMatrixMode(GL_PROJECTION);
        glOrtho(-1.6, 1.6, -1, 1, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    void TearDown() override { glharness::resetGlState(); }

    // The triangles' window-space vertices as GL feedback reports them, three per triangle.
    static std::vector<std::vector<Vec2>> feedback(const MeshArray<Vec2>& vertices,
                                                   const MeshArray<Triangle>& triangles) {
        std::vector<GLfloat> buffer(4096);
        glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_2D, buffer.data());
        glRenderMode(GL_FEEDBACK);
        drawMesh2Arrays(vertices, triangles);
        const GLint used = glRenderMode(GL_RENDER);
        std::vector<std::vector<Vec2>> polygons;
        for (GLint i = 0; i < used;) {
            EXPECT_EQ(buffer[i], static_cast<GLfloat>(GL_POLYGON_TOKEN));
            const int count = static_cast<int>(buffer[i + 1]);
            std::vector<Vec2> polygon;
            for (int k = 0; k < count; ++k) polygon.push_back({buffer[i + 2 + 2 * k], buffer[i + 3 + 2 * k]});
            polygons.push_back(polygon);
            i += 2 + 2 * count;
        }
        return polygons;
    }
    static Vec2 windowOf(const Vec2& p) { return {160 + 100 * p.x, 100 + 100 * p.y}; }
};

TEST_F(Mesh2Draw, StarCoversItsPointsAndLeavesItsNotches) {
    glColor3f(0, 1, 0);
    drawMesh2Arrays(starMeshVertices(), starMeshTriangles());
    const glharness::Rgba green{0, 255, 0, 255};
    const glharness::Rgba black{0, 0, 0, 255};
    EXPECT_EQ(glharness::readPixel(160, 100), green) << "centre";
    for (int arm = 0; arm < 5; ++arm) {
        const double tip = 0.62831855 + arm * 1.2566371;
        const double notch = arm * 1.2566371;
        const Pixel inTip = pixelOf(static_cast<float>(0.85 * std::cos(tip)), static_cast<float>(0.85 * std::sin(tip)));
        const Pixel inNotch =
            pixelOf(static_cast<float>(0.6 * std::cos(notch)), static_cast<float>(0.6 * std::sin(notch)));
        EXPECT_EQ(glharness::readPixel(inTip.x, inTip.y), green) << "spike " << arm;
        EXPECT_EQ(glharness::readPixel(inNotch.x, inNotch.y), black) << "notch " << arm;
    }
    // Only positions are sent: the caller's colour is still current.
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_EQ(colour[1], 1.0f);
}

TEST_F(Mesh2Draw, TrianglesGoOutInStorageOrder) {
    const std::vector<std::vector<Vec2>> star = feedback(starMeshVertices(), starMeshTriangles());
    ASSERT_EQ(star.size(), 10u);
    const MeshArray<Vec2>& v = starMeshVertices();
    const std::vector<std::vector<std::int32_t>> expectedEnds = {{0, 1, 2}, {5, 10, 1}};
    const std::vector<std::vector<Vec2>> ends = {star.front(), star.back()};
    for (std::size_t t = 0; t < 2; ++t) {
        ASSERT_EQ(ends[t].size(), 3u);
        for (std::size_t k = 0; k < 3; ++k) {
            const Vec2 expected = windowOf(v.at(expectedEnds[t][k]));
            EXPECT_NEAR(ends[t][k].x, expected.x, 1e-3) << t << " " << k;
            EXPECT_NEAR(ends[t][k].y, expected.y, 1e-3) << t << " " << k;
        }
    }
    EXPECT_TRUE(feedback(starMeshVertices(), {}).empty());
    // A triangle array indexed from 5 draws like the same triangles indexed from 0; the vertex
    // indices refer to the vertex array's own range, here starting at 10.
    const MeshArray<Vec2> shiftedPoints({{0, 0}, {0.5f, 0}, {0, 0.5f}, {-0.5f, 0}}, 10);
    const MeshArray<Triangle> fromFive({{10, 11, 12}, {10, 12, 13}}, 5);
    const MeshArray<Triangle> fromZero({{10, 11, 12}, {10, 12, 13}});
    const auto a = feedback(shiftedPoints, fromFive);
    const auto b = feedback(shiftedPoints, fromZero);
    ASSERT_EQ(a.size(), 2u);
    ASSERT_EQ(b.size(), 2u);
    for (std::size_t t = 0; t < 2; ++t) {
        for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(a[t][k], b[t][k]);
    }
    EXPECT_NEAR(a[1][2].x, 110.0f, 1e-3);
}

TEST_F(Mesh2Draw, MeshDrawsItsOwnArrays) {
    glColor3f(1, 1, 1);
    drawMesh2(scaledStarMesh(0.5f));
    EXPECT_EQ(glharness::readPixel(160, 100), (glharness::Rgba{255, 255, 255, 255}));
    // A tip of the full-size star lies outside the half-size one.
    const Pixel fullTip = pixelOf(0.75f * 0.80902f, 0.75f * 0.58779f);
    EXPECT_EQ(glharness::readPixel(fullTip.x, fullTip.y), (glharness::Rgba{0, 0, 0, 255}));
}

}  // namespace
