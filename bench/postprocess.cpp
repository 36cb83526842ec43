// Cost of the post-processing chain's own bookkeeping: the intro's kind of frame (a scene of the
// square grid, a blur pass drawing its own quad, a copy into the window) at 1728 x 1080, through
// renderWithPostprocess and as the same passes drawn by hand, in milliseconds a frame. Run under
// a display that large: xvfb-run -a -s "-screen 0 1920x1200x24" bench_postprocess
#include <GL/freeglut.h>
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "FileText.h"
#include "Framework/Noise.h"
#include "Framework/OpenGL/Base.h"
#include "Framework/OpenGL/GLHelpers.h"
#include "Framework/OpenGL/Shader.h"
#include "Framework/OpenGL/Viewport.h"
#include "Postprocess/Lightmaps/ShapeGrids.h"
#include "Postprocess/Postprocess.h"
#include "state/GlobalState.h"

namespace {

constexpr int windowWidth = 1728;
constexpr int windowHeight = 1080;

// The window, the chain's four resources at the fitted size and the two programs, made the way
// the start-up makes them.
void openWindowAndResources(int argc, char** argv) {
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(windowWidth, windowHeight);
    glutCreateWindow("bench_postprocess");
    windowSizeVar.set({windowWidth, windowHeight});
    initNoiseTables();
    const WindowSize fitted = fittedSize();
    GLuint textures[2] = {0, 0};
    glGenTextures(2, textures);
    for (GLuint texture : textures) {
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, fitted.px_width, fitted.px_height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
    }
    GLuint depth = 0;
    glGenRenderbuffersEXT(1, &depth);
    glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, depth);
    glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, GL_DEPTH_COMPONENT32, fitted.px_width, fitted.px_height);
    GLuint framebuffer = 0;
    glGenFramebuffersEXT(1, &framebuffer);
    postTextureAVar.set(textures[0]);
    postTextureBVar.set(textures[1]);
    postFramebufferVar.set(framebuffer);
    postDepthBufferVar.set(depth);
    compileShaders({{"copy", shaderFileText("copy.vsh")}, {"blur16", shaderFileText("blur16.vsh")}},
                   {{"copy", shaderFileText("copy.fsh")}, {"blur16", shaderFileText("blur16.fsh")}});
    linkPrograms({{"copy", {{"copy"}, {"copy"}}}, {"blur16", {{"blur16"}, {"blur16"}}}});
}

// The three actions, shared by both forms so only the bookkeeping differs.
void sceneAction() {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    projection2D();
    renderSquareGrid(0.7f, -2.0f, 0.4f);
}

void blurAction() {
    useProgramByName("blur16");
    unifrmSet(uniformLoc("blur16", "tex"), GLint{0});
    unifrmSet(uniformLoc("blur16", "dv"), Vec2{0.003f, 0.0f});
    drawFullScreenQuad();
}

void chainFrame(benchmark::State& state) {
    const std::vector<RenderPass> passes = {NormalRender{sceneAction}, PostProcessPrime{blurAction},
                                            PostProcess{copyPass}};
    for (auto _ : state) {
        renderWithPostprocess(passes);
        glFinish();
    }
}
BENCHMARK(chainFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same frame by hand: the fewest GL calls that draw the same three passes.
void barePasses(benchmark::State& state) {
    const GLuint framebuffer = postFramebufferVar.get();
    const GLuint textureA = postTextureAVar.get();
    const GLuint textureB = postTextureBVar.get();
    const GLuint depth = postDepthBufferVar.get();
    const WindowSize fitted = fittedSize();
    const ViewportBox letterbox = centredViewportOf(windowSizeVar.get());
    for (auto _ : state) {
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer);
        glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, textureB, 0);
        glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT, depth);
        glViewport(0, 0, fitted.px_width, fitted.px_height);
        sceneAction();

        glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, textureA, 0);
        glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT, 0);
        glBindTexture(GL_TEXTURE_2D, textureB);
        glEnable(GL_TEXTURE_2D);
        blurAction();

        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
        glBindTexture(GL_TEXTURE_2D, textureA);
        glViewport(letterbox.vb_x, letterbox.vb_y, letterbox.vb_width, letterbox.vb_height);
        copyPass();
        drawFullScreenQuad();
        useNoProgram();
        glFinish();
    }
}
BENCHMARK(barePasses)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    openWindowAndResources(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
