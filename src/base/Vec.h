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
inline bool operator==(const Vec4& a, const Vec4& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

// Euclidean length, in single precision.
inline float vecLength(const Vec3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// v divided by its length (single precision); the zero vector gives non-finite components.
inline Vec3 normalize(const Vec3& v) {
    const float len = vecLength(v);
    return Vec3{v.x / len, v.y / len, v.z / len};
}
