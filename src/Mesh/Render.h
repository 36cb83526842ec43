// Drawing of vertex-array meshes through GL client arrays, and a small scene viewer beside it:
// the reference grid, view glyphs, background, projection matrices, and scene objects drawn from
// their array buffers in a chosen rendering style. The production draws only vertex arrays.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Mesh/ObjectStore.h"
#include "Mesh/RenderingStyle.h"
#include "Mesh/VertexArrays.h"
#include "base/Vec.h"
#include "state/Camera.h"

// Draws the record's triangles with the caller's matrices, program, textures and colour. Leaves
// the vertex, normal and texture-coordinate client arrays disabled; needs array buffer 0 bound.
void drawVertexArrays(const VertexArrays& mesh);

// ---- grid, view glyphs, background and projections ----

// The matrix glFrustum(-w, w, -h, h, near, far) multiplies in, as rows (row vectors), with
// w = near tan(fov / 2) for the horizontal field of view fov (degrees) and h = w / aspect.
Mat4 projectionMatrix(float fovDegrees, std::pair<float, float> nearFar, float aspect);
// Its inverse, in closed form.
Mat4 inverseProjectionMatrix(float fovDegrees, std::pair<float, float> nearFar, float aspect);
// The inverse of a 4 x 4 matrix (non-finite entries when it is singular).
Mat4 inverseMatrix(const Mat4& m);

// Identity model-view, no program, 2-D texturing off, then the grid of size s on the plane
// y = 0 in one GL_LINES primitive: 11 lines each way, the x axis red, z blue, y green.
void drawGrid(float s);
// One quad from (-1, 0, -2) to (1, 2, -2), normal (0, 0, 1).
void drawCanvas();
// The back wall, the hinged panel (turned by the background transform's distance in quarter
// turns) and the floor, as the background switches choose, under an identity model-view; the
// caller's model-view matrix is put back afterwards.
void drawBackground();
// The near and far corners of the view's volume in the scene, as homogeneous points, near
// corners first, each in the order (-1, -1), (1, -1), (1, 1), (-1, 1).
std::array<Vec4, 8> viewGlyphCorners(float aspect, const Targeted& view, float nearPlane, float farPlane);
// The view volume: its near quad in half the colour, then four lines from near to far corners.
void drawViewGlyph(float r, float g, float b, float aspect, const Targeted& view, float nearPlane, float farPlane);
// No program, 2-D texturing off; the glyphs of the scene camera (blue, 8:5, 0.5 to 15) and the
// two lights (yellow, square, 2 to 15).
void drawSceneGlyphs();

// ---- scene objects by style ----

// The three things a render can aim at; only their names and equality exist.
enum class RenderTarget { RenderOjjekt, RenderVaszon, RenderBoth };
// "RenderOjjekt", "RenderVaszon" or "RenderBoth".
std::string showRenderTarget(RenderTarget target);
// "[RenderOjjekt,RenderBoth]".
std::string showRenderTargets(const std::vector<RenderTarget>& targets);
// A record that nothing builds or reads beyond its constructor.
struct TempRender {
    RenderTarget tr_target;
    std::string tr_name;
};

// The stored object of that name; missing raises DemoError
// "object named \"<name>\" not found in da store".
VBO lookupObject(const std::string& name);
// Draws the stored object of that name; a missing one prints that same text as a line instead.
void renderObjectByName(const std::string& name);
// Draws the object's triangles from its buffer with the current program, front faces clockwise
// and culled (not culled for a name ending in "_level"), then selects the program again and puts
// the culling state back; array buffer 0 is bound afterwards. With no current program it ends
// the run before touching GL.
void renderVBO(const VBO& object);
// Clears colour and depth, draws the named objects with "zshade", then the grid of size 3 with
// no program.
void renderCameraLight(const std::vector<std::string>& names);
// renderCameraLight with polygons drawn as lines, then fill again.
void renderWireframe(const std::vector<std::string>& names);
// Draws in the style: Wireframe and CameraLight are built; Flatshading, Textured and
// FullDemoStyle raise their "not implemented" DemoError; WithShadows ends the run.
void renderWithStyle(RenderingStyle style, const std::vector<std::string>& names);
// stem + "_szar" -> stem + "_level"; any other name raises DemoError
// "palma_level_from_szar: ez nem palma szar".
std::string palma_level_from_szar(const std::string& name);
// Whether the text ends in "_level".
bool hasLevelSuffix(std::string_view text);
// Whether the text ends in "_szar".
bool hasSzarSuffix(std::string_view text);
