// The 14 shader programs of the production: every source compiles and links, every uniform that a
// drawing path sets is active with the type it is written as, each vertex stage places the quad
// as decided (straight to clip space or through the fixed-function matrices), and the passes
// keep their neutral settings and their opacity rules.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "../support/FileText.h"
#include "GlHarness.h"
#include "Postprocess/Postprocess.h"
#include "demo/Tables.h"

namespace {

// One row of the table below: the program's name in the shader table, the uniform's name as
// written in GLSL, and the GL type that glGetActiveUniform must report for it.
struct UniformRow {
    const char* ur_program;
    const char* ur_uniform;
    GLenum ur_type;
};

// Every uniform that some drawing path writes, on the program it writes it on, with the GLSL type
// that matches the write (integer sampler units, one to four floats).
const UniformRow setUniforms[] = {
    {"blur16", "tex", GL_SAMPLER_2D},
    {"blur16", "dv", GL_FLOAT_VEC2},
    {"copy", "tex", GL_SAMPLER_2D},
    {"cube_zshade", "rgb", GL_FLOAT_VEC3},
    {"cube_zshade", "lightv", GL_FLOAT_VEC4},
    {"cube_zshade", "cubetex", GL_SAMPLER_CUBE},
    {"hajnali_desat", "tex", GL_SAMPLER_2D},
    {"hajnali_desat", "desat", GL_FLOAT},
    {"hajnali_desat", "darken", GL_FLOAT},
    {"inv_copy", "tex", GL_SAMPLER_2D},
    {"masked", "im", GL_SAMPLER_2D},
    {"masked", "mask", GL_SAMPLER_2D},
    {"masked", "opacity", GL_FLOAT},
    {"misztikum", "tex", GL_SAMPLER_2D},
    {"misztikum", "strength", GL_FLOAT},
    {"misztikum", "time", GL_FLOAT},
    {"rgb", "tex", GL_SAMPLER_2D},
    {"rgb", "dv", GL_FLOAT_VEC2},
    {"szinezo", "tex", GL_SAMPLER_2D},
    {"szinezo", "hue_offset", GL_FLOAT},
    {"szinezo", "boost_saturation", GL_FLOAT},
    {"vhs1", "tex", GL_SAMPLER_2D},
    {"vhs1", "deform", GL_SAMPLER_1D},
    {"videofilter", "tex", GL_SAMPLER_2D},
    {"videofilter", "deform", GL_SAMPLER_1D},
};

// PassThrough programs place the quad where its vertices say whatever the matrices are; Matrices
// programs move with the model-view and projection, which is what the stage test tells apart.
enum class VertexStage { PassThrough, Matrices };

struct StageRow {
    const char* sr_program;
    VertexStage sr_stage;
};

// Full-screen passes ignore the matrices; the cube, the masked layer and the object styles use them.
const StageRow vertexStages[] = {
    {"blur16", VertexStage::PassThrough},        {"compress", VertexStage::PassThrough},
    {"copy", VertexStage::PassThrough},          {"cube_zshade", VertexStage::Matrices},
    {"hajnali_desat", VertexStage::PassThrough}, {"inv_copy", VertexStage::PassThrough},
    {"masked", VertexStage::Matrices},           {"misztikum", VertexStage::PassThrough},
    {"rgb", VertexStage::PassThrough},           {"szinezo", VertexStage::PassThrough},
    {"trivial", VertexStage::Matrices},          {"vhs1", VertexStage::PassThrough},
    {"videofilter", VertexStage::PassThrough},   {"zshade", VertexStage::Matrices},
};

// Texture units the tests bind each sampler kind to (two sampler types may not share a unit).
constexpr GLint unitImage = 0;
constexpr GLint unitMask = 1;
constexpr GLint unitLookup = 2;
constexpr GLint unitCube = 3;

// The info log of a shader or a program, read with the matching pair of GL queries.
std::string infoLog(GLuint object, void (*getParameter)(GLuint, GLenum, GLint*),
                    void (*getLog)(GLuint, GLsizei, GLsizei*, GLchar*)) {
    // GL_INFO_LOG_LENGTH counts the terminating null, and it is 0 when there is no log.
    GLint length = 0;
    getParameter(object, GL_INFO_LOG_LENGTH, &length);
    // At least one byte, so data() points at a writable buffer even for an empty log.
    std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    getLog(object, length, nullptr, log.data());
    // Going through c_str() cuts the string at the log's terminating null, so the result carries
    // no trailing zero byte; an empty log gives an empty string.
    return log.c_str();
}

// Compiles one stage; 0 and a message in `problem` when the file is missing or does not compile.
GLuint compileStage(GLenum kind, const std::string& fileName, std::string& problem) {
    // An empty text counts as a missing file, so an empty shader file is reported the same way.
    const std::string source = shaderFileText(fileName);
    if (source.empty()) {
        problem += fileName + ": missing or empty\n";
        return 0;
    }
    const GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    // The explicit length makes GL read exactly the file's bytes.
    const GLint length = static_cast<GLint>(source.size());
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    // On failure the shader object is deleted here, so a 0 return never leaves one behind.
    if (ok != GL_TRUE) {
        problem += fileName + ": " + infoLog(shader, glGetShaderiv, glGetShaderInfoLog) + "\n";
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// bp_program is 0 whenever any stage or the link failed; bp_problem collects the messages of both
// stages and of the link, in that order.
struct BuiltProgram {
    GLuint bp_program = 0;
    std::string bp_problem;
};

BuiltProgram buildProgram(const std::string& name) {
    BuiltProgram built;
    const GLuint vertex = compileStage(GL_VERTEX_SHADER, name + ".vsh", built.bp_problem);
    // The fragment stage is compiled even after the vertex stage failed, so one run reports the
    // errors of both files.
    const GLuint fragment = compileStage(GL_FRAGMENT_SHADER, name + ".fsh", built.bp_problem);
    if (vertex != 0 && fragment != 0) {
        const GLuint program = glCreateProgram();
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        glLinkProgram(program);
        GLint ok = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (ok == GL_TRUE) {
            built.bp_program = program;
        } else {
            built.bp_problem += name + " link: " + infoLog(program, glGetProgramiv, glGetProgramInfoLog) + "\n";
            glDeleteProgram(program);
        }
    }
    // Deleting the shaders after linking is allowed: GL only marks attached shaders for deletion,
    // and the linked program keeps working.
    if (vertex != 0) glDeleteShader(vertex);
    if (fragment != 0) glDeleteShader(fragment);
    return built;
}

struct ActiveUniform {
    GLint au_size;
    GLenum au_type;
};

// Maps each active uniform's name to its array size and GL type; only uniforms the linker kept are
// listed.
std::map<std::string, ActiveUniform> activeUniforms(GLuint program) {
    std::map<std::string, ActiveUniform> found;
    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        std::array<char, 256> name{};
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        // Names are read into a 256-byte buffer, and length excludes the null, so the key holds
        // just the name's characters.
        glGetActiveUniform(program, static_cast<GLuint>(i), name.size(), &length, &size, &type, name.data());
        found[std::string(name.data(), static_cast<std::size_t>(length))] = {size, type};
    }
    return found;
}

// An 8 x 5 picture of distinct opaque colours: each texel covers 40 x 40 window pixels when the
// picture fills the harness window.
constexpr int pictureWidth = 8;
constexpr int pictureHeight = 5;

// Row-major RGBA, rows from y = 0. Red depends only on x and green only on y, so every texel
// differs; e.g. texel (2, 1) is (78, 185, 111, 255). Red reaches 223 at x = 7 and green falls to
// 50 at y = 4, so neither wraps; blue wraps through the % 256.
std::vector<std::uint8_t> picturePixels() {
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < pictureHeight; ++y) {
        for (int x = 0; x < pictureWidth; ++x) {
            rgba.push_back(static_cast<std::uint8_t>(20 + 29 * x));
            rgba.push_back(static_cast<std::uint8_t>(230 - 45 * y));
            rgba.push_back(static_cast<std::uint8_t>((37 * (x + y)) % 256));
            rgba.push_back(255);
        }
    }
    return rgba;
}

// texels * 4 bytes, every texel the same RGBA value.
std::vector<std::uint8_t> solid(int texels, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(texels) * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = r;
        rgba[i + 1] = g;
        rgba[i + 2] = b;
        rgba[i + 3] = a;
    }
    return rgba;
}

// The post-processing chain's full-screen quad (texture (0, 1) at the top left, y from -1 to 1),
// facing the viewer.
void drawChainQuad() {
    glBegin(GL_QUADS);
    // The normal is set once before the vertices, so every vertex of the quad carries (0, 0, 1).
    glNormal3f(0.0f, 0.0f, 1.0f);
    fullScreenQuad();
    glEnd();
}

// The production's 2-D frame: x from -1 to 1, y from -0.625 to 0.625, identity model-view.
void setTwoDFrame() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // A height of 1.25 against a width of 2 gives the 1.6 aspect of the 320 x 200 window that
    // 40-pixel texels imply; a vertex at y = 0.625 lands on the top edge.
    glOrtho(-1.0, 1.0, -0.625, 0.625, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

std::vector<std::uint8_t> readWindow() {
    return glharness::readPixels(0, 0, glharness::windowWidth, glharness::windowHeight);
}

glharness::Rgba pixelOf(const std::vector<std::uint8_t>& image, int x, int y) {
    // Four bytes a pixel, rows of windowWidth pixels; e.g. (2, 2) in a 320-wide window starts at
    // byte (2 * 320 + 2) * 4 = 2568.
    const std::size_t at = (static_cast<std::size_t>(y) * glharness::windowWidth + x) * 4;
    return {image[at], image[at + 1], image[at + 2], image[at + 3]};
}

// The picture texel that the full-screen quad puts at window pixel (x, y).
glharness::Rgba pictureTexelAt(int x, int y) {
    // Built once on first use; the picture never changes.
    static const std::vector<std::uint8_t> pixels = picturePixels();
    // Integer division picks the covering texel; e.g. window pixel (179, 100) in 320 x 200 gives
    // tx = 1432 / 320 = 4 and ty = 500 / 200 = 2. Texel rows and window rows run the same way
    // because the chain quad puts texture t = 0 on its bottom edge.
    const int tx = x * pictureWidth / glharness::windowWidth;
    const int ty = y * pictureHeight / glharness::windowHeight;
    const std::size_t at = (static_cast<std::size_t>(ty) * pictureWidth + tx) * 4;
    return {pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
}

// Each program of the shader table is built once for the whole suite; every test then gets fresh
// textures with each sampler kind on its own unit.
class ShaderPrograms : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // The map is keyed by program name, so each table entry yields one built program; the
        // entry's lists are not used here.
        for (const auto& [program, lists] : shaderTable) built()[program] = buildProgram(program);
    }

    static void TearDownTestSuite() {
        // Programs that failed to build hold 0, which glDeleteProgram silently ignores.
        for (auto& [name, program] : built()) glDeleteProgram(program.bp_program);
        built().clear();
    }

    void SetUp() override {
        glharness::resetGlState();
        picture = glharness::rgbaTexture(pictureWidth, pictureHeight, picturePixels());
        whiteMask = glharness::rgbaTexture(1, 1, solid(1, 255, 255, 255, 255));
        zeroLookup = glharness::rgbaTexture(4, 1, solid(4, 0, 0, 0, 0), GL_TEXTURE_1D);
        greyCube = glharness::rgbaTexture(1, 1, solid(1, 128, 128, 128, 255), GL_TEXTURE_CUBE_MAP);
        // The mask, lookup and cube textures sit on units 1 to 3, matching what use() writes into
        // the sampler uniforms.
        bindUnit(unitImage, GL_TEXTURE_2D, picture);
        bindUnit(unitMask, GL_TEXTURE_2D, whiteMask);
        bindUnit(unitLookup, GL_TEXTURE_1D, zeroLookup);
        bindUnit(unitCube, GL_TEXTURE_CUBE_MAP, greyCube);
        // Unit 0 is left active, so a later plain glBindTexture or glTexImage2D on GL_TEXTURE_2D
        // reaches the picture's unit.
        glActiveTexture(GL_TEXTURE0);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    }

    void TearDown() override {
        // Units 1 to 3 are unbound before their textures are deleted, and unit 0 is made active
        // again before the harness reset.
        bindUnit(unitMask, GL_TEXTURE_2D, 0);
        bindUnit(unitLookup, GL_TEXTURE_1D, 0);
        bindUnit(unitCube, GL_TEXTURE_CUBE_MAP, 0);
        glActiveTexture(GL_TEXTURE0);
        const GLuint textures[] = {picture, whiteMask, zeroLookup, greyCube};
        glDeleteTextures(4, textures);
        glharness::resetGlState();
    }

    // A function-local static, so the static suite hooks and the tests share one map and it exists
    // before SetUpTestSuite fills it.
    static std::map<std::string, BuiltProgram>& built() {
        static std::map<std::string, BuiltProgram> programs;
        return programs;
    }

    // Leaves `unit` active; callers switch back to GL_TEXTURE0 when they need to.
    static void bindUnit(GLint unit, GLenum target, GLuint texture) {
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
        glBindTexture(target, texture);
    }

    // Makes the program current with every active uniform at a harmless value; returns it.
    static GLuint use(const std::string& name) {
        // bp_program is 0 for a program that failed to build.
        const GLuint program = built()[name].bp_program;
        glUseProgram(program);
        for (const auto& [uniform, info] : activeUniforms(program)) {
            const GLint at = glGetUniformLocation(program, uniform.c_str());
            switch (info.au_type) {
                case GL_SAMPLER_2D:
                    // Only a 2-D sampler named "mask" reads the mask unit; every other 2-D sampler
                    // reads the picture on unit 0.
                    glUniform1i(at, uniform == "mask" ? unitMask : unitImage);
                    break;
                case GL_SAMPLER_1D:
                    glUniform1i(at, unitLookup);
                    break;
                case GL_SAMPLER_CUBE:
                    glUniform1i(at, unitCube);
                    break;
                // Each type gets one fixed value, and uniforms of any other type keep their linked
                // defaults; tests overwrite specific uniforms afterwards through location().
                case GL_FLOAT:
                    glUniform1f(at, 0.5f);
                    break;
                case GL_FLOAT_VEC2:
                    glUniform2f(at, 0.0f, 0.0f);
                    break;
                case GL_FLOAT_VEC3:
                    glUniform3f(at, 0.9f, 0.6f, 0.3f);
                    break;
                // (0, 0, 1, 0) is the same light vector the cube test uses for its lit case.
                case GL_FLOAT_VEC4:
                    glUniform4f(at, 0.0f, 0.0f, 1.0f, 0.0f);
                    break;
                default:
                    break;
            }
        }
        return program;
    }

    static GLint location(const std::string& program, const char* uniform) {
        // Gives -1 for an inactive or unknown uniform, and a glUniform call at -1 is silently
        // ignored.
        return glGetUniformLocation(built()[program].bp_program, uniform);
    }

    // Texture names made in SetUp and deleted in TearDown.
    GLuint picture = 0;
    GLuint whiteMask = 0;
    GLuint zeroLookup = 0;
    GLuint greyCube = 0;
};

TEST_F(ShaderPrograms, EveryProgramOfTheTableCompilesAndLinks) {
    // One entry per program of the shader table; 14 is the production's program count.
    ASSERT_EQ(built().size(), 14u);
    for (const auto& [name, program] : built()) {
        // The collected compile and link messages are printed with the failing program's name.
        EXPECT_NE(program.bp_program, 0u) << name << ":\n" << program.bp_problem;
    }
}

TEST_F(ShaderPrograms, EveryUniformThatIsSetIsActiveWithItsType) {
    for (const UniformRow& row : setUniforms) {
        const GLuint program = built()[row.ur_program].bp_program;
        // Stops at the first unbuilt program, since its uniform queries would mean nothing.
        ASSERT_NE(program, 0u) << row.ur_program;
        const auto uniforms = activeUniforms(program);
        const auto found = uniforms.find(row.ur_uniform);
        ASSERT_NE(found, uniforms.end()) << row.ur_program << " drops " << row.ur_uniform;
        EXPECT_EQ(found->second.au_type, row.ur_type) << row.ur_program << " " << row.ur_uniform;
        // A size of 1 means the uniform is not an array, so a single glUniform call sets all of
        // it.
        EXPECT_EQ(found->second.au_size, 1) << row.ur_program << " " << row.ur_uniform;
        EXPECT_GE(glGetUniformLocation(program, row.ur_uniform), 0) << row.ur_program << " " << row.ur_uniform;
    }
}

TEST_F(ShaderPrograms, VertexStagePassesTheQuadThroughOrAppliesTheMatrices) {
    // A pixel near the lower-left corner, inside the quad only when it fills the window.
    const int cornerX = 2;
    const int cornerY = 2;
    for (const StageRow& row : vertexStages) {
        ASSERT_NE(built()[row.sr_program].bp_program, 0u) << row.sr_program;
        // Drawn with identity matrices both kinds cover the window.
        glClear(GL_COLOR_BUFFER_BIT);
        // A non-black current colour, so even a program that outputs the vertex colour differs
        // from the cleared black.
        glColor4f(1.0f, 0.5f, 0.25f, 1.0f);
        use(row.sr_program);
        drawChainQuad();
        // With identity matrices the quad's corners are at clip coordinates plus or minus 1, so
        // both kinds of program cover every pixel.
        const std::vector<std::uint8_t> plain = readWindow();
        // In the 2-D frame and scaled by half.
        glClear(GL_COLOR_BUFFER_BIT);
        setTwoDFrame();
        // For a Matrices program the quad ends at x = plus or minus 0.5 and y = plus or minus 0.5
        // / 0.625 = 0.8 in clip space, i.e. window pixels 80 to 239 by 20 to 179, leaving (2, 2)
        // clear and (160, 100) drawn.
        glScalef(0.5f, 0.5f, 1.0f);
        drawChainQuad();
        const std::vector<std::uint8_t> framed = readWindow();
        // Both matrices go back to identity so the next row's first draw again fills the window.
        glUseProgram(0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);

        const glharness::Rgba cleared{0, 0, 0, 0};
        EXPECT_NE(pixelOf(plain, cornerX, cornerY), cleared) << row.sr_program;
        if (row.sr_stage == VertexStage::PassThrough) {
            // A pass-through stage ignores the changed matrices, so the two read-backs must match
            // byte for byte.
            EXPECT_TRUE(framed == plain) << row.sr_program << " follows the matrices";
        } else {
            EXPECT_EQ(pixelOf(framed, cornerX, cornerY), cleared) << row.sr_program;
            EXPECT_NE(pixelOf(framed, glharness::windowWidth / 2, glharness::windowHeight / 2), cleared)
                << row.sr_program;
        }
    }
}

TEST_F(ShaderPrograms, NeutralSettingsGiveTheImageBackAndInvCopyInvertsIt) {
    // se_components chooses between glUniform1f and glUniform2f; a second value is ignored for one
    // component.
    struct Setting {
        const char* se_uniform;
        std::array<float, 2> se_value;
        int se_components;
    };
    struct Case {
        const char* ca_program;
        std::vector<Setting> ca_settings;
        bool ca_inverted;
        int ca_tolerance;
    };
    // Every program listed is a pass-through one, so the 2-D frame set below does not shrink the
    // quad. szinezo alone may differ by one level per channel.
    const Case cases[] = {
        {"copy", {}, false, 0},
        {"blur16", {{"dv", {0.0f, 0.0f}, 2}}, false, 0},
        {"rgb", {{"dv", {0.0f, 0.0f}, 2}}, false, 0},
        {"hajnali_desat", {{"desat", {0.0f, 0.0f}, 1}, {"darken", {0.0f, 0.0f}, 1}}, false, 0},
        {"szinezo", {{"hue_offset", {0.0f, 0.0f}, 1}, {"boost_saturation", {1.0f, 0.0f}, 1}}, false, 1},
        {"inv_copy", {}, true, 0},
    };
    for (const Case& c : cases) {
        glClear(GL_COLOR_BUFFER_BIT);
        use(c.ca_program);
        for (const Setting& s : c.ca_settings) {
            const GLint at = location(c.ca_program, s.se_uniform);
            if (s.se_components == 1) glUniform1f(at, s.se_value[0]);
            if (s.se_components == 2) glUniform2f(at, s.se_value[0], s.se_value[1]);
        }
        // The frame changes nothing for these programs; it is set as the production draws them.
        setTwoDFrame();
        drawChainQuad();
        glUseProgram(0);
        const std::vector<std::uint8_t> image = readWindow();
        int worst = 0;
        for (int y = 0; y < glharness::windowHeight; ++y) {
            for (int x = 0; x < glharness::windowWidth; ++x) {
                const glharness::Rgba got = pixelOf(image, x, y);
                const glharness::Rgba texel = pictureTexelAt(x, y);
                // Only the three colour channels are compared; alpha is not checked.
                for (int k = 0; k < 3; ++k) {
                    // For inv_copy the expected value is the complement, e.g. texel (78, 185, 111)
                    // must come back as (177, 70, 144).
                    const int want = c.ca_inverted ? 255 - texel[k] : texel[k];
                    // worst is the largest channel difference over the whole window.
                    worst = std::max(worst, std::abs(got[k] - want));
                }
            }
        }
        EXPECT_LE(worst, c.ca_tolerance) << c.ca_program;
    }
}

TEST_F(ShaderPrograms, BlurSpreadsAlongItsVectorOnly) {
    // One white column of texels in a black picture, 8 texels wide: 40 window pixels a texel.
    std::vector<std::uint8_t> rgba = solid(pictureWidth * pictureHeight, 0, 0, 0, 255);
    for (int y = 0; y < pictureHeight; ++y) {
        // Column 4 of every row is white, i.e. window pixels 160 to 199 at 40 pixels a texel.
        for (int k = 0; k < 3; ++k) rgba[(static_cast<std::size_t>(y) * pictureWidth + 4) * 4 + k] = 255;
    }
    // Unit 0 is active since SetUp, so this replaces the picture's contents for this test only.
    glBindTexture(GL_TEXTURE_2D, picture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pictureWidth, pictureHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    struct Case {
        std::array<float, 2> ca_dv;
        bool ca_spreads;
    };
    // The same offset length along x, then along y.
    const Case cases[] = {{{0.02f, 0.0f}, true}, {{0.0f, 0.02f}, false}};
    const int row = glharness::windowHeight / 2;
    for (const Case& c : cases) {
        glClear(GL_COLOR_BUFFER_BIT);
        use("blur16");
        glUniform2f(location("blur16", "dv"), c.ca_dv[0], c.ca_dv[1]);
        drawChainQuad();
        glUseProgram(0);
        const std::vector<std::uint8_t> image = readWindow();
        // Just left of the white column (window pixels 160..199) and in its middle.
        const int beside = pixelOf(image, 150, row)[0];
        const int inside = pixelOf(image, 180, row)[0];
        if (c.ca_spreads) {
            EXPECT_GT(beside, 40) << "dv along x must smear the column sideways";
            EXPECT_LT(inside, 250);
        } else {
            // Every row of column 4 is white, so samples moved along y read the same colours and
            // the column stays exactly 0 beside and 255 inside.
            EXPECT_EQ(beside, 0) << "dv along y must leave a vertical column sharp";
            EXPECT_EQ(inside, 255);
        }
    }
}

TEST_F(ShaderPrograms, OpacityRulesOfTheBlendedLayers) {
    // Drawn with (source alpha, one minus source alpha) over an opaque blue background.
    struct Case {
        const char* ca_program;
        const char* ca_uniform;
        float ca_value;
        // The single mask texel for the case, uploaded into whiteMask before drawing.
        std::array<std::uint8_t, 4> ca_mask;
        bool ca_visible;
    };
    const Case cases[] = {
        {"masked", "opacity", 1.0f, {255, 255, 255, 255}, true},
        {"masked", "opacity", 0.0f, {255, 255, 255, 255}, false},
        {"masked", "opacity", 1.0f, {0, 0, 0, 255}, false},
        {"misztikum", "strength", 0.0f, {255, 255, 255, 255}, false},
        {"misztikum", "strength", -0.3f, {255, 255, 255, 255}, false},
        {"misztikum", "strength", 0.8f, {255, 255, 255, 255}, true},
    };
    for (const Case& c : cases) {
        // bindUnit leaves unit 1 active, so the following glTexImage2D replaces the mask's texel,
        // not the picture.
        bindUnit(unitMask, GL_TEXTURE_2D, whiteMask);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, c.ca_mask.data());
        glActiveTexture(GL_TEXTURE0);
        glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        use(c.ca_program);
        glUniform1f(location(c.ca_program, c.ca_uniform), c.ca_value);
        drawChainQuad();
        glUseProgram(0);
        glDisable(GL_BLEND);
        const glharness::Rgba centre = glharness::readPixel(glharness::windowWidth / 2, glharness::windowHeight / 2);
        const glharness::Rgba background{0, 0, 255, 255};
        // A hidden layer must leave the background exactly blue, so the fragment's alpha has to be
        // 0; a visible one only has to change the centre pixel.
        if (c.ca_visible) {
            EXPECT_NE(centre, background) << c.ca_program << " " << c.ca_value;
        } else {
            EXPECT_EQ(centre, background) << c.ca_program << " " << c.ca_value;
        }
    }
    // Back to the transparent black clear colour that SetUp sets and the other tests expect.
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
}

TEST_F(ShaderPrograms, CubeIsBrighterWhereItFacesTheLight) {
    // Light vectors with w = 0, towards the viewer and away from it; the quad's normal from
    // drawChainQuad is (0, 0, 1).
    const std::array<std::array<float, 4>, 2> lights = {{{0.0f, 0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, -1.0f, 0.0f}}};
    std::array<int, 2> brightness{};
    for (std::size_t i = 0; i < lights.size(); ++i) {
        glClear(GL_COLOR_BUFFER_BIT);
        use("cube_zshade");
        glUniform4f(location("cube_zshade", "lightv"), lights[i][0], lights[i][1], lights[i][2], lights[i][3]);
        drawChainQuad();
        glUseProgram(0);
        const glharness::Rgba centre = glharness::readPixel(glharness::windowWidth / 2, glharness::windowHeight / 2);
        // Brightness is the sum of the centre pixel's three colour channels.
        brightness[i] = centre[0] + centre[1] + centre[2];
    }
    // Facing the light must give more than twice the brightness of facing away.
    EXPECT_GT(brightness[0], 2 * brightness[1]);
}

}  // namespace
