// The vertex-array cache: counted arrays kept under a name, still readable after a replacement.
#include <gtest/gtest.h>

#include <vector>

#include "state/VertexArrayCache.h"

namespace {

TEST(VertexArrayCache, CountedArraysThatStayAllocated) {
    const Vec3Mat3 a{{1, 2, 3}, {{{4, 5, 6}, {7, 8, 9}, {10, 11, 12}}}};
    const Vec3Mat3 b{{-1, 0, 1}, {}};
    const std::vector<Vec3Mat3> three{a, b, a};
    // Cached under "three" with a count of 3.
    cacheVertexArray("three", three);
    const CachedVertexArray first = vertexArrayCacheEntry("three");
    EXPECT_EQ(first.cva_count, 3u);
    EXPECT_TRUE(readElementAt(first.cva_address, 1) == b);
    EXPECT_TRUE(readCachedElement(first, 2) == a);
    std::byte scratch[96];
    writeElementAt(scratch, 1, a);
    // Element index 1 of scratch starts at byte 48, so each element takes 48 bytes (3 + 9 floats ×
    // 4).
    EXPECT_TRUE(readElementAtOffset(scratch, 48) == a);
    // Replacing the name keeps the first block readable.
    cacheVertexArray("three", std::vector<Vec3Mat3>{b});
    // Replacing the name does not free the old block, so the address taken earlier still reads the
    // old first element.
    EXPECT_TRUE(readElementAt(first.cva_address, 0) == a);
    EXPECT_EQ(vertexArrayCacheEntry("three").cva_count, 1u);
    cacheVertexArray("none", std::vector<Vec3Mat3>{});
    // Even an empty array gets a non-null address.
    EXPECT_NE(vertexArrayCacheEntry("none").cva_address, nullptr);
    // Reading past the count and looking up an unknown name both end the process with these
    // messages.
    EXPECT_DEATH(readCachedElement(vertexArrayCacheEntry("three"), 1), "element 1 of an array of 1");
    EXPECT_DEATH(vertexArrayCacheEntry("missing"), "no array named \"missing\"");
}

}  // namespace
