// Vertex-array edits in place, release and interleaving, and raw value reads and writes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "Mesh/VertexArrayOps.h"

namespace {

// Copies the values into a fresh shared array with one slot beyond them, so an empty list still
// yields a one-float allocation.
std::shared_ptr<float[]> array(const std::vector<float>& values) {
    std::shared_ptr<float[]> data(new float[values.size() + 1]);
    std::copy(values.begin(), values.end(), data.get());
    return data;
}

// The vertex count is positions / 3. When asked for, texture coordinates are 2 per vertex, all
// 0.5.
VertexArrays record(const std::vector<float>& positions, const std::vector<float>& normals, bool withUV = false) {
    VertexArrays r;
    r.vaVertexCount = static_cast<std::int32_t>(positions.size() / 3);
    r.vaVertices = array(positions);
    r.vaNormals = array(normals);
    if (withUV) r.vaUVCoords = array(std::vector<float>(2 * positions.size() / 3, 0.5f));
    return r;
}

std::vector<float> floats(const std::shared_ptr<float[]>& data, std::size_t count) {
    return std::vector<float>(data.get(), data.get() + count);
}

TEST(VertexArrayOps, PositionsChangeInPlaceNormalsStay) {
    const std::vector<float> normals = {0, 0, 1, 0, 1, 0};
    for (const Vec3 axis : {Vec3{0, 0, 1}, Vec3{0, 0, 5}}) {
        const VertexArrays r = record({1, 0, 0, 0, 0, 2}, normals);
        // Copying the record copies the shared pointers, not the floats, so the edit through r is
        // visible here.
        const VertexArrays holder = r;  // another holder of the same arrays sees the change
        // A quarter turn about z takes (1,0,0) to (0,1,0). The axes of length 1 and 5 give the
        // same result, so only the axis direction matters.
        rotateVertexArrays(1.5707964f, axis, r);
        EXPECT_NEAR(holder.vaVertices[0], 0.0f, 1e-6);
        EXPECT_NEAR(holder.vaVertices[1], 1.0f, 1e-6);
        EXPECT_NEAR(holder.vaVertices[2], 0.0f, 1e-6);
        EXPECT_NEAR(holder.vaVertices[5], 2.0f, 1e-6) << "a point on the axis stays";
        EXPECT_EQ(floats(r.vaNormals, 6), normals);
    }
    const VertexArrays r = record({1, -2, 3, 0.5f, 0, -1}, normals);
    // Scaling by -1 negates each coordinate, and translating by (1,1,1) then adds 1 to each.
    // Scaling by 0 collapses all points to the origin.
    scaleVertexArrays(-1, r);
    EXPECT_EQ(floats(r.vaVertices, 6), (std::vector<float>{-1, 2, -3, -0.5f, 0, 1}));
    translateVertexArrays({1, 1, 1}, r);
    EXPECT_EQ(floats(r.vaVertices, 6), (std::vector<float>{0, 3, -2, 0.5f, 1, 2}));
    scaleVertexArrays(0, r);
    EXPECT_EQ(floats(r.vaVertices, 6), (std::vector<float>(6, 0.0f)));
    // Normals are left as they were, even after a negative or zero scale.
    EXPECT_EQ(floats(r.vaNormals, 6), normals);

    // A record of no vertex is not touched, whatever its arrays hold.
    VertexArrays empty = record({7, 8, 9}, {0, 0, 1});
    // The operations are bounded by the count, not by the array sizes, so a count of 0 leaves the
    // data untouched.
    empty.vaVertexCount = 0;
    rotateVertexArrays(1.0f, {0, 1, 0}, empty);
    scaleVertexArrays(3, empty);
    translateVertexArrays({1, 2, 3}, empty);
    EXPECT_EQ(floats(empty.vaVertices, 3), (std::vector<float>{7, 8, 9}));
}

TEST(VertexArrayOps, ReleaseLetsGoOfEveryArray) {
    for (const bool withUV : {false, true}) {
        VertexArrays r = record({1, 2, 3}, {0, 0, 1}, withUV);
        const std::weak_ptr<float[]> positions = r.vaVertices;
        const std::weak_ptr<float[]> normals = r.vaNormals;
        const std::weak_ptr<float[]> uv = r.vaUVCoords;
        // The weak pointers expiring show that the record held the last references to every array,
        // and the count drops to 0.
        freeVertexArrays(r);
        EXPECT_TRUE(positions.expired());
        EXPECT_TRUE(normals.expired());
        EXPECT_TRUE(uv.expired());
        EXPECT_EQ(r.vaVertexCount, 0);
    }
}

TEST(VertexArrayOps, InterleavingPacksNormalThenPositionPerVertex) {
    const VertexArrays two = record({1, 2, 3, 4, 5, 6}, {0, 0, 1, 0, 1, 0}, true);
    const VertexArrays one = record({7, 8, 9}, {1, 0, 0});
    // Each vertex becomes 6 floats, its normal then its position. Records are concatenated in
    // order, so 2 + 1 vertices make 18 floats.
    const InterleavedVertexArray packed = interleaveVertexArrays({two, one});
    ASSERT_EQ(packed.ivaVertexCount, 3);
    EXPECT_EQ(floats(packed.ivaData, 18), (std::vector<float>{0, 0, 1, 1, 2, 3, 0, 1, 0, 4, 5, 6, 1, 0, 0, 7, 8, 9}));
    // An empty list of records yields a count of 0.
    EXPECT_EQ(interleaveVertexArrays({}).ivaVertexCount, 0);
    // Texture coordinates have no place in the layout.
    const VertexArrays oneWithUV = record({7, 8, 9}, {1, 0, 0}, true);
    EXPECT_EQ(floats(interleaveVertexArrays({oneWithUV}).ivaData, 6), floats(interleaveVertexArrays({one}).ivaData, 6));
    // A record that claims a negative count adds nothing and does not pull the next one back.
    VertexArrays negative = record({}, {});
    negative.vaVertexCount = -2;
    // The negative record is skipped: the result holds only the one vertex of the next record,
    // placed at the start.
    const InterleavedVertexArray skipped = interleaveVertexArrays({negative, one});
    ASSERT_EQ(skipped.ivaVertexCount, 1);
    EXPECT_EQ(floats(skipped.ivaData, 6), (std::vector<float>{1, 0, 0, 7, 8, 9}));
}

TEST(VertexArrayOps, RawValuesRoundTripInHostOrder) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    // The value is written in host byte order, and true reports success. On a little-endian host
    // 0x01020304 is stored as 04 03 02 01.
    EXPECT_TRUE(hPutRaw<std::int32_t>(file, 0x01020304));
    EXPECT_TRUE(hPutRaw<float>(file, -2.5f));
    std::rewind(file);
    unsigned char bytes[4];
    ASSERT_EQ(std::fread(bytes, 1, 4, file), 4u);
    EXPECT_EQ(bytes[0], 0x04);  // little-endian host
    EXPECT_EQ(bytes[3], 0x01);
    std::rewind(file);
    EXPECT_EQ(hGetRaw<std::int32_t>(file), 0x01020304);
    EXPECT_EQ(hGetRaw<float>(file), -2.5f);
    // Nothing is made from bytes that are not there.
    EXPECT_EQ(hGetRaw<std::int32_t>(file), std::nullopt);
    std::fclose(file);
}

}  // namespace
