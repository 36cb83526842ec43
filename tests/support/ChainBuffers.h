// Test support shared by the post-processing chain's tests on every system: the chain's depth
// renderbuffer and framebuffer object, made and put in the slots as start-up does, and deleted.
#pragma once

#include "Framework/OpenGL/Viewport.h"
#include "platform/GL.h"
#include "state/GlobalState.h"

struct ChainBuffers {
    GLuint cb_depthBuffer = 0;
    GLuint cb_framebuffer = 0;
};

// Makes a depth renderbuffer of the fitted size and a framebuffer object, and puts them with the
// two colour textures in the chain's four slots.
inline ChainBuffers installChainBuffers(GLuint textureA, GLuint textureB, WindowSize fitted) {
    ChainBuffers buffers;
    glGenRenderbuffersEXT(1, &buffers.cb_depthBuffer);
    glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, buffers.cb_depthBuffer);
    glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, GL_DEPTH_COMPONENT32, fitted.px_width, fitted.px_height);
    glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, 0);
    glGenFramebuffersEXT(1, &buffers.cb_framebuffer);
    postFramebufferVar.set(buffers.cb_framebuffer);
    postTextureAVar.set(textureA);
    postTextureBVar.set(textureB);
    postDepthBufferVar.set(buffers.cb_depthBuffer);
    return buffers;
}

// Binds the window again and deletes the framebuffer object and the renderbuffer.
inline void deleteChainBuffers(const ChainBuffers& buffers) {
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    glDeleteFramebuffersEXT(1, &buffers.cb_framebuffer);
    glDeleteRenderbuffersEXT(1, &buffers.cb_depthBuffer);
}
