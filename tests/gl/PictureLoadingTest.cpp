// Picture loading and the texture cache: pictures packed into a small "stuff.dat", uploaded at
// their own or power-of-two size, read back from GL.
#include <gtest/gtest.h>
#include <stb_image_write.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "Framework/OpenGL/Capabilities.h"
#include "Framework/OpenGL/Texturing.h"
#include "GlHarness.h"
#include "PackFixture.h"
#include "TextureState.h"

using texstate::binding;
using texstate::level0;
using texstate::param;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Callback for the PNG writer: it appends each chunk to the byte vector passed as context, so the
// chunks build up the whole file in the order the writer hands them over.
void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<Bytes*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

// Encodes pixels as a PNG in memory. The stride of width * channels means the input rows are
// tightly packed, so a 3 x 2 RGB picture takes 9-byte rows with no padding.
Bytes png(int width, int height, int channels, const Bytes& pixels) {
    Bytes file;
    stbi_write_png_to_func(appendBytes, &file, width, height, channels, pixels.data(), width * channels);
    return file;
}

// An 8 x 8 single-channel (greyscale) baseline JPEG, flat grey; the JPEG writer at hand only
// writes colour files.
const Bytes greyJpeg{0xff, 0xd8, 0xff, 0xe0, 0x00, 0x10, 0x4a, 0x46, 0x49, 0x46, 0x00, 0x01, 0x01, 0x00, 0x00, 0x01,
                     0x00, 0x01, 0x00, 0x00, 0xff, 0xdb, 0x00, 0x43, 0x00, 0x10, 0x0b, 0x0c, 0x0e, 0x0c, 0x0a, 0x10,
                     0x0e, 0x0d, 0x0e, 0x12, 0x11, 0x10, 0x13, 0x18, 0x28, 0x1a, 0x18, 0x16, 0x16, 0x18, 0x31, 0x23,
                     0x25, 0x1d, 0x28, 0x3a, 0x33, 0x3d, 0x3c, 0x39, 0x33, 0x38, 0x37, 0x40, 0x48, 0x5c, 0x4e, 0x40,
                     0x44, 0x57, 0x45, 0x37, 0x38, 0x50, 0x6d, 0x51, 0x57, 0x5f, 0x62, 0x67, 0x68, 0x67, 0x3e, 0x4d,
                     0x71, 0x79, 0x70, 0x64, 0x78, 0x5c, 0x65, 0x67, 0x63, 0xff, 0xc0, 0x00, 0x0b, 0x08, 0x00, 0x08,
                     0x00, 0x08, 0x01, 0x01, 0x11, 0x00, 0xff, 0xc4, 0x00, 0x14, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00,
                     0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0xff, 0xc4, 0x00, 0x14,
                     0x10, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                     0x00, 0x00, 0xff, 0xda, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x3f, 0x00, 0x2d, 0xff, 0xd9};

// Repeats one pixel's bytes width * height times, and the pixel vector's length sets the channel
// count. For example, solid(2, 2, {v, v, v}) gives 12 bytes.
Bytes solid(int width, int height, const Bytes& pixel) {
    Bytes pixels;
    for (int i = 0; i < width * height; ++i) pixels.insert(pixels.end(), pixel.begin(), pixel.end());
    return pixels;
}

// 5 x 3 RGBA, every byte different; 3 x 2 RGB (9-byte rows).
const Bytes alphaPixels = [] {
    // Byte i holds i * 4 + 1, which runs 1, 5, ..., 237 over the 60 bytes and never wraps. Because
    // every byte is distinct, a swapped row or mixed channel in the readback shows up as a
    // mismatch.
    Bytes p;
    for (int i = 0; i < 5 * 3 * 4; ++i) p.push_back(static_cast<std::uint8_t>(i * 4 + 1));
    return p;
}();
const Bytes rgbPixels{10, 20, 30, 40, 50, 60, 70, 80, 90, 11, 21, 31, 41, 51, 61, 71, 81, 91};

// Reads mip level 0 back as unsigned bytes. Pack alignment 1 returns rows tightly packed, so they
// compare directly with the input vectors; with alignment 4, the 9-byte RGB rows would come back
// padded to 12. The size must cover the whole image, for example 18 bytes for 3 x 2 RGB.
Bytes texImage(GLenum target, GLenum format, std::size_t size) {
    Bytes out(size, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(target, 0, format, GL_UNSIGNED_BYTE, out.data());
    return out;
}

// The next name glGenTextures hands out.
GLuint nextTextureName() { return glharness::nextName(glGenTextures, glDeleteTextures); }

// Every test reads from one pack built for the whole suite; SetUp then resets GL state before each
// test.
class PictureLoading : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // bad.png starts like a PNG and then stops, for the undecodable case. The six cube faces
        // are flat greys 0, 40, ..., 200, so a face put in the wrong slot is caught.
        packfixture::Entries entries{
            {"Data/grey.jpg", greyJpeg},
            {"Data/grey300.png", png(300, 200, 1, Bytes(300 * 200, 90))},
            {"Data/alpha.png", png(5, 3, 4, alphaPixels)},
            {"Data/rgb.png", png(3, 2, 3, rgbPixels)},
            {"Data/p257.png", png(257, 256, 1, Bytes(257 * 256, 7))},
            {"Data/p256.png", png(256, 256, 1, Bytes(256 * 256, 7))},
            {"Data/column.png", png(1, 3, 1, Bytes{0, 100, 200})},
            {"Data/face.png", png(3, 3, 3, solid(3, 3, {200, 100, 50}))},
            {"Data/bad.png", Bytes{0x89, 'P', 'N', 'G', 1, 2, 3}},
        };
        for (int i = 0; i < 6; ++i) {
            const auto v = static_cast<std::uint8_t>(i * 40);
            entries["Data/cube" + std::to_string(i) + ".png"] = png(2, 2, 3, solid(2, 2, {v, v, v}));
        }
        packfixture::usePack(entries);
    }
    void SetUp() override {
        // The threadsafe style runs each EXPECT_EXIT child in a freshly executed test binary
        // rather than a plain fork.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        glharness::resetGlState();
        // Each test starts with NPOT uploads allowed unless it turns them off itself.
        npotSupportedVar.set(true);
    }
};

}  // namespace

TEST_F(PictureLoading, LoadTexturesKeepsListOrderAndPlainNames) {
    const GLuint next = nextTextureName();
    EXPECT_TRUE(loadTextures({}).empty());
    // The first probe took one name; nothing was made in between.
    EXPECT_EQ(nextTextureName(), next + 1) << "an empty list makes no texture";

    // The results come back in list order under the names as given, without the Data/ prefix. The
    // texture left bound is the last one loaded.
    const auto loaded = loadTextures({"alpha.png", "grey.jpg"});
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0].first, "alpha.png");
    EXPECT_EQ(loaded[1].first, "grey.jpg");
    EXPECT_EQ(loaded[0].second.tex_size.ts_width, 5);
    EXPECT_EQ(loaded[0].second.tex_size.ts_height, 3);
    EXPECT_EQ(loaded[1].second.tex_size.ts_width, 8);
    EXPECT_EQ(binding(GL_TEXTURE_BINDING_2D), static_cast<GLint>(loaded[1].second.tex_object));
}

// The channel count picks the internal format: 1 gives LUMINANCE8, 4 gives RGBA8 and 3 gives RGB8.
// Each of these textures gets linear filtering and repeat wrapping.
TEST_F(PictureLoading, ChannelCountOfThePictureChoosesTheFormat) {
    const auto loaded = loadTextures({"grey.jpg", "alpha.png", "rgb.png"});
    glBindTexture(GL_TEXTURE_2D, loaded[0].second.tex_object);
    EXPECT_EQ(level0(GL_TEXTURE_2D, GL_TEXTURE_INTERNAL_FORMAT), GL_LUMINANCE8);
    EXPECT_EQ(level0(GL_TEXTURE_2D, GL_TEXTURE_WIDTH), 8);
    glBindTexture(GL_TEXTURE_2D, loaded[1].second.tex_object);
    EXPECT_EQ(level0(GL_TEXTURE_2D, GL_TEXTURE_INTERNAL_FORMAT), GL_RGBA8);
    EXPECT_EQ(param(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    EXPECT_EQ(param(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    EXPECT_EQ(param(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S), GL_REPEAT);
    // The first stored row is texture row 0.
    EXPECT_EQ(texImage(GL_TEXTURE_2D, GL_RGBA, alphaPixels.size()), alphaPixels);
    glBindTexture(GL_TEXTURE_2D, loaded[2].second.tex_object);
    EXPECT_EQ(level0(GL_TEXTURE_2D, GL_TEXTURE_INTERNAL_FORMAT), GL_RGB8);
    EXPECT_EQ(texImage(GL_TEXTURE_2D, GL_RGB, rgbPixels.size()), rgbPixels);
}

TEST_F(PictureLoading, UploadUsesPackedRowsAndRestoresTheUnpackAlignment) {
    // An alignment of 8 would misread the 9-byte rows. The loader must upload with its own
    // alignment and then put back the caller's 8.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 8);
    const Tex rgb = loadTexture("Data/rgb.png");
    EXPECT_EQ(binding(GL_UNPACK_ALIGNMENT), 8);
    glBindTexture(GL_TEXTURE_2D, rgb.tex_object);
    EXPECT_EQ(texImage(GL_TEXTURE_2D, GL_RGB, rgbPixels.size()), rgbPixels);
    // Back to the GL default of 4 for the tests that follow.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

TEST_F(PictureLoading, WithoutNpotSupportSidesGrowToPowersOfTwo) {
    struct Case {
        const char* name;
        GLint npotWidth, npotHeight;
        GLint width, height;
    };
    // The reported tex_size always stays the picture's own size. Without NPOT support, only the GL
    // storage grows: 300 becomes 512, 200 and 257 become 256 and 512, 256 stays, 3 becomes 4, and
    // 1 stays 1.
    for (const Case c : {Case{"grey300.png", 300, 200, 512, 256}, Case{"p257.png", 257, 256, 512, 256},
                         Case{"p256.png", 256, 256, 256, 256}, Case{"column.png", 1, 3, 1, 4}}) {
        // The last load of the loop is column.png with NPOT off, which leaves its 1 x 4 texture
        // bound for the readback below.
        for (const bool npot : {true, false}) {
            npotSupportedVar.set(npot);
            const Tex tex = loadTextures({c.name})[0].second;
            EXPECT_EQ(tex.tex_size.ts_width, c.npotWidth) << c.name;
            EXPECT_EQ(tex.tex_size.ts_height, c.npotHeight) << c.name;
            EXPECT_EQ(level0(GL_TEXTURE_2D, GL_TEXTURE_WIDTH), npot ? c.npotWidth : c.width) << c.name << npot;
            EXPECT_EQ(level0(GL_TEXTURE_2D, GL_TEXTURE_HEIGHT), npot ? c.npotHeight : c.height) << c.name << npot;
        }
    }
    // The one-pixel-wide column is resampled without reading past it: rows at 0, 0.5, 1, 1.5.
    EXPECT_EQ(texImage(GL_TEXTURE_2D, GL_LUMINANCE, 4), (Bytes{0, 50, 100, 150}));
}

TEST_F(PictureLoading, SingleEntryLoaders) {
    // With (1, false), the four-channel picture is stored as one-channel luminance with nearest
    // filtering. With (0, true), the RGB picture keeps three channels and gets linear filtering.
    const Tex grey = loadTextureWith("Data/alpha.png", 1, false);
    EXPECT_EQ(grey.tex_size.ts_width, 5);
    EXPECT_EQ(level0(GL_TEXTURE_2D, GL_TEXTURE_INTERNAL_FORMAT), GL_LUMINANCE8);
    EXPECT_EQ(param(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER), GL_NEAREST);
    EXPECT_EQ(param(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER), GL_NEAREST);
    const Tex rgba = loadTextureWith("Data/rgb.png", 0, true);
    EXPECT_EQ(level0(GL_TEXTURE_2D, GL_TEXTURE_INTERNAL_FORMAT), GL_RGB8);
    EXPECT_EQ(param(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    EXPECT_EQ(rgba.tex_size.ts_height, 2);
}

TEST_F(PictureLoading, CacheIsFilledOnceAndLookedUpByName) {
    textureCache.clearForTest();
    // Loading rgb.png twice still leaves two cache entries.
    loadTexturesIntoCache({"rgb.png", "alpha.png", "rgb.png"});
    ASSERT_TRUE(textureCache.isFilled());
    EXPECT_EQ(textureCache.get().size(), 2u);
    const Tex& alpha = getTexture("alpha.png");
    glBindTexture(GL_TEXTURE_2D, alpha.tex_object);
    EXPECT_EQ(level0(GL_TEXTURE_2D, GL_TEXTURE_WIDTH), 5);
    // The later of two pictures with one name wins.
    EXPECT_GT(getTexture("rgb.png").tex_object, alpha.tex_object);
    // Lookup is case-sensitive. A missing name ends the process with code 1 and names the picture
    // in the message.
    EXPECT_EXIT((void)getTexture("Alpha.png"), testing::ExitedWithCode(1), "texture 'Alpha.png' not found!");
    textureCache.clearForTest();
}

TEST_F(PictureLoading, CubeTextureTakesItsFacesUnscaledInFaceOrder) {
    // Even with NPOT off, the 3 x 3 faces keep their size, because cube faces are not resized.
    npotSupportedVar.set(false);
    const GLuint cube = loadCubeTexture(std::vector<std::string>(6, "Data/face.png"));
    EXPECT_EQ(binding(GL_TEXTURE_BINDING_CUBE_MAP), static_cast<GLint>(cube));
    EXPECT_EQ(param(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    for (const GLenum face : cubeFaceOrder) {
        EXPECT_EQ(level0(face, GL_TEXTURE_WIDTH), 3) << face;
        EXPECT_EQ(texImage(face, GL_RGB, 27), solid(3, 3, {200, 100, 50})) << face;
    }
    // The numbered loader reads Data/cube0.png through cube5.png into the faces in cubeFaceOrder,
    // so face i holds grey i * 40.
    loadCubeTextureNumbered("Data/cube", "png");
    for (std::size_t i = 0; i < cubeFaceOrder.size(); ++i) {
        const auto v = static_cast<std::uint8_t>(i * 40);
        EXPECT_EQ(texImage(cubeFaceOrder[i], GL_RGB, 12), solid(2, 2, {v, v, v})) << i;
    }
    // Fewer than six names leave the remaining faces without an image.
    loadCubeTexture({"Data/face.png"});
    EXPECT_EQ(level0(cubeFaceOrder[0], GL_TEXTURE_WIDTH), 3);
    EXPECT_EQ(level0(cubeFaceOrder[1], GL_TEXTURE_WIDTH), 0);
}

// Start-up decodes the faces beside the pictures and builds the cube from them: the same cube as
// from the entries.
TEST_F(PictureLoading, CubeTextureFromDecodedFacesIsTheOneFromTheEntries) {
    std::vector<std::string> names;
    std::vector<DecodedImage> faces;
    for (int i = 0; i < 7; ++i) {
        // The seventh name is cube0 again. The face checks below expect the same values whatever
        // the loaders do with it.
        names.push_back("Data/cube" + std::to_string(i % 6) + ".png");
        faces.push_back(loadPackedImage(names.back()));
    }
    const GLuint fromEntries = loadCubeTexture(names);
    // The cube built from the decoded pictures is the one left bound.
    const GLuint fromPictures = cubeTextureFromPictures(faces);
    EXPECT_EQ(binding(GL_TEXTURE_BINDING_CUBE_MAP), static_cast<GLint>(fromPictures));
    for (const GLuint cube : {fromEntries, fromPictures}) {
        glBindTexture(GL_TEXTURE_CUBE_MAP, cube);
        EXPECT_EQ(param(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
        EXPECT_EQ(param(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER), GL_LINEAR);
        EXPECT_EQ(param(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S), GL_REPEAT);
        for (std::size_t i = 0; i < cubeFaceOrder.size(); ++i) {
            const auto v = static_cast<std::uint8_t>(i * 40);
            EXPECT_EQ(level0(cubeFaceOrder[i], GL_TEXTURE_INTERNAL_FORMAT), GL_RGB8) << cube << " face " << i;
            EXPECT_EQ(texImage(cubeFaceOrder[i], GL_RGB, 12), solid(2, 2, {v, v, v})) << cube << " face " << i;
        }
    }
}

// The first picture loads fine, and the missing second one is what ends the child.
TEST_F(PictureLoading, MissingOrUndecodablePictureEndsTheRun) {
    // Standard output joins standard error so the fatal line can be matched.
    EXPECT_EXIT(
        {
            dup2(2, 1);
            loadTextures({"alpha.png", "nebula.jpg"});
        },
        testing::ExitedWithCode(1), "^fatal error: file not found: Data/nebula.jpg\n");
    // Undecodable bytes also exit with code 1. The message names a location in the pack-reading
    // code, and the pipe is escaped so the regex matches it literally.
    EXPECT_EXIT(loadTextures({"bad.png"}), testing::ExitedWithCode(1), "Files/Packed:283:0-22\\|function fromRight");
}
