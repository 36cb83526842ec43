// Vertex-array drawing, the scene viewer's grid, glyphs, background and projections, and scene
// objects drawn from their buffers by rendering style.
#include "Mesh/Render.h"

#include <cmath>
#include <cstdio>
#include <map>

#include "Framework/OpenGL/Shader.h"
#include "base/Error.h"
#include "base/MathConstants.h"
#include "platform/GL.h"
#include "state/Scene.h"

// Points GL's client arrays straight at the record's floats, three per vertex for positions and
// normals. Every three vertices make one triangle, so a count of 0, as freeVertexArrays leaves it,
// draws nothing.
void drawVertexArrays(const VertexArrays& mesh) {
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, mesh.vaVertices.get());
    glNormalPointer(GL_FLOAT, 0, mesh.vaNormals.get());
    // Texture coordinates are fed only when the record has them; whether they show depends on the
    // texturing state the caller set.
    if (mesh.vaUVCoords) {
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, 0, mesh.vaUVCoords.get());
    }
    glDrawArrays(GL_TRIANGLES, 0, mesh.vaVertexCount);
    // All three arrays are disabled whether or not the texture array was enabled, so the next
    // client-array draw starts with none of them on.
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

namespace {

constexpr float gridSize = 3.0f;
// The program renderCameraLight draws every named object with.
constexpr const char* objectProgram = "zshade";

// Half-extents of the frustum's near plane: w across (horizontal field of view), h = w / aspect.
std::pair<float, float> nearHalfExtents(float fovDegrees, float nearPlane, float aspect) {
    // Example: fov 90, near 0.5 and aspect 1.6 give w = 0.5 tan 45° = 0.5 and h = 0.3125.
    const float w = nearPlane * std::tan(fovDegrees * 0.5f * (pi / 180.0f));
    return {w, w / aspect};
}

// Row vector times matrix: r[j] sums v[i] m[i][j], the convention projectionMatrix and its inverse
// are laid out for.
Vec4 timesRow(const Vec4& v, const Mat4& m) {
    float r[4];
    for (int j = 0; j < 4; ++j) r[j] = v.x * m.m[0][j] + v.y * m.m[1][j] + v.z * m.m[2][j] + v.w * m.m[3][j];
    return Vec4{r[0], r[1], r[2], r[3]};
}

void vertex(float x, float y, float z) { glVertex3f(x, y, z); }
void line(float x0, float y0, float z0, float x1, float y1, float z1) {
    vertex(x0, y0, z0);
    vertex(x1, y1, z1);
}
void vertex4(const Vec4& v) { glVertex4f(v.x, v.y, v.z, v.w); }

// A quad with one normal before each of its four vertices.
void normalQuad(const Vec3& normal, const std::array<Vec3, 4>& corners) {
    glBegin(GL_QUADS);
    for (const Vec3& c : corners) {
        glNormal3f(normal.x, normal.y, normal.z);
        vertex(c.x, c.y, c.z);
    }
    glEnd();
}

// The size test comes first, so the substr start never lies past the end of the text and substr
// cannot throw.
bool endsWith(std::string_view text, std::string_view ending) {
    return text.size() >= ending.size() && text.substr(text.size() - ending.size()) == ending;
}

// The line renderObjectByName prints for a name the store lacks.
std::string notFoundText(const std::string& name) {
    std::string text = "object named \"";
    text += name;
    text += "\" not found in da store";
    return text;
}

}  // namespace

Mat4 projectionMatrix(float fovDegrees, std::pair<float, float> nearFar, float aspect) {
    const auto [n, f] = nearFar;
    const auto [w, h] = nearHalfExtents(fovDegrees, n, aspect);
    // glFrustum(-w, w, -h, h, n, f); as rows its columns become rows, the layout GL keeps in memory.
    Mat4 m{};
    // The half-extents are symmetric, so right - left = w + w and the x and y offset entries of
    // glFrustum stay 0; only five entries are set.
    m.m[0][0] = 2.0f * n / (w + w);
    m.m[1][1] = 2.0f * n / (h + h);
    // Example: n = 0.5 and f = 15 give m[2][2] = -15.5 / 14.5 ≈ -1.069 and m[3][2] = -15 / 14.5 ≈
    // -1.034.
    m.m[2][2] = -(f + n) / (f - n);
    // With row vectors this entry makes the output w equal to -z, which sets up the perspective
    // divide.
    m.m[2][3] = -1.0f;
    m.m[3][2] = -(2.0f * f * n) / (f - n);
    return m;
}

Mat4 inverseProjectionMatrix(float fovDegrees, std::pair<float, float> nearFar, float aspect) {
    const auto [n, f] = nearFar;
    const auto [w, h] = nearHalfExtents(fovDegrees, n, aspect);
    Mat4 m{};
    // The x and y scales are inverted directly. The lower-right 2 x 2 block [[A, -1], [B, 0]] of
    // projectionMatrix has the inverse [[0, 1/B], [-1, A/B]], which gives the three depth entries
    // below.
    m.m[0][0] = (w + w) / (2.0f * n);
    m.m[1][1] = (h + h) / (2.0f * n);
    m.m[2][3] = -(f - n) / (2.0f * f * n);
    m.m[3][2] = -1.0f;
    m.m[3][3] = (f + n) / (2.0f * f * n);
    return m;
}

Mat4 inverseMatrix(const Mat4& m) {
    // Gauss-Jordan elimination with partial pivoting, in double, rounded once.
    double a[4][8];
    // Augmented matrix [M | I]: the row operations that turn the left half into the identity turn
    // the right half into the inverse.
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            a[i][j] = m.m[i][j];
            a[i][j + 4] = i == j ? 1.0 : 0.0;
        }
    }
    for (int col = 0; col < 4; ++col) {
        // Choosing the largest magnitude at or below the diagonal keeps the divisor as far from
        // zero as this column allows and limits rounding growth.
        int pivot = col;
        for (int r = col + 1; r < 4; ++r) {
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
        }
        if (pivot != col) {
            for (int j = 0; j < 8; ++j) std::swap(a[pivot][j], a[col][j]);
        }
        const double p = a[col][col];
        // The pivot row is scaled to a leading 1, then the column is cleared from every other row,
        // above as well as below, so no back-substitution follows.
        for (int j = 0; j < 8; ++j) a[col][j] /= p;
        for (int r = 0; r < 4; ++r) {
            if (r == col) continue;
            const double factor = a[r][col];
            for (int j = 0; j < 8; ++j) a[r][j] -= factor * a[col][j];
        }
    }
    Mat4 inverse{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) inverse.m[i][j] = static_cast<float>(a[i][j + 4]);
    return inverse;
}

void drawGrid(float s) {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    useNoProgram();
    glDisable(GL_TEXTURE_2D);
    // glColor may change between glBegin and glEnd, so the grid, both arrowheads and the y axis
    // stay one GL_LINES primitive.
    glBegin(GL_LINES);
    for (int i = -5; i <= 5; ++i) {
        if (i == 0) {
            glColor3f(1, 0, 0);
        } else {
            glColor3f(0.5f, 0.5f, 0.5f);
        }
        // Line i sits at i/5 of s, so with s = 3 the lines are 0.6 apart. Only i = 0, the axis
        // itself, takes the axis colour.
        const float z = s * static_cast<float>(i) / 5.0f;
        line(-s, 0, z, s, 0, z);
    }
    glColor3f(1, 0, 0);
    // Two short strokes back from (s, 0, 0) form the arrowhead on +x; with s = 3 they end at
    // (2.85, 0, ±0.15).
    line(s, 0, 0, 0.95f * s, 0, -0.05f * s);
    line(s, 0, 0, 0.95f * s, 0, 0.05f * s);
    for (int i = -5; i <= 5; ++i) {
        if (i == 0) {
            glColor3f(0, 0, 1);
        } else {
            glColor3f(0.5f, 0.5f, 0.5f);
        }
        const float x = s * static_cast<float>(i) / 5.0f;
        line(x, 0, -s, x, 0, s);
    }
    glColor3f(0, 0, 1);
    line(0, 0, s, -0.05f * s, 0, 0.95f * s);
    line(0, 0, s, 0.05f * s, 0, 0.95f * s);
    glColor3f(0, 1, 0);
    // The y axis is a single line from the origin to height s, with no arrowhead.
    line(0, 0, 0, 0, s, 0);
    glEnd();
}

void drawCanvas() { normalQuad({0, 0, 1}, {{{-1, 0, -2}, {-1, 2, -2}, {1, 2, -2}, {1, 0, -2}}}); }

void drawBackground() {
    GLfloat saved[16];
    // Read before glLoadIdentity so that glLoadMatrixf can put the caller's model-view back at the
    // end; the matrix mode is left at GL_MODELVIEW.
    glGetFloatv(GL_MODELVIEW_MATRIX, saved);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const std::array<bool, 3> switches = sceneHatterVar.get();
    const Targeted transform = sceneHatTrafoVar.get();
    // switches[2] is the back wall, 4 wide and 3 high, in the plane z = -2.
    if (switches[2]) normalQuad({0, 0, 1}, {{{-2, 0, -2}, {-2, 3, -2}, {2, 3, -2}, {2, 0, -2}}});
    if (switches[0]) {
        // The panel is hinged at (-2, -2); its distance counts quarter turns.
        const float theta = transform.targeted_dist * pi / 2.0f;
        const float c = std::cos(theta);
        const float s = std::sin(theta);
        normalQuad({s, 0, -c}, {{{-2, 0, -2}, {-2, 3, -2}, {-2 + 4 * c, 3, -2 + 4 * s}, {-2 + 4 * c, 0, -2 + 4 * s}}});
    }
    // switches[1] is the floor on y = 0, with x from -8 to 2 and z from -2 to 2, facing up.
    if (switches[1]) normalQuad({0, 1, 0}, {{{-8, 0, -2}, {2, 0, -2}, {2, 0, 2}, {-8, 0, 2}}});
    glLoadMatrixf(saved);
}

std::array<Vec4, 8> viewGlyphCorners(float aspect, const Targeted& view, float nearPlane, float farPlane) {
    // g combines the inverse projection with the inverse of the view matrix, so that a corner of
    // the clip cube comes back as a point of the view's volume.
    const Mat4 unproject = inverseProjectionMatrix(view.targeted_fov, {nearPlane, farPlane}, aspect);
    const EyeTarget eyeTarget = eyeTargetOf(view);
    const Mat4 unview = inverseMatrix(lookAtMatrix(0.0f, eyeTarget));
    const Mat4 g = mat4Mul(unproject, unview);
    constexpr std::array<std::array<float, 2>, 4> order = {{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}};
    std::array<Vec4, 8> corners{};
    for (std::size_t k = 0; k < 4; ++k) {
        // z = -1 is the cube's near face and z = 1 its far face. The resulting w is kept
        // undivided, and glVertex4f hands it to GL as a homogeneous point.
        corners[k] = timesRow(Vec4{order[k][0], order[k][1], -1, 1}, g);
        corners[k + 4] = timesRow(Vec4{order[k][0], order[k][1], 1, 1}, g);
    }
    return corners;
}

void drawViewGlyph(float r, float g, float b, float aspect, const Targeted& view, float nearPlane, float farPlane) {
    const std::array<Vec4, 8> corners = viewGlyphCorners(aspect, view, nearPlane, farPlane);
    // The near quad is drawn in half the colour: the camera's (0, 0.5, 1) becomes (0, 0.25, 0.5).
    glColor3f(0.5f * r, 0.5f * g, 0.5f * b);
    glBegin(GL_QUADS);
    for (std::size_t k = 0; k < 4; ++k) vertex4(corners[k]);
    glEnd();
    glColor3f(r, g, b);
    glBegin(GL_LINES);
    // Corners k and k + 4 share the same (x, y), so each line traces one side edge of the volume.
    for (std::size_t k = 0; k < 4; ++k) {
        vertex4(corners[k]);
        vertex4(corners[k + 4]);
    }
    glEnd();
}

void drawSceneGlyphs() {
    useNoProgram();
    glDisable(GL_TEXTURE_2D);
    // The camera's field of view comes from the stored view; only its aspect and planes are fixed
    // here.
    drawViewGlyph(0, 0.5f, 1, 1.6f, sceneCamVar.get(), 0.5f, 15);
    drawViewGlyph(1, 1, 0, 1, sceneLightVar.get(), 2, 15);
    drawViewGlyph(1, 1, 0, 1, sceneLight2Var.get(), 2, 15);
}

std::string showRenderTarget(RenderTarget target) {
    switch (target) {
        case RenderTarget::RenderOjjekt:
            return "RenderOjjekt";
        case RenderTarget::RenderVaszon:
            return "RenderVaszon";
        case RenderTarget::RenderBoth:
            return "RenderBoth";
    }
    // Reached only by a value outside the three enumerators, which gives empty text.
    return "";
}

std::string showRenderTargets(const std::vector<RenderTarget>& targets) {
    // Names are joined by commas with no spaces; an empty list gives "[]".
    std::string text = "[";
    for (std::size_t i = 0; i < targets.size(); ++i) {
        if (i > 0) text += ",";
        text += showRenderTarget(targets[i]);
    }
    return text + "]";
}

VBO lookupObject(const std::string& name) { return objectStoreEntry(name); }

void renderObjectByName(const std::string& name) {
    // A reference into the stored map; the object found is drawn straight from it.
    const std::map<std::string, VBO>& store = objectStoreVar.get();
    const auto found = store.find(name);
    if (found == store.end()) {
        // A missing name is reported on standard output and skipped, so the other names in a list
        // still draw.
        std::printf("%s\n", notFoundText(name).c_str());
        return;
    }
    renderVBO(found->second);
}

void renderVBO(const VBO& object) {
    const std::optional<std::string> program = currentProgramVar.get();
    if (!program) unrecoverableFailure("Pattern match failure in do expression at Render:92:2-12");
    // The enabled flag and the culled face are saved here and put back at the end, since the draw
    // below overrides both.
    const GLboolean culling = glIsEnabled(GL_CULL_FACE);
    GLint culledFace = GL_BACK;
    glGetIntegerv(GL_CULL_FACE_MODE, &culledFace);
    glFrontFace(GL_CW);
    // With clockwise as the front and the front culled, only counter-clockwise-wound triangles are
    // drawn.
    glCullFace(GL_FRONT);
    glEnable(GL_CULL_FACE);
    // Level geometry is seen from both sides.
    if (hasLevelSuffix(object.vbo_name)) glDisable(GL_CULL_FACE);
    // While this buffer is bound, the two pointers below are byte offsets into it rather than
    // addresses.
    glBindBuffer(GL_ARRAY_BUFFER, vboBufferName(object));
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    // 24 bytes per vertex: the normal at offset 0 and the position at offset 12. This is the
    // layout interleaveVertexArrays produces.
    constexpr GLsizei stride = 6 * sizeof(float);
    glNormalPointer(GL_FLOAT, stride, nullptr);
    glVertexPointer(3, GL_FLOAT, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glDrawArrays(GL_TRIANGLES, 0, object.vbo_count);
    // Unbinding lets later client-array draws such as drawVertexArrays use plain pointers again.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    useProgramByName(*program);
    if (culling) {
        glEnable(GL_CULL_FACE);
    } else {
        glDisable(GL_CULL_FACE);
    }
    glCullFace(static_cast<GLenum>(culledFace));
}

void renderCameraLight(const std::vector<std::string>& names) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The names are drawn in list order, and a repeated name is drawn again.
    useProgramByName(objectProgram);
    for (const std::string& name : names) renderObjectByName(name);
    useNoProgram();
    // The grid comes last, with no program and the identity model-view that drawGrid loads.
    drawGrid(gridSize);
}

void renderWireframe(const std::vector<std::string>& names) {
    // Polygon mode does not affect culling, so the faces renderVBO culls stay hidden in outline
    // too.
    glPolygonMode(GL_FRONT, GL_LINE);
    glPolygonMode(GL_BACK, GL_LINE);
    renderCameraLight(names);
    // Fill is set back rather than any earlier mode; the grid is lines and looks the same either
    // way.
    glPolygonMode(GL_FRONT, GL_FILL);
    glPolygonMode(GL_BACK, GL_FILL);
}

void renderWithStyle(RenderingStyle style, const std::vector<std::string>& names) {
    switch (style) {
        case RenderingStyle::Wireframe:
            renderWireframe(names);
            return;
        case RenderingStyle::Flatshading:
            throw DemoError("renderFlatshading: not implemented");
        case RenderingStyle::CameraLight:
            renderCameraLight(names);
            return;
        case RenderingStyle::Textured:
            throw DemoError("renderTextured:    not implemented");
        case RenderingStyle::FullDemoStyle:
            throw DemoError("renderDemoStyle:   not implemented");
        case RenderingStyle::WithShadows:
            break;
    }
    // Reached by WithShadows and by any value that is not among the cases.
    unrecoverableFailure("Render:(176,28)-(197,37)|case");
}

std::string palma_level_from_szar(const std::string& name) {
    // 5 is the length of "_szar": "tree_szar" becomes "tree" + "_level" = "tree_level", and
    // "_szar" alone becomes "_level".
    if (!hasSzarSuffix(name)) throw DemoError("palma_level_from_szar: ez nem palma szar");
    return name.substr(0, name.size() - 5) + "_level";
}

bool hasLevelSuffix(std::string_view text) { return endsWith(text, "_level"); }

bool hasSzarSuffix(std::string_view text) { return endsWith(text, "_szar"); }
