// Interleaved 8-bit pixel buffers as pictures are decoded: bilinear scaling and the upload to a
// GL texture image with the unpack row alignment that matches the buffer.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/GL.h"

// width x height pixels of `channels` bytes each, rows padded to pb_rowAlignment bytes.
struct PixelBuffer {
    int pb_width;
    int pb_height;
    int pb_channels;
    int pb_rowAlignment;  // 1, 2, 4 or 8, as GL_UNPACK_ALIGNMENT takes it
    std::vector<std::uint8_t> pb_pixels;
};

// Bilinear resampling of a packed source (rows of srcWidth * channels bytes) into a packed
// destination of dstWidth x dstHeight: destination (x, y) samples the source at
// (x * (srcWidth - 1) / dstWidth, y * (srcHeight - 1) / dstHeight), in single precision,
// rounding halves away from zero. A 1-pixel-wide or -high source repeats its last column or row
// instead of reading past it; an empty source or destination writes nothing.
void resampleImage(const std::uint8_t* src, int srcWidth, int srcHeight, std::uint8_t* dst, int dstWidth, int dstHeight,
                   int channels);

// A packed (row alignment 1) copy of a packed picture scaled to width x height with resampleImage.
PixelBuffer scaledPixels(const std::uint8_t* pixels, int srcWidth, int srcHeight, int channels, int width, int height);

// Level-0 image of `target` (a 2-D target or a cube face) from 8-bit pixels with the formats of
// their channel count (border 0, GL_UNSIGNED_BYTE). The unpack row alignment is rowAlignment
// during the call and its earlier value afterwards. A channel count outside 1..4 ends the run.
void uploadPixels(GLenum target, int width, int height, int channels, int rowAlignment, const std::uint8_t* pixels);

// Runs GL pixel uploads with GL_UNPACK_ALIGNMENT set to `alignment`, restoring the earlier value.
template <typename F>
void withUnpackAlignment(GLint alignment, F upload) {
    GLint previous = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &previous);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    upload();
    glPixelStorei(GL_UNPACK_ALIGNMENT, previous);
}
