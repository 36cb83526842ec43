// Uniform setters: each value type reaches its uniform through its own GL call, read back with
// glGetUniform.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "../support/ErrorText.h"
#include "Framework/OpenGL/Shader.h"
#include "GlHarness.h"

namespace {

// The program is compiled and linked once for the whole suite. Each test binds it and keeps its GL
// object so the helpers can read uniforms back with glGetUniform.
class UniformValues : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // Every uniform feeds gl_FragColor so the linker keeps it active. An unused one could be
        // dropped, and its location would then be -1.
        compileShaders({{"uniforms", "void main() { gl_Position = gl_Vertex; }\n"}},
                       {{"uniforms",
                         "uniform float f;\nuniform int i;\nuniform int bits;\nuniform vec2 v2;\nuniform vec3 v3;\n"
                         "uniform vec4 v4[3];\nuniform int ints[2];\nuniform float floats[2];\nuniform sampler2D tex;\n"
                         "void main() {\n"
                         "  gl_FragColor = vec4(f + float(i + bits + ints[0] + ints[1]) + floats[0] + floats[1])\n"
                         "    + vec4(v2, v3.x, v3.y + v3.z) + v4[0] + v4[1] + v4[2] + texture2D(tex, v2);\n"
                         "}\n"}});
        // Links the program "uniforms" from the vertex and fragment shaders of the same name.
        linkPrograms({{"uniforms", {{"uniforms"}, {"uniforms"}}}});
    }
    void SetUp() override {
        glharness::resetGlState();
        useProgramByName("uniforms");
        program = programObject("uniforms");
    }
    void TearDown() override { useNoProgram(); }

    // The -99 fill shows any component the read leaves untouched. n must be at least the uniform's
    // component count, because GL writes all of them.
    std::vector<GLfloat> floatsAt(const char* name, std::size_t n) const {
        std::vector<GLfloat> v(n, -99.0f);
        glGetUniformfv(program, glGetUniformLocation(program, name), v.data());
        return v;
    }
    GLint intAt(const char* name) const {
        GLint v = -99;
        glGetUniformiv(program, glGetUniformLocation(program, name), &v);
        return v;
    }

    GLuint program = 0;
};

}  // namespace

TEST_F(UniformValues, ScalarsUseTheOneValueCalls) {
    unifrmSet(uniformLoc("uniforms", "f"), 0.5f);
    EXPECT_EQ(floatsAt("f", 1), (std::vector<GLfloat>{0.5f}));
    unifrmSet(uniformLoc("uniforms", "i"), GLint{-12});
    EXPECT_EQ(intAt("i"), -12);
    struct Case {
        GLuint value;
        GLint arrives;
    };
    // A GLuint reaches the int uniform as the same 32 bits: 4294967295 arrives as -1 and
    // 2147483648 as INT_MIN. INT_MIN is written as -2147483647 - 1 because 2147483648 is not an
    // int literal.
    for (const Case c : {Case{4294967295u, -1}, Case{7u, 7}, Case{2147483648u, -2147483647 - 1}}) {
        unifrmSet(uniformLoc("uniforms", "bits"), c.value);
        EXPECT_EQ(intAt("bits"), c.arrives) << c.value;
    }
}

TEST_F(UniformValues, VectorsArriveComponentsInOrder) {
    unifrmSet(uniformLoc("uniforms", "v2"), Vec2{1.5f, -2.0f});
    EXPECT_EQ(floatsAt("v2", 2), (std::vector<GLfloat>{1.5f, -2.0f}));
    unifrmSet(uniformLoc("uniforms", "v3"), Vec3{1, 2, 3});
    EXPECT_EQ(floatsAt("v3", 3), (std::vector<GLfloat>{1, 2, 3}));
    // A location resolved from "v4[]" addresses the array's first element, so the value is read at
    // v4[0].
    unifrmSet(uniformLoc("uniforms", "v4[]"), Vec4{4, 3, 2, 1});
    EXPECT_EQ(floatsAt("v4[0]", 4), (std::vector<GLfloat>{4, 3, 2, 1}));
}

// Idx1<GLint> goes through the integer call, which is the only call a sampler accepts.
// Idx1<GLfloat> sets a float.
TEST_F(UniformValues, WrappedOneComponentValues) {
    unifrmSet(uniformLoc("uniforms", "tex"), Idx1<GLint>{3});
    EXPECT_EQ(intAt("tex"), 3);
    unifrmSet(uniformLoc("uniforms", "tex"), Idx1<GLint>{0});
    EXPECT_EQ(intAt("tex"), 0);
    unifrmSet(uniformLoc("uniforms", "f"), Idx1<GLfloat>{2.5f});
    EXPECT_EQ(floatsAt("f", 1), (std::vector<GLfloat>{2.5f}));
}

// One call fills consecutive elements from the resolved base: v4[0], v4[1] and v4[2] take the
// three vectors in list order.
TEST_F(UniformValues, ListsGoOutInOneArrayCallInListOrder) {
    unifrmSetList(uniformLoc("uniforms", "v4[]"), std::vector<Vec4>{{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}});
    EXPECT_EQ(floatsAt("v4[0]", 4), (std::vector<GLfloat>{1, 2, 3, 4}));
    EXPECT_EQ(floatsAt("v4[1]", 4), (std::vector<GLfloat>{5, 6, 7, 8}));
    EXPECT_EQ(floatsAt("v4[2]", 4), (std::vector<GLfloat>{9, 10, 11, 12}));

    unifrmSetList(uniformLoc("uniforms", "ints[]"), std::vector<Idx1<GLint>>{{-4}, {9}});
    EXPECT_EQ(intAt("ints[0]"), -4);
    EXPECT_EQ(intAt("ints[1]"), 9);
    // The unsigned list is reinterpreted bitwise, as in the scalar case: 4294967295 becomes -1.
    unifrmSetList(uniformLoc("uniforms", "ints[]"), std::vector<GLuint>{4294967295u, 2u});
    EXPECT_EQ(intAt("ints[0]"), -1);
    EXPECT_EQ(intAt("ints[1]"), 2);
    setUniformList("uniforms", "floats[]", std::vector<GLfloat>{0.25f, 0.75f});
    EXPECT_EQ(floatsAt("floats[0]", 1), (std::vector<GLfloat>{0.25f}));
    EXPECT_EQ(floatsAt("floats[1]", 1), (std::vector<GLfloat>{0.75f}));
    unifrmSetPtr(uniformLoc("uniforms", "v3"), 1, std::vector<Vec3>{{7, 8, 9}}.data());
    EXPECT_EQ(floatsAt("v3", 3), (std::vector<GLfloat>{7, 8, 9}));
}

// An empty list uploads nothing, so f keeps 0.5. The name is still resolved, so an unknown uniform
// reports its not-found error even with no values.
TEST_F(UniformValues, EmptyListStillResolvesItsLocation) {
    unifrmSet(uniformLoc("uniforms", "f"), 0.5f);
    unifrmSetList(uniformLoc("uniforms", "f"), std::vector<GLfloat>{});
    EXPECT_EQ(floatsAt("f", 1), (std::vector<GLfloat>{0.5f}));
    EXPECT_EQ(errorOf([] { unifrmSetList(uniformLoc("uniforms", "nothing"), std::vector<GLfloat>{}); }),
              "uniform variable 'nothing' in program 'uniforms' not found!");
}

TEST_F(UniformValues, StoreSettersAndPlainLocations) {
    setUniform("uniforms", "v2", Vec2{3, 4});
    EXPECT_EQ(floatsAt("v2", 2), (std::vector<GLfloat>{3, 4}));
    // A deferred location works in GL's own calls, and a plain GL location in the setters.
    glUniform1i(uniformLoc("uniforms", "i"), 41);
    EXPECT_EQ(intAt("i"), 41);
    unifrmSet(glGetUniformLocation(program, "i"), GLint{42});
    EXPECT_EQ(intAt("i"), 42);
    // Location -1 makes GL ignore the call.
    unifrmSet(-1, 9.0f);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
