// The compiled-in tables: the shader name lists made from the program table, the picture list and
// the two cake cycles that the parts index.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "demo/Tables.h"
#include "kit/Helpers.h"

using testing::ElementsAre;

// Both name lists equal the fourteen program names sorted by byte value. Each program's row pairs
// a vertex list and a fragment list that hold only its own name.
TEST(Tables, ShaderNameListsAreTheFourteenProgramsInByteOrder) {
    const std::vector<std::string> expected = {"blur16",   "compress", "copy",        "cube_zshade", "hajnali_desat",
                                               "inv_copy", "masked",   "misztikum",   "rgb",         "szinezo",
                                               "trivial",  "vhs1",     "videofilter", "zshade"};
    EXPECT_EQ(vertexShaderNames, expected);
    EXPECT_EQ(fragmentShaderNames, expected);
    ASSERT_EQ(shaderTable.size(), 14u);
    for (const auto& [program, lists] : shaderTable) {
        EXPECT_THAT(lists.first, ElementsAre(program));
        EXPECT_THAT(lists.second, ElementsAre(program));
    }
}

TEST(Tables, RepeatedProgramKeepsItsLastRowAndSharedShadersAreListedOnce) {
    const ShaderTable table = makeShaderTable({
        {"post", {"quad"}, {"blur"}},
        {"cube", {"lit"}, {"lit"}},
        {"post", {"quad"}, {"glow"}},
        {"aura", {"quad", "lit"}, {"glow"}},
    });
    // Four rows give three programs because "post" appears twice, and its later row replaces the
    // earlier one. Its fragment list is therefore glow, not blur.
    ASSERT_EQ(table.size(), 3u);
    EXPECT_THAT(table.at("post").second, ElementsAre("glow"));
    // Programs in byte order: aura, cube, post.
    EXPECT_THAT(vertexNamesOf(table), ElementsAre("quad", "lit"));
    // Names are gathered by walking the programs in byte order and keeping each name the first
    // time it is seen. For fragments that is aura (glow), then cube (lit), then post (glow again,
    // dropped), giving glow, lit. Vertex names come out quad, lit the same way.
    EXPECT_THAT(fragmentNamesOf(table), ElementsAre("glow", "lit"));
}

// The set size check proves all 26 names are distinct. The last eight entries, 18 to 25, are
// tortaCycle in order.
TEST(Tables, PictureListHoldsTwentySixNamesEndingWithTheCakeCycle) {
    ASSERT_EQ(textureFiles.size(), 26u);
    EXPECT_EQ(textureFiles.front(), "busz_sutik.jpg");
    EXPECT_EQ(textureFiles[8], "noise_4516.jpg");
    EXPECT_EQ(std::set<std::string>(textureFiles.begin(), textureFiles.end()).size(), 26u);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(textureFiles[18 + i], tortaCycle[i]) << i;
    // Every name the parts can draw from a cycle is loaded.
    for (int i = 0; i < 8; ++i) {
        // A count of exactly one means each cycle name is loaded once. The short cycle names are
        // all among them too.
        EXPECT_EQ(std::count(textureFiles.begin(), textureFiles.end(), tortaCycle[i]), 1);
        EXPECT_EQ(std::count(textureFiles.begin(), textureFiles.end(), tortaCycleShort[i]), 1);
    }
    // All six cube faces load the same noise picture. These entries carry a "Data/" prefix, while
    // textureFiles entries do not.
    EXPECT_THAT(noiseCubeFaces, ElementsAre("Data/noise_4516.jpg", "Data/noise_4516.jpg", "Data/noise_4516.jpg",
                                            "Data/noise_4516.jpg", "Data/noise_4516.jpg", "Data/noise_4516.jpg"));
}

TEST(Tables, CyclesRepeatEndlessly) {
    struct Case {
        const Cycle& cycle;
        std::int64_t index;
        std::string_view name;
    };
    const Case cases[] = {
        {tortaCycle, 0, "torta01b.png"},
        {tortaCycle, 7, "torta05b.png"},
        {tortaCycle, 8, "torta01b.png"},
        {tortaCycle, 13, "torta08.png"},
        {tortaCycle, -1, "torta05b.png"},
        {tortaCycleShort, 0, "torta01b.png"},
        {tortaCycleShort, 5, "torta03.png"},
        {tortaCycleShort, 3, "torta05b.png"},
        {tortaCycleShort, 4000000003, "torta05b.png"},
    };
    // Indexing wraps in both directions. For tortaCycle, 8 gives entry 0, 13 gives entry 5, and -1
    // gives entry 7. For the short cycle, index 4000000003 needs a 64-bit index and lands on the
    // same name as index 3.
    for (const Case& c : cases) EXPECT_EQ(c.cycle[c.index], c.name) << c.index;
}

TEST(Tables, SharedClearMasksAndTiles) {
    // colorDepthClear is colorClear with 0x100 added.
    EXPECT_EQ(colorClear, 0x4000u);
    EXPECT_EQ(colorDepthClear, 0x4100u);
    EXPECT_THAT(tileIndices, testing::ElementsAre(0, 1, 2, 3, 4, 5));
}
