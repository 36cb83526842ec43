// The post-processing chain on a real context: which texture each step writes and reads, what is
// attached and bound, the viewports and matrices, the state left behind, a copy pass reproducing
// a picture pixel for pixel in the letterboxed window, and the labelled framebuffer checks.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "../support/ChainBuffers.h"
#include "../support/FileText.h"
#include "../support/GlobalSlots.h"
#include "../support/StdoutText.h"
#include "CountingNew.h"
#include "Framework/OpenGL/Base.h"
#include "Framework/OpenGL/Shader.h"
#include "GlHarness.h"
#include "Postprocess/Postprocess.h"
#include "kit/Quads.h"
#include "state/GlobalState.h"

namespace {

using glharness::Rgba;

// What an action sees when the chain runs it.
struct Seen {
    GLint framebuffer;
    GLint colourAttachment;  // 0 when drawing into the window
    GLint depthAttachment;
    GLint activeUnit;
    GLint boundTexture;  // 2-D binding of the active unit
    GLint wrapS, wrapT, wrapR;
    std::array<GLint, 4> viewport;
    GLboolean depthTest, depthMask, texturing;
    GLint program;
    std::array<GLfloat, 16> projection;
    std::array<GLfloat, 16> modelView;
};

GLint attachmentName(GLenum attachment) {
    GLint type = GL_NONE;
    glGetFramebufferAttachmentParameterivEXT(GL_FRAMEBUFFER_EXT, attachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE_EXT,
                                             &type);
    if (type == GL_NONE) return 0;
    GLint name = 0;
    glGetFramebufferAttachmentParameterivEXT(GL_FRAMEBUFFER_EXT, attachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME_EXT,
                                             &name);
    return name;
}

Seen seeNow() {
    Seen s{};
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &s.framebuffer);
    if (s.framebuffer != 0) {
        s.colourAttachment = attachmentName(GL_COLOR_ATTACHMENT0_EXT);
        s.depthAttachment = attachmentName(GL_DEPTH_ATTACHMENT_EXT);
    }
    glGetIntegerv(GL_ACTIVE_TEXTURE, &s.activeUnit);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &s.boundTexture);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &s.wrapS);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &s.wrapT);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_R, &s.wrapR);
    glGetIntegerv(GL_VIEWPORT, s.viewport.data());
    glGetBooleanv(GL_DEPTH_TEST, &s.depthTest);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &s.depthMask);
    glGetBooleanv(GL_TEXTURE_2D, &s.texturing);
    glGetIntegerv(GL_CURRENT_PROGRAM, &s.program);
    glGetFloatv(GL_PROJECTION_MATRIX, s.projection.data());
    glGetFloatv(GL_MODELVIEW_MATRIX, s.modelView.data());
    return s;
}

// The 2-D frame: glOrtho(-1, 1, -0.625, 0.625, -1, 1) and an identity model-view.
std::array<GLfloat, 16> frameProjection() { return {1, 0, 0, 0, 0, 1.6f, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1}; }
std::array<GLfloat, 16> identity() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

// Runs draw with identity projection and model-view matrices, and restores both after it.
template <typename Draw>
void withIdentityMatrices(Draw draw) {
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    draw();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

// Covers the current viewport with one flat colour, leaving matrices, enables and colour as found.
void fillViewport(Rgba c) {
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
    glDisable(GL_TEXTURE_2D);
    withIdentityMatrices([c] {
        glColor4ub(c[0], c[1], c[2], c[3]);
        glBegin(GL_QUADS);
        glVertex2f(-1, -1);
        glVertex2f(1, -1);
        glVertex2f(1, 1);
        glVertex2f(-1, 1);
        glEnd();
    });
    glPopAttrib();
}

// Covers the viewport with the texture bound on unit 0, texel for pixel.
void copyBoundTexture() {
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    withIdentityMatrices([] {
        glBegin(GL_QUADS);
        texturedQuad();
        glEnd();
    });
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glPopAttrib();
}

std::vector<std::uint8_t> textureImage(GLuint texture) {
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, texture);
    GLint w = 0;
    GLint h = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindTexture(GL_TEXTURE_2D, previous);
    return pixels;
}

// The colour of a texture that holds one colour (its centre texel).
Rgba textureColour(GLuint texture) {
    const std::vector<std::uint8_t> pixels = textureImage(texture);
    const std::size_t centre = pixels.size() / 2 / 4 * 4;
    return {pixels[centre], pixels[centre + 1], pixels[centre + 2], pixels[centre + 3]};
}

void fillTexture(GLuint texture, int width, int height, const std::vector<std::uint8_t>& pixels) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
}

std::vector<std::uint8_t> flatImage(int width, int height, Rgba c) {
    std::vector<std::uint8_t> pixels;
    for (int k = 0; k < width * height; ++k) pixels.insert(pixels.end(), c.begin(), c.end());
    return pixels;
}

constexpr Rgba red{255, 0, 0, 255};
constexpr Rgba green{0, 255, 0, 255};
constexpr Rgba blue{0, 0, 255, 255};
constexpr Rgba yellow{255, 255, 0, 255};
constexpr Rgba grey{128, 128, 128, 255};  // what texture B holds from "the last frame"
constexpr Rgba black{0, 0, 0, 255};

// The chain's four resources at the fitted size of a claimed window size (drawn inside the
// harness window's 320 x 200 pixels), texture B holding grey from an earlier frame.
class Chain : public testing::Test {
protected:
    void setUpChain(WindowSize window) {
        glharness::resetGlState();
        while (glGetError() != GL_NO_ERROR) {
        }
        savedWindow = windowSizeVar.isFilled() ? std::optional(windowSizeVar.get()) : std::nullopt;
        windowSizeVar.set(window);
        fitted = fittedSizeOf(window);
        letterbox = centredViewportOf(window);
        glGenTextures(1, &textureA);
        glGenTextures(1, &textureB);
        for (GLuint t : {textureA, textureB}) {
            fillTexture(t, fitted.px_width, fitted.px_height,
                        flatImage(fitted.px_width, fitted.px_height, t == textureB ? grey : black));
            glBindTexture(GL_TEXTURE_2D, t);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            // Clamped, so the chain's switch to repetition shows.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
        }
        glBindTexture(GL_TEXTURE_2D, 0);
        buffers = installChainBuffers(textureA, textureB, fitted);
        programStore.set({});
        currentProgramVar.set(std::nullopt);
        // The whole window black, so bars and drawn area can be told apart.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    void SetUp() override { setUpChain({320, 200}); }
    void TearDown() override {
        deleteChainBuffers(buffers);
        glDeleteTextures(1, &textureA);
        glDeleteTextures(1, &textureB);
        resetGlobalSlots();
        if (savedWindow)
            windowSizeVar.set(*savedWindow);
        else
            windowSizeVar.clearForTest();
        framebufferChecksVar.set(false);
        useNoProgram();
        glharness::resetGlState();
        // Drawing into the deliberately incomplete framebuffers leaves an error behind.
        while (glGetError() != GL_NO_ERROR) {
        }
    }

    // The framebuffer object's attachments, read with it bound and the binding restored.
    std::pair<GLint, GLint> attachments() {
        GLint previous = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &previous);
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, buffers.cb_framebuffer);
        const std::pair<GLint, GLint> both{attachmentName(GL_COLOR_ATTACHMENT0_EXT),
                                           attachmentName(GL_DEPTH_ATTACHMENT_EXT)};
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, static_cast<GLuint>(previous));
        return both;
    }
    std::array<GLint, 4> offscreenViewport() const { return {0, 0, fitted.px_width, fitted.px_height}; }
    std::array<GLint, 4> windowViewport() const {
        return {letterbox.vb_x, letterbox.vb_y, letterbox.vb_width, letterbox.vb_height};
    }
    Rgba windowColour() {
        return glharness::readPixel(letterbox.vb_x + letterbox.vb_width / 2, letterbox.vb_y + letterbox.vb_height / 2);
    }

    std::optional<WindowSize> savedWindow;
    WindowSize fitted{};
    ViewportBox letterbox{};
    GLuint textureA = 0;
    GLuint textureB = 0;
    ChainBuffers buffers;
};

enum class Kind { Normal, Full, FullPrime };
enum class Target { A, B, Window };

// One step of a worked sequence: its kind, the colour it paints, and what it must see.
struct Step {
    Kind kind;
    Rgba paint;
    Target target;  // the texture attached as colour target, or the window
    Target reads;   // the texture bound for reading
    bool depth;     // depth renderbuffer attached (off-screen steps)
};

struct Sequence {
    const char* name;
    std::vector<Step> steps;
    Rgba finalA;
    Rgba finalB;
    Rgba window;
};

}  // namespace

TEST_F(Chain, WorkedSequencesWriteReadAndAttachTheRightTextures) {
    const std::vector<Sequence> sequences = {
        {"one step", {{Kind::Normal, red, Target::Window, Target::B, false}}, black, grey, red},
        {"scene then own-geometry pass",
         {{Kind::Normal, red, Target::B, Target::A, true}, {Kind::FullPrime, green, Target::Window, Target::B, false}},
         black,
         red,
         green},
        {"scene, full-screen, own-geometry",
         {{Kind::Normal, red, Target::B, Target::A, true},
          {Kind::Full, green, Target::A, Target::B, false},
          {Kind::FullPrime, blue, Target::Window, Target::A, false}},
         green,
         red,
         blue},
        {"two scenes draw into the same texture",
         {{Kind::Normal, red, Target::B, Target::A, true},
          {Kind::Normal, green, Target::B, Target::A, true},
          {Kind::Full, blue, Target::Window, Target::B, false}},
         black,
         green,
         blue},
        {"two full-screen steps alternate",
         {{Kind::Full, red, Target::A, Target::B, false},
          {Kind::FullPrime, green, Target::B, Target::A, false},
          {Kind::Full, yellow, Target::Window, Target::B, false}},
         red,
         green,
         yellow},
        {"scene after full-screen steps draws over the latest",
         {{Kind::FullPrime, red, Target::A, Target::B, false},
          {Kind::Normal, green, Target::A, Target::B, true},
          {Kind::Full, blue, Target::B, Target::A, false},
          {Kind::Normal, yellow, Target::Window, Target::B, false}},
         green,
         blue,
         yellow},
    };
    for (const Sequence& sequence : sequences) {
        SCOPED_TRACE(sequence.name);
        TearDown();
        SetUp();
        std::vector<Seen> seen;
        std::vector<RenderPass> passes;
        for (const Step& step : sequence.steps) {
            const Rgba paint = step.paint;
            auto action = [&seen, paint] {
                seen.push_back(seeNow());
                fillViewport(paint);
            };
            switch (step.kind) {
                case Kind::Normal:
                    passes.push_back(NormalRender{action});
                    break;
                case Kind::Full:
                    // The chain draws the quad: flat in the step's colour, without the texture.
                    passes.push_back(PostProcess{[&seen, paint] {
                        seen.push_back(seeNow());
                        glDisable(GL_TEXTURE_2D);
                        glColor4ub(paint[0], paint[1], paint[2], paint[3]);
                    }});
                    break;
                case Kind::FullPrime:
                    passes.push_back(PostProcessPrime{action});
                    break;
            }
        }
        renderWithPostprocess(passes);
        ASSERT_EQ(seen.size(), sequence.steps.size());

        auto name = [&](Target t) { return GLint(t == Target::A ? textureA : t == Target::B ? textureB : 0); };
        for (std::size_t k = 0; k < seen.size(); ++k) {
            SCOPED_TRACE(k);
            const Step& step = sequence.steps[k];
            const Seen& s = seen[k];
            const bool last = step.target == Target::Window;
            EXPECT_EQ(s.framebuffer, last ? 0 : GLint(buffers.cb_framebuffer));
            if (!last) {
                EXPECT_EQ(s.colourAttachment, name(step.target));
                EXPECT_EQ(s.depthAttachment, step.depth ? GLint(buffers.cb_depthBuffer) : 0);
            }
            EXPECT_EQ(s.boundTexture, name(step.reads));
            EXPECT_EQ(s.activeUnit, GL_TEXTURE0);
            EXPECT_EQ(s.wrapS, GL_REPEAT);
            EXPECT_EQ(s.wrapT, GL_REPEAT);
            EXPECT_EQ(s.wrapR, GL_REPEAT);
            EXPECT_EQ(s.viewport, last ? windowViewport() : offscreenViewport());
            EXPECT_FALSE(s.depthTest);
            EXPECT_FALSE(s.depthMask);
            EXPECT_EQ(s.program, 0);
            EXPECT_EQ(s.texturing, step.kind != Kind::Normal);
            if (step.kind != Kind::Normal) {
                EXPECT_EQ(s.projection, frameProjection());
                EXPECT_EQ(s.modelView, identity());
            }
        }
        EXPECT_EQ(textureColour(textureA), sequence.finalA);
        EXPECT_EQ(textureColour(textureB), sequence.finalB);
        EXPECT_EQ(windowColour(), sequence.window);
        // The last step covered the whole fitted viewport, here the whole window.
        EXPECT_EQ(glharness::readPixel(0, 0), sequence.window);

        // Left behind: the window bound, unit 0 with the latest texture, the letterbox viewport.
        const Seen after = seeNow();
        EXPECT_EQ(after.framebuffer, 0);
        EXPECT_EQ(after.activeUnit, GL_TEXTURE0);
        EXPECT_EQ(after.boundTexture, name(sequence.steps.back().reads));
        EXPECT_EQ(after.viewport, windowViewport());
        EXPECT_FALSE(after.depthTest);
        EXPECT_FALSE(after.depthMask);
        EXPECT_EQ(after.texturing, sequence.steps.back().kind == Kind::FullPrime);
        EXPECT_EQ(currentProgramName(), std::nullopt);
        // The framebuffer keeps the attachments of the last off-screen step (A and depth after one step).
        const Step* lastOffscreen = sequence.steps.size() > 1 ? &sequence.steps[sequence.steps.size() - 2] : nullptr;
        EXPECT_EQ(attachments(), lastOffscreen ? std::pair(name(lastOffscreen->target),
                                                           lastOffscreen->depth ? GLint(buffers.cb_depthBuffer) : 0)
                                               : std::pair(GLint(textureA), GLint(buffers.cb_depthBuffer)));
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
}

TEST_F(Chain, AFirstFullScreenStepReadsWhatTheLastFrameLeftInB) {
    // The full-screen step copies its source through the chain's quad (white, modulated).
    const std::vector<RenderPass> passes = {PostProcess{[] { glColor4f(1, 1, 1, 1); }},
                                            PostProcessPrime{copyBoundTexture}};
    renderWithPostprocess(passes);
    EXPECT_EQ(textureColour(textureA), grey);
    EXPECT_EQ(windowColour(), grey);

    // The next frame starts again from (free A, latest B): B still grey, A grey from this frame.
    fillTexture(textureA, fitted.px_width, fitted.px_height, flatImage(fitted.px_width, fitted.px_height, red));
    renderWithPostprocess({PostProcessPrime{copyBoundTexture}});
    EXPECT_EQ(windowColour(), grey);
}

TEST_F(Chain, AFullScreenStepRestoresTheMatricesItsActionChanged) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-2, 3, -4, 5, -6, 7);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0.25f, 0.5f, 0.75f);
    const Seen before = seeNow();

    std::optional<Seen> inside;
    const std::vector<RenderPass> passes = {
        NormalRender{[] { fillViewport(red); }},
        PostProcess{[&inside] {
            inside = seeNow();
            glMatrixMode(GL_MODELVIEW);
            glRotatef(30, 0, 0, 1);
            glMatrixMode(GL_PROJECTION);
            glScalef(0.5f, 0.5f, 1);  // the action leaves the projection mode current
        }},
    };
    renderWithPostprocess(passes);
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside->projection, frameProjection());
    EXPECT_EQ(inside->modelView, identity());
    const Seen after = seeNow();
    EXPECT_EQ(after.projection, before.projection);
    EXPECT_EQ(after.modelView, before.modelView);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_PROJECTION);
    EXPECT_FALSE(after.texturing);

    // An own-geometry step restores nothing: the 2-D frame stays, with what the action added.
    glMatrixMode(GL_MODELVIEW);
    renderWithPostprocess({PostProcessPrime{[] { glTranslatef(0, 0, 0.5f); }}});
    const Seen afterPrime = seeNow();
    EXPECT_EQ(afterPrime.projection, frameProjection());
    std::array<GLfloat, 16> moved = identity();
    moved[14] = 0.5f;
    EXPECT_EQ(afterPrime.modelView, moved);
    EXPECT_TRUE(afterPrime.texturing);
}

TEST_F(Chain, AnEmptyListReadsNoSlotAndChangesNothing) {
    // Empty slots: a read would end the process.
    resetGlobalSlots();
    glBindTexture(GL_TEXTURE_2D, textureA);
    glViewport(3, 4, 50, 60);
    glEnable(GL_DEPTH_TEST);
    const Seen before = seeNow();
    renderWithPostprocess(std::vector<RenderPass>{});
    renderWithPostprocess({});
    const Seen after = seeNow();
    EXPECT_EQ(after.boundTexture, before.boundTexture);
    EXPECT_EQ(after.viewport, before.viewport);
    EXPECT_TRUE(after.depthTest);
    EXPECT_EQ(after.framebuffer, 0);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    glDisable(GL_DEPTH_TEST);
}

namespace {

using glharness::nextName;

GLuint nextTextureName() { return nextName(glGenTextures, glDeleteTextures); }
GLuint nextFramebufferName() { return nextName(glGenFramebuffersEXT, glDeleteFramebuffersEXT); }
GLuint nextRenderbufferName() { return nextName(glGenRenderbuffersEXT, glDeleteRenderbuffersEXT); }

}  // namespace

TEST_F(Chain, AFrameAllocatesNothingAndCreatesNoGlObject) {
    const std::vector<RenderPass> passes = {NormalRender{[] { fillViewport(red); }},
                                            PostProcess{[] { glColor4f(1, 1, 1, 1); }},
                                            PostProcessPrime{copyBoundTexture}, PostProcess{[] {}}};
    // The first frames let the GL driver build and cache what it needs for these passes.
    for (int frame = 0; frame < 3; ++frame) renderWithPostprocess(passes);
    // Whether GL hands a deleted name out again is its choice: measure it, then hold the chain to it.
    const GLuint texture1 = nextTextureName();
    const GLuint texture2 = nextTextureName();
    const GLuint framebuffer1 = nextFramebufferName();
    const GLuint framebuffer2 = nextFramebufferName();
    const GLuint renderbuffer1 = nextRenderbufferName();
    const GLuint renderbuffer2 = nextRenderbufferName();

    const std::uint64_t before = allocationCount();
    for (int frame = 0; frame < 3; ++frame) renderWithPostprocess(passes);
    EXPECT_EQ(allocationCount() - before, 0u);

    EXPECT_EQ(nextTextureName(), texture2 + (texture2 - texture1));
    EXPECT_EQ(nextFramebufferName(), framebuffer2 + (framebuffer2 - framebuffer1));
    EXPECT_EQ(nextRenderbufferName(), renderbuffer2 + (renderbuffer2 - renderbuffer1));
}

namespace {

// A picture with a different value in every channel of nearby pixels, and no symmetry.
std::vector<std::uint8_t> knownPicture(int width, int height) {
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            pixels.push_back(static_cast<std::uint8_t>(x * 5 + y));
            pixels.push_back(static_cast<std::uint8_t>(y * 7 + (x & 3) * 40));
            pixels.push_back(static_cast<std::uint8_t>((x * 3) ^ (y * 11)));
            pixels.push_back(255);
        }
    }
    return pixels;
}

// The largest difference of any channel between a window region and the picture.
int largestDifference(const std::vector<std::uint8_t>& window, const std::vector<std::uint8_t>& picture) {
    int worst = 0;
    for (std::size_t k = 0; k < picture.size(); ++k)
        worst = std::max(worst, std::abs(int(window[k]) - int(picture[k])));
    return worst;
}

}  // namespace

TEST_F(Chain, TheCopyPassReproducesAPicturePixelForPixelInTheLetterbox) {
    // Bars left and right, bars at top and bottom, no bars.
    for (WindowSize window : {WindowSize{320, 180}, WindowSize{300, 200}, WindowSize{320, 200}}) {
        SCOPED_TRACE(std::to_string(window.px_width) + "x" + std::to_string(window.px_height));
        TearDown();
        setUpChain(window);
        compileShaders({{"copy", shaderFileText("copy.vsh")}}, {{"copy", shaderFileText("copy.fsh")}});
        linkPrograms({{"copy", {{"copy"}, {"copy"}}}});
        ASSERT_TRUE(getProgram("copy"));
        const std::vector<std::uint8_t> picture = knownPicture(fitted.px_width, fitted.px_height);
        fillTexture(textureB, fitted.px_width, fitted.px_height, picture);

        // One step: B straight into the window.
        renderWithPostprocess({PostProcess{copyPass}});
        EXPECT_LE(
            largestDifference(glharness::readPixels(letterbox.vb_x, letterbox.vb_y, fitted.px_width, fitted.px_height),
                              picture),
            1);
        // The bars stay black.
        if (letterbox.vb_x > 0) {
            EXPECT_EQ(glharness::readPixel(letterbox.vb_x - 1, 100), black);
            EXPECT_EQ(glharness::readPixel(letterbox.vb_x + letterbox.vb_width, 100), black);
        }
        if (letterbox.vb_y > 0) {
            EXPECT_EQ(glharness::readPixel(100, letterbox.vb_y - 1), black);
            EXPECT_EQ(glharness::readPixel(100, letterbox.vb_y + letterbox.vb_height), black);
        }

        // Two steps: B into A off-screen, then A into the window.
        glClear(GL_COLOR_BUFFER_BIT);
        renderWithPostprocess({PostProcess{copyPass}, PostProcess{copyPass}});
        EXPECT_LE(largestDifference(textureImage(textureA), picture), 1);
        EXPECT_LE(
            largestDifference(glharness::readPixels(letterbox.vb_x, letterbox.vb_y, fitted.px_width, fitted.px_height),
                              picture),
            1);
    }
}

TEST_F(Chain, IncompleteFramebuffersAreReportedWithTheirLabelAndTheFrameGoesOn) {
    // Texture B without storage: the scene step's attachment is incomplete.
    fillTexture(textureB, 0, 0, {});
    const std::vector<RenderPass> passes = {NormalRender{[] {}}, PostProcessPrime{[] { fillViewport(red); }}};
    EXPECT_EQ(stdoutOf([&] { renderWithPostprocess(passes); }), "");  // this system does not check

    framebufferChecksVar.set(true);
    EXPECT_EQ(stdoutOf([&] { renderWithPostprocess(passes); }),
              "doAllPostprocessing/many FramebufferIncomplete IncompleteAttachment\n");
    EXPECT_EQ(windowColour(), red);

    // With A incomplete too, the first attachment point reports as well; the window never does.
    fillTexture(textureA, 0, 0, {});
    EXPECT_EQ(stdoutOf([&] {
                  renderWithPostprocess({PostProcess{[] {}}, PostProcessPrime{[] {}}});
              }),
              "renderWithPostprocess1 FramebufferIncomplete IncompleteAttachment\n"
              "doAllPostprocessing/many FramebufferIncomplete IncompleteAttachment\n");

    // The check on its own: a complete framebuffer prints nothing, an empty one its status.
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    EXPECT_EQ(stdoutOf([] { checkFramebuffer("doAllPostprocessing/last"); }), "");
    GLuint empty = 0;
    glGenFramebuffersEXT(1, &empty);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, empty);
    EXPECT_EQ(stdoutOf([] { checkFramebuffer("renderIntoLightmap"); }),
              "renderIntoLightmap FramebufferIncomplete IncompleteMissingAttachment\n");
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    glDeleteFramebuffersEXT(1, &empty);
}
