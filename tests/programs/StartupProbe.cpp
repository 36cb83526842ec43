// Runs the production's real start-up inside the framework, in its own process beside the run
// data, and prints what start-up left behind, one fact a line, then ends at the first frame.
// Run it from the run directory under a display with any SDL audio driver.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Files/Packed.h"
#include "Framework/OpenGL/Base.h"
#include "Framework/OpenGL/Shader.h"
#include "Framework/OpenGL/Texturing.h"
#include "demo/Startup.h"
#include "demo/Tables.h"
#include "state/GlobalState.h"

namespace {

// Reads a level-0 parameter of the texture bound to target; the -1 stays when the query writes
// nothing, for example when no texture is bound.
GLint texLevel(GLenum target, GLenum what) {
    GLint value = -1;
    glGetTexLevelParameteriv(target, 0, what, &value);
    return value;
}

// Leaves texture bound to GL_TEXTURE_2D; the caller unbinds it after the last 2D query.
void printTexture2D(const char* label, GLuint texture) {
    glBindTexture(GL_TEXTURE_2D, texture);
    std::printf("%s %dx%d\n", label, texLevel(GL_TEXTURE_2D, GL_TEXTURE_WIDTH),
                texLevel(GL_TEXTURE_2D, GL_TEXTURE_HEIGHT));
}

// The start action: runs the real start-up, then prints one fact per line. The bindings are read
// first, before this probe binds and unbinds framebuffers and renderbuffers itself, so they show
// what initDemo left bound.
void probeStartup() {
    initDemo();
    GLint framebuffer = -1;
    GLint renderbuffer = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &framebuffer);
    glGetIntegerv(GL_RENDERBUFFER_BINDING_EXT, &renderbuffer);
    std::printf("bound framebuffer %d renderbuffer %d\n", framebuffer, renderbuffer);

    printTexture2D("colour texture A", postTextureAVar.get());
    printTexture2D("colour texture B", postTextureBVar.get());
    printTexture2D("noise texture", noiseTextureVar.get());
    // The 2D binding is cleared before the 1D texture is bound, so no probe binding is left on
    // either target.
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindTexture(GL_TEXTURE_1D, deformTextureVar.get());
    std::printf("deform texture %d\n", texLevel(GL_TEXTURE_1D, GL_TEXTURE_WIDTH));
    glBindTexture(GL_TEXTURE_1D, 0);

    glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, postDepthBufferVar.get());
    GLint width = -1, height = -1, format = -1;
    glGetRenderbufferParameterivEXT(GL_RENDERBUFFER_EXT, GL_RENDERBUFFER_WIDTH_EXT, &width);
    glGetRenderbufferParameterivEXT(GL_RENDERBUFFER_EXT, GL_RENDERBUFFER_HEIGHT_EXT, &height);
    glGetRenderbufferParameterivEXT(GL_RENDERBUFFER_EXT, GL_RENDERBUFFER_INTERNAL_FORMAT_EXT, &format);
    glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, 0);
    std::printf("depth buffer %dx%d depth32 %s\n", width, height, format == GL_DEPTH_COMPONENT32 ? "yes" : "no");

    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, postFramebufferVar.get());
    GLint colourType = -1, depthType = -1;
    glGetFramebufferAttachmentParameterivEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT,
                                             GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE_EXT, &colourType);
    glGetFramebufferAttachmentParameterivEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT,
                                             GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE_EXT, &depthType);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    // "none" only when both the colour and the depth attachment points report GL_NONE as their
    // object type.
    std::printf("framebuffer attachments %s\n", colourType == GL_NONE && depthType == GL_NONE ? "none" : "some");

    // Texture names are handed out in creation order: the cache's follow the picture list.
    bool inOrder = textureCache.get().size() == textureFiles.size();
    // Starts true only when the cache holds as many textures as the list has files, then needs
    // strictly increasing names for each neighbouring pair and stops at the first pair that fails.
    // Names 4, 5, 9 give yes; 4, 9, 5 stop at the second pair with no.
    for (std::size_t i = 1; i < textureFiles.size() && inOrder; ++i) {
        inOrder = getTexture(textureFiles[i - 1]).tex_object < getTexture(textureFiles[i]).tex_object;
    }
    std::printf("pictures %zu in list order %s\n", textureCache.get().size(), inOrder ? "yes" : "no");
    std::printf("programs %zu\n", programStore.get().size());
    std::fflush(stdout);
}

}  // namespace

// Records the arguments and opens the packed data before the framework starts; prints any failure
// text the framework returns, and returns 1 whenever control comes back here.
int main(int argc, char** argv) {
    recordProgramArguments(argc, argv);
    initPack();
    const auto failure = tryRunFramework(std::nullopt, "Brimvale", probeStartup, [] { exitNow(); }, {}, {}, {});
    if (failure) std::printf("%s\n", failure->c_str());
    return 1;
}
