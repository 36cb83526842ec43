// The Windows forms that need a real WGL context (Wine on the X display, Mesa underneath): the GL
// entry points resolved, vertical sync without a word when the driver has the extension, and the
// chain's labelled framebuffer checks, switched on in this build.
// GL's own header first: on Windows it is GLEW's, which must come before freeglut's.
#include "platform/GL.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <string>

#include "../support/ChainBuffers.h"
#include "../support/StdoutText.h"
#include "Framework/OpenGL/Viewport.h"
#include "Postprocess/Postprocess.h"
#include "platform/GLEntryPoints.h"
#include "platform/SwapInterval.h"
#include "state/GlobalState.h"

namespace {

constexpr int windowWidth = 320;
constexpr int windowHeight = 200;

GLuint colourTexture(int width, int height) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

TEST(WindowsGl, EntryPointsAboveOnePointOneAreResolved) {
    EXPECT_NE(glCheckFramebufferStatusEXT, nullptr);
    EXPECT_NE(glBindFramebufferEXT, nullptr);
    EXPECT_NE(glUseProgram, nullptr);
    EXPECT_NE(glActiveTexture, nullptr);
}

TEST(WindowsGl, VerticalSyncThroughTheDriversExtensionSaysNothing) {
    ASSERT_NE(wglGetProcAddress("wglSwapIntervalEXT"), nullptr);
    EXPECT_EQ(stdoutOf(setSwapInterval), "");
}

// The chain's resources at the window's size, except that texture A has no storage: every
// attachment of A is incomplete.
class LabelledChecks : public testing::Test {
protected:
    void SetUp() override {
        windowSizeVar.set({windowWidth, windowHeight});
        const WindowSize fitted = fittedSizeOf(windowSizeVar.get());
        textureA = colourTexture(0, 0);
        textureB = colourTexture(fitted.px_width, fitted.px_height);
        buffers = installChainBuffers(textureA, textureB, fitted);
    }
    void TearDown() override {
        deleteChainBuffers(buffers);
        glDeleteTextures(1, &textureA);
        glDeleteTextures(1, &textureB);
        while (glGetError() != GL_NO_ERROR) {
        }
    }
    GLuint textureA = 0;
    GLuint textureB = 0;
    ChainBuffers buffers;
};

TEST_F(LabelledChecks, EachIncompletePointPrintsItsLabelAndTheFrameGoesOn) {
    ASSERT_TRUE(framebufferChecksVar.get());  // this build's own choice, not a test's switch
    bool lastStepRan = false;
    // A scene into B (complete), a full-screen pass into A (incomplete), the last step into the
    // window (complete).
    const std::string printed = stdoutOf([&] {
        renderWithPostprocess({NormalRender{[] {}}, PostProcess{[] {}}, PostProcessPrime{[&] { lastStepRan = true; }}});
    });
    EXPECT_EQ(printed,
              "renderWithPostprocess1 FramebufferIncomplete IncompleteAttachment\n"
              "doAllPostprocessing/many FramebufferIncomplete IncompleteAttachment\n");
    EXPECT_TRUE(lastStepRan);

    // A one-step list checks only the first attachment and the window.
    EXPECT_EQ(stdoutOf([] { renderWithPostprocess({PostProcessPrime{[] {}}}); }),
              "renderWithPostprocess1 FramebufferIncomplete IncompleteAttachment\n");

    // With storage for A every point is complete and nothing is printed.
    const WindowSize fitted = fittedSizeOf(windowSizeVar.get());
    glBindTexture(GL_TEXTURE_2D, textureA);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, fitted.px_width, fitted.px_height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(stdoutOf([] {
                  renderWithPostprocess({NormalRender{[] {}}, PostProcess{[] {}}, PostProcessPrime{[] {}}});
              }),
              "");
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    int glutArgc = 1;
    char programName[] = "windows_gl_tests";
    char* glutArgv[] = {programName, nullptr};
    glutInit(&glutArgc, glutArgv);
    glutInitDisplayMode(GLUT_RGBA | GLUT_ALPHA | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(windowWidth, windowHeight);
    glutCreateWindow("windows_gl_tests");
    glutHideWindow();
    if (const std::string failure = loadGlEntryPoints(); !failure.empty()) {
        std::printf("%s\n", failure.c_str());
        return 1;
    }
    return RUN_ALL_TESTS();
}
