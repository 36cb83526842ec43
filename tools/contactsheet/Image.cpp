// Frame read-back, box-filter scaling, pasting and PNG output (libpng's simplified writer).
#include "Image.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/GL.h"

// A 240 by 150 image holds 240 × 150 × 3 = 108000 bytes. The size is computed in std::size_t.
RgbImage blankImage(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    RgbImage image{width, height, {}};
    image.img_pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    for (std::size_t i = 0; i < image.img_pixels.size(); i += 3) {
        image.img_pixels[i] = r;
        image.img_pixels[i + 1] = g;
        image.img_pixels[i + 2] = b;
    }
    return image;
}

RgbImage readWindow(int width, int height) {
    RgbImage image = blankImage(width, height, 0, 0, 0);
    const auto stride = static_cast<std::size_t>(width) * 3;
    // glReadPixels returns rows bottom first, so they land in a scratch buffer and are flipped
    // below.
    std::vector<std::uint8_t> bottomUp(image.img_pixels.size());
    // With the default pack alignment of 4, each row would be padded to a multiple of 4 bytes. A
    // width of 641 gives 1923-byte rows padded to 1924, which would overrun the buffer; alignment
    // 1 keeps the rows packed.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    for (int row = 0; row < height; ++row) {
        // Image row 0, the top, comes from GL row height - 1.
        std::memcpy(image.img_pixels.data() + static_cast<std::size_t>(row) * stride,
                    bottomUp.data() + static_cast<std::size_t>(height - 1 - row) * stride, stride);
    }
    return image;
}

RgbImage scaledDown(const RgbImage& source, int width, int height) {
    RgbImage target = blankImage(width, height, 0, 0, 0);
    for (int ty = 0; ty < height; ++ty) {
        const int y0 = ty * source.img_height / height;
        // Target row ty covers source rows [y0, y1). For 400 rows scaled to 150, row 0 covers 0 to
        // 2 and row 1 covers 2 to 5. The max keeps at least one source row when the target is
        // larger than the source.
        const int y1 = std::max(y0 + 1, (ty + 1) * source.img_height / height);
        for (int tx = 0; tx < width; ++tx) {
            const int x0 = tx * source.img_width / width;
            // Columns split the same way: 640 scaled to 240 gives boxes [0,2), [2,5) and so on,
            // two or three pixels wide.
            const int x1 = std::max(x0 + 1, (tx + 1) * source.img_width / width);
            unsigned sum[3] = {0, 0, 0};
            for (int y = y0; y < y1; ++y) {
                for (int x = x0; x < x1; ++x) {
                    const std::uint8_t* p =
                        &source.img_pixels[(static_cast<std::size_t>(y) * source.img_width + x) * 3];
                    for (int c = 0; c < 3; ++c) sum[c] += p[c];
                }
            }
            // count is never zero, because both spans hold at least one pixel.
            const auto count = static_cast<unsigned>((y1 - y0) * (x1 - x0));
            std::uint8_t* q = &target.img_pixels[(static_cast<std::size_t>(ty) * width + tx) * 3];
            // Adding count / 2 before dividing rounds to nearest: a sum of 5 over 2 pixels gives
            // 3, not 2.
            for (int c = 0; c < 3; ++c) q[c] = static_cast<std::uint8_t>((sum[c] + count / 2) / count);
        }
    }
    return target;
}

void paste(RgbImage& target, const RgbImage& part, int x, int y) {
    for (int row = 0; row < part.img_height; ++row) {
        const int ty = y + row;
        // Rows and columns outside the target are skipped one by one. That lets a part hang off
        // any edge, or start at a negative position.
        if (ty < 0 || ty >= target.img_height) continue;
        for (int col = 0; col < part.img_width; ++col) {
            const int tx = x + col;
            if (tx < 0 || tx >= target.img_width) continue;
            const std::uint8_t* p = &part.img_pixels[(static_cast<std::size_t>(row) * part.img_width + col) * 3];
            std::uint8_t* q = &target.img_pixels[(static_cast<std::size_t>(ty) * target.img_width + tx) * 3];
            std::copy(p, p + 3, q);
        }
    }
}

std::optional<std::string> writePng(const RgbImage& image, const std::string& path) {
    // libpng's simplified API expects the png_image structure zeroed, with only version, size and
    // format set before writing.
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.img_width);
    png.height = static_cast<png_uint_32>(image.img_height);
    png.format = PNG_FORMAT_RGB;
    // A row stride of 0 tells libpng the rows are width × 3 bytes back to back, which matches
    // img_pixels. On failure, png.message holds libpng's reason.
    if (png_image_write_to_file(&png, path.c_str(), 0, image.img_pixels.data(), 0, nullptr) == 0)
        return std::string(png.message);
    return std::nullopt;
}
