// Shader sources read from a small "stuff.dat": what is read, in which order, and that the bytes
// reach GL unchanged.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "Framework/OpenGL/Shader.h"
#include "Framework/OpenGL/ShaderFiles.h"
#include "GlHarness.h"
#include "PackFixture.h"

namespace {

// Contains bytes above 0x7F, so the tests can check that neither the file reader nor GL alters
// them.
const std::string highBytesSource = "// caf\xe9 \xff\nvoid main() { gl_FragColor = vec4(0.5); }\n";

using glharness::nextObjectName;

class ShaderFiles : public testing::Test {
protected:
    // Installs one pack for the suite with five shader files. None of them is named "missing", and
    // the exit test relies on that.
    static void SetUpTestSuite() {
        using packfixture::bytesOf;
        packfixture::usePack({
            {"Shaders/a.vsh", bytesOf("void main() { gl_Position = gl_Vertex; }\n")},
            {"Shaders/b.vsh", bytesOf("void main() { gl_Position = -gl_Vertex; }\n")},
            {"Shaders/broken.vsh", bytesOf("void main() { nonsense }\n")},
            {"Shaders/a.fsh", bytesOf("void main() { gl_FragColor = vec4(1.0); }\n")},
            {"Shaders/high.fsh", bytesOf(highBytesSource)},
        });
    }
    // The "threadsafe" death test style makes EXPECT_EXIT re-run the test binary for the child
    // instead of forking the current process. Both stores are emptied so each test sees only what
    // it loaded.
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        glharness::resetGlState();
        vertexShaderStore.set({});
        fragmentShaderStore.set({});
    }
};

// GL_SHADER_SOURCE_LENGTH counts the terminating null but the written count does not. The buffer
// is therefore trimmed to `written`, leaving the source text alone.
std::string shaderSource(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_SHADER_SOURCE_LENGTH, &length);
    std::string text(static_cast<std::size_t>(length), '\0');
    GLsizei written = 0;
    glGetShaderSource(shader, length, &written, text.data());
    text.resize(static_cast<std::size_t>(written));
    return text;
}

}  // namespace

// The next free object name is exactly one above the probe's, so loading two empty lists created
// no GL object.
TEST_F(ShaderFiles, EmptyListsReadAndCreateNothing) {
    const GLuint next = nextObjectName();
    loadShaderFiles({}, {});
    EXPECT_EQ(nextObjectName(), next + 1);
    EXPECT_TRUE(vertexShaderStore.get().empty());
    EXPECT_TRUE(fragmentShaderStore.get().empty());
}

// "b" is listed before "a", yet "a" gets the lower object name. Vertex objects come before
// fragment ones, so names are created by kind and then in name order.
TEST_F(ShaderFiles, SourcesCompileByKindThenName) {
    loadShaderFiles({"b", "a"}, {"a"});
    const auto& vertex = vertexShaderStore.get();
    ASSERT_EQ(vertex.size(), 2u);
    EXPECT_LT(vertex.at("a"), vertex.at("b"));
    EXPECT_LT(vertex.at("b"), fragmentShaderStore.get().at("a"));
    EXPECT_EQ(shaderSource(vertex.at("b")), "void main() { gl_Position = -gl_Vertex; }\n");
}

// dup2 sends stdout to stderr, so the exit regex sees everything the child prints. The regex is
// anchored at the start, so any compile output before the fatal line would fail it.
TEST_F(ShaderFiles, EveryFileIsReadBeforeAnythingCompiles) {
    // A broken vertex shader would print its compile error; the missing fragment file ends the
    // run first, so the fatal line is all that appears.
    EXPECT_EXIT(
        {
            dup2(2, 1);
            loadShaderFiles({"broken"}, {"missing"});
        },
        testing::ExitedWithCode(1), "^fatal error: file not found: Shaders/missing.fsh\n");
}

// Listing "high" twice yields one store entry. Loading vertex shaders afterwards leaves the
// fragment store as it was.
TEST_F(ShaderFiles, SourceBytesReachGlUnchanged) {
    EXPECT_EQ(readShaderFile("high.fsh"), highBytesSource);
    loadFragmentShaderFiles({"high", "high"});
    ASSERT_EQ(fragmentShaderStore.get().size(), 1u);
    EXPECT_EQ(shaderSource(fragmentShaderStore.get().at("high")), highBytesSource);
    EXPECT_TRUE(vertexShaderStore.get().empty());
    loadVertexShaderFiles({"a"});
    EXPECT_EQ(vertexShaderStore.get().size(), 1u);
    EXPECT_EQ(fragmentShaderStore.get().size(), 1u);
}
