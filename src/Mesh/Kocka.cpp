// The cube: its slots, the start-up load of its mesh, the tumble, the shader pass and the face
// tiles lit on the CPU from the same light direction the shader receives.
#include "Mesh/Kocka.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Files/DataDir.h"
#include "Framework/Colour.h"
#include "Framework/Misc.h"
#include "Framework/OpenGL/GLHelpers.h"
#include "Framework/OpenGL/Shader.h"
#include "Framework/OpenGL/Texturing.h"
#include "Mesh/Render.h"
#include "base/Error.h"
#include "base/MathConstants.h"

Slot<VertexArrays> cubeMeshVar("cubeMeshVar");
Slot<GLuint> cubeTexVar("cubeTexVar");

const std::array<CubeFace, 6> cubeFaces = {{
    {0, {1, 0, 0}, {0.975f, 0.73f, 0.73f}, {1, -1, 1}, {1, 1, -1}},
    {1, {-1, 0, 0}, {-0.975f, 0.73f, 0.73f}, {1, -1, 1}, {1, 1, -1}},
    {2, {0, 1, 0}, {0.73f, 0.975f, 0.73f}, {-1, 1, 1}, {1, 1, -1}},
    {3, {0, -1, 0}, {0.73f, -0.975f, 0.73f}, {-1, 1, 1}, {1, 1, -1}},
    {4, {0, 0, 1}, {0.73f, 0.73f, 0.975f}, {-1, 1, 1}, {1, -1, 1}},
    {5, {0, 0, -1}, {0.73f, 0.73f, -0.975f}, {-1, 1, 1}, {1, -1, 1}},
}};

namespace {

constexpr const char* cubeMeshFile = "beta5.vta";
constexpr const char* cubeProgram = "cube_zshade";
constexpr const char* atlasPicture = "hatosok.png";
// Atlas tiles: origins step by 0.333 in u, a tile is 0.3333 wide (two constants, not 1/3).
constexpr float tileStepU = 0.333f;
constexpr float tileWidthU = 0.3333f;
constexpr float tileHeightV = 0.5f;

// The mesh lies in the data directory with the pack and the music, wherever the program is
// started from: the three files are one data set.
std::string cubeMeshPath() { return joinPath(joinPath(dataDir.get(), "Data"), cubeMeshFile); }

// The cube program's uniform locations, found once for each linked program: a look-up by name
// builds its resolver on the heap, which a frame must not do. The cache holds the program's
// table of active uniforms, so a program linked anew (whatever its object name) is looked up anew.
struct CubeUniforms {
    std::shared_ptr<const ActiveVariables> cu_table;
    GLint cu_rgb = -1;
    GLint cu_lightv = -1;
    GLint cu_cubetex = -1;
};
Slot<CubeUniforms> cubeUniformsVar("cubeUniformsVar", CubeUniforms{});

const CubeUniforms& cubeUniforms() {
    const auto& programs = programStore.get();
    const auto entry = programs.find(cubeProgram);
    if (entry != programs.end() && cubeUniformsVar.get().cu_table == entry->second.pe_uniforms)
        return cubeUniformsVar.get();
    // First use, a program linked anew, or none at all: the look-ups by name fail as they would
    // on every frame (a missing program prints its line and raises at the first).
    const GLint rgb = uniformLoc(cubeProgram, "rgb").value();
    const GLint lightv = uniformLoc(cubeProgram, "lightv").value();
    const GLint cubetex = uniformLoc(cubeProgram, "cubetex").value();
    cubeUniformsVar.set(CubeUniforms{entry->second.pe_uniforms, rgb, lightv, cubetex});
    return cubeUniformsVar.get();
}

Vec3 times(const Vec3& a, const Vec3& b) { return Vec3{a.x * b.x, a.y * b.y, a.z * b.z}; }

void vertex(const Vec3& p) { glVertex3f(p.x, p.y, p.z); }

}  // namespace

FaceTexWindow cubeFaceTexWindow(std::int32_t face) {
    const float tu = tileStepU * static_cast<float>(face % 3);
    const float tv = tileHeightV * static_cast<float>(face / 3);
    const bool mirrorU = face == 1 || face == 2 || face == 5;
    const float z = mirrorU ? tu + tileWidthU : tu;
    const float w = mirrorU ? tu : tu + tileWidthU;
    if (face == 2 || face == 4) return FaceTexWindow{w, z, tv, tv + tileHeightV};
    return FaceTexWindow{z, w, tv + tileHeightV, tv};
}

float cubeFaceLight(const std::array<float, 16>& m, const Vec3& n, const Vec3& light) {
    float v[4];
    for (int r = 0; r < 4; ++r) v[r] = m[r] * n.x + m[4 + r] * n.y + m[8 + r] * n.z;
    const float length = std::sqrt(v[3] * v[3] + (v[0] * v[0] + v[1] * v[1] + v[2] * v[2]));
    float unit[4];
    for (int r = 0; r < 4; ++r) unit[r] = v[r] / length;
    const float d = unit[2] * light.z + (unit[1] * light.y + unit[0] * light.x);
    // A NaN cosine (zero-scale matrix) fails the test and takes the unlit level.
    const float level = 0.0f <= d ? std::pow(d, 0.85f) : std::pow(0.0f, 0.85f);
    return 0.2f + 0.8f * level;
}

void drawCubeFaces(float hue, const Vec3& light) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindTexture(GL_TEXTURE_2D, getTexture(atlasPicture).tex_object);
    glEnable(GL_TEXTURE_2D);
    std::array<float, 16> modelView{};
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView.data());
    glColor3f(1.0f, 1.0f, 1.0f);
    const RgbTriple colour = hslToRgb(hue, 0.8f, 0.95f);
    glBegin(GL_QUADS);
    for (const CubeFace& face : cubeFaces) {
        const float f = cubeFaceLight(modelView, face.cf_normal, light);
        glColor3f(colour[0] * f, colour[1] * f, colour[2] * f);
        const FaceTexWindow window = cubeFaceTexWindow(face.cf_index);
        glTexCoord2f(window.ftw_uA, window.ftw_vA);
        vertex(face.cf_corner);
        glTexCoord2f(window.ftw_uB, window.ftw_vA);
        vertex(times(face.cf_corner, face.cf_signA));
        glTexCoord2f(window.ftw_uB, window.ftw_vB);
        vertex(times(face.cf_corner, times(face.cf_signA, face.cf_signB)));
        glTexCoord2f(window.ftw_uA, window.ftw_vB);
        vertex(times(face.cf_corner, face.cf_signB));
    }
    glEnd();
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
}

CubeAngles cubeAngles(float t, float b) {
    const float wobble = 0.45f * std::sin(t / 6.0f);
    const float first = 0.14123f * b + (wobble + t / 3.3f);
    const float second = (0.09123f * b + (t / 8.0f - wobble)) * pi + 2.21313f;
    return CubeAngles{first, second};
}

float cubeHue(float t) { return frac(0.5f + 0.25f * t); }

Vec3 cubeLightDirection(float t) {
    const float a = -(1.0471976f * t);
    const float x = 2.0f * std::cos(a);
    const float y = std::sin(a);
    const float k = 1.0f / std::sqrt(x * x + y * y + 25.0f);
    return Vec3{k * x, k * y, k * 5.0f};
}

void loadCubeMesh() {
    std::vector<VertexArrays> records;
    try {
        records = loadVertexArraysAt(cubeMeshPath());
    } catch (const MeshFileError& error) {
        unrecoverableFailure(error.what());
    }
    if (records.size() != 1) unrecoverableFailure("Pattern match failure in do expression at Kocka:61:2-8");
    cubeMeshVar.fill(records.front());
}

void renderCubeAt(float t, std::int32_t b, const Vec3& offset, float scale) {
    const VertexArrays& mesh = cubeMeshVar.get();
    projection3D(45.0f);
    // The offset multiplies the projection from the right: it moves the cube on screen in eye
    // space and leaves its lighting alone.
    glMatrixMode(GL_PROJECTION);
    glTranslatef(offset.x, offset.y, offset.z);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0.0f, 0.0f, -5.0f);
    glScalef(0.5f, 0.5f, 0.5f);
    glScalef(scale, scale, scale);
    const CubeAngles angles = cubeAngles(t, static_cast<float>(b));
    glRotatef(angles.ca_first * degreesPerRadian, 1.0f, 2.0f, 3.0f);
    glRotatef(angles.ca_second * degreesPerRadian, -4.0f, 1.0f, 2.3f);

    glActiveTexture(GL_TEXTURE0);
    useProgramByName(cubeProgram);
    const float hue = cubeHue(t);
    const RgbTriple meshColour = hslToRgb(hue, 0.9f, 0.85f);
    const CubeUniforms& uniforms = cubeUniforms();
    unifrmSet(uniforms.cu_rgb, Vec3{meshColour[0], meshColour[1], meshColour[2]});
    const Vec3 light = cubeLightDirection(t);
    unifrmSet(uniforms.cu_lightv, Vec4{light.x, light.y, light.z, 0.0f});
    unifrmSet(uniforms.cu_cubetex, GLint{0});
    glBindTexture(GL_TEXTURE_CUBE_MAP, cubeTexVar.get());
    glEnable(GL_TEXTURE_CUBE_MAP);
    glClear(GL_DEPTH_BUFFER_BIT);
    drawVertexArrays(mesh);
    glDisable(GL_TEXTURE_CUBE_MAP);
    useNoProgram();

    drawCubeFaces(hue, light);
    projection2D();
    glLoadIdentity();
}

void renderCube(const PartTime& time, const Vec3& offset, float scale) {
    renderCubeAt(time.pt_x, time.pt_floor1, offset, scale);
}
