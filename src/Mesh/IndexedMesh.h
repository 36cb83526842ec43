// Indexed triangle meshes, the editable form of 3-D geometry, and geometry objects (a named mesh
// with a placement): building them, transforming their geometry by a matrix, counting, and
// converting a mesh into the flat vertex arrays that GL draws.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <variant>

#include "Mesh/Mesh1/Array.h"
#include "Mesh/VertexArrays.h"
#include "base/Vec.h"

// The normals of one face: the face's own, then one for each corner in the face's order.
struct FaceNormals {
    Vec3 fn_face;
    std::array<Vec3, 3> fn_corners;
    bool operator==(const FaceNormals&) const = default;
};

// A texture mapping: texture vertices (u, v, w; only u and v are used) and one texture triangle
// per face, mapping that face's corners in the same order.
struct MeshUV {
    MeshArray<Vec3> meshTVertices;
    MeshArray<Triangle> meshTFaces;
    bool operator==(const MeshUV&) const = default;
};

// Face k is the triangle of meshVertices at the indices of meshFaces[k]; meshNormals[k] holds its
// normals. All arrays are indexed from 0.
struct Mesh {
    MeshArray<Vec3> meshVertices;
    MeshArray<Triangle> meshFaces;
    MeshArray<FaceNormals> meshNormals;
    std::optional<MeshUV> meshUVCoords;  // absent for an untextured mesh
    bool operator==(const Mesh&) const = default;
};

// A named mesh with its placement; the placement is stored, not applied, unless a bake applies it.
struct GeomObject {
    std::string geomObj_name;
    Mat4 geomObj_trafo;  // rows; points are row vectors, the translation is the fourth row
    Mesh geomObj_mesh;
    bool operator==(const GeomObject&) const = default;
};

// Vertices, faces and normals, the three arrays a mesh is made of.
using MeshArrays = std::tuple<MeshArray<Vec3>, MeshArray<Triangle>, MeshArray<FaceNormals>>;

// The untextured mesh of the three arrays.
Mesh mkMesh(const MeshArrays& arrays);
// An object of that name and placement whose mesh is mkMesh of the arrays; nothing is applied.
GeomObject mkGeomObject(const std::string& name, const Mat4& trafo, const MeshArrays& arrays);

// The point p under the matrix: x r1 + y r2 + z r3 + r4 (first three components of each row; the
// fourth column is ignored, nothing is divided).
Vec3 transformPoint(const Mat4& m, const Vec3& p);
// The direction under the matrix, x r1 + y r2 + z r3, scaled to length 1.
Vec3 transformDirection(const Mat4& m, const Vec3& n);
// The direction under a 3 x 3 matrix's rows, scaled to length 1.
Vec3 transformDirection(const Mat3& m, const Vec3& n);
// The upper-left 3 x 3 of the matrix.
Mat3 upperLeft3(const Mat4& m);

// Positions moved as points and every normal turned as a direction by m; faces, mapping, name
// and placement carried over.
GeomObject transformGeomObject(const Mat4& m, const GeomObject& object);
// Only the normals turned by the 3 x 3 matrix.
GeomObject transformGeomObjectNormals(const Mat3& m, const GeomObject& object);
// Writes the name and the matrix as two lines on standard error, then returns the object with
// the matrix applied to its geometry and kept as its placement.
GeomObject bakeGeomObject(const std::string& name, const Mat4& trafo, const Mesh& mesh);
GeomObject bakeGeomObjectTriple(const std::tuple<std::string, Mat4, Mesh>& triple);
// The same two lines, then only the normals turned by the matrix's upper-left 3 x 3.
GeomObject bakeGeomObjectNormals(const std::string& name, const Mat4& trafo, const Mesh& mesh);
GeomObject bakeGeomObjectNormalsTriple(const std::tuple<std::string, Mat4, Mesh>& triple);

// Upper index of meshVertices + 1.
std::int32_t meshVertexCount(const Mesh& mesh);
// Upper index of meshFaces + 1.
std::int32_t meshFaceCount(const Mesh& mesh);

// New client arrays of 3 vertices a face, in face order: positions looked up through the faces,
// the corner normals, and u, v of the texture vertices when the mesh is textured. A face index
// outside its array ends the run; so does a normal or texture-face array whose length differs
// from the face array's, or an array not indexed from 0.
VertexArrays meshToVertexArrays(const Mesh& mesh);
// meshToVertexArrays of the object's mesh; the placement is not applied.
VertexArrays geomObjectToVertexArrays(const GeomObject& object);

// "Mat4 (r1) (r2) (r3) (r4)", each row four numbers that read back as the same floats.
std::string showMat4(const Mat4& m);
