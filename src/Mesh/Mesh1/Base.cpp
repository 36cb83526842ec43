// Flat and spatial mesh records: counts, edge rebuilding, construction, text forms and drawing.
#include "Mesh/Mesh1/Base.h"

#include <sstream>

#include "Mesh/RecordText.h"
#include "platform/GL.h"

namespace {

// Upper bound + 1 equals the element count only for arrays that start at index 0.
std::int32_t countOf(std::int32_t upperBound) { return upperBound + 1; }

// Drops each face's normal and keeps its three vertex indices and the lower bound, so the faces
// can feed the same edge table a flat mesh uses.
MeshArray<Triangle> faceTriples(const MeshArray<Face3>& faces) {
    std::vector<Triangle> triples;
    triples.reserve(faces.size());
    for (const Face3& f : faces) triples.push_back(f.face_vertices);
    return MeshArray<Triangle>(std::move(triples), faces.ma_lo);
}

void showEdgeTo(std::ostream& out, const Edge& e) { out << showEdge(e); }
void showNV3To(std::ostream& out, const NV3& v) { out << showNV3(v); }
void showFace3To(std::ostream& out, const Face3& f) { out << showFace3(f); }

}  // namespace

std::int32_t vertexCount(const Mesh2& mesh) { return countOf(mesh.m2_vtx.upperBound()); }
std::int32_t vertexCount(const Mesh3& mesh) { return countOf(mesh.m3_vtx.upperBound()); }
std::int32_t edgeCount(const Mesh2& mesh) { return countOf(mesh.m2_edg.upperBound()); }
std::int32_t edgeCount(const Mesh3& mesh) { return countOf(mesh.m3_edg.upperBound()); }
std::int32_t triangleCount(const Mesh2& mesh) { return countOf(mesh.m2_tri.upperBound()); }
std::int32_t triangleCount(const Mesh3& mesh) { return countOf(mesh.m3_tri.upperBound()); }

// Vertices and triangles are carried over as they are, and the edges are always derived again from
// the triangles; any old edge array is discarded.
Mesh2 rebuildEdges(const Mesh2& mesh) { return Mesh2{mesh.m2_vtx, edgeTable(mesh.m2_tri), mesh.m2_tri}; }

Mesh3 rebuildEdges(const Mesh3& mesh) { return Mesh3{mesh.m3_vtx, edgeTable(faceTriples(mesh.m3_tri)), mesh.m3_tri}; }

Mesh2 newMesh2(MeshArray<Vec2> vertices, MeshArray<Triangle> triangles) {
    // The edge table is built into a local first, so it reads the triangles before they are moved
    // into the result.
    MeshArray<Edge> edges = edgeTable(triangles);
    return Mesh2{std::move(vertices), std::move(edges), std::move(triangles)};
}

Mesh3 newMesh3(MeshArray<NV3> vertices, MeshArray<Face3> faces) {
    // The mesh is built with an empty edge array, and rebuildEdges then fills it from the faces.
    return rebuildEdges(Mesh3{std::move(vertices), {}, std::move(faces)});
}

void drawMesh2Arrays(const MeshArray<Vec2>& vertices, const MeshArray<Triangle>& triangles) {
    // All triangles go into one GL_TRIANGLES batch, three vertices each, in storage order. A bad
    // index ends the run from inside the batch.
    glBegin(GL_TRIANGLES);
    for (const Triangle& t : triangles) {
        for (const std::int32_t index : t) {
            const Vec2& p = vertices.at(index);
            glVertex2f(p.x, p.y);
        }
    }
    glEnd();
}

void drawMesh2(const Mesh2& mesh) { drawMesh2Arrays(mesh.m2_vtx, mesh.m2_tri); }

std::string showMesh2(const Mesh2& mesh) {
    // Produces "Mesh2 {m2_vtx = ..., m2_edg = ..., m2_tri = ...}", with the arrays in the order of
    // the record's fields.
    std::ostringstream out;
    out << "Mesh2 {m2_vtx = ";
    writeArray(out, mesh.m2_vtx, [](std::ostream& o, const Vec2& v) { writeVec(o, v); });
    out << ", m2_edg = ";
    writeArray(out, mesh.m2_edg, showEdgeTo);
    out << ", m2_tri = ";
    writeArray(out, mesh.m2_tri, writeTriangle);
    out << "}";
    return out.str();
}

std::string showMesh3(const Mesh3& mesh) {
    std::ostringstream out;
    out << "Mesh3 {m3_vtx = ";
    writeArray(out, mesh.m3_vtx, showNV3To);
    out << ", m3_edg = ";
    writeArray(out, mesh.m3_edg, showEdgeTo);
    out << ", m3_tri = ";
    writeArray(out, mesh.m3_tri, showFace3To);
    out << "}";
    return out.str();
}

std::string showNV3(const NV3& vertex) {
    // "NV3 " followed by the position and then the normal, separated by one space.
    std::ostringstream out;
    out << "NV3 ";
    writeVec(out, vertex.nv_position);
    out << " ";
    writeVec(out, vertex.nv_normal);
    return out.str();
}

std::string showFace3(const Face3& face) {
    // "Face3 " followed by the three vertex indices and then the face normal.
    std::ostringstream out;
    out << "Face3 ";
    writeTriangle(out, face.face_vertices);
    out << " ";
    writeVec(out, face.face_normal);
    return out.str();
}
