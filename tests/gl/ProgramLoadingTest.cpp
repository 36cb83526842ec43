// The production's shader programs loaded from a small "stuff.dat": a shader that does not
// compile or a program that does not link stops start-up with its name, after the driver's log.
#include <gtest/gtest.h>

#include <string>

#include "../support/ErrorText.h"
#include "../support/StdoutText.h"
#include "Framework/OpenGL/Shader.h"
#include "GlHarness.h"
#include "PackFixture.h"
#include "demo/Startup.h"

namespace {

class ProgramLoading : public testing::Test {
protected:
    static void SetUpTestSuite() {
        using packfixture::bytesOf;
        const std::string vertex = "void main() { gl_Position = gl_Vertex; }\n";
        const std::string fragment = "void main() { gl_FragColor = vec4(1.0); }\n";
        packfixture::usePack({
            {"Shaders/fine.vsh", bytesOf(vertex)},
            {"Shaders/fine.fsh", bytesOf(fragment)},
            // Compiles, but a program needs a main function to link.
            {"Shaders/nomain.vsh", bytesOf("void helper() {}\n")},
            {"Shaders/nomain.fsh", bytesOf(fragment)},
            {"Shaders/broken.vsh", bytesOf(vertex)},
            {"Shaders/broken.fsh", bytesOf("void main() { this is not glsl }\n")},
        });
    }
    void SetUp() override {
        glharness::resetGlState();
        vertexShaderStore.set({});
        fragmentShaderStore.set({});
        programStore.set({});
    }
};

TEST_F(ProgramLoading, AProgramThatDoesNotCompileOrLinkStopsStartUpNamingIt) {
    const struct {
        const char* program;
        const char* log;  // the line the store prints before the driver's log
        const char* error;
    } cases[] = {
        {"fine", "", "no error"},
        {"nomain", "link error @ shader program \"nomain\":\n", "shader program \"nomain\" did not link"},
        {"broken", "compile error @ fragment shader \"broken\":\n", "fragment shader \"broken\" did not compile"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        SetUp();
        std::string error;
        const std::string out =
            stdoutOf([&] { error = errorOf([&] { loadShaderPrograms(makeShaderTable({shaderEntry(c.program)})); }); });
        EXPECT_EQ(error, c.error);
        const bool fails = *c.log != '\0';
        EXPECT_EQ(programStore.get().count(c.program), fails ? 0u : 1u);
        if (!fails) {
            EXPECT_EQ(out, "");
            continue;
        }
        EXPECT_TRUE(out.starts_with(c.log)) << out;
        EXPECT_GT(out.size(), std::string(c.log).size() + 1) << "the driver's log follows: " << out;
    }
}

}  // namespace
