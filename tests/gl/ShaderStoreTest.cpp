// The shader program store: compile and link order, the exact error lines, name look-ups and
// the deferred uniform and attribute locations.
#include <gtest/gtest.h>

#include <string>

#include "../support/ErrorText.h"
#include "../support/StdoutText.h"
#include "Framework/OpenGL/Shader.h"
#include "GlHarness.h"

namespace {

const char* const plainVertex = "void main() { gl_Position = gl_Vertex; }\n";
const char* const plainFragment = "void main() { gl_FragColor = vec4(1.0); }\n";
// Fails to compile, so the tests can drive the compile-error path.
const char* const brokenSource = "void main() { this is not glsl }\n";

// Starts at -1 so that a query which wrote nothing would not pass for "no program" (0).
GLint currentProgram() {
    GLint program = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    return program;
}

using glharness::nextObjectName;

class ShaderStore : public testing::Test {
protected:
    // Clears every store and the recorded program name, so each test links and looks up only its
    // own programs.
    void SetUp() override {
        glharness::resetGlState();
        vertexShaderStore.set({});
        fragmentShaderStore.set({});
        programStore.set({});
        currentProgramVar.set(std::nullopt);
    }
    // Unbinds any program a test left in use, so the next test starts with program 0.
    void TearDown() override { useNoProgram(); }
};

}  // namespace

// Neither call prints anything, and the next object name is one above the probe's, so nothing was
// created.
TEST_F(ShaderStore, EmptyInputsCreateNothingAndPrintNothing) {
    const GLuint before = nextObjectName();
    const std::string out = stdoutOf([] {
        compileShaders({}, {});
        linkPrograms({});
    });
    EXPECT_EQ(out, "");
    EXPECT_EQ(nextObjectName(), before + 1);
    EXPECT_TRUE(vertexShaderStore.get().empty());
    EXPECT_TRUE(programStore.get().empty());
}

// Every source is broken, so the printed error order shows the compile order. The vertex shaders
// come first, "a" then "b", with "a" at offset 0, followed by the fragment shader. No failed
// shader is stored.
TEST_F(ShaderStore, VertexShadersCompileBeforeFragmentShadersEachInNameOrder) {
    const std::string out = stdoutOf([] {
        compileShaders({{"b", brokenSource}, {"a", brokenSource}}, {{"a", brokenSource}});
    });
    const std::size_t va = out.find("compile error @ vertex shader \"a\":\n");
    const std::size_t vb = out.find("compile error @ vertex shader \"b\":\n");
    const std::size_t fa = out.find("compile error @ fragment shader \"a\":\n");
    ASSERT_NE(va, std::string::npos) << out;
    ASSERT_NE(vb, std::string::npos) << out;
    ASSERT_NE(fa, std::string::npos) << out;
    EXPECT_EQ(va, 0u);
    EXPECT_LT(va, vb);
    EXPECT_LT(vb, fa);
    EXPECT_TRUE(vertexShaderStore.get().empty());
    EXPECT_TRUE(fragmentShaderStore.get().empty());

    // The same names compiled from valid sources show the same order through their increasing
    // object names.
    compileShaders({{"b", plainVertex}, {"a", plainVertex}}, {{"a", plainFragment}});
    const auto& vertex = vertexShaderStore.get();
    // Objects are created in name order before any compiles, fragment ones after the vertex ones.
    EXPECT_LT(vertex.at("a"), vertex.at("b"));
    EXPECT_LT(vertex.at("b"), fragmentShaderStore.get().at("a"));
}

// Prints the header line, then the info log, ending in a newline. It then goes on: "good" is
// stored while "bad" is not.
TEST_F(ShaderStore, CompileErrorPrintsItsLineAndLogThenGoesOn) {
    const std::string out = stdoutOf([] { compileShaders({{"bad", brokenSource}, {"good", plainVertex}}, {}); });
    const std::string header = "compile error @ vertex shader \"bad\":\n";
    ASSERT_EQ(out.substr(0, header.size()), header);
    EXPECT_GT(out.size(), header.size() + 1) << "the info log follows the line";
    EXPECT_EQ(out.back(), '\n');
    EXPECT_EQ(vertexShaderStore.get().count("bad"), 0u);
    EXPECT_EQ(vertexShaderStore.get().count("good"), 1u);
}

// "broken" failed to compile, so it is absent from the store. Linking "beta" raises the fromJust
// error, which leaves "alpha" linked and "gamma" never reached.
TEST_F(ShaderStore, MissingShaderStopsLinkingAtTheFirstProgramThatNamesIt) {
    stdoutOf([] { compileShaders({{"v", plainVertex}, {"broken", brokenSource}}, {{"f", plainFragment}}); });
    const ProgramTable table{{"alpha", {{"v"}, {"f"}}}, {"beta", {{"broken"}, {"f"}}}, {"gamma", {{"v"}, {"f"}}}};
    EXPECT_EQ(errorOf([&] { linkPrograms(table); }), "Maybe.fromJust: Nothing");
    EXPECT_EQ(programStore.get().count("alpha"), 1u);
    EXPECT_EQ(programStore.get().count("beta"), 0u);
    EXPECT_EQ(programStore.get().count("gamma"), 0u);
}

// A shader with no main compiles but fails to link. The report is a header line and then the GL
// log. Only "ok" is stored.
TEST_F(ShaderStore, LinkFailureIsReportedAndTheProgramStaysUnknown) {
    compileShaders({{"nomain", "void helper() {}\n"}, {"v", plainVertex}}, {{"f", plainFragment}});
    const std::string out = stdoutOf([] { linkPrograms({{"broken", {{"nomain"}, {"f"}}}, {"ok", {{"v"}, {"f"}}}}); });
    const std::string header = "link error @ shader program \"broken\":\n";
    ASSERT_EQ(out.substr(0, header.size()), header) << out;
    EXPECT_NE(out.find("main", header.size()), std::string::npos) << "the GL info log follows: " << out;
    EXPECT_EQ(out.back(), '\n');
    EXPECT_EQ(programStore.get().count("broken"), 0u);
    EXPECT_EQ(programStore.get().count("ok"), 1u);

    // "ok" is bound first, to show that asking for an unknown name prints its line and unbinds,
    // leaving program 0.
    glUseProgram(programStore.get().at("ok").pe_program);
    EXPECT_EQ(stdoutOf([] { useProgramByName("broken"); }), "shader program \"broken\" not found!\n");
    EXPECT_EQ(currentProgram(), 0);
    std::string error;
    // uniformLoc on an unknown program prints the same not-found line and then raises the fromJust
    // error.
    EXPECT_EQ(stdoutOf([&] { error = errorOf([] { uniformLoc("broken", "x"); }); }),
              "shader program \"broken\" not found!\n");
    EXPECT_EQ(error, "Maybe.fromJust: Nothing");
}

// The name is recorded before the look-up. A failed look-up therefore leaves "nowhere" as the
// current name while program 0 is bound. useNoProgram clears the name to nullopt.
TEST_F(ShaderStore, UseProgramByNameRecordsTheNameFirst) {
    compileShaders({{"v", plainVertex}}, {{"f", plainFragment}});
    linkPrograms({{"p", {{"v"}, {"f"}}}});
    useProgramByName("p");
    EXPECT_EQ(currentProgram(), static_cast<GLint>(programStore.get().at("p").pe_program));
    EXPECT_EQ(currentProgramName(), "p");
    stdoutOf([] { useProgramByName("nowhere"); });
    EXPECT_EQ(currentProgramName(), "nowhere");
    EXPECT_EQ(currentProgram(), 0);
    useProgramByName("p");
    useNoProgram();
    EXPECT_EQ(currentProgramName(), std::nullopt);
    EXPECT_EQ(currentProgram(), 0);
}

// Three ways to look up a missing name, each printing the not-found line. lookupProgramObject and
// getProgram return nullopt, while programObject raises.
TEST_F(ShaderStore, ProgramObjectLookups) {
    compileShaders({{"v", plainVertex}}, {{"f", plainFragment}});
    linkPrograms({{"p", {{"v"}, {"f"}}}});
    const GLuint program = programStore.get().at("p").pe_program;
    EXPECT_EQ(lookupProgramObject("p"), program);
    EXPECT_EQ(programObject("p"), program);
    EXPECT_EQ(stdoutOf([] { EXPECT_EQ(lookupProgramObject("q"), std::nullopt); }), "shader program \"q\" not found!\n");
    std::string error;
    EXPECT_EQ(stdoutOf([&] { error = errorOf([] { programObject("q"); }); }), "shader program \"q\" not found!\n");
    EXPECT_EQ(error, "Maybe.fromJust: Nothing");
    EXPECT_EQ(stdoutOf([] { EXPECT_EQ(getProgram("q"), std::nullopt); }), "shader program \"q\" not found!\n");
}

// Linking an existing name again makes a new program object and replaces the entry; the store
// still holds one program.
TEST_F(ShaderStore, RelinkingANameReplacesItsEntry) {
    compileShaders({{"v", plainVertex}}, {{"f", plainFragment}});
    linkPrograms({{"p", {{"v"}, {"f"}}}});
    const GLuint first = programStore.get().at("p").pe_program;
    linkPrograms({{"p", {{"v"}, {"f"}}}});
    EXPECT_NE(programStore.get().at("p").pe_program, first);
    EXPECT_EQ(programStore.get().size(), 1u);
}

// The array "w" of size 4 is keyed "w[]", with the location of w[0]. The uniform "unused" is not
// used in main and is absent from the map. uniformLoc accepts the "w[]" key.
TEST_F(ShaderStore, UniformMapHoldsActiveUniformsByKey) {
    compileShaders({{"v", plainVertex}},
                   {{"f",
                     "uniform float w[4];\nuniform vec3 tint;\nuniform float unused;\nuniform sampler2D tex;\n"
                     "void main() { gl_FragColor = vec4(tint * (w[0] + w[1] + w[2] + w[3]), 1.0) + "
                     "texture2D(tex, vec2(0.5)); }\n"}});
    linkPrograms({{"u", {{"v"}, {"f"}}}});
    const ProgramEntry entry = programStore.get().at("u");
    const ActiveVariables& uniforms = *entry.pe_uniforms;
    ASSERT_EQ(uniforms.count("w[]"), 1u);
    EXPECT_EQ(uniforms.count("w"), 0u);
    EXPECT_EQ(uniforms.count("w[0]"), 0u);
    EXPECT_EQ(uniforms.count("unused"), 0u);
    EXPECT_EQ(uniforms.at("w[]").av_size, 4);
    EXPECT_EQ(uniforms.at("w[]").av_type, static_cast<GLenum>(GL_FLOAT));
    EXPECT_EQ(uniforms.at("w[]").av_location, glGetUniformLocation(entry.pe_program, "w[0]"));
    EXPECT_EQ(uniforms.at("tint").av_type, static_cast<GLenum>(GL_FLOAT_VEC3));
    EXPECT_EQ(uniforms.at("tex").av_type, static_cast<GLenum>(GL_SAMPLER_2D));
    EXPECT_EQ(uniformLoc("u", "tint").value(), glGetUniformLocation(entry.pe_program, "tint"));
    EXPECT_EQ(uniformLoc("u", "w[]").value(), glGetUniformLocation(entry.pe_program, "w[0]"));
}

// uniformLoc and attribLoc return a deferred location, and the error is raised only when value()
// is read. setUniform raises at once for a name that is not a key.
TEST_F(ShaderStore, MissingUniformRaisesOnlyWhenItsLocationIsUsed) {
    compileShaders({{"v", plainVertex}}, {{"f", "uniform float unused;\nvoid main() { gl_FragColor = vec4(1.0); }\n"}});
    linkPrograms({{"p", {{"v"}, {"f"}}}});
    const DeferredLocation loc = uniformLoc("p", "unused");
    EXPECT_EQ(errorOf([&] { (void)loc.value(); }), "uniform variable 'unused' in program 'p' not found!");
    EXPECT_EQ(errorOf([] { setUniform("p", "w[0]", 1.0f); }), "uniform variable 'w[0]' in program 'p' not found!");
    EXPECT_EQ(errorOf([] { (void)attribLoc("p", "col").value(); }), "vertex attribute 'col' in program 'p' not found!");
}

// For size 1 the name is kept as reported, even "w[0]". For a larger size the key is the leading
// identifier plus "[]", and the identifier stops at the first character that cannot be part of
// one.
TEST(ActiveVariableKey, ArraysAreKeyedByTheirIdentifier) {
    EXPECT_EQ(activeVariableKey(1, "tint"), "tint");
    EXPECT_EQ(activeVariableKey(1, "w[0]"), "w[0]");
    EXPECT_EQ(activeVariableKey(8, "weights[0]"), "weights[]");
    EXPECT_EQ(identifierPrefix("light_2.pos"), "light_2");
    EXPECT_EQ(identifierPrefix("[0]"), "");
}

// Each setter writes the current value of the attribute's generic slot. Components that are not
// given read back as 0 for y and z and 1 for w. GLubyte values are not normalized, so 1..4 read
// back as 1.0..4.0.
TEST_F(ShaderStore, AttributeSettersWriteTheCurrentGenericAttribute) {
    compileShaders({{"v",
                     "attribute vec4 col;\nattribute float weight;\nvarying vec4 c;\n"
                     "void main() { c = col * weight; gl_Position = gl_Vertex; }\n"}},
                   {{"f", "varying vec4 c;\nvoid main() { gl_FragColor = c; }\n"}});
    linkPrograms({{"a", {{"v"}, {"f"}}}});
    const ActiveVariables& attributes = *programStore.get().at("a").pe_attributes;
    ASSERT_EQ(attributes.count("col"), 1u);
    EXPECT_EQ(attributes.at("col").av_type, static_cast<GLenum>(GL_FLOAT_VEC4));
    const GLint col = attributes.at("col").av_location;
    const GLint weight = attributes.at("weight").av_location;
    EXPECT_EQ(attribLoc("a", "col").value(), col);

    // Reads the four floats of the generic attribute's current value at `index`.
    const auto current = [](GLint index) {
        std::array<GLfloat, 4> v{};
        glGetVertexAttribfv(static_cast<GLuint>(index), GL_CURRENT_VERTEX_ATTRIB, v.data());
        return v;
    };
    setAttrib4f("a", "col", 0.25f, 0.5f, 0.75f, 1.0f);
    EXPECT_EQ(current(col), (std::array<GLfloat, 4>{0.25f, 0.5f, 0.75f, 1.0f}));
    setAttribVec3("a", "col", Vec3{1, 2, 3});
    EXPECT_EQ(current(col), (std::array<GLfloat, 4>{1, 2, 3, 1}));
    setAttrib2<GLshort>("a", "col", 7, 8);
    EXPECT_EQ(current(col), (std::array<GLfloat, 4>{7, 8, 0, 1}));
    setAttrib4<GLubyte>("a", "col", 1, 2, 3, 4);
    EXPECT_EQ(current(col), (std::array<GLfloat, 4>{1, 2, 3, 4}));
    setAttrib1f("a", "weight", 0.5f);
    EXPECT_EQ(current(weight), (std::array<GLfloat, 4>{0.5f, 0, 0, 1}));
    setAttrib1<GLdouble>("a", "weight", 2.0);
    EXPECT_EQ(current(weight)[0], 2.0f);
}
