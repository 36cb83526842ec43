// The lightmap module's shared constants: the square frames' colour tuples from the random stream
// and the unit orthographic matrix.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <ranges>
#include <vector>

#include "../support/LightmapFixtures.h"
#include "../support/ShapeCalls.h"
#include "Postprocess/Lightmaps/Common.h"

using namespace shapecalls;
using namespace lightmapfixtures;

// ---- module constants ----

TEST_F(LightmapLayers, ColourTuplesAndTheUnitOrthoMatrix) {
    // take(2) reads only the first two tuples. The first tuple is n(53) to n(56) and the second
    // starts at n(57), so each tuple uses four consecutive values.
    std::vector<std::array<float, 4>> tuples;
    for (const auto& t : bandColourTuples() | std::views::take(2)) tuples.push_back(t);
    EXPECT_EQ(tuples[0], (std::array<float, 4>{n(53), n(54), n(55), n(56)}));
    EXPECT_EQ(tuples[1][0], n(57));

    const Mat4& m = unitOrthoMatrix();
    const Mat4 expected{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, -1, 0}, {0, 0, 0, 1}}};
    EXPECT_EQ(m, expected);
    // EXPECT_EQ cannot tell -0.0 from 0.0, so signbit checks that these last-row entries are
    // negative zero.
    EXPECT_TRUE(std::signbit(m.m[3][0]) && std::signbit(m.m[3][1]) && std::signbit(m.m[3][2]));  // -0.0
    const float p[4] = {0.3f, -0.7f, 0.5f, 1.0f};
    float q[4] = {};
    // Multiplies the row vector p by m (q[j] = sum of p[i] m[i][j]): x, y and w pass through
    // unchanged and z is negated.
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 4; ++i) q[j] += p[i] * m.m[i][j];
    }
    EXPECT_EQ(q[0], 0.3f);
    EXPECT_EQ(q[1], -0.7f);
    EXPECT_EQ(q[2], -0.5f);
    EXPECT_EQ(q[3], 1.0f);
}
