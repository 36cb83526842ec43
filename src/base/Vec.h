// Small float vectors shared by every subsystem that draws: plain records whose components lie in
// memory in the order x, y, z, w with no gaps, so arrays of them go to GL as they are.
#pragma once

#include <cmath>

struct Vec2 {
    float x;
    float y;
};

struct Vec3 {
    float x;
    float y;
    float z;
};

struct Vec4 {
    float x;
    float y;
    float z;
    float w;
};

static_assert(sizeof(Vec2) == 8 && sizeof(Vec3) == 12 && sizeof(Vec4) == 16,
              "vectors must be packed floats: uniform arrays and pixel buffers rely on it");

inline bool operator==(const Vec2& a, const Vec2& b) { return a.x == b.x && a.y == b.y; }
inline bool operator==(const Vec3& a, const Vec3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
inline bool operator==(const Vec4& a, const Vec4& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

// Euclidean length, in single precision.
inline float vecLength(const Vec3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// v divided by its length (single precision); the zero vector gives non-finite components.
inline Vec3 normalize(const Vec3& v) {
    const float len = vecLength(v);
    return Vec3{v.x / len, v.y / len, v.z / len};
}

// A 3 x 3 matrix stored as three rows; entry [i][j] is row i, column j.
struct Mat3 {
    float m[3][3];
};

// A 4 x 4 matrix stored as four rows. Points are row vectors: p maps to (p, 1) * M, so a
// transform's translation lies in the fourth row.
struct Mat4 {
    float m[4][4];
};

inline bool operator==(const Mat3& a, const Mat3& b) {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (a.m[i][j] != b.m[i][j]) return false;
    return true;
}
inline bool operator==(const Mat4& a, const Mat4& b) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (a.m[i][j] != b.m[i][j]) return false;
    return true;
}

// (a * b)[i][j] = sum over k of a[i][k] * b[k][j], summed in k order, single precision.
inline Mat3 mat3Mul(const Mat3& a, const Mat3& b) {
    Mat3 r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j];
    return r;
}
inline Mat4 mat4Mul(const Mat4& a, const Mat4& b) {
    Mat4 r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
    return r;
}
// m * v for a column vector v.
inline Vec3 mat3Apply(const Mat3& m, const Vec3& v) {
    return {m.m[0][0] * v.x + m.m[0][1] * v.y + m.m[0][2] * v.z, m.m[1][0] * v.x + m.m[1][1] * v.y + m.m[1][2] * v.z,
            m.m[2][0] * v.x + m.m[2][1] * v.y + m.m[2][2] * v.z};
}
