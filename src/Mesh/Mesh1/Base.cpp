// Flat and spatial mesh records: counts, edge rebuilding, construction, text forms and drawing.
#include "Mesh/Mesh1/Base.h"

#include <sstream>

#include "platform/GL.h"

namespace {

std::int32_t countOf(std::int32_t upperBound) { return upperBound + 1; }

MeshArray<Triangle> faceTriples(const MeshArray<Face3>& faces) {
    std::vector<Triangle> triples;
    triples.reserve(faces.size());
    for (const Face3& f : faces) triples.push_back(f.face_vertices);
    return MeshArray<Triangle>(std::move(triples), faces.ma_lo);
}

// Enough digits that the text reads back as the same float.
void showFloat(std::ostream& out, float x) {
    out.precision(9);
    out << x;
}

void showVec(std::ostream& out, const Vec2& v) {
    out << "(";
    showFloat(out, v.x);
    out << ",";
    showFloat(out, v.y);
    out << ")";
}
void showVec(std::ostream& out, const Vec3& v) {
    out << "(";
    showFloat(out, v.x);
    out << ",";
    showFloat(out, v.y);
    out << ",";
    showFloat(out, v.z);
    out << ")";
}
void showTriangle(std::ostream& out, const Triangle& t) { out << "(" << t[0] << "," << t[1] << "," << t[2] << ")"; }
void showEdgeTo(std::ostream& out, const Edge& e) { out << showEdge(e); }
void showNV3To(std::ostream& out, const NV3& v) { out << showNV3(v); }
void showFace3To(std::ostream& out, const Face3& f) { out << showFace3(f); }

// "array (lo,hi) [(i,element),...]".
template <typename T, typename Show>
void showArray(std::ostream& out, const MeshArray<T>& array, Show show) {
    out << "array (" << array.ma_lo << "," << array.upperBound() << ") [";
    std::int32_t index = array.ma_lo;
    for (const T& element : array) {
        if (index != array.ma_lo) out << ",";
        out << "(" << index << ",";
        show(out, element);
        out << ")";
        ++index;
    }
    out << "]";
}

}  // namespace

std::int32_t vertexCount(const Mesh2& mesh) { return countOf(mesh.m2_vtx.upperBound()); }
std::int32_t vertexCount(const Mesh3& mesh) { return countOf(mesh.m3_vtx.upperBound()); }
std::int32_t edgeCount(const Mesh2& mesh) { return countOf(mesh.m2_edg.upperBound()); }
std::int32_t edgeCount(const Mesh3& mesh) { return countOf(mesh.m3_edg.upperBound()); }
std::int32_t triangleCount(const Mesh2& mesh) { return countOf(mesh.m2_tri.upperBound()); }
std::int32_t triangleCount(const Mesh3& mesh) { return countOf(mesh.m3_tri.upperBound()); }

Mesh2 rebuildEdges(const Mesh2& mesh) { return Mesh2{mesh.m2_vtx, edgeTable(mesh.m2_tri), mesh.m2_tri}; }

Mesh3 rebuildEdges(const Mesh3& mesh) { return Mesh3{mesh.m3_vtx, edgeTable(faceTriples(mesh.m3_tri)), mesh.m3_tri}; }

Mesh2 newMesh2(MeshArray<Vec2> vertices, MeshArray<Triangle> triangles) {
    MeshArray<Edge> edges = edgeTable(triangles);
    return Mesh2{std::move(vertices), std::move(edges), std::move(triangles)};
}

Mesh3 newMesh3(MeshArray<NV3> vertices, MeshArray<Face3> faces) {
    return rebuildEdges(Mesh3{std::move(vertices), {}, std::move(faces)});
}

void drawMesh2Arrays(const MeshArray<Vec2>& vertices, const MeshArray<Triangle>& triangles) {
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
    std::ostringstream out;
    out << "Mesh2 {m2_vtx = ";
    showArray(out, mesh.m2_vtx, [](std::ostream& o, const Vec2& v) { showVec(o, v); });
    out << ", m2_edg = ";
    showArray(out, mesh.m2_edg, showEdgeTo);
    out << ", m2_tri = ";
    showArray(out, mesh.m2_tri, showTriangle);
    out << "}";
    return out.str();
}

std::string showMesh3(const Mesh3& mesh) {
    std::ostringstream out;
    out << "Mesh3 {m3_vtx = ";
    showArray(out, mesh.m3_vtx, showNV3To);
    out << ", m3_edg = ";
    showArray(out, mesh.m3_edg, showEdgeTo);
    out << ", m3_tri = ";
    showArray(out, mesh.m3_tri, showFace3To);
    out << "}";
    return out.str();
}

std::string showNV3(const NV3& vertex) {
    std::ostringstream out;
    out << "NV3 ";
    showVec(out, vertex.nv_position);
    out << " ";
    showVec(out, vertex.nv_normal);
    return out.str();
}

std::string showFace3(const Face3& face) {
    std::ostringstream out;
    out << "Face3 ";
    showTriangle(out, face.face_vertices);
    out << " ";
    showVec(out, face.face_normal);
    return out.str();
}
