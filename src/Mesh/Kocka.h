// The production's cube: a shader-lit mesh that tumbles with the music, with six picture tiles
// from the atlas "hatosok.png" laid over its faces and lit on the CPU. Start-up fills its two
// slots; the parts call renderCube as often per frame as they want cubes.
#pragma once

#include <array>
#include <cstdint>

#include "Mesh/VertexArrays.h"
#include "audio/BeatClock.h"
#include "base/Slot.h"
#include "base/Vec.h"
#include "platform/GL.h"

// The cube mesh, one record of "Data/beta5.vta"; filled once by loadCubeMesh.
extern Slot<VertexArrays> cubeMeshVar;
// The cube-map texture the mesh's shader samples; filled once by start-up (loadCubeTexture of
// the six noise faces) before loadCubeMesh runs.
extern Slot<GLuint> cubeTexVar;

// One face tile: outward normal, the quad's first corner, and the sign vectors that turn the
// corner into the other three (corner * signA, corner * signA * signB, corner * signB).
struct CubeFace {
    std::int32_t cf_index;
    Vec3 cf_normal;
    Vec3 cf_corner;
    Vec3 cf_signA;
    Vec3 cf_signB;
};
// The six tiles in drawing order: +X, -X, +Y, -Y, +Z, -Z; squares of half-size 0.73 lying 0.975
// from the centre, just outside the mesh's flat faces.
extern const std::array<CubeFace, 6> cubeFaces;

// The atlas window of one tile: u at the first and second corner, v at the first and third.
struct FaceTexWindow {
    float ftw_uA;
    float ftw_uB;
    float ftw_vA;
    float ftw_vB;
};
// The window of face i (0..5) in the 3 x 2 atlas: column i mod 3, row i div 3, with the mirrorings
// of faces 1, 2, 4 and 5.
FaceTexWindow cubeFaceTexWindow(std::int32_t face);
// The brightness factor 0.2 + 0.8 * d^0.85 of a face whose normal n, turned by the model-view
// matrix m (16 floats, column-major) and normalised, meets the unit light direction at cosine d;
// 0.2 when d <= 0 or d is not a number (a zero-scale matrix).
float cubeFaceLight(const std::array<float, 16>& m, const Vec3& n, const Vec3& light);
// Draws the six atlas tiles under the current model-view matrix, tinted HSL(hue, 0.8, 0.95) times
// each face's light factor. Needs "hatosok.png" in the texture cache, no program and unit 0
// active. Leaves blending and 2-D texturing off, the blend function (SRC_ALPHA,
// ONE_MINUS_SRC_ALPHA), the atlas bound and the current colour at face 5's colour.
void drawCubeFaces(float hue, const Vec3& light);

// The cube's two tumble angles in radians: about (1, 2, 3), then about (-4, 1, 2.3).
struct CubeAngles {
    float ca_first;
    float ca_second;
};
// The tumble at part time t with the whole part b (b enters on its own, not recomputed from t).
CubeAngles cubeAngles(float t, float b);
// The hue of mesh and tiles at part time t: frac(0.5 + 0.25 t), once round the circle every 4.
float cubeHue(float t);
// The unit light direction at part time t: along (2 cos a, sin a, 5) with a = -(pi / 3) t.
Vec3 cubeLightDirection(float t);

// Loads "Data/beta5.vta" of the data directory (dataDir) into cubeMeshVar. A file that cannot
// be read ends the run with one line naming it; a file of no record or several ends it with
// "Pattern match failure in do expression at Kocka:61:2-8". Either way nothing is stored.
void loadCubeMesh();

// Draws one cube at part time t (b = its whole part), moved by offset under the projection and
// scaled by 0.5 * scale: the mesh with "cube_zshade", then the tiles. Clears the depth buffer,
// not colour. Leaves the 2-D frame (identity model-view, depth test and writes off), no program,
// unit 0 active, 2-D and cube-map texturing and blending off, the current colour at face 5's.
void renderCubeAt(float t, std::int32_t b, const Vec3& offset, float scale);

// renderCubeAt with the time's pt_x and pt_floor1; its other members are not read.
void renderCube(const PartTime& time, const Vec3& offset, float scale);
