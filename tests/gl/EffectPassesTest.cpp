// The effect set-ups against small programs of the test's own with the production's program and
// uniform names (values read back from GL exactly), their failures, and the two quad drawers'
// corners and texture coordinates captured in GL feedback mode, with the margins line.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../support/ErrorText.h"
#include "../support/StdoutText.h"
#include "Framework/OpenGL/Shader.h"
#include "Framework/OpenGL/Viewport.h"
#include "GlHarness.h"
#include "Postprocess/Postprocess.h"

namespace {

const char* const plainVertex = "void main() { gl_Position = gl_Vertex; }\n";

// Fragment shaders that use every uniform their effect sets, so GL keeps them all active.
const ShaderSources effectFragments = {
    {"copy", "uniform sampler2D tex; void main() { gl_FragColor = texture2D(tex, vec2(0.5)); }"},
    {"alpha_multiply", "uniform sampler2D tex; void main() { gl_FragColor = texture2D(tex, vec2(0.5)); }"},
    {"navis",
     "uniform sampler2D tex; uniform float factor; uniform float dx; uniform float dy;"
     "void main() { gl_FragColor = texture2D(tex, vec2(dx, dy)) * factor; }"},
    {"blur16b_mix",
     "uniform sampler2D tex; uniform sampler2D mixwith; uniform vec2 dv; uniform float dry; uniform float wet;"
     "void main() { gl_FragColor = texture2D(tex, dv) * dry + texture2D(mixwith, dv) * wet; }"},
    {"blur16b",
     "uniform sampler2D tex; uniform vec2 dv; uniform float fade;"
     "void main() { gl_FragColor = texture2D(tex, dv) * fade; }"},
    {"blur8", "uniform sampler2D tex; uniform vec2 dv; void main() { gl_FragColor = texture2D(tex, dv); }"},
    {"rgb", "uniform sampler2D tex; uniform vec2 dv; void main() { gl_FragColor = texture2D(tex, dv); }"},
    {"rainbow_power",
     "uniform sampler2D tex; uniform vec2 center; uniform float power;"
     "void main() { gl_FragColor = texture2D(tex, center) * power; }"},
};

// Fixture that starts each test with empty vertex, fragment and program stores and no recorded
// current program. TearDown switches programs off before deleting every program the store still
// holds, because GL only flags a program that is still in use for deletion.
class EffectPasses : public testing::Test {
protected:
    void SetUp() override {
        glharness::resetGlState();
        vertexShaderStore.set({});
        fragmentShaderStore.set({});
        programStore.set({});
        currentProgramVar.set(std::nullopt);
    }
    void TearDown() override {
        useNoProgram();
        for (const auto& [name, entry] : programStore.get()) glDeleteProgram(entry.pe_program);
        programStore.set({});
    }

    // Links the programs of the given names from the fragments above.
    void linkEffects(const std::vector<std::string>& names) {
        // Each name gets the pass-through vertex shader and its fragment from effectFragments,
        // plus a table entry pairing the vertex and fragment shaders of that same name.
        // "blur8-without-dv" gets an inline fragment that uses only "tex", and any other name
        // missing from effectFragments throws from at().
        ShaderSources vertex;
        ShaderSources fragment;
        ProgramTable table;
        for (const std::string& name : names) {
            vertex[name] = plainVertex;
            fragment[name] = name == "blur8-without-dv"
                                 ? "uniform sampler2D tex; void main() { gl_FragColor = texture2D(tex, vec2(0.0)); }"
                                 : effectFragments.at(name);
            table[name] = {{name}, {name}};
        }
        // Compiling and linking must print nothing, so any diagnostic from the stores fails here;
        // ASSERT in this helper returns only from the helper, not from the test.
        ASSERT_EQ(stdoutOf([&] {
                      compileShaders(vertex, fragment);
                      linkPrograms(table);
                  }),
                  "");
    }
};

// One uniform and the value the set-up must leave in it: floats, or one integer.
struct Expected {
    const char* uniform;
    std::vector<float> floats;
    // When set, both the seeding and the read-back take the integer path and floats stays empty;
    // otherwise the size of floats (1 or 2) picks glUniform1f or glUniform2f.
    std::optional<int> integer;
};

struct SetUpCase {
    const char* program;
    std::function<void()> setUp;
    std::vector<Expected> uniforms;
};

}  // namespace

TEST_F(EffectPasses, EachSetUpMakesItsProgramCurrentAndSetsItsUniforms) {
    // Every expected y component of dv, and navis's dy, is the given value times d, while
    // rainbow_power's center is compared unscaled.
    const float d = 0.625f;
    const std::vector<SetUpCase> cases = {
        {"copy", copyPass, {{"tex", {}, 0}}},
        {"alpha_multiply", alphaMultiplyPass, {{"tex", {}, 0}}},
        {"navis",
         [] { navisPass(7.0f, 2.5f, 1.0f); },
         {{"tex", {}, 0}, {"factor", {2.5f}, {}}, {"dx", {0.004f}, {}}, {"dy", {0.004f * d}, {}}}},
        {"navis",
         [] { navisPass(0.0f, -1.0f, 3.0f); },
         {{"factor", {-1.0f}, {}}, {"dx", {3.0f * 0.004f}, {}}, {"dy", {(3.0f * 0.004f) * d}, {}}}},
        {"blur16b_mix",
         [] {
             // Expects dv (0.5, 0.5), since 0.8 × 0.625 = 0.5, with "mixwith" on texture unit 1
             // and "tex" on unit 0.
             blur16bMixPass(0.3f, 0.7f, {0.5f, 0.8f});
         },
         {{"tex", {}, 0}, {"mixwith", {}, 1}, {"dv", {0.5f, 0.8f * d}, {}}, {"dry", {0.3f}, {}}, {"wet", {0.7f}, {}}}},
        {"blur16b",
         [] {
             // Expects dv (-0.1, 0.1875) and fade 0.25.
             blur16bPass(0.25f, {-0.1f, 0.3f});
         },
         {{"tex", {}, 0}, {"dv", {-0.1f, 0.3f * d}, {}}, {"fade", {0.25f}, {}}}},
        {"blur16b",
         [] {
             // The full variant takes only a direction, drives the same "blur16b" program, and
             // must leave fade at exactly 1.
             blur16bFullPass({0.01f, 0.02f});
         },
         {{"tex", {}, 0}, {"dv", {0.01f, 0.02f * d}, {}}, {"fade", {1.0f}, {}}}},
        {"blur8",
         [] {
             // Expects dv (0.2, 0.25).
             blur8Pass({0.2f, 0.4f});
         },
         {{"tex", {}, 0}, {"dv", {0.2f, 0.4f * d}, {}}}},
        {"rgb",
         [] {
             rgbPass({0.003f, -0.007f});
         },
         {{"tex", {}, 0}, {"dv", {0.003f, -0.007f * d}, {}}}},
        {"rainbow_power",
         [] {
             // The centre goes through unscaled as (0.3, 0.9), unlike every dv.
             rainbowPowerPass({0.3f, 0.9f}, 1.5f);
         },
         {{"tex", {}, 0}, {"center", {0.3f, 0.9f}, {}}, {"power", {1.5f}, {}}}},
    };
    std::vector<std::string> names;
    // All eight programs are linked at once, so each set-up must pick its own program from a
    // populated store.
    for (const auto& [name, source] : effectFragments) names.push_back(name);
    linkEffects(names);
    // EXPECT_FLOAT_EQ allows a few units in the last place, so this shows that the float product
    // only approximates 0.0025; the exact comparisons below use the same float expression.
    EXPECT_FLOAT_EQ(0.004f * d, 0.0025f);  // the single-precision product, within rounding of 0.0025

    for (const SetUpCase& c : cases) {
        SCOPED_TRACE(c.program);
        const GLuint program = programObject(c.program);
        // Every uniform holds something else before the set-up runs.
        glUseProgram(program);
        // Seeds each uniform with a value no case expects (5, or 99) so that a set-up that skips a
        // uniform fails; a negative location would mean GL dropped the uniform as inactive.
        for (const Expected& e : c.uniforms) {
            const GLint loc = glGetUniformLocation(program, e.uniform);
            ASSERT_GE(loc, 0) << e.uniform;
            if (e.integer)
                glUniform1i(loc, 5);
            else if (e.floats.size() == 2)
                glUniform2f(loc, 99.0f, 99.0f);
            else
                glUniform1f(loc, 99.0f);
        }
        // Unbinding here means the set-up itself has to make its program current for the check at
        // 303 to pass.
        useNoProgram();

        c.setUp();
        GLint current = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &current);
        EXPECT_EQ(current, GLint(program));
        // Both GL's binding and the name recorded by the program store must name the same program.
        EXPECT_EQ(currentProgramName(), std::optional<std::string>(c.program));
        for (const Expected& e : c.uniforms) {
            const GLint loc = glGetUniformLocation(program, e.uniform);
            if (e.integer) {
                GLint value = -1;
                glGetUniformiv(program, loc, &value);
                EXPECT_EQ(value, *e.integer) << e.uniform;
            } else {
                std::array<GLfloat, 4> value{};
                glGetUniformfv(program, loc, value.data());
                // Only the first floats.size() components are compared, and they must match
                // exactly.
                EXPECT_EQ(std::vector<float>(value.begin(), value.begin() + e.floats.size()), e.floats) << e.uniform;
            }
        }
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
}

TEST_F(EffectPasses, AMissingProgramOrUniformFailsWithTheStoresMessages) {
    linkEffects({"copy"});
    std::string error;
    // With only "copy" linked, the stdout must hold the not-found line twice before the pass fails
    // with the lookup error, and no program ends up bound.
    const std::string out = stdoutOf([&] { error = errorOf([] { navisPass(0.0f, 1.0f, 1.0f); }); });
    EXPECT_EQ(out, "shader program \"navis\" not found!\nshader program \"navis\" not found!\n");
    EXPECT_EQ(error, "Maybe.fromJust: Nothing");
    GLint current = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(current, 0);

    // A program without "dv": "tex" is set, then the missing uniform fails at its use.
    linkEffects({"blur8-without-dv"});
    // Renames the entry to "blur8" so that blur8Pass finds a linked program that lacks "dv".
    std::map<std::string, ProgramEntry> store = programStore.get();
    store["blur8"] = store.at("blur8-without-dv");
    store.erase("blur8-without-dv");
    programStore.set(store);
    EXPECT_EQ(errorOf([] { blur8Pass({0.1f, 0.1f}); }), "uniform variable 'dv' in program 'blur8' not found!");
    // The program is already current when the uniform lookup fails, so the set-up binds before it
    // sets any uniforms.
    EXPECT_EQ(currentProgramName(), std::optional<std::string>("blur8"));
}

namespace {

// One vertex as GL feedback reports it: window x and y, texture s and t.
using FedVertex = std::array<float, 4>;

// The distinct vertices a drawing sends through a 2 x 2 viewport with identity matrices, so a
// window coordinate is the frame coordinate plus 1; sorted.
template <typename F>
std::vector<FedVertex> fedVertices(F draw) {
    // With a 2 × 2 viewport, frame corner (-1, -1) lands at window (0, 0) and corner (1, 1) at
    // window (2, 2).
    glViewport(0, 0, 2, 2);
    // If the buffer overflows, glRenderMode returns a negative count, the loop below never runs,
    // and the result is empty.
    std::vector<GLfloat> buffer(4096);
    // GL_3D_COLOR_TEXTURE reports 11 floats per vertex, so offsets 0, 1, 7 and 8 pick window x,
    // window y, s and t.
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    const GLint used = glRenderMode(GL_RENDER);
    glViewport(0, 0, glharness::windowWidth, glharness::windowHeight);
    std::vector<FedVertex> out;
    constexpr int vertexFloats = 3 + 4 + 4;  // x y z, r g b a, s t r q
    for (GLint k = 0; k < used;) {
        const auto token = static_cast<GLint>(buffer[k++]);
        // Only polygon tokens are expected from filled quads; any other token records a failure
        // and ends parsing, since its layout differs.
        if (token != GL_POLYGON_TOKEN) {
            ADD_FAILURE() << "unexpected feedback token " << token;
            break;
        }
        const auto count = static_cast<GLint>(buffer[k++]);
        for (GLint v = 0; v < count; ++v, k += vertexFloats) {
            out.push_back({buffer[k], buffer[k + 1], buffer[k + 7], buffer[k + 8]});
        }
    }
    // A quad may come back split into polygons that share corners, so duplicates are removed to
    // leave four distinct vertices.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// Sorts the expected list the same way, so the comparison ignores the order of the corners.
std::vector<FedVertex> sorted(std::vector<FedVertex> v) {
    std::sort(v.begin(), v.end());
    return v;
}

}  // namespace

TEST_F(EffectPasses, TheFullScreenQuadShowsTheWholeTextureUpright) {
    // Texture t grows with window y, so the image is upright, and the texture spans 0 to 1 on both
    // axes.
    const std::vector<FedVertex> whole = sorted({{0, 2, 0, 1}, {2, 2, 1, 1}, {2, 0, 1, 0}, {0, 0, 0, 0}});
    EXPECT_EQ(fedVertices(drawFullScreenQuad), whole);
    // fullScreenQuad only emits vertices, so the caller supplies glBegin/glEnd, and the result
    // must equal the self-contained drawer's.
    EXPECT_EQ(fedVertices([] {
                  glBegin(GL_QUADS);
                  fullScreenQuad();
                  glEnd();
              }),
              whole);
}

TEST_F(EffectPasses, TheAspectFitQuadInsetsItsTextureByTheMarginsItPrints) {
    struct Case {
        WindowSize window;
        const char* line;
        float mx, my;
    };
    // The margins agree with (1 − r/1.6)/2 for a width:height ratio r on the cut axis: 800×600
    // gives (1 − 0.8333)/2 ≈ 0.0833 on s, and 1600×500 gives (1 − 0.5)/2 = 0.25 on t.
    const Case cases[] = {
        {{1280, 800}, "(0.0,0.0)\n", 0.0f, 0.0f},  // exactly 8:5
        {{1440, 900}, "(0.0,0.0)\n", 0.0f, 0.0f},
        {{800, 600}, "(8.333334e-2,0.0)\n", 0.08333334f, 0.0f},  // taller: texture cut at the sides
        {{100, 1000}, "(0.46875,0.0)\n", 0.46875f, 0.0f},
        {{1920, 1080}, "(0.0,5.0000012e-2)\n", 0.0f, 0.050000012f},  // wider: cut at top and bottom
        {{1600, 500}, "(0.0,0.25)\n", 0.0f, 0.25f},
    };
    const bool hadWindow = windowSizeVar.isFilled();
    const WindowSize saved = hadWindow ? windowSizeVar.get() : WindowSize{0, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        windowSizeVar.set(c.window);
        std::vector<FedVertex> fed;
        // The printed line and the texture inset must both come from the same margins, while the
        // window corners stay unchanged.
        EXPECT_EQ(stdoutOf([&] { fed = fedVertices(drawAspectFitQuad); }), c.line);
        EXPECT_EQ(
            fed,
            sorted({{0, 2, c.mx, 1 - c.my}, {2, 2, 1 - c.mx, 1 - c.my}, {2, 0, 1 - c.mx, c.my}, {0, 0, c.mx, c.my}}));
    }
    // Restores the earlier window size, or empties the variable again when none was set, so later
    // tests see the state they started with.
    if (hadWindow)
        windowSizeVar.set(saved);
    else
        windowSizeVar.clearForTest();
}
