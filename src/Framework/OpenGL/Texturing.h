// Texture objects of the production: the creators of empty and generated textures with their
// parameters, picture loading into the texture cache, and the cache look-up by file name.
#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "Files/PackedImage.h"
#include "Framework/OpenGL/PixelBuffer.h"
#include "Framework/OpenGL/PixelFormat.h"
#include "base/Slot.h"
#include "base/Vec.h"
#include "platform/GL.h"

// A texture size in texels.
struct TexSize {
    GLsizei ts_width;
    GLsizei ts_height;
};

namespace texturing_detail {
// A new name from glGenTextures bound to target with both filters set; a generator that gives
// other than one name ends the run with
// "Pattern match failure in do expression at Framework/OpenGL/Texturing:<line>:2-6".
GLuint newBoundTexture(GLenum target, int line, GLint filter);
}  // namespace texturing_detail

// Binds the one generated name to GL_TEXTURE_2D with linear min and mag filters (no wrap mode,
// no image). A list that is not exactly one name ends the run before any GL call.
GLuint initTextureObject(std::span<const GLuint> names);
// A new name prepared by initTextureObject.
GLuint newTextureObject();
// A new 256 x 256 one-channel texture of the random byte table (linear, repeat wrapping as GL
// starts); left bound. The tables must be filled.
GLuint newNoiseTexture();

// A 2-D texture of width x height with the channel count's 8-bit formats and no texel data,
// linear filtering, GL_CLAMP on S and T; left bound. A count outside 1..4 ends the run after
// the object is bound and given its parameters, before any image.
GLuint newEmptyTexture(TexSize size, int channels);
GLuint newEmptyTexture(GLsizei width, GLsizei height, int channels);
// As newEmptyTexture with GL_REPEAT on S and T.
GLuint newRepeatTexture(TexSize size, int channels);
// As newEmptyTexture with a 1-texel border of the colour (r, g, b, a) and GL_CLAMP_TO_BORDER.
GLuint newBorderTexture(const Vec4& borderColour, TexSize size, int channels);
// A GL_DEPTH_COMPONENT32 texture (GL_UNSIGNED_INT data, none given), linear, GL_CLAMP.
GLuint newDepthTexture(TexSize size);
// A 1-D texture of `width` texels with the channel count's formats and no texel data, linear,
// GL_CLAMP on S; left bound to GL_TEXTURE_1D.
GLuint newTexture1D(GLsizei width, int channels);

// A 1-D texture of n texels of P, texel i = P::encodeColour(colourOf(i)); linear filtering when
// smooth, nearest otherwise; no wrap mode set. Left bound to GL_TEXTURE_1D.
template <HasPixelFormat P, typename F>
GLuint generateTexture1D(int n, F colourOf, bool smooth) {
    const GLuint name = texturing_detail::newBoundTexture(GL_TEXTURE_1D, 423, smooth ? GL_LINEAR : GL_NEAREST);
    std::vector<P> texels(static_cast<std::size_t>(n > 0 ? n : 0));
    for (int i = 0; i < n; ++i) pokePixelElem(texels.data(), static_cast<std::size_t>(i), P::encodeColour(colourOf(i)));
    withUnpackAlignment(1, [&] {
        glTexImage1D(GL_TEXTURE_1D, 0, static_cast<GLint>(P::internalFormat), n, 0, P::pixelFormat, P::pixelDataType,
                     texels.data());
    });
    return name;
}

// The six cube-map faces in the order faces are filled: +X, -X, +Y, -Y, +Z, -Z.
inline constexpr std::array<GLenum, 6> cubeFaceOrder = {GL_TEXTURE_CUBE_MAP_POSITIVE_X, GL_TEXTURE_CUBE_MAP_NEGATIVE_X,
                                                        GL_TEXTURE_CUBE_MAP_POSITIVE_Y, GL_TEXTURE_CUBE_MAP_NEGATIVE_Y,
                                                        GL_TEXTURE_CUBE_MAP_POSITIVE_Z, GL_TEXTURE_CUBE_MAP_NEGATIVE_Z};

// The unit direction of texel (row i, column j) of a cube face of n x n texels, the face plane at
// distance (n - 1) / 2: the usual GL cube-map orientation. `face` indexes cubeFaceOrder.
Vec3 cubeTexelDirection(std::size_t face, int n, int i, int j);

// A cube map of n x n texels a face; texel (i, j) = P::encodeColour(f(direction)). Linear or
// nearest filtering; left bound to GL_TEXTURE_CUBE_MAP. With f the identity and a biased RGB
// type this is a normalisation cube map.
template <HasPixelFormat P, typename F>
GLuint newNormalCubeMap(int n, F f, bool smooth) {
    const GLuint name = texturing_detail::newBoundTexture(GL_TEXTURE_CUBE_MAP, 438, smooth ? GL_LINEAR : GL_NEAREST);
    const std::size_t side = static_cast<std::size_t>(n > 0 ? n : 0);
    std::vector<P> texels(side * side);
    for (std::size_t face = 0; face < cubeFaceOrder.size(); ++face) {
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) {
                const std::size_t index = static_cast<std::size_t>(i) * side + static_cast<std::size_t>(j);
                pokePixelElem(texels.data(), index, P::encodeColour(f(cubeTexelDirection(face, n, i, j))));
            }
        }
        // Rows of an odd number of RGB texels are not 4-byte multiples: upload them packed.
        withUnpackAlignment(1, [&] {
            glTexImage2D(cubeFaceOrder[face], 0, static_cast<GLint>(P::internalFormat), n, n, 0, P::pixelFormat,
                         P::pixelDataType, texels.data());
        });
    }
    return name;
}

// A loaded picture: its 2-D texture and its size as decoded (also when the upload was scaled).
struct Tex {
    GLuint tex_object;
    TexSize tex_size;
};

// Picture file name (as in the driver's list, without "Data/") -> its loaded picture.
extern Slot<std::map<std::string, Tex>> textureCache;

// The cached picture of that exact (case-sensitive) name; a miss, or a cache not yet filled,
// ends the run with "texture '<name>' not found!".
const Tex& getTexture(const std::string& name);

// The smallest power of two not below n (1 for n <= 1; 300 -> 512, 256 -> 256).
int nextPowerOfTwo(int n);

// Uploads a decoded picture as a new 2-D texture (prepared by initTextureObject; nearest
// filtering when not smooth). Without non-power-of-two support the picture is first scaled up
// to power-of-two sides. No wrap mode is set; the texture is left bound.
GLuint textureFromImage(const DecodedImage& picture, bool smooth);

// Reads, decodes and uploads every picture "Data/<name>" in list order (smooth filtering):
// one (name, Tex) pair a name, in the same order. A missing entry or a picture that does not
// decode ends the run.
std::vector<std::pair<std::string, Tex>> loadTextures(const std::vector<std::string>& names);
// loadTextures, then fills textureCache with the result (a repeated name keeps its later picture).
void loadTexturesIntoCache(const std::vector<std::string>& names);
// One picture from the entry named as given (no "Data" added), smooth filtering.
Tex loadTexture(const std::string& entryName);
// One picture from the entry named as given, decoded to `channels` channels (0: as stored).
Tex loadTextureWith(const std::string& entryName, int channels, bool smooth);

// A cube map whose faces, in cubeFaceOrder, are the pictures of the named entries (names as
// given; a seventh and later are ignored, faces without a name get no image). Faces are uploaded
// at their own size; linear filtering, no wrap mode; left bound to GL_TEXTURE_CUBE_MAP.
GLuint loadCubeTexture(const std::vector<std::string>& faceNames);
// loadCubeTexture of pictures already decoded, in cubeFaceOrder (a seventh and later are ignored).
GLuint cubeTextureFromPictures(std::span<const DecodedImage> faces);
// A cube map whose face i is the entry base + i + "." + extension, i = 0 to 5.
GLuint loadCubeTextureNumbered(const std::string& base, const std::string& extension);
