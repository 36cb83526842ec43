// meshgen: builds the cube's mesh, a box with rounded edges and corners, and writes it as the
// one record of a ".vta" file. Same bytes on every run: no randomness, fixed order.
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <vector>

#include "Mesh/VertexArrays.h"

namespace {

// The flat faces lie 0.97 from the centre, just behind the picture tiles at 0.975, and stay flat
// out to 0.75 (the tiles reach 0.73); beyond that the edges roll off with radius 0.22.
constexpr double innerHalf = 0.75;
constexpr double radius = 0.22;
constexpr double outerHalf = innerHalf + radius;
// Segments of each rounded edge on each side of the 45-degree seam between two faces.
constexpr int bevelSegments = 4;

using Vec3 = std::array<double, 3>;

struct Face {
    int f_axis;  // axis of the outward normal
    double f_sign;
    int f_u;  // in-plane axes, ordered so that u x v points outwards (counter-clockwise)
    int f_v;
};

// +X, -X, +Y, -Y, +Z, -Z.
constexpr Face faces[] = {{0, 1, 1, 2}, {0, -1, 2, 1}, {1, 1, 2, 0}, {1, -1, 0, 2}, {2, 1, 0, 1}, {2, -1, 1, 0}};

// Grid positions across a face: the rolled-off part, one flat span, the rolled-off part again.
// Spacing by the tangent gives the edge's arc equal angles; the ends are exactly outerHalf.
std::vector<double> faceGrid() {
    std::vector<double> beyond;
    for (int k = 0; k <= bevelSegments; ++k) {
        const double t = k == bevelSegments ? 1.0 : std::tan(std::numbers::pi / 4.0 * k / bevelSegments);
        beyond.push_back(innerHalf + radius * t);
    }
    std::vector<double> grid;
    for (auto it = beyond.rbegin(); it != beyond.rend(); ++it) grid.push_back(-*it);
    for (double value : beyond) grid.push_back(value);
    return grid;
}

struct Vertex {
    Vec3 v_position;
    Vec3 v_normal;
};

// The point of the rounded box seen from the centre through q, a point on the outer cube: the
// nearest point of the inner box plus the radius along the direction away from it.
Vertex roundedBoxPoint(const Vec3& q) {
    Vec3 inner{};
    Vec3 away{};
    for (int k = 0; k < 3; ++k) {
        inner[k] = std::fmin(std::fmax(q[k], -innerHalf), innerHalf);
        away[k] = q[k] - inner[k];
    }
    const double length = std::sqrt(away[0] * away[0] + away[1] * away[1] + away[2] * away[2]);
    Vertex vertex{};
    for (int k = 0; k < 3; ++k) {
        vertex.v_normal[k] = away[k] / length;
        vertex.v_position[k] = inner[k] + radius * vertex.v_normal[k];
    }
    return vertex;
}

std::vector<Vertex> roundedCube() {
    const std::vector<double> grid = faceGrid();
    std::vector<Vertex> triangles;
    for (const Face& face : faces) {
        auto corner = [&](std::size_t iu, std::size_t iv) {
            Vec3 q{};
            q[face.f_axis] = face.f_sign * outerHalf;
            q[face.f_u] = grid[iu];
            q[face.f_v] = grid[iv];
            return roundedBoxPoint(q);
        };
        for (std::size_t iv = 0; iv + 1 < grid.size(); ++iv) {
            for (std::size_t iu = 0; iu + 1 < grid.size(); ++iu) {
                const Vertex a = corner(iu, iv);
                const Vertex b = corner(iu + 1, iv);
                const Vertex c = corner(iu + 1, iv + 1);
                const Vertex d = corner(iu, iv + 1);
                triangles.insert(triangles.end(), {a, b, c, a, c, d});
            }
        }
    }
    return triangles;
}

VertexArrays toVertexArrays(const std::vector<Vertex>& vertices) {
    const std::size_t count = vertices.size();
    std::shared_ptr<float[]> positions(new float[3 * count]);
    std::shared_ptr<float[]> normals(new float[3 * count]);
    for (std::size_t i = 0; i < count; ++i) {
        for (int k = 0; k < 3; ++k) {
            positions[3 * i + k] = static_cast<float>(vertices[i].v_position[k]);
            normals[3 * i + k] = static_cast<float>(vertices[i].v_normal[k]);
        }
    }
    VertexArrays mesh;
    mesh.vaVertices = positions;
    mesh.vaNormals = normals;
    mesh.vaVertexCount = static_cast<std::int32_t>(count);
    return mesh;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: meshgen <output .vta file>\n");
        return 2;
    }
    const VertexArrays mesh = toVertexArrays(roundedCube());
    std::FILE* out = std::fopen(argv[1], "wb");
    if (out == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    try {
        writeVertexArrays(out, {mesh}, argv[1]);
    } catch (const MeshFileError& error) {
        std::fclose(out);
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    if (std::fclose(out) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    std::printf("meshgen: %s, %d vertices\n", argv[1], mesh.vaVertexCount);
    return 0;
}
