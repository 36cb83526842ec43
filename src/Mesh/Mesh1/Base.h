// Indexed triangle meshes of the drawing kit: the flat Mesh2 and the spatial Mesh3 with their
// vertex and face records, the mesh operations both share, and immediate-mode drawing of flat ones.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "Mesh/Mesh1/Array.h"
#include "Mesh/Mesh1/Edge.h"
#include "base/Vec.h"

// A flat mesh in the x-y plane. Invariant: m2_edg is the edge table of m2_tri.
struct Mesh2 {
    MeshArray<Vec2> m2_vtx;
    MeshArray<Edge> m2_edg;
    MeshArray<Triangle> m2_tri;  // indices into m2_vtx's index range
    bool operator==(const Mesh2&) const = default;
};

// A vertex of a spatial mesh: position and unit normal.
struct NV3 {
    Vec3 nv_position;
    Vec3 nv_normal;
    bool operator==(const NV3&) const = default;
};

// A face of a spatial mesh: its vertex index triple and its unit normal.
struct Face3 {
    Triangle face_vertices;
    Vec3 face_normal;
    bool operator==(const Face3&) const = default;
};

// A spatial mesh. Invariant: m3_edg is the edge table of the faces' index triples.
struct Mesh3 {
    MeshArray<NV3> m3_vtx;
    MeshArray<Edge> m3_edg;
    MeshArray<Face3> m3_tri;
    bool operator==(const Mesh3&) const = default;
};

// The mesh operations, one overload for each kind. The counts are the upper bound + 1.
std::int32_t vertexCount(const Mesh2& mesh);
std::int32_t vertexCount(const Mesh3& mesh);
std::int32_t edgeCount(const Mesh2& mesh);
std::int32_t edgeCount(const Mesh3& mesh);
std::int32_t triangleCount(const Mesh2& mesh);
std::int32_t triangleCount(const Mesh3& mesh);

// The mesh with f applied to every vertex point (same bounds); edges and triangles are kept.
template <typename F>
Mesh2 mapVertices(F f, const Mesh2& mesh) {
    std::vector<Vec2> points;
    points.reserve(mesh.m2_vtx.size());
    for (const Vec2& p : mesh.m2_vtx) points.push_back(f(p));
    return Mesh2{MeshArray<Vec2>(std::move(points), mesh.m2_vtx.ma_lo), mesh.m2_edg, mesh.m2_tri};
}
// The mesh with f applied to every vertex position; normals, edges and faces are kept.
template <typename F>
Mesh3 mapVertices(F f, const Mesh3& mesh) {
    std::vector<NV3> vertices;
    vertices.reserve(mesh.m3_vtx.size());
    for (const NV3& v : mesh.m3_vtx) vertices.push_back(NV3{f(v.nv_position), v.nv_normal});
    return Mesh3{MeshArray<NV3>(std::move(vertices), mesh.m3_vtx.ma_lo), mesh.m3_edg, mesh.m3_tri};
}

// The same mesh with its edge table recomputed from its triangles (faces).
Mesh2 rebuildEdges(const Mesh2& mesh);
Mesh3 rebuildEdges(const Mesh3& mesh);

// A flat mesh of the two arrays with their edge table.
Mesh2 newMesh2(MeshArray<Vec2> vertices, MeshArray<Triangle> triangles);
// A spatial mesh of the two arrays with their edge table.
Mesh3 newMesh3(MeshArray<NV3> vertices, MeshArray<Face3> faces);

// Sends every triangle's three vertices, in storage order, as 2-D vertices of one GL_TRIANGLES
// primitive. Sets no colour, texture, blending or matrix; an index outside the vertex array's
// range ends the run.
void drawMesh2Arrays(const MeshArray<Vec2>& vertices, const MeshArray<Triangle>& triangles);
// drawMesh2Arrays of the mesh's vertices and triangles.
void drawMesh2(const Mesh2& mesh);

// Text forms in record notation.
std::string showMesh2(const Mesh2& mesh);
std::string showMesh3(const Mesh3& mesh);
std::string showNV3(const NV3& vertex);
std::string showFace3(const Face3& face);
