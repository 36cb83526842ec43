// Indexed meshes and geometry objects: matrix transforms of positions and normals, the bakes and
// their diagnostic lines, counts, the conversion into vertex arrays, and the text form.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Mesh/IndexedMesh.h"
#include "Mesh/MeshText.h"

namespace {

Mat4 identity() { return Mat4{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}}; }

// The offset sits in the last row, so a point is treated as a row vector multiplied by the matrix.
Mat4 translation(float x, float y, float z) { return Mat4{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {x, y, z, 1}}}; }

// Two faces sharing the edge (0, 2) of a unit square, textured, with normals of length 2 on face 0.
Mesh square() {
    // The length-2 normals of face 0 come back as unit vectors after any transform, as the tests
    // below check.
    Mesh mesh = mkMesh({{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
                        {{0, 1, 2}, {0, 2, 3}},
                        {FaceNormals{{0, 0, 2}, {{{0, 0, 2}, {0, 2, 0}, {2, 0, 0}}}},
                         FaceNormals{{0, 0, 1}, {{{0, 0, 1}, {0, 0, 1}, {0, 0, 1}}}}}});
    // The texture vertices carry a third component that the vertex arrays drop. The second texture
    // face lists its corners in reverse.
    mesh.meshUVCoords = MeshUV{{{0, 0, 0.9f}, {0.25f, 0.5f, 0.9f}, {1, 1, 0}}, {{0, 1, 2}, {2, 1, 0}}};
    return mesh;
}

// This copies count floats from the start of the buffer, so count must not exceed the buffer's
// length.
std::vector<float> floats(const std::shared_ptr<float[]>& data, std::size_t count) {
    return std::vector<float>(data.get(), data.get() + count);
}

TEST(IndexedMesh, CountsAndConversionCopyEveryCorner) {
    const Mesh mesh = square();
    EXPECT_EQ(meshVertexCount(mesh), 4);
    EXPECT_EQ(meshFaceCount(mesh), 2);
    const VertexArrays arrays = meshToVertexArrays(mesh);
    // Two faces of three corners give six vertices.
    ASSERT_EQ(arrays.vaVertexCount, 6);
    // The shared corners 0 and 2 are copied once for each face.
    EXPECT_EQ(floats(arrays.vaVertices, 18),
              (std::vector<float>{0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 1, 0}));
    // Corner normals only, in corner order; the face normal is not used.
    EXPECT_EQ(floats(arrays.vaNormals, 18), (std::vector<float>{0, 0, 2, 0, 2, 0, 2, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 1}));
    ASSERT_NE(arrays.vaUVCoords, nullptr);
    // Each corner gets two floats, so the third texture component never appears. Face 1's reversed
    // indices give (1,1), (0.25,0.5), (0,0).
    EXPECT_EQ(floats(arrays.vaUVCoords, 12), (std::vector<float>{0, 0, 0.25f, 0.5f, 1, 1, 1, 1, 0.25f, 0.5f, 0, 0}));

    // A vertex with no faces yields zero corners, yet the vertex pointer is still set. With no
    // texture record there is no UV array.
    const VertexArrays empty = meshToVertexArrays(mkMesh({{{1, 2, 3}}, {}, {}}));
    EXPECT_EQ(empty.vaVertexCount, 0);
    EXPECT_NE(empty.vaVertices, nullptr);
    EXPECT_EQ(empty.vaUVCoords, nullptr);
    // The placement is not applied.
    const GeomObject placed =
        mkGeomObject("moved", translation(5, 6, 7), {mesh.meshVertices, mesh.meshFaces, mesh.meshNormals});
    EXPECT_EQ(floats(geomObjectToVertexArrays(placed).vaVertices, 18), floats(arrays.vaVertices, 18));
    EXPECT_EQ(geomObjectToVertexArrays(placed).vaUVCoords, nullptr);
}

TEST(IndexedMesh, TransformsMovePointsAndTurnNormals) {
    const GeomObject object{"square", identity(), square()};
    const GeomObject same = transformGeomObject(identity(), object);
    EXPECT_EQ(same.geomObj_mesh.meshVertices, object.geomObj_mesh.meshVertices);
    // Even the identity transform normalises: face 0's (0,0,2) comes back as (0,0,1).
    EXPECT_EQ(same.geomObj_mesh.meshNormals.at(0).fn_face, (Vec3{0, 0, 1}));
    EXPECT_EQ(same.geomObj_mesh.meshNormals.at(0).fn_corners[1], (Vec3{0, 1, 0}));

    const GeomObject moved = transformGeomObject(translation(1, -2, 3), object);
    // Vertex 2 at (1,1,0) plus the offset (1,-2,3) is (2,-1,3), while the normals ignore the
    // offset.
    EXPECT_EQ(moved.geomObj_mesh.meshVertices.at(2), (Vec3{2, -1, 3}));
    EXPECT_EQ(moved.geomObj_mesh.meshNormals.at(1).fn_face, (Vec3{0, 0, 1}));
    EXPECT_EQ(moved.geomObj_mesh.meshFaces, object.geomObj_mesh.meshFaces);
    EXPECT_EQ(moved.geomObj_mesh.meshUVCoords, object.geomObj_mesh.meshUVCoords);
    EXPECT_EQ(moved.geomObj_trafo, identity()) << "the transform applied is not stored";

    // The fourth column takes no part.
    Mat4 withColumn = translation(1, -2, 3);
    // Setting every row's fourth entry to 7 changes nothing, so no w is formed or divided by.
    for (auto& row : withColumn.m) row[3] = 7;
    EXPECT_EQ(transformGeomObject(withColumn, object), moved);

    // A quarter turn about z as rows: x -> y, y -> -x.
    const Mat4 turn{{{0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    const GeomObject turned = transformGeomObject(turn, object);
    EXPECT_EQ(turned.geomObj_mesh.meshVertices.at(1), (Vec3{0, 1, 0}));
    EXPECT_EQ(turned.geomObj_mesh.meshNormals.at(0).fn_corners[2], (Vec3{0, 1, 0}));
    // Passing only the 3×3 part turns just the normals. They match the full transform's normals,
    // and the positions stay as they were.
    const GeomObject normalsOnly = transformGeomObjectNormals(upperLeft3(turn), object);
    EXPECT_EQ(normalsOnly.geomObj_mesh.meshVertices, object.geomObj_mesh.meshVertices);
    EXPECT_EQ(normalsOnly.geomObj_mesh.meshNormals, turned.geomObj_mesh.meshNormals);
}

TEST(IndexedMesh, BakesWriteTwoLinesAndKeepTheirMatrix) {
    const Mat4 trafo = translation(0, 0, -1.5f);
    testing::internal::CaptureStderr();
    // Each bake writes the object's name and then its matrix to stderr, one line each.
    const GeomObject baked = bakeGeomObjectTriple({"kocka", trafo, square()});
    const GeomObject normals = bakeGeomObjectNormals("kocka", trafo, square());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "kocka\nMat4 (1 0 0 0) (0 1 0 0) (0 0 1 0) (0 0 -1.5 1)\nkocka\nMat4 (1 0 0 0) (0 1 0 0) (0 0 1 0) (0 0 "
              "-1.5 1)\n");
    // Unlike transformGeomObject, a bake keeps the matrix it applied.
    EXPECT_EQ(baked.geomObj_trafo, trafo);
    EXPECT_EQ(baked.geomObj_mesh.meshVertices.at(2), (Vec3{1, 1, -1.5f}));
    EXPECT_EQ(normals.geomObj_trafo, trafo);
    // The normals bake leaves positions alone and normalises the turned normals.
    EXPECT_EQ(normals.geomObj_mesh.meshVertices, square().meshVertices);
    EXPECT_EQ(normals.geomObj_mesh.meshNormals.at(0).fn_corners[0], (Vec3{0, 0, 1}));
    testing::internal::CaptureStderr();
    // The triple and name-first forms give the same objects as before; their stderr is captured
    // and dropped.
    EXPECT_EQ(bakeGeomObjectNormalsTriple({"kocka", trafo, square()}), normals);
    EXPECT_EQ(bakeGeomObject("kocka", trafo, square()), baked);
    testing::internal::GetCapturedStderr();
}

TEST(IndexedMeshDeathTest, MismatchedOrOutOfRangeArraysAreRefused) {
    Mesh shortNormals = square();
    // One normal record for two faces is a count mismatch, and it ends the process with code 1.
    shortNormals.meshNormals = MeshArray<FaceNormals>{shortNormals.meshNormals.at(0)};
    EXPECT_EXIT(meshToVertexArrays(shortNormals), testing::ExitedWithCode(1),
                "meshToVertexArrays: the normal array holds 1 elements from index 0, the faces ask for 2");
    Mesh shortTextureFaces = square();
    // Three texture faces against two faces are refused whatever they contain.
    shortTextureFaces.meshUVCoords->meshTFaces = MeshArray<Triangle>{{0, 1, 2}, {0, 1, 2}, {0, 1, 2}};
    EXPECT_EXIT(meshToVertexArrays(shortTextureFaces), testing::ExitedWithCode(1), "the texture face array holds 3");
    Mesh badIndex = square();
    // Index 4 lies past the four vertices, whose bounds print as (0,3). The parentheses are
    // escaped because EXPECT_EXIT matches a regular expression.
    badIndex.meshFaces = MeshArray<Triangle>{{0, 1, 2}, {0, 2, 4}};
    EXPECT_EXIT(meshToVertexArrays(badIndex), testing::ExitedWithCode(1),
                "array index \\(4\\) out of range \\(\\(0,3\\)\\)");
    Mesh badTextureIndex = square();
    // A negative texture index is refused in the same way.
    badTextureIndex.meshUVCoords->meshTFaces = MeshArray<Triangle>{{0, 1, 2}, {-1, 1, 2}};
    EXPECT_EXIT(meshToVertexArrays(badTextureIndex), testing::ExitedWithCode(1), "array index \\(-1\\) out of range");
}

TEST(MeshText, RecordsReadBackEqual) {
    // The name holds quotes, a newline and a non-ASCII byte, and -2.5e-8 needs an exponent. The
    // text must read back as an equal object.
    const GeomObject object{"odd \"name\"\n\xe9", translation(0.1f, -2.5e-8f, 3), square()};
    const std::string text = showGeomObject(object);
    EXPECT_EQ(readGeomObject(text), object);
    EXPECT_EQ(readMesh(showMesh(square())), square());
    EXPECT_EQ(readMeshUV(showMeshUV(*square().meshUVCoords)), square().meshUVCoords);
    const Mesh plain = mkMesh({{}, {}, {}});
    // An empty array prints its bounds as (0,-1), with the upper bound below the lower, and an
    // absent texture record prints as Nothing.
    EXPECT_EQ(showMesh(plain),
              "Mesh {meshVertices = array (0,-1) [], meshFaces = array (0,-1) [], meshNormals = array (0,-1) [], "
              "meshUVCoords = Nothing}");
    EXPECT_EQ(readMesh(showMesh(plain)), plain);
    // Arrays print as their bounds followed by index and value pairs.
    EXPECT_EQ(showMeshUV(MeshUV{{{0.25f, 0.5f, 0}}, {{0, 0, 0}}}),
              "MeshUV {meshTVertices = array (0,0) [(0,(0.25,0.5,0))], meshTFaces = array (0,0) [(0,(0,0,0))]}");
}

TEST(MeshText, MalformedTextsAreRefused) {
    const std::string good = showMeshUV(MeshUV{{{0.25f, 0.5f, 0}, {1, 1, 1}}, {{0, 1, 1}}});
    EXPECT_TRUE(readMeshUV(good).has_value());
    // Each text breaks one rule: trailing text, a cut-off end, a bound promising two entries with
    // one given, a gap in the indices, fields in the wrong order, and empty input.
    const std::vector<std::string> bad = {
        good + " x",
        good.substr(0, good.size() - 1),
        "MeshUV {meshTVertices = array (0,1) [(0,(0.25,0.5,0))], meshTFaces = array (0,0) [(0,(0,1,1))]}",
        "MeshUV {meshTVertices = array (0,1) [(0,(0.25,0.5,0)),(2,(1,1,1))], meshTFaces = array (0,0) [(0,(0,1,1))]}",
        "MeshUV {meshTFaces = array (0,0) [(0,(0,1,1))], meshTVertices = array (0,-1) []}",
        "",
    };
    for (const std::string& text : bad) EXPECT_FALSE(readMeshUV(text).has_value()) << text;
    // The mesh reader refuses the text of a texture record.
    EXPECT_FALSE(readMesh(good).has_value());
}

}  // namespace
