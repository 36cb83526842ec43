// Flat and spatial mesh records: counts from upper bounds, vertex maps that keep edges, faces and
// normals, edge tables rebuilt from the triangles, and the text forms.
#include <gtest/gtest.h>

#include "Mesh/Mesh1/Base.h"
#include "Mesh/Mesh1/Shapes.h"

namespace {

// Two faces of a unit square in the x-y plane, normals up.
Mesh3 square() {
    // The two triangles share the diagonal 0–2, so the edge table holds the four sides plus that
    // diagonal, which makes five edges.
    const MeshArray<NV3> vertices = {NV3{{0, 0, 0}, {0, 0, 1}}, NV3{{1, 0, 0}, {0, 0, 1}}, NV3{{1, 1, 0}, {0, 0, 1}},
                                     NV3{{0, 1, 0}, {0, 0, 1}}};
    const MeshArray<Face3> faces = {Face3{{0, 1, 2}, {0, 0, 1}}, Face3{{0, 2, 3}, {0, 0, 1}}};
    return newMesh3(vertices, faces);
}

// Each count is the array's upper index bound plus one, so indices 0..3 give 4.
TEST(MeshRecords, CountsAreUpperBoundsPlusOne) {
    const Mesh3 mesh = square();
    EXPECT_EQ(vertexCount(mesh), 4);
    EXPECT_EQ(edgeCount(mesh), 5);
    EXPECT_EQ(triangleCount(mesh), 2);
    // An empty mesh has bounds (0,-1), as the text form below shows, so each count is -1 + 1 = 0.
    const Mesh2 empty = newMesh2({}, {});
    EXPECT_EQ(vertexCount(empty), 0);
    EXPECT_EQ(edgeCount(empty), 0);
    EXPECT_EQ(triangleCount(empty), 0);
}

TEST(MeshRecords, MappingVerticesKeepsEverythingElse) {
    const Mesh2& star = starMesh();
    // The identity map must give back a mesh equal to the original in every field.
    EXPECT_EQ(mapVertices([](const Vec2& p) { return p; }, star), star);
    const Mesh3 moved = mapVertices([](const Vec3& p) { return Vec3{2 * p.x, p.y, p.z - 1}; }, square());
    // Vertex 2, at (1,1,0), maps to (2,1,-1). The normals are not touched by the map.
    EXPECT_EQ(moved.m3_vtx.at(2).nv_position, (Vec3{2, 1, -1}));
    for (std::int32_t i = 0; i < 4; ++i) EXPECT_EQ(moved.m3_vtx.at(i).nv_normal, (Vec3{0, 0, 1}));
    EXPECT_EQ(moved.m3_edg, square().m3_edg);
    EXPECT_EQ(moved.m3_tri, square().m3_tri);
    // The vertex array keeps its bounds.
    const Mesh2 shifted{MeshArray<Vec2>({{0, 0}, {1, 0}}, 3), {}, {}};
    EXPECT_EQ(mapVertices([](const Vec2& p) { return Vec2{p.x + 1, p.y}; }, shifted).m2_vtx.ma_lo, 3);
}

TEST(MeshRecords, RebuildingEdgesFollowsTheTriangles) {
    Mesh2 stale = starMesh();
    // A single stale edge replaces the whole table. rebuildEdges recomputes the table from the
    // triangles alone, and applying it twice changes nothing more.
    stale.m2_edg = MeshArray<Edge>{Edge{{0, 1}, {0, std::nullopt}}};
    EXPECT_EQ(rebuildEdges(stale), starMesh());
    EXPECT_EQ(rebuildEdges(rebuildEdges(stale)), rebuildEdges(stale));
    Mesh3 staleSquare = square();
    staleSquare.m3_edg = {};
    EXPECT_EQ(rebuildEdges(staleSquare), square());
    // edgeTable applied to the bare triangle list gives the same table that newMesh3 stores.
    EXPECT_EQ(square().m3_edg, edgeTable(MeshArray<Triangle>{{0, 1, 2}, {0, 2, 3}}));
}

TEST(MeshRecords, TextForms) {
    const Mesh2 one = newMesh2({{0, 0}, {1, 0}, {0, 1.5f}}, {{0, 1, 2}});
    // Each Edge shows its end vertices, then one slot per side holding a triangle index, or "-"
    // when that side has no triangle. With the single triangle, edge (0,2) shows it in the second
    // slot and the other two edges show it in the first.
    EXPECT_EQ(showMesh2(one),
              "Mesh2 {m2_vtx = array (0,2) [(0,(0,0)),(1,(1,0)),(2,(0,1.5))], "
              "m2_edg = array (0,2) [(0,Edge (0,1) (0,-)),(1,Edge (0,2) (-,0)),(2,Edge (1,2) (0,-))], "
              "m2_tri = array (0,0) [(0,(0,1,2))]}");
    EXPECT_EQ(showNV3(NV3{{1, 2, 3}, {0, 0, 1}}), "NV3 (1,2,3) (0,0,1)");
    EXPECT_EQ(showFace3(Face3{{4, 5, 6}, {0, -1, 0}}), "Face3 (4,5,6) (0,-1,0)");
    EXPECT_EQ(showMesh3(newMesh3({}, {})),
              "Mesh3 {m3_vtx = array (0,-1) [], m3_edg = array (0,-1) [], "
              "m3_tri = array (0,-1) []}");
}

TEST(MeshRecordsDeathTest, LookupOutsideTheIndexRangeEndsTheRun) {
    // With lower bound 5, at(6) reaches the second element, while index 4 is below the range.
    // Going below the range prints the bounds and exits with code 1.
    const MeshArray<Vec2> shifted({{0, 0}, {1, 0}}, 5);
    EXPECT_EQ(shifted.at(6), (Vec2{1, 0}));
    EXPECT_EXIT(shifted.at(4), testing::ExitedWithCode(1), "array index \\(4\\) out of range \\(\\(5,6\\)\\)");
}

}  // namespace
