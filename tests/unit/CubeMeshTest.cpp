// The cube mesh that the build writes: one record, a closed box with rounded edges whose flat faces
// stay behind the picture tiles drawn 0.975 from the centre, with outward unit normals.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "Mesh/VertexArrays.h"

namespace {

using Vec3 = std::array<double, 3>;

Vec3 at(const std::shared_ptr<float[]>& data, std::size_t vertex) {
    return {data[3 * vertex], data[3 * vertex + 1], data[3 * vertex + 2]};
}

double dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

Vec3 minus(const Vec3& a, const Vec3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

Vec3 cross(const Vec3& a, const Vec3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

std::vector<VertexArrays> builtMesh() {
    const std::string path = std::string(BRIMVALE_BIN_DIR) + "/Data/beta5.vta";
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return {};
    std::vector<VertexArrays> records = readVertexArrays(file, path);
    std::fclose(file);
    return records;
}

TEST(CubeMesh, OneRecordOfTrianglesWithNormalsAndNoTextureCoordinates) {
    const std::vector<VertexArrays> records = builtMesh();
    ASSERT_EQ(records.size(), 1u);
    const VertexArrays& mesh = records[0];
    // Six faces of 9 x 9 cells (4 bevel segments, the flat span, 4 more), two triangles a cell.
    EXPECT_EQ(mesh.vaVertexCount, 6 * 9 * 9 * 2 * 3);
    EXPECT_NE(mesh.vaNormals, nullptr);
    EXPECT_EQ(mesh.vaUVCoords, nullptr);
}

TEST(CubeMeshShape, FlatFacesBehindTheTilesRoundedEdgesOutwardNormals) {
    const std::vector<VertexArrays> records = builtMesh();
    ASSERT_EQ(records.size(), 1u);
    const VertexArrays& mesh = records[0];
    const auto count = static_cast<std::size_t>(mesh.vaVertexCount);
    double largest = 0.0;
    double flatSpan = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const Vec3 p = at(mesh.vaVertices, i);
        const Vec3 n = at(mesh.vaNormals, i);
        for (double c : p) largest = std::max(largest, std::abs(c));
        EXPECT_NEAR(std::sqrt(dot(n, n)), 1.0, 1e-6) << i;
        // A rounded box: every point lies 0.22 from the inner box [-0.75, 0.75]^3, along its normal.
        Vec3 inner{};
        for (int k = 0; k < 3; ++k) inner[k] = std::clamp(p[k], -0.75, 0.75);
        const Vec3 away = minus(p, inner);
        EXPECT_NEAR(std::sqrt(dot(away, away)), 0.22, 1e-6) << i;
        EXPECT_GT(dot(away, n), 0.2199) << i;
        for (int k = 0; k < 3; ++k) {
            if (std::abs(p[k]) > 0.9699) {
                for (int j = 0; j < 3; ++j) {
                    if (j != k) flatSpan = std::max(flatSpan, std::abs(p[j]));
                }
                EXPECT_NEAR(std::abs(n[k]), 1.0, 1e-6) << "flat face vertex " << i;
            }
        }
    }
    EXPECT_NEAR(largest, 0.97, 1e-6);
    EXPECT_LT(largest, 0.975) << "the face tiles must stay in front of the mesh";
    // The flat span of each face reaches out to 0.75, beyond the tiles' 0.73.
    EXPECT_NEAR(flatSpan, 0.75, 1e-6);
    for (std::size_t t = 0; t < count; t += 3) {
        const Vec3 a = at(mesh.vaVertices, t);
        const Vec3 b = at(mesh.vaVertices, t + 1);
        const Vec3 c = at(mesh.vaVertices, t + 2);
        const Vec3 facing = cross(minus(b, a), minus(c, a));
        EXPECT_GT(dot(facing, at(mesh.vaNormals, t)), 0.0) << "triangle " << t / 3 << " winds inwards";
    }
}

}  // namespace
