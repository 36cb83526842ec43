// View matrices and placements against hand-worked values; tolerances of a few float ulps cover
// the sine and cosine of single-precision angles.
#include <gtest/gtest.h>

#include <cmath>

#include "state/Camera.h"

namespace {

// Compares every element with a row-major table and names the row and column on failure. A
// tolerance of 0 demands exact values.
void expectRows(const Mat4& m, const float (&rows)[4][4], float tolerance) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(m.m[i][j], rows[i][j], tolerance) << "row " << i << " col " << j;
}

void expectVec(const Vec3& v, const Vec3& expected, float tolerance) {
    EXPECT_NEAR(v.x, expected.x, tolerance);
    EXPECT_NEAR(v.y, expected.y, tolerance);
    EXPECT_NEAR(v.z, expected.z, tolerance);
}

TEST(LookAtMatrix, WorkedViews) {
    const EyeTarget sideways{{1, 2, 3}, {4, 6, 3}};
    const float plain[4][4] = {{0, -0.8f, -0.6f, 0}, {0, 0.6f, -0.8f, 0}, {-1, 0, 0, 0}, {3, -0.4f, 2.2f, 1}};
    expectRows(lookAtMatrix(0.0f, sideways), plain, 1e-6f);
    const float rolled[4][4] = {{0.3835404f, -0.7020660f, -0.6f, 0},
                                {-0.2876553f, 0.5265495f, -0.8f, 0},
                                {-0.8775826f, -0.4794255f, 0, 0},
                                {2.824518f, 1.087244f, 2.2f, 1}};
    // Roll 0.5 turns the first two columns. The third row becomes (-cos 0.5, -sin 0.5, 0), so the
    // roll angle acts as radians here.
    expectRows(lookAtMatrix(0.5f, sideways), rolled, 2e-6f);
    // The x axis is mirrored against the usual convention: not the identity.
    const float ahead[4][4] = {{-1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, -5, 1}};
    expectRows(lookAtMatrix(0.0f, {{0, 0, 5}, {0, 0, 0}}), ahead, 0.0f);
}

// The first view has a zero eye-to-target direction and the second looks straight along y. The
// test only requires that at least one of the three diagonal entries is not finite.
TEST(LookAtMatrix, DegenerateViewsAreNotFinite) {
    for (const EyeTarget& et : {EyeTarget{{1, 1, 1}, {1, 1, 1}}, EyeTarget{{0, 0, 0}, {0, 3, 0}}}) {
        const Mat4 m = lookAtMatrix(0.0f, et);
        EXPECT_FALSE(std::isfinite(m.m[0][0]) && std::isfinite(m.m[1][1]) && std::isfinite(m.m[2][2]));
    }
}

TEST(CameraTransform, YawPitchAndTarget) {
    const Vec3 base{0, 0, 1};
    expectVec(cameraTransform(base, {0, 0}, 5, {0, 0, 0}), {0, 0, 5}, 0.0f);
    const Vec3 yawed = cameraTransform(base, {0.5f, 0}, 1, {0, 0, 0});
    expectVec(yawed, {1, 0, 0}, 1e-7f);
    // The z part is not exactly 0: the float cosine near the turned angle leaves -4.4e-8, and the
    // test pins that residue.
    EXPECT_NEAR(yawed.z, -4.4e-8f, 1e-9f);
    expectVec(cameraTransform(base, {0, 0.5f}, 1, {0, 0, 0}), {0, -0.7071068f, 0.7071068f}, 1e-7f);
    // Distance 2 and target (1,2,3) scale and move the rotated base, so the result is the target
    // plus twice the point the yaw and pitch give.
    expectVec(cameraTransform(base, {0.5f, 0.5f}, 2, {1, 2, 3}), {2.414214f, 0.5857864f, 3.0f}, 1e-6f);
    // eyeTargetOf puts the eye where cameraTransform does. In this case the last two fields of
    // Targeted leave the eye unchanged, and the target is copied through.
    const EyeTarget camera = eyeTargetOf(Targeted{{0, 0}, 5, {0, 0, 0}, 0, 35});
    expectVec(camera.et_eye, {0, 0, 5}, 0.0f);
    const EyeTarget placed = eyeTargetOf(Targeted{{0.5f, 0.5f}, 2, {1, 2, 3}, 0, 0});
    expectVec(placed.et_eye, {2.414214f, 0.5857864f, 3.0f}, 1e-6f);
    expectVec(placed.et_target, {1, 2, 3}, 0.0f);
}

// The rotation and scale fill the upper 3x3 block, and the target fills the last row as the
// translation.
TEST(TargetedTrafo, RotationScaleAndTranslation) {
    const float worked[4][4] = {{0.8312538f, 1.144123f, -1.414214f, 0},
                                {-1.176761f, 1.523922f, 0.5411961f, 0},
                                {1.387173f, 0.6071603f, 1.306563f, 0},
                                {1, 2, 3, 1}};
    expectRows(targetedTrafo(Targeted{{0.25f, 0.25f}, 2, {1, 2, 3}, 0.3f, 99}), worked, 2e-6f);
    const float quarter[4][4] = {{0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {4, 5, 6, 1}};
    // Scale 1 with a fourth field of 0.5 gives a quarter turn about z: the upper-left block is (0,
    // 1; -1, 0).
    expectRows(targetedTrafo(Targeted{{0, 0}, 1, {4, 5, 6}, 0.5f, 0}), quarter, 1e-7f);
    // Scale 0 zeroes the first three rows, fourth column included, while the translation and the 1
    // at [3][3] remain.
    const Mat4 flat = targetedTrafo(Targeted{{0.3f, 0.1f}, 0, {4, 5, 6}, 0.2f, 0});
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_EQ(flat.m[i][j], 0.0f);
    EXPECT_EQ(flat.m[3][0], 4.0f);
    EXPECT_EQ(flat.m[3][3], 1.0f);
}

// The 12 floats are read as the vector first, then the matrix row by row. Writing them back in the
// same order reproduces the input.
TEST(Vec3Mat3Layout, TwelveFloatsInOrder) {
    float floats[12];
    for (int i = 0; i < 12; ++i) floats[i] = static_cast<float>(i + 1);
    const Vec3Mat3 v = peekVec3Mat3(floats);
    EXPECT_EQ(v.vm_vec, (Vec3{1, 2, 3}));
    EXPECT_EQ(v.vm_mat, (Mat3{{{4, 5, 6}, {7, 8, 9}, {10, 11, 12}}}));
    float back[12] = {};
    pokeVec3Mat3(back, v);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(back[i], floats[i]);
}

}  // namespace
