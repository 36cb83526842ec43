// Draws each operation of the drawing kit into a window of its own and writes the frames as
// PNG files, so a person can look at what the kit draws.
//   kit_gallery <output directory>     (run from the run directory, under a display)
#include <GL/freeglut.h>
#include <png.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "Files/DataDir.h"
#include "Files/Packed.h"
#include "Framework/Noise.h"
#include "Framework/OpenGL/Capabilities.h"
#include "Framework/OpenGL/GLHelpers.h"
#include "Framework/OpenGL/Shader.h"
#include "Framework/OpenGL/ShaderFiles.h"
#include "Framework/OpenGL/Texturing.h"
#include "Framework/OpenGL/Viewport.h"
#include "demo/Tables.h"
#include "kit/HueShapes.h"
#include "kit/LightmapPostRender.h"
#include "kit/MeshFigures.h"
#include "kit/Misztikum.h"
#include "kit/NoiseQuad.h"
#include "kit/Overlays.h"
#include "kit/Passes.h"
#include "kit/Picture.h"
#include "kit/Quads.h"
#include "kit/VideoFilter.h"
#include "state/GlobalState.h"

namespace {

// The frame size for the window, the viewport, the two post-processing textures, the depth
// renderbuffer and every PNG, so the pixels read back cover exactly what was drawn.
constexpr int width = 640;
constexpr int height = 400;

// Reads the current colour buffer back as 8-bit RGB and writes it to path as a non-interlaced PNG;
// when the file cannot be opened the frame is skipped without a message.
void writeFrame(const std::string& path) {
    std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * height * 3);
    // With alignment 1 the rows are exactly width*3 bytes apart (1920 here), which is the stride
    // the row loop below assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    // Eight bits per channel, RGB, so the header matches the GL_RGB / GL_UNSIGNED_BYTE layout just
    // read.
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // GL's rows run bottom up; the file's top down.
    for (int row = height - 1; row >= 0; --row)
        png_write_row(png, rgb.data() + static_cast<std::size_t>(row) * width * 3);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

// Puts GL back into one known state before each gallery entry, so one entry's program, viewport,
// clear colour or current colour cannot carry into the next: no program, the full frame as
// viewport, colour and depth cleared to the same blue, the framework's default draw state, then
// opaque white.
void startFrame() {
    useNoProgram();
    glViewport(0, 0, width, height);
    glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    defaultDrawState();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

}  // namespace

// Sets up the state the kit's operations read by hand, draws every gallery entry in turn and
// writes one PNG per entry into the directory given; exits with 2 and a usage line when no
// directory is given.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::puts("usage: kit_gallery <output directory>");
        return 2;
    }
    const std::string out = argv[1];
    // Only the program name is handed to glutInit, so the output directory is never parsed as a
    // GLUT option.
    int glutArgc = 1;
    glutInit(&glutArgc, argv);
    // Double buffered with alpha and depth: drawing goes to the back buffer, which is where
    // writeFrame reads before the swap.
    glutInitDisplayMode(GLUT_RGBA | GLUT_ALPHA | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(width, height);
    glutCreateWindow("kit gallery");

    // The packed data is opened first, shader sources are loaded before the programs are linked,
    // and the textures are cached before any entry asks for a picture by name.
    initPack();
    npotSupportedVar.set(true);
    windowSizeVar.set({width, height});
    initNoiseTables();
    loadShaderFiles(vertexShaderNames, fragmentShaderNames);
    linkPrograms(shaderTable);
    loadTexturesIntoCache(textureFiles);
    noiseTextureVar.fill(newNoiseTexture());
    initDeformTexture(height);
    // Two RGBA textures and a 32-bit depth renderbuffer, all of the frame size, fill the
    // post-processing slots; the framebuffer object is only generated here, with nothing attached
    // to it.
    postTextureAVar.fill(newEmptyTexture(width, height, 4));
    postTextureBVar.fill(newEmptyTexture(width, height, 4));
    GLuint depth = 0;
    glGenRenderbuffersEXT(1, &depth);
    glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, depth);
    glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, GL_DEPTH_COMPONENT32, width, height);
    glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, 0);
    postDepthBufferVar.fill(depth);
    GLuint framebuffer = 0;
    glGenFramebuffersEXT(1, &framebuffer);
    postFramebufferVar.fill(framebuffer);

    // One part time at 13.75 on the music clock as read now, shared by reference by the entries
    // that capture it; other entries build their own from other values.
    const PartTime p = partTimeOf(13.75f, readMusicClock());
    // Each entry pairs a file name with a drawing action; the vector order is both the drawing
    // order and the order in which the files are written.
    const std::vector<std::pair<std::string, std::function<void()>>> frames = {
        {"picture_whole", [] { drawPicture("kecske.jpg", 0, 0, 1, 1, 0, 0, 1, 0.625f); }},
        {"picture_window", [] { drawPicture("kecske.jpg", 0.25f, -0.25f, 0.5f, 0.5f, -0.3f, 0.1f, 0.5f, 0.4f); }},
        {"picture_mirrored", [] { drawPicture("brimvale.png", 0, 0, -1, 1, 0, 0, 1, 0.625f); }},
        {"overlay_black",
         [] {
             drawPicture("kecske.jpg", 0, 0, 1, 1, 0, 0, 1, 0.625f);
             blackOverlay(0.6f);
         }},
        {"overlay_colour",
         [] {
             drawPicture("kecske.jpg", 0, 0, 1, 1, 0, 0, 1, 0.625f);
             colourOverlay({1.0f, 0.5f, 0.0f}, 0.7f, 0.8f);
         }},
        {"noise_quad",
         [] {
             glColor4f(1.0f, 1.0f, 1.0f, 0.8f);
             noiseQuad(3.0f);
         }},
        {"part_colour",
         [&p] {
             drawPicture("kecske.jpg", 0, 0, 1, 1, 0, 0, 1, 0.625f);
             partColor(p, 1.0f);
         }},
        {"part_colour_second_layer",
         [] {
             drawPicture("kecske.jpg", 0, 0, 1, 1, 0, 0, 1, 0.625f);
             partColor(partTimeOf(1.5f, readMusicClock()), 1.0f);
         }},
        {"hue_shapes",
         [] {
             hueShapes(0.0f, Vec2{0.0f, 0.0f}, 1.0f);
         }},
        {"blended_shapes",
         [&p] {
             drawPicture("kecske.jpg", 0, 0, 1, 1, 0, 0, 1, 0.625f);
             blendedShapes(p, 0.7f, 0.8f);
         }},
        {"misztikum_picture",
         [] {
             drawPicture("kecske.jpg", 0, 0, 1, 1, 0, 0, 1, 0.625f);
             glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
             misztikumPicture(300.0f, 0.2f);
         }},
        {"blur16",
         [] {
             // The pass draws with whatever 2D texture is bound and enabled, so the picture is
             // bound first; defaultDrawState afterwards undoes the texturing for the next entry.
             glBindTexture(GL_TEXTURE_2D, getTexture("kecske.jpg").tex_object);
             glEnable(GL_TEXTURE_2D);
             blur16Pass(1.0f, 0.5f);
             defaultDrawState();
         }},
        {"inv_copy",
         [] {
             glBindTexture(GL_TEXTURE_2D, getTexture("kecske.jpg").tex_object);
             glEnable(GL_TEXTURE_2D);
             invCopyPass();
             // The pass only sets up the drawing, and the quad itself is given here between
             // glBegin and glEnd.
             glBegin(GL_QUADS);
             texturedQuad();
             glEnd();
             defaultDrawState();
         }},
        {"lightmap_post_render", [] { lightmapPostRender(partTimeOf(-6.0f, readMusicClock()), 0.3f, 0.2f); }},
        {"lightmap_post_render_wide_blurred",
         [] { lightmapPostRender(partTimeOf(2.25f, readMusicClock()), 1.0f, 0.0f); }},
        {"mesh_figures",
         [] {
             const TexRect rect{Vec2{0.0f, 0.0f}, Vec2{1.0f, 1.0f}};
             drawPicture("Vendolin_szkroller2.jpg", 0, 0, 1, 1, 0, 0, 1, 0.625f);
             // Blending is on only for the three mesh trees, so their alpha mixes with the
             // picture; it is turned off again before the solid mesh object and the star.
             glEnable(GL_BLEND);
             glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
             hueMeshTree(2.0f, Vec2{0.354375f, 0.623046875f}, 1.0f, rect, 1.0f);
             hueMeshTree(2.0f, Vec2{0.6275f, 0.61767578125f}, 2.0f, rect, 1.0f);
             hueMeshTree(2.0f, Vec2{0.623125f, 0.322265625f}, 3.0f, rect, 1.3f);
             glDisable(GL_BLEND);
             glColor4f(1.0f, 1.0f, 0.0f, 1.0f);
             meshObject(0.0f, 0.2f, -0.7f, -0.4f);
             glColor4f(0.0f, 1.0f, 1.0f, 1.0f);
             drawPetalStar(0.7f, -0.4f, 0.15f, 0.3f, 1.0f);
         }},
        {"videofilter",
         [] {
             glBindTexture(GL_TEXTURE_2D, getTexture("kecske.jpg").tex_object);
             glEnable(GL_TEXTURE_2D);
             randomVideofilter(37.25f, 0.4f, 2.0f);
             glBegin(GL_QUADS);
             texturedQuad();
             glEnd();
             defaultDrawState();
         }},
    };
    // Each frame is read back before the swap, while the back buffer still holds it; after a swap
    // the back buffer's contents are not defined.
    for (const auto& [name, draw] : frames) {
        startFrame();
        draw();
        writeFrame(out + "/" + name + ".png");
        glutSwapBuffers();
    }
    // The count includes files that could not be opened, because writeFrame reports nothing.
    std::printf("%zu frames written to %s\n", frames.size(), out.c_str());
    return 0;
}
