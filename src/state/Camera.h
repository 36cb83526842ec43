// Placements of cameras, lights and objects (one record for all three), the geometry made from
// them, and the 48-byte vector-and-matrix element that the vertex-array cache stores.
#pragma once

#include <cstddef>

#include "base/Vec.h"

// A placement: a target looked at (or an object's translation), two angles, a distance (or an
// object's scale), a roll and a field of view.
struct Targeted {
    Vec2 targeted_rot;    // x: yaw in half turns about y; y: pitch in quarter turns about x
    float targeted_dist;  // eye distance from the target; an object's uniform scale
    Vec3 targeted_tgt;    // the target point; an object's translation
    float targeted_roll;  // roll about the viewing axis, in half turns for targetedTrafo
    float targeted_fov;   // field of view; nothing here reads it
};
bool operator==(const Targeted& a, const Targeted& b);

// Which camera a view shows.
enum class ViewMode { UIView, CamView };

// An eye point and the point it looks at.
struct EyeTarget {
    Vec3 et_eye;
    Vec3 et_target;
};

// A vector and a 3 x 3 matrix: 48 bytes in memory, the vector then the rows.
struct Vec3Mat3 {
    Vec3 vm_vec;
    Mat3 vm_mat;
};
bool operator==(const Vec3Mat3& a, const Vec3Mat3& b);
inline constexpr std::size_t vec3Mat3Bytes = 48;

// The view matrix of eye looking at target, its image turned by roll radians. Its x axis is up x
// forward, mirrored against the usual look-at. An eye on the target or straight above or below
// it gives non-finite entries.
Mat4 lookAtMatrix(float roll, const EyeTarget& eyeTarget);
// tgt + dist * Ry(rot.x pi) * Rx(rot.y pi / 2) * base.
Vec3 cameraTransform(const Vec3& base, const Vec2& rot, float dist, const Vec3& tgt);
// The eye made from base by the placement, with the placement's target.
EyeTarget eyeTargetFrom(const Vec3& base, const Targeted& targeted);
// eyeTargetFrom with the base (0, 0, 1).
EyeTarget eyeTargetOf(const Targeted& targeted);
// The transform of an object placed by targeted: pitch, yaw, roll, uniform scale, then the
// unscaled translation.
Mat4 targetedTrafo(const Targeted& targeted);

// Reads the 48-byte layout at address (which must hold 48 readable bytes).
Vec3Mat3 peekVec3Mat3(const void* address);
// Writes value in the 48-byte layout at address (which must hold 48 writable bytes).
void pokeVec3Mat3(void* address, const Vec3Mat3& value);
