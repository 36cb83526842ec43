// The lightmap pass saves the caller's GL state on entry and restores it on every way out; its
// layers go through the emitter slot like the rest of the module.
#include "Postprocess/Lightmaps/LightmapPass.h"

#include <array>

#include "Framework/OpenGL/Shader.h"
#include "Framework/OpenGL/Texturing.h"
#include "Postprocess/Lightmaps/Common.h"
#include "Postprocess/Lightmaps/Planes.h"
#include "Postprocess/Postprocess.h"
#include "audio/Audio.h"
#include "audio/BeatClock.h"
#include "base/Error.h"
#include "state/GlobalState.h"

using lightmaps_detail::texturedFrameSquare;

namespace {

// Reads one integer GL state value; the value starts at 0, so a query the GL rejects without
// writing anything gives 0.
GLint integerState(GLenum which) {
    GLint value = 0;
    glGetIntegerv(which, &value);
    return value;
}

// Lets the destructor put back each on/off capability from its saved flag in one call.
void setEnabled(GLenum capability, bool on) {
    if (on) {
        glEnable(capability);
    } else {
        glDisable(capability);
    }
}

// Everything the pass changes, taken when it starts and put back when it ends (also when the
// content's drawing raises an error).
class SavedPassState {
public:
    // Members are initialised in declaration order, so sp_viewport is already zeroed when the body
    // fills it, the two matrices and the colour. Every query runs before the pass changes any
    // state.
    SavedPassState()
        : sp_framebuffer(integerState(GL_FRAMEBUFFER_BINDING_EXT)),
          sp_program(integerState(GL_CURRENT_PROGRAM)),
          sp_programName(currentProgramVar.get()),
          sp_matrixMode(integerState(GL_MATRIX_MODE)),
          sp_cullFace(glIsEnabled(GL_CULL_FACE) == GL_TRUE),
          sp_depthTest(glIsEnabled(GL_DEPTH_TEST) == GL_TRUE),
          sp_depthFunc(integerState(GL_DEPTH_FUNC)),
          sp_blend(glIsEnabled(GL_BLEND) == GL_TRUE),
          sp_blendSrcRgb(integerState(GL_BLEND_SRC_RGB)),
          sp_blendDstRgb(integerState(GL_BLEND_DST_RGB)),
          sp_blendSrcAlpha(integerState(GL_BLEND_SRC_ALPHA)),
          sp_blendDstAlpha(integerState(GL_BLEND_DST_ALPHA)),
          sp_blendEquationRgb(integerState(GL_BLEND_EQUATION_RGB)),
          sp_blendEquationAlpha(integerState(GL_BLEND_EQUATION_ALPHA)),
          sp_texturing(glIsEnabled(GL_TEXTURE_2D) == GL_TRUE),
          sp_texture(integerState(GL_TEXTURE_BINDING_2D)) {
        glGetIntegerv(GL_VIEWPORT, sp_viewport.data());
        glGetFloatv(GL_PROJECTION_MATRIX, sp_projection.data());
        glGetFloatv(GL_MODELVIEW_MATRIX, sp_modelview.data());
        glGetFloatv(GL_CURRENT_COLOR, sp_colour.data());
    }
    // One capture must give exactly one restore; a copy would run the destructor's restore a
    // second time.
    SavedPassState(const SavedPassState&) = delete;
    SavedPassState& operator=(const SavedPassState&) = delete;

    // Runs on a normal return and during unwinding alike. Both matrices are loaded under their own
    // mode, and the saved mode is selected only afterwards, because glLoadMatrixf writes whichever
    // stack is current.
    ~SavedPassState() {
        glViewport(sp_viewport[0], sp_viewport[1], sp_viewport[2], sp_viewport[3]);
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, static_cast<GLuint>(sp_framebuffer));
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixf(sp_projection.data());
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixf(sp_modelview.data());
        glMatrixMode(static_cast<GLenum>(sp_matrixMode));
        setEnabled(GL_CULL_FACE, sp_cullFace);
        setEnabled(GL_DEPTH_TEST, sp_depthTest);
        glDepthFunc(static_cast<GLenum>(sp_depthFunc));
        setEnabled(GL_BLEND, sp_blend);
        glBlendFuncSeparate(static_cast<GLenum>(sp_blendSrcRgb), static_cast<GLenum>(sp_blendDstRgb),
                            static_cast<GLenum>(sp_blendSrcAlpha), static_cast<GLenum>(sp_blendDstAlpha));
        glBlendEquationSeparate(static_cast<GLenum>(sp_blendEquationRgb), static_cast<GLenum>(sp_blendEquationAlpha));
        setEnabled(GL_TEXTURE_2D, sp_texturing);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(sp_texture));
        glColor4f(sp_colour[0], sp_colour[1], sp_colour[2], sp_colour[3]);
        // The program binding and currentProgramVar are put back together, so the slot's record
        // again names the program GL is using.
        glUseProgram(static_cast<GLuint>(sp_program));
        currentProgramVar.set(sp_programName);
    }

private:
    std::array<GLint, 4> sp_viewport{};
    GLint sp_framebuffer;
    GLint sp_program;
    // The slot's value at entry, kept beside the raw binding in sp_program.
    std::optional<std::string> sp_programName;
    GLint sp_matrixMode;
    std::array<GLfloat, 16> sp_projection{};
    std::array<GLfloat, 16> sp_modelview{};
    bool sp_cullFace;
    bool sp_depthTest;
    GLint sp_depthFunc;
    bool sp_blend;
    GLint sp_blendSrcRgb;
    GLint sp_blendDstRgb;
    GLint sp_blendSrcAlpha;
    GLint sp_blendDstAlpha;
    GLint sp_blendEquationRgb;
    GLint sp_blendEquationAlpha;
    bool sp_texturing;
    GLint sp_texture;
    std::array<GLfloat, 4> sp_colour{};
};

// Allocates storage only, with no pixel data, then reads the width back; a width other than
// lightmapSide is treated as a failed allocation. The previous 2-D binding is put back before
// returning or throwing, so the caller's binding stays as it was.
GLuint createLightmapTexture() {
    const GLint previous = integerState(GL_TEXTURE_BINDING_2D);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, lightmapSide, lightmapSide, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // No mipmaps: the default minifying filter would leave the texture incomplete for sampling.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    GLint width = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    if (texture == 0 || width != lightmapSide) {
        // A texture name that was created is deleted before the error is raised, so nothing stays
        // allocated.
        if (texture != 0) glDeleteTextures(1, &texture);
        throw DemoError("renderIntoLightmap: cannot create a " + std::to_string(lightmapSide) + " x " +
                            std::to_string(lightmapSide) + " lightmap texture",
                        FailureKind::frame);
    }
    return texture;
}

}  // namespace

// Each slot is filled only once, and later calls do nothing. If B fails after A was made, A stays
// filled and the next call tries only B.
void ensureLightmapTextures() {
    for (Slot<GLuint>* slot : {&lightmapTextureAVar, &lightmapTextureBVar}) {
        if (!slot->isFilled()) slot->fill(createLightmapTexture());
    }
}

// Both checks run before ensureLightmapTextures and before the state capture. saved is declared
// once the textures exist, so its destructor gives the caller's state back on every exit,
// including a throw from drawContent or getTexture.
void renderIntoLightmap(float noiseAmount, bool useLightmapB, const std::optional<std::string>& overlayPicture,
                        const std::function<void()>& drawContent) {
    const bool noiseLayer = noiseAmount > 0.0f;
    if (!postFramebufferVar.isFilled()) {
        throw DemoError("renderIntoLightmap: the post-processing framebuffer has not been created", FailureKind::frame);
    }
    if (noiseLayer && !noiseTextureVar.isFilled()) {
        throw DemoError("renderIntoLightmap: the noise texture has not been created", FailureKind::frame);
    }
    ensureLightmapTextures();
    const ShapeEmitter emit = shapeEmitterVar.get();
    const SavedPassState saved;

    // Sets up the unit frame: a square viewport matching the texture, the orthographic -1 to 1
    // projection, an identity model-view matrix, and culling and depth testing off.
    glDisable(GL_CULL_FACE);
    glViewport(0, 0, lightmapSide, lightmapSide);
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(&unitOrthoMatrix().m[0][0]);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const GLuint framebuffer = postFramebufferVar.get();
    const GLuint lightmap = useLightmapB ? lightmapTextureBVar.get() : lightmapTextureAVar.get();
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer);
    // Attaches the chosen lightmap as the colour target and detaches any depth renderbuffer, so no
    // depth attachment left by an earlier use remains.
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, lightmap, 0);
    glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT, 0);
    if (framebufferChecksVar.get()) checkFramebuffer("renderIntoLightmap");
    // The content starts under the fixed pipeline. The reset is repeated after drawContent because
    // the content may switch programs before the layers draw.
    useNoProgram();
    glClear(GL_COLOR_BUFFER_BIT);
    // Content that sets no colour of its own draws in white.
    emit.se_colour(1.0f, 1.0f, 1.0f);
    drawContent();
    // The clock is read once, after the content is drawn, so both layers use the same time t.
    const float t = msFromBeatZero(musicPositionMs());
    useNoProgram();

    // Adds the noise texture with (one, one) blending, tinted grey by noiseAmount and tiled four
    // times across the square at the clock's offsets. With a non-negative tint this layer can only
    // brighten the lightmap.
    if (noiseLayer) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, noiseTextureVar.get());
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
        emit.se_colour(noiseAmount, noiseAmount, noiseAmount);
        const auto [r1, r2] = noiseOffsets(t);
        texturedFrameSquare(r1, r2, 4.0f, 4.0f);
        glDisable(GL_BLEND);
    }
    // The picture is looked up before this layer changes any state. An unknown name therefore
    // throws while the lightmap holds only the content and the noise.
    if (overlayPicture) {
        const Tex& picture = getTexture(*overlayPicture);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, picture.tex_object);
        glEnable(GL_BLEND);
        emit.se_colour4(1.0f, 1.0f, 1.0f, 1.0f);
        // Reverse subtract with the factors (1 - src, 1) gives dst - src * (1 - src). A texel of 0
        // or 1 removes nothing, and a texel of 0.5 removes the most, 0.25.
        glBlendEquationEXT(GL_FUNC_REVERSE_SUBTRACT_EXT);
        glBlendFunc(GL_ONE_MINUS_SRC_COLOR, GL_ONE);
        const auto [u, v] = pictureScroll(t);
        texturedFrameSquare(u, v, 1.0f, 1.0f);
        glDisable(GL_BLEND);
        glBlendEquationEXT(GL_FUNC_ADD_EXT);
    }
    glDisable(GL_TEXTURE_2D);
}
