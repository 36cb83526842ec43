// Indexed meshes and geometry objects: construction, matrix transforms, bakes, counts and the
// conversion into flat vertex arrays.
#include "Mesh/IndexedMesh.h"

#include <cmath>
#include <cstdio>
#include <sstream>
#include <vector>

#include "base/Error.h"

namespace {

// Takes the first three entries of row r; the fourth column of every row is never read, so only
// the 3 x 3 part and the translation row matter.
Vec3 row3(const Mat4& m, int r) { return Vec3{m.m[r][0], m.m[r][1], m.m[r][2]}; }

// Treats v as a row vector times the matrix whose rows are r1, r2, r3, giving x r1 + y r2 + z r3;
// for v = (1, 0, 0) the result is r1 itself.
Vec3 combine(const Vec3& r1, const Vec3& r2, const Vec3& r3, const Vec3& v) {
    return Vec3{v.x * r1.x + v.y * r2.x + v.z * r3.x, v.x * r1.y + v.y * r2.y + v.z * r3.y,
                v.x * r1.z + v.y * r2.z + v.z * r3.z};
}

Vec3 unit(const Vec3& v) {
    // A zero-length vector gives an infinite factor here, so its components come out as NaN.
    const float factor = 1.0f / std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return Vec3{v.x * factor, v.y * factor, v.z * factor};
}

// Applies the same turn to the face normal and to each of the three corner normals, in corner
// order.
template <typename Turn>
MeshArray<FaceNormals> turnNormals(const MeshArray<FaceNormals>& normals, Turn turn) {
    std::vector<FaceNormals> turned;
    turned.reserve(normals.size());
    for (const FaceNormals& n : normals) {
        turned.push_back(
            FaceNormals{turn(n.fn_face), {turn(n.fn_corners[0]), turn(n.fn_corners[1]), turn(n.fn_corners[2])}});
    }
    // Keeps the input's lower bound, so normal k still lines up with face k after the turn.
    return MeshArray<FaceNormals>(std::move(turned), normals.ma_lo);
}

void writeBakeLines(const std::string& name, const Mat4& trafo) {
    // Writes two lines to standard error: the name, then the matrix in the form showMat4 gives.
    std::fprintf(stderr, "%s\n%s\n", name.c_str(), showMat4(trafo).c_str());
}

// Builds one message and ends the run. For example, 4 normals from index 0 against 5 faces gives
// "meshToVertexArrays: the normal array holds 4 elements from index 0, the faces ask for 5 from
// index 0".
[[noreturn]] void refuseMesh(const char* array, std::size_t elements, std::int32_t lo, std::int32_t faces) {
    std::string report = "meshToVertexArrays: ";
    report += array;
    report += " holds ";
    report += std::to_string(elements);
    report += " elements from index ";
    report += std::to_string(lo);
    report += ", the faces ask for ";
    report += std::to_string(faces);
    report += " from index 0";
    unrecoverableFailure(report);
}

template <typename T>
void requireFaceArray(const MeshArray<T>& array, const char* name, std::int32_t faces) {
    // Both the lower bound and the length are checked, because the output loops walk storage order
    // and assume element k belongs to face k.
    if (array.ma_lo != 0 || array.size() != static_cast<std::size_t>(faces)) {
        refuseMesh(name, array.size(), array.ma_lo, faces);
    }
}

// One heap buffer of exactly `floats` floats; an empty one still has storage, so that a present
// array stays distinguishable from an absent one.
std::shared_ptr<float[]> buffer(std::size_t floats) {
    return std::shared_ptr<float[]>(new float[floats == 0 ? 1 : floats]);
}

}  // namespace

// The mesh gets no texture mapping, so meshToVertexArrays will not fill UV coordinates for it.
Mesh mkMesh(const MeshArrays& arrays) {
    return Mesh{std::get<0>(arrays), std::get<1>(arrays), std::get<2>(arrays), std::nullopt};
}

GeomObject mkGeomObject(const std::string& name, const Mat4& trafo, const MeshArrays& arrays) {
    return GeomObject{name, trafo, mkMesh(arrays)};
}

Vec3 transformPoint(const Mat4& m, const Vec3& p) {
    // With rows (1,0,0), (0,1,0), (0,0,1) and fourth row (5,0,0), the point (1,2,3) turns to
    // (1,2,3) and then moves to (6,2,3).
    const Vec3 turned = combine(row3(m, 0), row3(m, 1), row3(m, 2), p);
    const Vec3 t = row3(m, 3);
    return Vec3{turned.x + t.x, turned.y + t.y, turned.z + t.z};
}

// Directions ignore the translation row and are rescaled to length 1, so a uniform scale leaves
// normals unchanged.
Vec3 transformDirection(const Mat4& m, const Vec3& n) { return unit(combine(row3(m, 0), row3(m, 1), row3(m, 2), n)); }

Vec3 transformDirection(const Mat3& m, const Vec3& n) {
    const auto row = [&m](int r) { return Vec3{m.m[r][0], m.m[r][1], m.m[r][2]}; };
    return unit(combine(row(0), row(1), row(2), n));
}

Mat3 upperLeft3(const Mat4& m) {
    Mat3 r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r.m[i][j] = m.m[i][j];
    return r;
}

GeomObject transformGeomObject(const Mat4& m, const GeomObject& object) {
    // Starting from a copy carries over the name, the placement, the faces and any texture mapping
    // untouched.
    GeomObject moved = object;
    std::vector<Vec3> positions;
    positions.reserve(object.geomObj_mesh.meshVertices.size());
    for (const Vec3& p : object.geomObj_mesh.meshVertices) positions.push_back(transformPoint(m, p));
    // The transformed positions keep the old lower bound, so face indices still reach the same
    // vertices.
    moved.geomObj_mesh.meshVertices = MeshArray<Vec3>(std::move(positions), object.geomObj_mesh.meshVertices.ma_lo);
    moved.geomObj_mesh.meshNormals =
        turnNormals(object.geomObj_mesh.meshNormals, [&m](const Vec3& n) { return transformDirection(m, n); });
    return moved;
}

GeomObject transformGeomObjectNormals(const Mat3& m, const GeomObject& object) {
    GeomObject turned = object;
    // Positions stay where they were; only the normals change.
    turned.geomObj_mesh.meshNormals =
        turnNormals(object.geomObj_mesh.meshNormals, [&m](const Vec3& n) { return transformDirection(m, n); });
    return turned;
}

GeomObject bakeGeomObject(const std::string& name, const Mat4& trafo, const Mesh& mesh) {
    // The matrix is printed before the geometry is transformed. It is also stored as the
    // placement, so the object holds it twice: applied and recorded.
    writeBakeLines(name, trafo);
    return transformGeomObject(trafo, GeomObject{name, trafo, mesh});
}

GeomObject bakeGeomObjectTriple(const std::tuple<std::string, Mat4, Mesh>& triple) {
    return bakeGeomObject(std::get<0>(triple), std::get<1>(triple), std::get<2>(triple));
}

GeomObject bakeGeomObjectNormals(const std::string& name, const Mat4& trafo, const Mesh& mesh) {
    writeBakeLines(name, trafo);
    // Only the upper-left 3 x 3 is used, so translation never reaches the normals and the vertex
    // positions are not moved.
    return transformGeomObjectNormals(upperLeft3(trafo), GeomObject{name, trafo, mesh});
}

GeomObject bakeGeomObjectNormalsTriple(const std::tuple<std::string, Mat4, Mesh>& triple) {
    return bakeGeomObjectNormals(std::get<0>(triple), std::get<1>(triple), std::get<2>(triple));
}

// Gives the element count only when the array starts at 0; an array from index 2 with 3 elements
// would report 5.
std::int32_t meshVertexCount(const Mesh& mesh) { return mesh.meshVertices.upperBound() + 1; }

std::int32_t meshFaceCount(const Mesh& mesh) { return mesh.meshFaces.upperBound() + 1; }

VertexArrays meshToVertexArrays(const Mesh& mesh) {
    const std::int32_t faces = meshFaceCount(mesh);
    // Every buffer is as long as the faces say; arrays of another length would leave a buffer
    // shorter than the count that GL reads.
    requireFaceArray(mesh.meshFaces, "the face array", faces);
    requireFaceArray(mesh.meshNormals, "the normal array", faces);
    if (mesh.meshUVCoords) requireFaceArray(mesh.meshUVCoords->meshTFaces, "the texture face array", faces);
    // Three output vertices per face: 2 faces give n = 6, so 18 position floats, 18 normal floats
    // and 12 UV floats.
    const std::size_t n = 3 * static_cast<std::size_t>(faces);

    VertexArrays arrays;
    arrays.vaVertexCount = static_cast<std::int32_t>(n);
    arrays.vaVertices = buffer(3 * n);
    arrays.vaNormals = buffer(3 * n);
    float* out = arrays.vaVertices.get();
    for (const Triangle& face : mesh.meshFaces) {
        for (const std::int32_t index : face) {
            // at() checks the index against the vertex array's range and ends the run on a face
            // that points outside it.
            const Vec3& p = mesh.meshVertices.at(index);
            *out++ = p.x;
            *out++ = p.y;
            *out++ = p.z;
        }
    }
    out = arrays.vaNormals.get();
    // Only the corner normals are written; the face's own normal fn_face is not used here.
    for (const FaceNormals& normals : mesh.meshNormals) {
        for (const Vec3& corner : normals.fn_corners) {
            *out++ = corner.x;
            *out++ = corner.y;
            *out++ = corner.z;
        }
    }
    if (mesh.meshUVCoords) {
        // The UV buffer is allocated only for a textured mesh; otherwise vaUVCoords keeps its
        // default value.
        arrays.vaUVCoords = buffer(2 * n);
        out = arrays.vaUVCoords.get();
        for (const Triangle& textureFace : mesh.meshUVCoords->meshTFaces) {
            for (const std::int32_t index : textureFace) {
                // The w component of each texture vertex is dropped; two floats per vertex are
                // written.
                const Vec3& uvw = mesh.meshUVCoords->meshTVertices.at(index);
                *out++ = uvw.x;
                *out++ = uvw.y;
            }
        }
    }
    return arrays;
}

VertexArrays geomObjectToVertexArrays(const GeomObject& object) { return meshToVertexArrays(object.geomObj_mesh); }

std::string showMat4(const Mat4& m) {
    std::ostringstream out;
    // Nine significant digits are enough for any float to read back as the same value.
    out.precision(9);
    out << "Mat4";
    for (const auto& row : m.m) out << " (" << row[0] << " " << row[1] << " " << row[2] << " " << row[3] << ")";
    return out.str();
}
