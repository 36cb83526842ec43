// Single precision throughout; the angle conventions (half turns, quarter turns) are the ones
// the scene records are written in.
#include "state/Camera.h"

#include "base/MathConstants.h"

#include <cmath>
#include <cstring>

namespace {

// Rotations by a radians, written row by row as m[row][col]: rotX keeps x fixed and mixes y and z.
Mat3 rotX(float a) {
    const float c = std::cos(a), s = std::sin(a);
    return {{{1.0f, 0.0f, 0.0f}, {0.0f, c, -s}, {0.0f, s, c}}};
}
Mat3 rotY(float a) {
    const float c = std::cos(a), s = std::sin(a);
    return {{{c, 0.0f, s}, {0.0f, 1.0f, 0.0f}, {-s, 0.0f, c}}};
}
Mat3 rotZ(float a) {
    const float c = std::cos(a), s = std::sin(a);
    return {{{c, -s, 0.0f}, {s, c, 0.0f}, {0.0f, 0.0f, 1.0f}}};
}

}  // namespace

// Plain float comparison, field by field: fov counts even though nothing reads it, and a NaN in
// any field makes a placement unequal to itself.
bool operator==(const Targeted& a, const Targeted& b) {
    return a.targeted_rot == b.targeted_rot && a.targeted_dist == b.targeted_dist && a.targeted_tgt == b.targeted_tgt &&
           a.targeted_roll == b.targeted_roll && a.targeted_fov == b.targeted_fov;
}

bool operator==(const Vec3Mat3& a, const Vec3Mat3& b) { return a.vm_vec == b.vm_vec && a.vm_mat == b.vm_mat; }

// Example: eye (0,0,1) and target (0,0,0) give f = (0,0,-1), rl = 1, r = (-1,0,0) and u0 = f x r =
// (0,1,0). The x axis comes out negated, which is the mirroring described in the header.
Mat4 lookAtMatrix(float roll, const EyeTarget& eyeTarget) {
    const Vec3& eye = eyeTarget.et_eye;
    const Vec3 d{eyeTarget.et_target.x - eye.x, eyeTarget.et_target.y - eye.y, eyeTarget.et_target.z - eye.z};
    const float n = 1.0f / std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    const Vec3 f{d.x * n, d.y * n, d.z * n};
    // rl is the length of the forward vector's horizontal part; it is 0 when looking straight up
    // or down, and every division by it then yields inf or NaN.
    const float rl = std::sqrt(f.z * f.z + f.x * f.x);
    const Vec3 r{f.z / rl, 0.0f / rl, -f.x / rl};
    const Vec3 u0{f.y * r.z, f.z * r.x - f.x * r.z, -f.y * r.x};
    const float ul = std::sqrt(u0.x * u0.x + u0.y * u0.y + u0.z * u0.z);
    const Vec3 u{u0.x / ul, u0.y / ul, u0.z / ul};
    // The axes r, u and -f fill the columns; r.y is always 0, so its entry is written as 0
    // directly. The translation sits in the last row, and the product order is translation, basis,
    // rolled.
    const Mat4 basis{
        {{r.x, u.x, -f.x, 0.0f}, {0.0f, u.y, -f.y, 0.0f}, {r.z, u.z, -f.z, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}}};
    const Mat4 translation{
        {{1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}, {-eye.x, -eye.y, -eye.z, 1.0f}}};
    const float c = std::cos(roll), s = std::sin(roll);
    // roll is in radians here, unlike targetedTrafo, which takes half turns.
    const Mat4 rolled{{{c, s, 0.0f, 0.0f}, {-s, c, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}}};
    return mat4Mul(mat4Mul(translation, basis), rolled);
}

// Example: base (0,0,1), rot (0.5, 0), dist 2 and tgt (1,2,3). The yaw of a quarter turn sends
// base to (1,0,0), so the result is (3,2,3).
Vec3 cameraTransform(const Vec3& base, const Vec2& rot, float dist, const Vec3& tgt) {
    const Vec3 pitched = mat3Apply(rotX((rot.y * pi) * 0.5f), base);
    const Vec3 turned = mat3Apply(rotY(rot.x * pi), pitched);
    return {tgt.x + dist * turned.x, tgt.y + dist * turned.y, tgt.z + dist * turned.z};
}

EyeTarget eyeTargetFrom(const Vec3& base, const Targeted& targeted) {
    return {cameraTransform(base, targeted.targeted_rot, targeted.targeted_dist, targeted.targeted_tgt),
            targeted.targeted_tgt};
}

EyeTarget eyeTargetOf(const Targeted& targeted) { return eyeTargetFrom(Vec3{0.0f, 0.0f, 1.0f}, targeted); }

// q is Rz(roll) Ry(yaw) Rx(pitch); the result holds q transposed times the distance, with the
// target as a last row that is not scaled. Zero angles and dist 2 give diag(2,2,2,1) plus that
// translation.
Mat4 targetedTrafo(const Targeted& targeted) {
    const float yaw = targeted.targeted_rot.x * pi;
    const float pitch = (targeted.targeted_rot.y * pi) * 0.5f;
    const float roll = targeted.targeted_roll * pi;
    const float s = targeted.targeted_dist;
    const Mat3 q = mat3Mul(mat3Mul(rotZ(roll), rotY(yaw)), rotX(pitch));
    Mat4 result{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) result.m[i][j] = s * q.m[j][i];
        result.m[i][3] = 0.0f;
    }
    result.m[3][0] = targeted.targeted_tgt.x;
    result.m[3][1] = targeted.targeted_tgt.y;
    result.m[3][2] = targeted.targeted_tgt.z;
    result.m[3][3] = 1.0f;
    return result;
}

// memcpy reads the 12 floats without needing address to be aligned for float. The order is the
// vector, then rows 0, 1 and 2, matching vec3Mat3Bytes.
Vec3Mat3 peekVec3Mat3(const void* address) {
    float f[12];
    std::memcpy(f, address, sizeof f);
    return {{f[0], f[1], f[2]}, {{{f[3], f[4], f[5]}, {f[6], f[7], f[8]}, {f[9], f[10], f[11]}}}};
}

// Writes in exactly the order peekVec3Mat3 reads, so a poke followed by a peek gives the value
// back.
void pokeVec3Mat3(void* address, const Vec3Mat3& value) {
    const float f[12] = {value.vm_vec.x,       value.vm_vec.y,       value.vm_vec.z,       value.vm_mat.m[0][0],
                         value.vm_mat.m[0][1], value.vm_mat.m[0][2], value.vm_mat.m[1][0], value.vm_mat.m[1][1],
                         value.vm_mat.m[1][2], value.vm_mat.m[2][0], value.vm_mat.m[2][1], value.vm_mat.m[2][2]};
    std::memcpy(address, f, sizeof f);
}
