// Entry of gl_tests: opens the harness window before GoogleTest runs, so every test has a current
// context. Listing the tests (CTest discovery) needs no display and opens nothing.
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <cstring>

#include "GlHarness.h"

namespace glharness {

// Pack alignment 1 is set on each read and stays set; the buffer holds exactly 4 bytes per pixel.
Rgba readPixel(int x, int y) {
    Rgba pixel{};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    return pixel;
}

std::vector<std::uint8_t> readPixels(int x, int y, int width, int height) {
    // Widened to size_t before multiplying, so a large rectangle cannot overflow int; a 3 x 2
    // rectangle takes 24 bytes.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

GLint getInt(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

std::array<GLfloat, 16> matrix(GLenum which) {
    std::array<GLfloat, 16> m{};
    glGetFloatv(which, m.data());
    return m;
}

GLuint rgbaTexture(int width, int height, const std::vector<std::uint8_t>& texels, GLenum target) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(target, texture);
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Unpack alignment 1 lets texels be read row after row with no padding, whatever the width.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (target == GL_TEXTURE_1D) {
        glTexImage1D(target, 0, GL_RGBA8, width, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    } else if (target == GL_TEXTURE_CUBE_MAP) {
        // The six face targets are consecutive from POSITIVE_X, so adding 0 to 5 reaches every
        // face.
        for (GLenum face = 0; face < 6; ++face) {
            glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_RGBA8, width, height, 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, texels.data());
        }
    } else {
        glTexImage2D(target, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    }
    // Leaves 0 bound to target, whatever was bound there before the call.
    glBindTexture(target, 0);
    return texture;
}

// One name is generated and deleted again at once, so nothing stays allocated; the name returned
// is the one GL just handed out.
GLuint nextName(void (*generate)(GLsizei, GLuint*), void (*remove)(GLsizei, const GLuint*)) {
    GLuint name = 0;
    generate(1, &name);
    remove(1, &name);
    return name;
}

GLuint nextObjectName() {
    const GLuint probe = glCreateShader(GL_VERTEX_SHADER);
    glDeleteShader(probe);
    return probe;
}

void resetGlState() {
    glUseProgram(0);
    // Window framebuffer, so the draw and read buffers set below refer to the window's back
    // buffer.
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glViewport(0, 0, windowWidth, windowHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glDrawBuffer(GL_BACK);
    glReadBuffer(GL_BACK);
}

}  // namespace glharness

namespace {

bool onlyListing(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0) return true;
    }
    return false;
}

}  // namespace

// The test flags are parsed first; glutInit gets a private, null-terminated argv of one entry, so
// it never sees them.
int main(int argc, char** argv) {
    // Checked before GoogleTest consumes its own flags from argv.
    const bool listing = onlyListing(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    if (!listing) {
        int glutArgc = 1;
        char programName[] = "gl_tests";
        char* glutArgv[] = {programName, nullptr};
        glutInit(&glutArgc, glutArgv);
        glutInitDisplayMode(GLUT_RGBA | GLUT_ALPHA | GLUT_DOUBLE | GLUT_DEPTH);
        glutInitWindowSize(glharness::windowWidth, glharness::windowHeight);
        glutCreateWindow("gl_tests");
        // The window is hidden but its context stays current for the whole run, and no GLUT main
        // loop is entered.
        glutHideWindow();
        glharness::resetGlState();
    }
    return RUN_ALL_TESTS();
}
