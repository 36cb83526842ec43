// Scaling and upload of decoded pictures.
#include "Framework/OpenGL/PixelBuffer.h"

#include <cmath>
#include <cstddef>

#include "Framework/OpenGL/PixelFormat.h"

// Bilinear scaling of tightly packed rows (stride srcWidth * channels) with interleaved channels
// into dst, which must hold dstWidth * dstHeight * channels bytes. A non-positive size or channel
// count writes nothing.
void resampleImage(const std::uint8_t* src, int srcWidth, int srcHeight, std::uint8_t* dst, int dstWidth, int dstHeight,
                   int channels) {
    if (srcWidth <= 0 || srcHeight <= 0 || dstWidth <= 0 || dstHeight <= 0 || channels <= 0) return;
    const std::size_t c = static_cast<std::size_t>(channels);
    const std::size_t srcStride = static_cast<std::size_t>(srcWidth) * c;
    const auto sample = [&](int row, int col, std::size_t k) -> float {
        return static_cast<float>(
            src[static_cast<std::size_t>(row) * srcStride + static_cast<std::size_t>(col) * c + k]);
    };
    std::uint8_t* out = dst;
    for (int y = 0; y < dstHeight; ++y) {
        // The source span is srcHeight - 1 spread over dstHeight rows, so fy stays below the last
        // source row. For srcHeight 3 and dstHeight 4, fy is 0, 0.5, 1 and 1.5. y0 never passes
        // srcHeight - 2 unless the source has only one row.
        const float fy = static_cast<float>(y) * static_cast<float>(srcHeight - 1) / static_cast<float>(dstHeight);
        const int y0 = static_cast<int>(std::floor(fy));
        const float ty = fy - static_cast<float>(y0);
        // The second row or column repeats the last one when the source is a single pixel thick.
        const int y1 = y0 + 1 < srcHeight ? y0 + 1 : srcHeight - 1;
        for (int x = 0; x < dstWidth; ++x) {
            const float fx = static_cast<float>(x) * static_cast<float>(srcWidth - 1) / static_cast<float>(dstWidth);
            const int x0 = static_cast<int>(std::floor(fx));
            const float tx = fx - static_cast<float>(x0);
            const int x1 = x0 + 1 < srcWidth ? x0 + 1 : srcWidth - 1;
            for (std::size_t k = 0; k < c; ++k) {
                const float v = (sample(y0, x0, k) * (1.0f - tx) + sample(y0, x1, k) * tx) * (1.0f - ty) +
                                (sample(y1, x0, k) * (1.0f - tx) + sample(y1, x1, k) * tx) * ty;
                // Rounding to the nearest integer and then clamping to 0..255 keeps the cast to a
                // byte in range.
                const float r = std::round(v);
                *out++ = static_cast<std::uint8_t>(r < 0.0f ? 0.0f : (r > 255.0f ? 255.0f : r));
            }
        }
    }
}

PixelBuffer scaledPixels(const std::uint8_t* pixels, int srcWidth, int srcHeight, int channels, int width, int height) {
    // A negative size counts as zero for the buffer length, and resampleImage then leaves the
    // zero-filled buffer untouched.
    PixelBuffer out{width, height, channels, 1, {}};
    const auto count = [](int n) { return static_cast<std::size_t>(n > 0 ? n : 0); };
    out.pb_pixels.assign(count(width) * count(height) * count(channels), 0);
    resampleImage(pixels, srcWidth, srcHeight, out.pb_pixels.data(), width, height, channels);
    return out;
}

// This writes level 0 with no border into the texture currently bound to target. The pixels must
// match channelFormat(channels) as unsigned bytes.
void uploadPixels(GLenum target, int width, int height, int channels, int rowAlignment, const std::uint8_t* pixels) {
    const ChannelFormat format = channelFormat(channels);
    withUnpackAlignment(rowAlignment, [&] {
        glTexImage2D(target, 0, static_cast<GLint>(format.cf_internalFormat), width, height, 0, format.cf_pixelFormat,
                     GL_UNSIGNED_BYTE, pixels);
    });
}
