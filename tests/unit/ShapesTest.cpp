// Procedural flat meshes: ring angles and points in single precision, the built-in star, the
// polygon and arc-armed star fans, their scaled copies, and cyclic index arithmetic.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Mesh/Mesh1/Shapes.h"

namespace {

// Copies the elements out of a MeshArray so that EXPECT_EQ can compare whole contents against a
// braced list. The lower bound ma_lo is dropped, so only the values and their order are checked.
std::vector<Vec2> points(const MeshArray<Vec2>& array) { return array.ma_elems; }

// Does the same for triangle arrays.
std::vector<Triangle> triangles(const MeshArray<Triangle>& array) { return array.ma_elems; }

// ringAngles(n) gives n float angles that go up by a fixed step from 0, and counts of zero or
// below give an empty list. For n = 5 the step is 1.2566371, and the last angle, 5.0265484, is
// four steps, so the full turn is not repeated.
TEST(RingAngles, SinglePrecisionStepsOfTheCircle) {
    EXPECT_TRUE(ringAngles(0).empty());
    EXPECT_TRUE(ringAngles(-3).empty());
    EXPECT_EQ(ringAngles(1), std::vector<float>{0.0f});
    // Exact equality makes any change in how the steps are rounded show up here.
    EXPECT_EQ(ringAngles(5), (std::vector<float>{0.0f, 1.2566371f, 2.5132742f, 3.7699113f, 5.0265484f}));
}

// starRing(4, 2) puts points at radius 2 on those angles. Components such as -8.742278e-8 are not
// zero because the float angles are not exact multiples of a right angle, so these tests pin the
// single-precision results and not ideal coordinates.
TEST(RingAngles, RingPointsCarryTheSinglePrecisionPi) {
    EXPECT_EQ(
        starRing(4, 2.0f),
        (std::vector<Vec2>{{2.0f, 0.0f}, {-8.742278e-8f, 2.0f}, {-2.0f, -1.7484555e-7f}, {2.3849761e-8f, -2.0f}}));
    // Turning by a whole step of four lands on the next point of the plain ring.
    EXPECT_EQ(starRingShifted(4, 2.0f, 1.0f)[0], (Vec2{-8.742278e-8f, 2.0f}));
    // A zero offset must give the plain ring bit for bit.
    EXPECT_EQ(starRingOffset(4, 2.0f, 0.0f), starRing(4, 2.0f));
    // A shifted ring with no points is empty, like the plain one.
    EXPECT_TRUE(starRingShifted(0, 2.0f, 1.0f).empty());
}

// In the table, index 0 is the centre, indices 1 to 5 form an inner ring at radius about 0.38197,
// and indices 6 to 10 are the tips at radius 1. The 5e-6 tolerance covers the table's five decimal
// places.
TEST(StarMesh, VerticesMatchTheirTable) {
    const std::vector<Vec2> expected = {
        {0, 0},
        {0.38197f, 0},
        {0.11803f, 0.36327f},
        {-0.30902f, 0.22451f},
        {-0.30902f, -0.22451f},
        {0.11803f, -0.36327f},
        {0.80902f, 0.58779f},
        {-0.30902f, 0.95106f},
        {-1.0f, 0.0f},
        {-0.30902f, -0.95106f},
        {0.80902f, -0.58779f},
    };
    const MeshArray<Vec2>& star = starMeshVertices();
    // ma_lo 0 and an upper bound of 10 mean the indices run from 0 to 10 inclusive, which is the
    // 11 vertices counted below.
    ASSERT_EQ(star.ma_lo, 0);
    ASSERT_EQ(star.upperBound(), 10);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(star.ma_elems[i].x, expected[i].x, 5e-6) << "vertex " << i;
        EXPECT_NEAR(star.ma_elems[i].y, expected[i].y, 5e-6) << "vertex " << i;
    }
    // The single-precision pi shows in the last bits.
    EXPECT_EQ(star.at(8), (Vec2{-1.0f, -8.742278e-8f}));
    // Vertices 3 and 4 are mirror images in the table, but their x values differ in the last bits,
    // so each is computed from its own angle and is not mirrored from the other.
    EXPECT_EQ(star.at(3).x, -0.30901703f);
    EXPECT_EQ(star.at(4).x, -0.30901697f);
    EXPECT_EQ(star.at(1), (Vec2{0.38196602f, 0.0f}));
    // The inner radius equals vertex 1's x exactly, because vertex 1 lies at angle 0 on the inner
    // ring.
    EXPECT_EQ(starInnerRadius(), 0.38196602f);
}

// The first five triangles fan the centre over the inner ring, and the fifth wraps from 5 back to
// 1. The next five are spikes (inner k, tip k+5, inner k+1), and the last one wraps to 1 again.
TEST(StarMesh, FanThenSpikesAllCounterClockwise) {
    EXPECT_EQ(triangles(starMeshTriangles()), (std::vector<Triangle>{{0, 1, 2},
                                                                     {0, 2, 3},
                                                                     {0, 3, 4},
                                                                     {0, 4, 5},
                                                                     {0, 5, 1},
                                                                     {1, 6, 2},
                                                                     {2, 7, 3},
                                                                     {3, 8, 4},
                                                                     {4, 9, 5},
                                                                     {5, 10, 1}}));
    const MeshArray<Vec2>& v = starMeshVertices();
    for (const Triangle& t : starMeshTriangles()) {
        const Vec2 a = v.at(t[0]), b = v.at(t[1]), c = v.at(t[2]);
        // This is the 2D cross product of b-a and c-a. It is positive only for a counter-clockwise
        // turn with y pointing up, so a flipped or degenerate triangle fails here.
        EXPECT_GT((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x), 0.0f);
    }
    const Mesh2& star = starMesh();
    EXPECT_EQ(vertexCount(star), 11);
    // The 20 edges are 5 spokes, 5 inner-ring edges and 2 outer edges for each of the 5 spikes.
    // The counts also give V - E + F = 11 - 20 + 10 = 1, as a single filled disc must.
    EXPECT_EQ(edgeCount(star), 20);
    EXPECT_EQ(triangleCount(star), 10);
}

TEST(StarMesh, ScalingMovesOnlyThePoints) {
    const Mesh2 doubled = scaledStarMesh(2.0f);
    ASSERT_EQ(doubled.m2_vtx.size(), 11u);
    for (std::size_t i = 0; i < 11; ++i) {
        // Exact equality holds only if the scaled copy multiplies each coordinate by the factor
        // once, in float.
        EXPECT_EQ(doubled.m2_vtx.ma_elems[i].x, 2.0f * starMeshVertices().ma_elems[i].x);
        EXPECT_EQ(doubled.m2_vtx.ma_elems[i].y, 2.0f * starMeshVertices().ma_elems[i].y);
    }
    // The triangles and edges are the same as the unscaled star's, so scaling touches only the
    // points.
    EXPECT_EQ(doubled.m2_tri, starMesh().m2_tri);
    EXPECT_EQ(doubled.m2_edg, starMesh().m2_edg);
}

TEST(PolygonMesh, TriangleAndDegenerateCounts) {
    const Mesh2 triangle = polygonMesh(3, 1.0f);
    // The centre comes first and is followed by three rim points at radius 1.
    EXPECT_EQ(points(triangle.m2_vtx),
              (std::vector<Vec2>{{0, 0}, {1, 0}, {-0.50000006f, 0.86602539f}, {-0.49999991f, -0.86602545f}}));
    // The fan closes with {0, 3, 1}. The 6 edges are 3 spokes and 3 rim edges.
    EXPECT_EQ(triangles(triangle.m2_tri), (std::vector<Triangle>{{0, 1, 2}, {0, 2, 3}, {0, 3, 1}}));
    EXPECT_EQ(edgeCount(triangle), 6);
    // No rim: the centre alone, with nothing taken modulo zero.
    for (const std::int32_t n : {0, -4}) {
        const Mesh2 nothing = polygonMesh(n, 1.0f);
        EXPECT_EQ(points(nothing.m2_vtx), (std::vector<Vec2>{Vec2{0, 0}})) << n;
        EXPECT_TRUE(nothing.m2_tri.empty()) << n;
        EXPECT_TRUE(nothing.m2_edg.empty()) << n;
    }
}

TEST(StarMeshGenerator, FivePetalsOfSixteenPoints) {
    // 5 arms of 16 rim points each, plus the centre, give 81 vertices. The 80 fan triangles each
    // join two neighbouring rim points, and the last one, {0, 80, 1}, closes the ring. The edges
    // are 80 spokes and 80 rim edges, which gives 160.
    const Mesh2 petals = starMeshGenerator(5, 0.62831855f, 16);
    EXPECT_EQ(vertexCount(petals), 81);
    EXPECT_EQ(triangleCount(petals), 80);
    EXPECT_EQ(edgeCount(petals), 160);
    EXPECT_EQ(petals.m2_tri.at(79), (Triangle{0, 80, 1}));
    EXPECT_EQ(petals.m2_tri.at(0), (Triangle{0, 1, 2}));
    EXPECT_EQ(petals.m2_vtx.at(0), (Vec2{0, 0}));
    EXPECT_EQ(petals.m2_vtx.at(1), (Vec2{0.79718971f, -0.57919222f}));
    // Vertex 9, the middle of the first arm's 16 points, lies on the +x axis. Vertex 17, the first
    // point of the second arm, is vertex 1 mirrored in the x axis up to the last bit. So each arm
    // runs from one junction up to, but not including, the next.
    EXPECT_EQ(petals.m2_vtx.at(9), (Vec2{1.3763819f, 0.0f}));
    EXPECT_EQ(petals.m2_vtx.at(17), (Vec2{0.79718971f, 0.57919228f}));
    // Every junction of two arcs lies 0.98538 from the centre, 36 degrees off an arm's axis.
    for (std::int32_t arm = 0; arm < 5; ++arm) {
        const Vec2 junction = petals.m2_vtx.at(1 + 16 * arm);
        EXPECT_NEAR(std::hypot(junction.x, junction.y), 0.98538, 1e-5) << arm;
    }
}

TEST(StarMeshGenerator, NoArmsOrNoPointsGiveTheCentreAlone) {
    // A non-positive arm count or point count, or both, gives the centre alone. The scaled
    // generator behaves the same way.
    for (const auto& [n, k] :
         std::vector<std::pair<std::int32_t, std::int32_t>>{{0, 16}, {5, 0}, {0, 0}, {-2, 3}, {3, -2}}) {
        for (const Mesh2& mesh : {starMeshGenerator(n, 0.5f, k), scaledStarMeshGenerator(3.0f, n, 0.5f, k)}) {
            EXPECT_EQ(points(mesh.m2_vtx), (std::vector<Vec2>{Vec2{0, 0}})) << n << " " << k;
            EXPECT_TRUE(mesh.m2_tri.empty()) << n << " " << k;
            EXPECT_TRUE(mesh.m2_edg.empty()) << n << " " << k;
        }
    }
    const Mesh2 big = scaledStarMeshGenerator(2.0f, 5, 0.62831855f, 16);
    // The scaled generator multiplies the unscaled point by the factor.
    EXPECT_EQ(big.m2_vtx.at(9), (Vec2{2.0f * 1.3763819f, 0.0f}));
}

// addMod(a, n, x) reduces a + x with a floored modulo, so the result takes the sign of n. For
// example, -3 + 1 = -2 gives 3 modulo 5, and 2 + 1 = 3 gives -2 modulo -5. In the last case,
// INT_MAX + 1 wraps to -2147483648, which is -214748365 * 10 + 2, so the result is 2.
TEST(CyclicIndices, FlooredModuloOfWrappingSums) {
    struct Case {
        std::int32_t a, n, x, expected;
    };
    const std::vector<Case> cases = {
        {1, 5, 3, 4},
        {1, 5, 4, 0},
        {-3, 5, 1, 3},
        {0, 5, -1, 4},
        {2, -5, 1, -2},
        {7, -1, 3, 0},
        // The sum wraps in 32 bits before the modulo.
        {std::numeric_limits<std::int32_t>::max(), 10, 1, 2},
    };
    for (const Case& c : cases) EXPECT_EQ(addMod(c.a, c.n, c.x), c.expected) << c.a << " " << c.n << " " << c.x;
    // Each index gets 2 added modulo 5, so -1 becomes 1.
    EXPECT_EQ(shiftIndices(2, 5, {0, 1, 2, 3, 4, -1}), (std::vector<std::int32_t>{2, 3, 4, 0, 1, 1}));
    // The third column of the star's fan.
    EXPECT_EQ(ringIndices(1, 5, 1, {0, 1, 2, 3, 4}), (std::vector<std::int32_t>{2, 3, 4, 5, 1}));
    EXPECT_TRUE(ringIndices(1, 5, 1, {}).empty());
}

// A zero modulus, and INT_MIN modulo -1 (whose quotient 2^31 does not fit in 32 bits), end the
// process with code 1 and a message.
TEST(CyclicIndicesDeathTest, ZeroModulusAndOverflowEndTheRun) {
    EXPECT_EXIT(addMod(1, 0, 2), testing::ExitedWithCode(1), "divide by zero");
    EXPECT_EXIT(shiftIndices(1, 0, {2}), testing::ExitedWithCode(1), "divide by zero");
    EXPECT_EXIT(addMod(std::numeric_limits<std::int32_t>::min(), -1, 0), testing::ExitedWithCode(1),
                "arithmetic overflow");
}

}  // namespace
