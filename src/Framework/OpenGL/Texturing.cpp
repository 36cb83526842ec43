// Texture creators and the texture cache.
#include "Framework/OpenGL/Texturing.h"

#include <string>

#include "Files/DataDir.h"
#include "Files/Packed.h"
#include "Files/PackedImage.h"
#include "Framework/Noise.h"
#include "Framework/OpenGL/Capabilities.h"
#include "base/Error.h"

// Makes GL texture objects for the production: empty, border, depth, 1-D and noise textures, 2-D
// textures from decoded pictures, and cube maps from six pictures. Every creator starts from one
// name made by glGenTextures and goes through bindSingleTexture, which checks that there is
// exactly one name, binds it and sets the filters, so each creator leaves its texture bound to its
// target. loadTexturesIntoCache reads the pictures in list order into a map and stores it in
// textureCache, and getTexture looks names up in it only once it has been filled.
Slot<std::map<std::string, Tex>> textureCache("textureCache");

namespace {

// Each one-name check that fails ends the run here; the number passed in appears only in the
// message.
[[noreturn]] void patternFailure(int line) {
    unrecoverableFailure("Pattern match failure in do expression at " + texturingSource() + ":" + std::to_string(line) +
                         ":2-6");
}

// Names from generateTextureNames always form a list of one and pass; initTextureObject, though,
// accepts any list from its callers.
GLuint singleTextureName(std::span<const GLuint> names, int line) {
    if (names.size() != 1) patternFailure(line);
    return names[0];
}

std::vector<GLuint> generateTextureNames() {
    // One zeroed slot, so glGenTextures has room for exactly one name.
    std::vector<GLuint> names(1, 0);
    glGenTextures(1, names.data());
    return names;
}

void setFilters(GLenum target, GLint filter) {
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, filter);
}

// The one name of the list bound to target with both filters set; checked before any GL call.
GLuint bindSingleTexture(GLenum target, std::span<const GLuint> names, int line, GLint filter) {
    const GLuint name = singleTextureName(names, line);
    glBindTexture(target, name);
    setFilters(target, filter);
    return name;
}

void setWrap2D(GLint mode) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, mode);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, mode);
}

// The steps shared by the 2-D creators: a prepared object, the wrap mode, then the empty image.
GLuint emptyTexture2D(TexSize size, int channels, GLint wrap) {
    const GLuint name = initTextureObject(generateTextureNames());
    setWrap2D(wrap);
    const ChannelFormat format = channelFormat(channels);
    // Border 0 and a null data pointer: GL allocates width x height texels whose contents are
    // undefined.
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format.cf_internalFormat), size.ts_width, size.ts_height, 0,
                 format.cf_pixelFormat, GL_UNSIGNED_BYTE, nullptr);
    return name;
}

void uploadDecoded(GLenum target, const DecodedImage& picture) {
    uploadPixels(target, picture.di_width, picture.di_height, picture.di_channels, 1, picture.di_pixels.data());
}

Tex texFromImage(const DecodedImage& picture, bool smooth) {
    return Tex{textureFromImage(picture, smooth), TexSize{picture.di_width, picture.di_height}};
}

// A cube map whose face i, for each i below `count` and 6, is the picture pictureOf(i) gives.
template <typename PictureOf>
GLuint cubeFromPictures(std::size_t count, int failureLine, PictureOf pictureOf) {
    const GLuint name = bindSingleTexture(GL_TEXTURE_CUBE_MAP, generateTextureNames(), failureLine, GL_LINEAR);
    // Stops at whichever comes first, six faces or count pictures, so pictureOf is never asked for
    // an index at or past count.
    for (std::size_t face = 0; face < cubeFaceOrder.size() && face < count; ++face)
        uploadDecoded(cubeFaceOrder[face], pictureOf(face));
    return name;
}

GLuint cubeFromEntries(const std::vector<std::string>& entries, int failureLine) {
    return cubeFromPictures(entries.size(), failureLine,
                            [&](std::size_t face) { return loadPackedImage(entries[face]); });
}

}  // namespace

GLuint texturing_detail::newBoundTexture(GLenum target, int line, GLint filter) {
    return bindSingleTexture(target, generateTextureNames(), line, filter);
}

GLuint initTextureObject(std::span<const GLuint> names) {
    return bindSingleTexture(GL_TEXTURE_2D, names, 269, GL_LINEAR);
}

GLuint newTextureObject() { return initTextureObject(generateTextureNames()); }

GLuint newNoiseTexture() {
    const GLuint name = newTextureObject();
    // Rows of 256 one-byte texels are a multiple of 4 bytes, so the default unpack alignment fits
    // the table.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE8, 256, 256, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE, noiseBytes());
    return name;
}

GLuint newEmptyTexture(TexSize size, int channels) { return emptyTexture2D(size, channels, GL_CLAMP); }

GLuint newEmptyTexture(GLsizei width, GLsizei height, int channels) {
    return newEmptyTexture(TexSize{width, height}, channels);
}

GLuint newRepeatTexture(TexSize size, int channels) { return emptyTexture2D(size, channels, GL_REPEAT); }

GLuint newBorderTexture(const Vec4& borderColour, TexSize size, int channels) {
    const GLuint name = initTextureObject(generateTextureNames());
    const ChannelFormat format = channelFormat(channels);
    // Border 1: in GL, the width and height passed here include the border texels.
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format.cf_internalFormat), size.ts_width, size.ts_height, 1,
                 format.cf_pixelFormat, GL_UNSIGNED_BYTE, nullptr);
    const GLfloat colour[4] = {borderColour.x, borderColour.y, borderColour.z, borderColour.w};
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, colour);
    setWrap2D(GL_CLAMP_TO_BORDER);
    return name;
}

GLuint newDepthTexture(TexSize size) {
    const GLuint name = initTextureObject(generateTextureNames());
    setWrap2D(GL_CLAMP);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT32, size.ts_width, size.ts_height, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    return name;
}

GLuint newTexture1D(GLsizei width, int channels) {
    const GLuint name = bindSingleTexture(GL_TEXTURE_1D, generateTextureNames(), 276, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    const ChannelFormat format = channelFormat(channels);
    glTexImage1D(GL_TEXTURE_1D, 0, static_cast<GLint>(format.cf_internalFormat), width, 0, format.cf_pixelFormat,
                 GL_UNSIGNED_BYTE, nullptr);
    return name;
}

Vec3 cubeTexelDirection(std::size_t face, int n, int i, int j) {
    // Each coordinate is a texel index less k, so the texels span -k to k. With n = 4, k = 1.5,
    // and texel (0, 0) on face 0 gives u = v = -1.5, so {1.5, 1.5, 1.5}, which normalises to about
    // (0.577, 0.577, 0.577).
    const float k = static_cast<float>(n - 1) / 2.0f;
    const float u = static_cast<float>(j) - k;
    const float v = static_cast<float>(i) - k;
    switch (face) {
        case 0:
            return normalize({k, -v, -u});
        case 1:
            return normalize({-k, -v, u});
        case 2:
            return normalize({u, k, v});
        case 3:
            return normalize({u, -k, -v});
        case 4:
            return normalize({u, -v, k});
        // Covers face 5 (-Z) and any index above it.
        default:
            return normalize({-u, -v, -k});
    }
}

const Tex& getTexture(const std::string& name) {
    if (textureCache.isFilled()) {
        const auto& cache = textureCache.get();
        const auto it = cache.find(name);
        if (it != cache.end()) return it->second;
    }
    unrecoverableFailure("texture '" + name + "' not found!");
}

int nextPowerOfTwo(int n) {
    int p = 1;
    while (p < n && p <= (1 << 29)) p *= 2;
    return p;
}

GLuint textureFromImage(const DecodedImage& picture, bool smooth) {
    const GLuint name = initTextureObject(generateTextureNames());
    // initTextureObject has already set linear filtering, so this overrides both filters only for
    // pictures that are not smooth.
    if (!smooth) setFilters(GL_TEXTURE_2D, GL_NEAREST);
    if (npotSupportedVar.get()) {
        uploadDecoded(GL_TEXTURE_2D, picture);
    } else {
        // A 300 x 200 picture is scaled to 512 x 256, while texFromImage still records 300 x 200.
        // The scaled rows are uploaded with the buffer's own row alignment.
        const PixelBuffer scaled =
            scaledPixels(picture.di_pixels.data(), picture.di_width, picture.di_height, picture.di_channels,
                         nextPowerOfTwo(picture.di_width), nextPowerOfTwo(picture.di_height));
        uploadPixels(GL_TEXTURE_2D, scaled.pb_width, scaled.pb_height, scaled.pb_channels, scaled.pb_rowAlignment,
                     scaled.pb_pixels.data());
    }
    return name;
}

std::vector<std::pair<std::string, Tex>> loadTextures(const std::vector<std::string>& names) {
    std::vector<std::pair<std::string, Tex>> loaded;
    loaded.reserve(names.size());
    for (const std::string& name : names) {
        loaded.emplace_back(name, texFromImage(loadPackedImage(joinPath("Data", name)), true));
    }
    return loaded;
}

void loadTexturesIntoCache(const std::vector<std::string>& names) {
    std::map<std::string, Tex> cache;
    // Goes through the pairs in list order, so insert_or_assign leaves the later picture for a
    // repeated name.
    for (auto& [name, tex] : loadTextures(names)) cache.insert_or_assign(name, tex);
    textureCache.fill(std::move(cache));
}

Tex loadTexture(const std::string& entryName) { return texFromImage(loadPackedImage(entryName), true); }

Tex loadTextureWith(const std::string& entryName, int channels, bool smooth) {
    return texFromImage(loadPackedImageWith(entryName, channels), smooth);
}

GLuint loadCubeTexture(const std::vector<std::string>& faceNames) { return cubeFromEntries(faceNames, 191); }

GLuint cubeTextureFromPictures(std::span<const DecodedImage> faces) {
    // Returns a reference, so the face's pixels are passed to the upload without being copied.
    return cubeFromPictures(faces.size(), 191, [&](std::size_t face) -> const DecodedImage& { return faces[face]; });
}

GLuint loadCubeTextureNumbered(const std::string& base, const std::string& extension) {
    std::vector<std::string> entries;
    // With base "sky" and extension "png" the entries are "sky0.png" to "sky5.png"; face 0 is +X.
    for (int i = 0; i < 6; ++i) entries.push_back(base + std::to_string(i) + "." + extension);
    return cubeFromEntries(entries, 172);
}
