// The scene viewer's arithmetic and refusals: projection matrices and their inverses, view glyph
// corners, name rules of level objects, render target names, and the styles and lookups that fail
// before touching GL.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Framework/OpenGL/Shader.h"
#include "Mesh/Render.h"
#include "base/Error.h"

namespace {

// Rows are written as m[i][j], with the outer braces selecting i. Every matrix-times-inverse
// product in this file is compared against this result.
Mat4 identity() { return Mat4{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}}; }

// Compares all sixteen entries against one absolute tolerance. EXPECT_NEAR does not stop the test,
// so every differing entry is reported with its label and its [i][j] position.
void expectNearMatrix(const Mat4& a, const Mat4& b, float tolerance, const char* what) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(a.m[i][j], b.m[i][j], tolerance) << what << " [" << i << "][" << j << "]";
}

// Runs the action and returns the message of a DemoError it throws, or an empty string when
// nothing is thrown. A missing refusal therefore fails the comparison with the expected text.
// Exceptions of other types are not caught here.
std::string raised(const auto& action) {
    try {
        action();
    } catch (const DemoError& error) {
        return error.what();
    }
    return "";
}

TEST(SceneProjection, FrustumAndItsClosedFormInverse) {
    // 90 degrees across at near 1: w = 1, h = 1 / 1.6.
    const Mat4 p = projectionMatrix(90.0f, {1.0f, 11.0f}, 1.6f);
    EXPECT_FLOAT_EQ(p.m[0][0], 1.0f);
    EXPECT_FLOAT_EQ(p.m[1][1], 1.6f);
    // With near 1 and far 11 the depth terms are -(11 + 1) / (11 - 1) = -1.2 and -2 * 11 * 1 / (11
    // - 1) = -2.2. The -1 sits at [2][3], the -2.2 at [3][2], and [3][3] must be exactly 0.
    EXPECT_FLOAT_EQ(p.m[2][2], -1.2f);
    EXPECT_FLOAT_EQ(p.m[2][3], -1.0f);
    EXPECT_FLOAT_EQ(p.m[3][2], -2.2f);
    EXPECT_EQ(p.m[3][3], 0.0f);
    // Each triple is (field of view in degrees, near and far, aspect). The closed-form inverse
    // must undo the projection to 1e-5, and the general inverseMatrix must reproduce the closed
    // form to the looser 1e-4.
    for (const auto& [fov, nearFar, aspect] : std::vector<std::tuple<float, std::pair<float, float>, float>>{
             {90, {1, 11}, 1.6f}, {35, {0.5f, 15}, 1.6f}, {30, {2, 15}, 1}}) {
        expectNearMatrix(mat4Mul(projectionMatrix(fov, nearFar, aspect), inverseProjectionMatrix(fov, nearFar, aspect)),
                         identity(), 1e-5f, "P * P^-1");
        expectNearMatrix(inverseMatrix(projectionMatrix(fov, nearFar, aspect)),
                         inverseProjectionMatrix(fov, nearFar, aspect), 1e-4f, "general inverse");
    }
    // This matrix is not a projection: it scales, swaps the second and third axes with a sign, and
    // carries offsets in its last row. It checks inverseMatrix beyond the shapes projectionMatrix
    // produces.
    const Mat4 m{{{2, 0, 0, 0}, {0, 0, 3, 0}, {0, -1, 0, 0}, {4, 5, 6, 1}}};
    expectNearMatrix(mat4Mul(m, inverseMatrix(m)), identity(), 1e-6f, "M * M^-1");
}

TEST(SceneProjection, ViewGlyphSpansTheVolumeInFrontOfTheEye) {
    // Eye at (0, 0, 5) looking at the origin, 90 degrees across, square.
    const Targeted view{{0, 0}, 5, {0, 0, 0}, 0, 90};
    // The corners come back homogeneous, so every measurement below divides by w first.
    const std::array<Vec4, 8> corners = viewGlyphCorners(1.0f, view, 0.5f, 15.0f);
    for (std::size_t k = 0; k < 8; ++k) {
        const Vec4& c = corners[k];
        // Looking toward -z from z = 5, the value 5 - z/w is the distance in front of the eye.
        // Corners 0 to 3 must lie on the near plane at 0.5, and corners 4 to 7 on the far plane at
        // 15.
        const float depth = 5.0f - c.z / c.w;
        EXPECT_NEAR(depth, k < 4 ? 0.5f : 15.0f, 1e-3) << k;
        // 90 degrees across a square view: the corners lie as far out as they are deep.
        EXPECT_NEAR(std::fabs(c.x / c.w), depth, 1e-3) << k;
        EXPECT_NEAR(std::fabs(c.y / c.w), depth, 1e-3) << k;
    }
    // Corner order (-1, -1), (1, -1), (1, 1), (-1, 1): the first two share y, the middle two x.
    EXPECT_NEAR(corners[0].y / corners[0].w, corners[1].y / corners[1].w, 1e-5);
    EXPECT_NEAR(corners[1].x / corners[1].w, corners[2].x / corners[2].w, 1e-5);
}

TEST(SceneObjects, LevelNamesAndTargets) {
    EXPECT_EQ(palma_level_from_szar("palma01_szar"), "palma01_level");
    EXPECT_EQ(palma_level_from_szar("_szar"), "_level");
    // The refused names cover four cases: the suffix not at the end, no underscore before it, an
    // empty string, and the other suffix. Each one raises the same message.
    for (const std::string bad : {"palma_szar2", "szar", "", "palma_level"}) {
        EXPECT_EQ(raised([&] { palma_level_from_szar(bad); }), "palma_level_from_szar: ez nem palma szar") << bad;
    }
    EXPECT_TRUE(hasLevelSuffix("x_level"));
    EXPECT_TRUE(hasLevelSuffix("_level"));
    EXPECT_FALSE(hasLevelSuffix("level"));
    // Only an exact ending counts, so a trailing space fails, as does the suffix without its
    // underscore.
    EXPECT_FALSE(hasLevelSuffix("x_level "));
    EXPECT_TRUE(hasSzarSuffix("_szar"));
    EXPECT_FALSE(hasSzarSuffix("szar"));
    EXPECT_EQ(showRenderTarget(RenderTarget::RenderVaszon), "RenderVaszon");
    // The list form is bracketed and comma-separated with no spaces, and an empty list still
    // prints its brackets.
    EXPECT_EQ(showRenderTargets({RenderTarget::RenderOjjekt, RenderTarget::RenderBoth}), "[RenderOjjekt,RenderBoth]");
    EXPECT_EQ(showRenderTargets({}), "[]");
    EXPECT_NE(RenderTarget::RenderOjjekt, RenderTarget::RenderBoth);
}

TEST(SceneObjects, UnbuiltStylesAndMissingObjectsRaiseTheirMessages) {
    // The expected messages keep their inner padding spaces, and the comparison is exact.
    EXPECT_EQ(raised([] { renderWithStyle(RenderingStyle::Flatshading, {}); }), "renderFlatshading: not implemented");
    EXPECT_EQ(raised([] { renderWithStyle(RenderingStyle::Textured, {}); }), "renderTextured:    not implemented");
    EXPECT_EQ(raised([] { renderWithStyle(RenderingStyle::FullDemoStyle, {}); }), "renderDemoStyle:   not implemented");
    EXPECT_EQ(raised([] { lookupObject("palma"); }), "object named \"palma\" not found in da store");
}

TEST(SceneObjectsDeathTest, NoProgramOrNoStyleCaseEndsTheRun) {
    // EXPECT_EXIT runs the statement in a child process, requires exit code 1, and matches stderr
    // against a regular expression, hence the escaped parentheses and bar.
    EXPECT_EXIT(renderWithStyle(RenderingStyle::WithShadows, {}), testing::ExitedWithCode(1),
                "Render:\\(176,28\\)-\\(197,37\\)\\|case");
    // The current program slot is emptied before the statement, so no program is set when
    // renderVBO runs.
    currentProgramVar.set(std::nullopt);
    EXPECT_EXIT(renderVBO(VBO{nullptr, 3, "palma"}), testing::ExitedWithCode(1),
                "Pattern match failure in do expression at Render:92:2-12");
}

}  // namespace
