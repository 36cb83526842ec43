// The post-processing chain and its effect set-ups. The chain owns no GL object: it reads the
// framebuffer, the two colour textures and the depth renderbuffer from the global slots and only
// changes attachments and bindings between steps.
#include "Postprocess/Postprocess.h"

#include <array>
#include <cstdio>

#include "Framework/OpenGL/Base.h"
#include "Framework/OpenGL/GLHelpers.h"
#include "Framework/OpenGL/Shader.h"
#include "Framework/OpenGL/Uniform.h"
#include "Framework/OpenGL/Viewport.h"
#include "base/Error.h"
#include "platform/FramebufferCheck.h"
#include "state/GlobalState.h"
#include "state/TextForm.h"

namespace {

using Matrix = std::array<GLfloat, 16>;

// Merges the lambdas given to it into one visitor for std::visit in renderPass: each lambda's call
// operator joins a single overload set, so the variant's alternative picks its lambda.
template <typename... Fs>
struct Overloaded : Fs... {
    using Fs::operator()...;
};
// Lets Overloaded{...} deduce its bases from the lambdas' unnamed types.
template <typename... Fs>
Overloaded(Fs...) -> Overloaded<Fs...>;

bool isNormalRender(const RenderPass& pass) { return std::holds_alternative<NormalRender>(pass); }

// The check costs a status query per point, and only where the system asks for it.
void checkFramebufferIfEnabled(std::string_view label) {
    // The slot is read at every check, so checks can be switched on or off between frames.
    if (framebufferChecksVar.get()) checkFramebuffer(label);
}

void attachColour(GLuint texture) {
    // Mip level 0 of texture becomes colour attachment 0 of whatever framebuffer is bound; callers
    // bind first.
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, texture, 0);
}

void attachDepth(GLuint renderbuffer) {
    // Renderbuffer 0 detaches depth, which the chain does for full-screen steps.
    glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT, renderbuffer);
}

void depthOff() {
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
}

// Depth, program and 2-D texturing off: what a scene step starts from and a full-screen step
// leaves behind.
void plainState() {
    depthOff();
    useNoProgram();
    glDisable(GL_TEXTURE_2D);
}

Matrix currentMatrix(GLenum which) {
    Matrix m{};
    // GL_PROJECTION_MATRIX and GL_MODELVIEW_MATRIX can be read whatever the current matrix mode
    // is; the 16 floats come in GL's column-major order.
    glGetFloatv(which, m.data());
    return m;
}

// Loads m into the matrix of `mode` and selects the previously current matrix mode again.
void loadMatrixKeepingMode(GLenum mode, const Matrix& m) {
    // The default stands only if the query writes nothing.
    GLint previous = GL_MODELVIEW;
    glGetIntegerv(GL_MATRIX_MODE, &previous);
    glMatrixMode(mode);
    glLoadMatrixf(m.data());
    glMatrixMode(static_cast<GLenum>(previous));
}

// Sets unit 0 active, the 2-D projection, depth off, texturing on and the viewport, in that order,
// before the action runs; the action is expected to select the effect program and its uniforms
// against this state.
void renderPrime(const std::function<void()>& action, ViewportAction setViewport) {
    glActiveTexture(GL_TEXTURE0);
    projection2D();
    depthOff();
    glEnable(GL_TEXTURE_2D);
    setViewport();
    action();
}

// The set-ups' shared first step: the program current and its image sampler on unit 0.
void useEffect(const std::string& program) {
    useProgramByName(program);
    unifrmSet(uniformLoc(program, "tex"), GLint{0});
}

// Scales only y by designAspect, so an offset stays the same on screen along both axes; with
// designAspect 1.6, (0.01, 0.01) becomes (0.01, 0.016).
Vec2 aspectScaled(Vec2 dv) { return {dv.x, dv.y * designAspect}; }

}  // namespace

Slot<bool> framebufferChecksVar("framebufferChecks", checksFramebuffers());

void renderWithPostprocess(std::span<const RenderPass> passes) {
    // An empty list binds and draws nothing. The framebuffer is bound only here; the chain below
    // assumes it is bound.
    if (passes.empty()) return;
    const GLuint framebuffer = postFramebufferVar.get();
    const GLuint textureA = postTextureAVar.get();
    const GLuint textureB = postTextureBVar.get();
    const GLuint depthBuffer = postDepthBufferVar.get();
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer);
    attachColour(textureA);
    attachDepth(depthBuffer);
    checkFramebufferIfEnabled("renderWithPostprocess1");
    // textureA starts as the free texture and textureB as the latest.
    doAllPostprocessingPrime(textureA, textureB, passes);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
}

void renderWithPostprocess(std::initializer_list<RenderPass> passes) {
    renderWithPostprocess(std::span<const RenderPass>(passes.begin(), passes.size()));
}

// Every pass but the last draws into the off-screen framebuffer; the last draws to the window,
// reading the latest image. Trace with free A, latest B and passes [scene, blur, final]: the scene
// draws into B with depth; blur reads B, writes A, then roles swap (free B, latest A); final reads
// A.
void doAllPostprocessingPrime(GLuint freeTexture, GLuint latestTexture, std::span<const RenderPass> passes) {
    if (passes.empty()) unrecoverableFailure("Postprocess:(274,0)-(345,61)|function doAllPostprocessing'");
    // k + 1 < size keeps the last pass out of the loop; with a single pass the loop is skipped and
    // that pass reads latestTexture straight onto the screen.
    for (std::size_t k = 0; k + 1 < passes.size(); ++k) {
        const RenderPass& step = passes[k];
        const bool scene = isNormalRender(step);
        // A scene draws over the latest image; a full-screen pass reads it and writes the other.
        const GLuint target = scene ? latestTexture : freeTexture;
        const GLuint source = scene ? freeTexture : latestTexture;
        attachColour(target);
        attachDepth(scene ? postDepthBufferVar.get() : 0);
        checkFramebufferIfEnabled("doAllPostprocessing/many");
        glBindTexture(GL_TEXTURE_2D, source);
        setWrapMode(GL_TEXTURE_2D, GL_REPEAT);
        renderPass(step, setViewportFitted);
        // Only a full-screen pass swaps, since a scene adds to the latest image in place.
        if (!scene) std::swap(freeTexture, latestTexture);
    }
    // Unbinding first sends the last pass to the window; the check that follows therefore tests
    // the default framebuffer.
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    checkFramebufferIfEnabled("doAllPostprocessing/last");
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, latestTexture);
    setWrapMode(GL_TEXTURE_2D, GL_REPEAT);
    renderPass(passes.back(), resetViewport);
}

// roles.first is the free texture, roles.second the one holding the latest image.
void doAllPostprocessing(std::pair<GLuint, GLuint> roles, std::span<const RenderPass> passes) {
    doAllPostprocessingPrime(roles.first, roles.second, passes);
}

void renderPass(const RenderPass& pass, ViewportAction setViewport) {
    std::visit(Overloaded{
                   [&](const NormalRender& step) {
                       setViewport();
                       depthOff();
                       useNoProgram();
                       glDisable(GL_TEXTURE_2D);
                       step.nr_action();
                   },
                   [&](const PostProcessPrime& step) { renderPrime(step.ppp_action, setViewport); },
                   [&](const PostProcess& step) {
                       // Both matrices are saved before the set-up and its action may change them,
                       // and restored once the quad is drawn, so the caller's scene transforms
                       // survive.
                       const Matrix projection = currentMatrix(GL_PROJECTION_MATRIX);
                       const Matrix modelView = currentMatrix(GL_MODELVIEW_MATRIX);
                       plainState();
                       renderPrime(step.pp_action, setViewport);
                       glBegin(GL_QUADS);
                       fullScreenQuad();
                       glEnd();
                       // Leaves the program and texturing off, so a following scene step does not
                       // draw through the effect shader.
                       plainState();
                       // loadMatrixKeepingMode also puts back the matrix mode the caller had.
                       loadMatrixKeepingMode(GL_PROJECTION, projection);
                       loadMatrixKeepingMode(GL_MODELVIEW, modelView);
                   },
               },
               pass);
}

// Emits the vertices only; callers bracket them with glBegin(GL_QUADS). Texture coordinate (0, 1)
// sits at the top-left corner, so the texture's first row lands at the bottom.
void fullScreenQuad() {
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(-1.0f, 1.0f);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(1.0f, 1.0f);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(1.0f, -1.0f);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(-1.0f, -1.0f);
}

// A complete framebuffer gives an empty string. An unnamed status is printed in decimal, so label
// "x" and status 1234 give "x 1234".
std::string framebufferStatusLine(std::string_view label, GLenum status) {
    const char* text = nullptr;
    switch (status) {
        case GL_FRAMEBUFFER_COMPLETE_EXT:
            return {};
        case GL_FRAMEBUFFER_UNSUPPORTED_EXT:
            text = "FramebufferUnsupported";
            break;
        case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT_EXT:
            text = "FramebufferIncomplete IncompleteAttachment";
            break;
        case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT_EXT:
            text = "FramebufferIncomplete IncompleteMissingAttachment";
            break;
        case GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS_EXT:
            text = "FramebufferIncomplete IncompleteDimensions";
            break;
        case GL_FRAMEBUFFER_INCOMPLETE_FORMATS_EXT:
            text = "FramebufferIncomplete IncompleteFormats";
            break;
        case GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER_EXT:
            text = "FramebufferIncomplete IncompleteDrawBuffer";
            break;
        case GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER_EXT:
            text = "FramebufferIncomplete IncompleteReadBuffer";
            break;
        default:
            break;
    }
    std::string line(label);
    line += ' ';
    line += text != nullptr ? std::string(text) : std::to_string(status);
    return line;
}

void checkFramebuffer(std::string_view label) {
    const GLenum status = glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT);
    if (status == GL_FRAMEBUFFER_COMPLETE_EXT) return;
    // Only prints; rendering goes on with the incomplete framebuffer.
    std::printf("%s\n", framebufferStatusLine(label, status).c_str());
}

void copyPass() { useEffect("copy"); }

void alphaMultiplyPass() { useEffect("alpha_multiply"); }

// The first argument is ignored. step 2 gives dx 0.008 and dy 0.008 * designAspect.
void navisPass(float /*unused*/, float factor, float step) {
    useEffect("navis");
    unifrmSet(uniformLoc("navis", "factor"), factor);
    const float dx = step * 0.004f;
    unifrmSet(uniformLoc("navis", "dx"), dx);
    unifrmSet(uniformLoc("navis", "dy"), dx * designAspect);
}

void blur16bMixPass(float dry, float wet, Vec2 dv) {
    useEffect("blur16b_mix");
    // Samples its second image on unit 1, which the chain never binds; the caller binds it there
    // before this pass draws.
    unifrmSet(uniformLoc("blur16b_mix", "mixwith"), GLint{1});
    unifrmSet(uniformLoc("blur16b_mix", "dv"), aspectScaled(dv));
    unifrmSet(uniformLoc("blur16b_mix", "dry"), dry);
    unifrmSet(uniformLoc("blur16b_mix", "wet"), wet);
}

void blur16bPass(float fade, Vec2 dv) {
    useEffect("blur16b");
    unifrmSet(uniformLoc("blur16b", "dv"), aspectScaled(dv));
    unifrmSet(uniformLoc("blur16b", "fade"), fade);
}

// A fade of 1.0.
void blur16bFullPass(Vec2 dv) { blur16bPass(1.0f, dv); }

void blur8Pass(Vec2 dv) {
    useEffect("blur8");
    unifrmSet(uniformLoc("blur8", "dv"), aspectScaled(dv));
}

void rgbPass(Vec2 dv) {
    useEffect("rgb");
    unifrmSet(uniformLoc("rgb", "dv"), aspectScaled(dv));
}

void rainbowPowerPass(Vec2 center, float power) {
    useEffect("rainbow_power");
    unifrmSet(uniformLoc("rainbow_power", "center"), center);
    unifrmSet(uniformLoc("rainbow_power", "power"), power);
}

void drawFullScreenQuad() {
    glBegin(GL_QUADS);
    fullScreenQuad();
    glEnd();
}

// Crops the texture coordinates so the design-aspect image fills the window without stretching.
// Window aspect 2.0 with design 1.6 gives mx = 0.5 * (1 - 0.8) = 0.1: x runs 0.1 to 0.9, and y is
// kept whole.
void drawAspectFitQuad() {
    const float v = windowAspect();
    const float d = designAspect;
    float mx = 0.0f;
    float my = 0.0f;
    if (d < v) {
        mx = 0.5f * (1.0f - d / v);
    } else if (d == v) {
        // exactly 8:5: the whole texture
    } else {
        my = 0.5f * (1.0f - v / d);
    }
    // Prints both margins on every call.
    std::printf("(%s,%s)\n", showFloatAt(mx, topPrecedence).c_str(), showFloatAt(my, topPrecedence).c_str());
    glBegin(GL_QUADS);
    glTexCoord2f(mx, 1.0f - my);
    glVertex2f(-1.0f, 1.0f);
    glTexCoord2f(1.0f - mx, 1.0f - my);
    glVertex2f(1.0f, 1.0f);
    glTexCoord2f(1.0f - mx, my);
    glVertex2f(1.0f, -1.0f);
    glTexCoord2f(mx, my);
    glVertex2f(-1.0f, -1.0f);
    glEnd();
}
