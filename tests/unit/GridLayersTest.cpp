// The grid part and its layers as numbers: the zooming backdrop, the bus tile order and tile
// geometry, the cube's placement, the spinning cake's pose and the white flash.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string_view>

#include "parts/BusGrid.h"
#include "parts/BuszSutikLayer.h"
#include "parts/Grid.h"
#include "parts/SpinPicture.h"

TEST(BuszSutikLayer, BackdropRelaxesFromFivePercentEnlargedOnEveryBeat) {
    struct Case {
        float frac1;
        float su;
        float sv;
    };
    for (const Case c : {Case{0.0f, 0.95f, 1.52f}, Case{0.5f, 0.975f, 1.56f}, Case{0.9999f, 1.0f, 1.6f}}) {
        const PictureQuad q = buszSutikQuad(c.frac1);
        EXPECT_NEAR(q.pq_su, c.su, 1e-5f) << c.frac1;
        EXPECT_NEAR(q.pq_sv, c.sv, 1e-5f) << c.frac1;
        // Even at frac1 = 0.9999 the span stays below 1, so the expected 1.0 above is met only
        // within the tolerance.
        EXPECT_LT(q.pq_su, 1.0f) << c.frac1;
        // This is exact equality, so sv has to be the float product 1.6f × su and not a separate
        // formula that could round differently.
        EXPECT_EQ(q.pq_sv, 1.6f * q.pq_su) << c.frac1;
        // The offsets, centre and extents are the same for every fraction; only the texture span
        // moves with the beat.
        EXPECT_EQ(q.pq_ou, 0.0f);
        EXPECT_EQ(q.pq_ov, 0.0f);
        EXPECT_EQ(q.pq_cx, 0.0f);
        EXPECT_EQ(q.pq_cy, 0.0f);
        EXPECT_EQ(q.pq_hw, 1.0f);
        EXPECT_EQ(q.pq_hh, 1.0f);
    }
}

TEST(BusGrid, TileOrderOverSixteenBeats) {
    const std::array<int, 16> tiles{0, 1, 2, 3, 4, 5, 1, 4, 2, 1, 0, 5, 4, 3, 1, 4};
    for (int m = 0; m < 16; ++m) {
        EXPECT_EQ(busGridTile(m), tiles[static_cast<std::size_t>(m)]) << m;
        // busGridTile takes the counter as given, while busGridTileAt first reduces a beat modulo
        // 16. Since 128 is eight whole cycles, the two must agree.
        EXPECT_EQ(busGridTileAt(128 + m), tiles[static_cast<std::size_t>(m)]) << 128 + m;
    }
    // The counter is a floor remainder: a negative beat never gives a negative tile.
    EXPECT_EQ(busGridTileAt(-1), 4);
    EXPECT_EQ(busGridTileAt(-16), 0);
    // -6 has floor remainder 10, so it picks the eleventh table entry, which is 0.
    EXPECT_EQ(busGridTileAt(-6), tiles[10]);
}

// busGridTile does no reduction, so 16 lies past the table. The process exits with code 1 and
// prints exactly the one anchored line.
TEST(BusGridDeathTest, ACounterBeyondFifteenEndsTheRun) {
    EXPECT_EXIT((void)busGridTile(16), testing::ExitedWithCode(1),
                "^demo: demo:\\(1903,6\\)-\\(1909,22\\)\\|function idx\n$");
}

TEST(BusGrid, TileIsEnlargedAboutItsCentre) {
    // Beat 48, on the beat: tile 0, partly outside the frame on the left and at the bottom.
    const BusTileQuad q = busGridTileQuad(0, 0.0f);
    // Corner 0 is bottom-left and corner 2 is top-right. The width -0.250075 - (-1.083325) =
    // 0.83325 is 1.25 times the cell width 2 × 0.3333, so on the beat the tile is already a
    // quarter larger than its cell.
    EXPECT_NEAR(q.bt_position[0].x, -1.083325f, 1e-6f);
    EXPECT_NEAR(q.bt_position[0].y, -0.703125f, 1e-6f);
    EXPECT_NEAR(q.bt_position[2].x, -0.250075f, 1e-6f);
    EXPECT_NEAR(q.bt_position[2].y, 0.078125f, 1e-6f);
    // Texture v runs downwards: (ua, vb) goes to the bottom-left corner.
    EXPECT_EQ(q.bt_texture[0].x, 0.0f);
    EXPECT_EQ(q.bt_texture[0].y, 0.5f);
    // Texture corners are compared exactly because they are the cell's own bounds, untouched by
    // the enlargement.
    EXPECT_EQ(q.bt_texture[2].x, 0.3333f);
    EXPECT_EQ(q.bt_texture[2].y, 0.0f);
    // Row 1 lies in the upper half; the last column ends at u = 0.9993.
    const BusTileQuad upper = busGridTileQuad(5, 0.5f);
    // The column's end has to be the float sum of its start and the width, so the expectation is
    // written as that sum.
    EXPECT_EQ(upper.bt_texture[1].x, 0.666f + 0.3333f);
    EXPECT_EQ(upper.bt_texture[1].y, 1.0f);
    // A positive sum of the bottom and top y puts the tile's centre above the middle of the frame.
    EXPECT_GT(upper.bt_position[0].y + upper.bt_position[2].y, 0.0f);
    // Late in the beat the tile is 1.35 times its cell.
    const BusTileQuad late = busGridTileQuad(4, 0.9999f);
    EXPECT_NEAR((late.bt_position[1].x - late.bt_position[0].x) / (2.0f * 0.3333f), 1.35f, 1e-4f);
}

TEST(BusGrid, CubeSitsOppositeTheTileSmallOnEvenBeats) {
    struct Case {
        int floor1;
        int tile;
        BusGridCube cube;
    };
    for (const Case c : {Case{128, 0, {5, 2.1f, 1.55f, 0.6f}}, Case{129, 1, {4, 1.95f, 1.42f, 1.15f}},
                         Case{131, 3, {2, 1.95f, 1.42f, 1.15f}}, Case{140, 4, {1, 2.1f, 1.55f, 0.6f}}}) {
        // The expected cubes fit bc_tile = 5 - tile. Even beats give factors 2.1 and 1.55 with
        // scale 0.6, odd beats give 1.95, 1.42 and 1.15, and all are compared exactly.
        const BusGridCube cube = busGridCube(c.floor1, c.tile);
        EXPECT_EQ(cube.bc_tile, c.cube.bc_tile) << c.floor1;
        EXPECT_EQ(cube.bc_factorX, c.cube.bc_factorX) << c.floor1;
        EXPECT_EQ(cube.bc_factorY, c.cube.bc_factorY) << c.floor1;
        EXPECT_EQ(cube.bc_scale, c.cube.bc_scale) << c.floor1;
    }
}

TEST(SpinPicture, HopsTiltsShrinksAndDimsWithTheBeat) {
    struct Case {
        float x;
        float place;
        float angle;
        float radius;
        float grey;
        std::string_view picture;
    };
    // The places fit -0.825 + 0.55 × (n mod 4), so n = 47 gives 0.825. The angles fit 0.55 × sin(x
    // / 2.5 + n / 5) with the sign flipped on odd n: x = 32 gives 0.55 × sin(19.2) ≈ 0.1888 and x
    // = 33 gives about -0.4475.
    for (const Case& c :
         {Case{32.0f, -0.825f, 0.18882f, 0.515f, 1.1f, "torta10.png"},
          Case{33.0f, -0.275f, -0.44752f, 0.412f, 0.6823f, "torta10.png"},
          Case{32.9999f, -0.825f, 0.37508f, 0.41201f, 0.6823f, "torta10.png"},
          Case{34.0f, 0.275f, 0.55f * std::sin(34.0f / 2.5f + 6.8f), 0.515f, 1.1f, "torta10.png"},
          Case{40.0f, -0.825f, 0.55f * std::sin(16.0f + 8.0f), 0.515f, 1.1f, "torta12.png"},
          Case{47.9999f, 0.825f, -0.55f * std::sin(47.9999f / 2.5f + 9.4f), 0.30901f, 0.2f, "torta13.png"}}) {
        const int n = static_cast<int>(std::floor(c.x));
        // The beat number is passed separately from x. Late in beat 32 the radius and grey already
        // equal their values at the start of beat 33, so these two run on without a jump.
        const SpinPose pose = spinPose(c.x, n);
        EXPECT_NEAR(pose.sp_x, c.place, 1e-6f) << c.x;
        EXPECT_NEAR(pose.sp_angle, c.angle, 5e-5f) << c.x;
        EXPECT_NEAR(pose.sp_radius, c.radius, 1e-5f) << c.x;
        EXPECT_NEAR(pose.sp_grey, c.grey, 2e-3f) << c.x;
        // The picture follows the four-beat index floor(x / 4): 8 for beats 32 to 35, 10 at x = 40
        // and 11 at x = 47.9999.
        EXPECT_EQ(spinPictureName(static_cast<int>(std::floor(c.x / 4.0f))), c.picture) << c.x;
    }
}

// The expected alphas fit 0.999 × (1 - (x - 128) / 3.5)². At x = 129.75 that is 0.999 × 0.25 =
// 0.24975. From 131.5 the alpha stays at 0 until 132, where the flash is gone.
TEST(PartGrid, FlashFadesOutOverThreeAndAHalfBeats) {
    struct Case {
        float x;
        std::optional<float> alpha;
    };
    for (const Case c :
         {Case{32.0f, std::nullopt}, Case{127.99f, std::nullopt}, Case{128.0f, 0.999f}, Case{129.75f, 0.24975f},
          Case{131.5f, 0.0f}, Case{131.75f, 0.0f}, Case{132.0f, std::nullopt}, Case{std::nanf(""), std::nullopt}}) {
        // A NaN beat fails every comparison against the window, so it gives no flash.
        const std::optional<float> alpha = gridFlash(c.x);
        // ASSERT ends the test on a mismatch, so the dereference below never meets an empty
        // optional.
        ASSERT_EQ(alpha.has_value(), c.alpha.has_value()) << c.x;
        if (alpha) {
            EXPECT_NEAR(*alpha, *c.alpha, 1e-6f) << c.x;
        }
    }
}
