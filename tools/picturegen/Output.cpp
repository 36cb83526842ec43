// Encoders of the picture generator: cairo's premultiplied pixels to straight RGBA PNG (libpng)
// and to JPEG (stb_image_write).
#include "Output.h"

#include <png.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace picturegen {

namespace {

// How far (in pixels) visible colour is carried into the transparent surroundings.
constexpr int bleedPasses = 3;

// Straight-alpha pixels, tightly packed at 4 bytes each. They are the handover from cairo's
// surface to the bleed pass and the encoders.
struct Pixels {
    int p_width;
    int p_height;
    std::vector<std::uint8_t> p_rgba;  // straight alpha, rows top first
};

// Turns cairo's 32-bit words (alpha in the top byte, colour premultiplied) into straight RGBA
// bytes. The flush first makes any pending cairo drawing land in the buffer.
Pixels straightRgba(Canvas& canvas) {
    cairo_surface_flush(canvas.c_surface);
    const unsigned char* data = cairo_image_surface_get_data(canvas.c_surface);
    int stride = cairo_image_surface_get_stride(canvas.c_surface);
    Pixels out{canvas.c_width, canvas.c_height,
               std::vector<std::uint8_t>(static_cast<std::size_t>(canvas.c_width) *
                                         static_cast<std::size_t>(canvas.c_height) * 4)};
    for (int y = 0; y < canvas.c_height; ++y) {
        // Rows in the surface are stride bytes apart, which can be more than width * 4. Each row
        // pointer is therefore taken from the stride rather than by stepping past the previous
        // row.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < canvas.c_width; ++x) {
            std::uint32_t p = row[x];
            unsigned a = p >> 24;
            unsigned c[3] = {(p >> 16) & 0xffu, (p >> 8) & 0xffu, p & 0xffu};
            std::uint8_t* o = &out.p_rgba[(static_cast<std::size_t>(y) * canvas.c_width + x) * 4];
            for (int k = 0; k < 3; ++k) {
                // Undoes the premultiplication with rounding, as c * 255 / a plus a / 2. For
                // example a = 128 and c = 64 give (16320 + 64) / 128 = 128. The min caps the
                // result at 255, and pixels with alpha 0 become black.
                o[k] = a == 0 ? 0 : static_cast<std::uint8_t>(std::min(255u, (c[k] * 255u + a / 2) / a));
            }
            o[3] = static_cast<std::uint8_t>(a);
        }
    }
    return out;
}

// Grows visible colour outward by one ring of pixels per pass. Each unknown pixel with at least
// one known pixel among its eight neighbours takes their rounded average colour. Its alpha stays
// 0, so the picture looks unchanged while filtering at the edges picks up the right colour.
void bleedIntoTransparent(Pixels& px) {
    const int w = px.p_width;
    const int h = px.p_height;
    std::vector<std::uint8_t> known(static_cast<std::size_t>(w) * h);
    // A pixel counts as known when its alpha is nonzero, even if it is almost transparent.
    for (std::size_t i = 0; i < known.size(); ++i) known[i] = px.p_rgba[i * 4 + 3] != 0;
    std::vector<std::size_t> newly;
    for (int pass = 0; pass < bleedPasses; ++pass) {
        newly.clear();
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                std::size_t i = static_cast<std::size_t>(y) * w + x;
                if (known[i]) continue;
                unsigned sum[3] = {0, 0, 0};
                unsigned n = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    int yy = y + dy;
                    if (yy < 0 || yy >= h) continue;
                    for (int dx = -1; dx <= 1; ++dx) {
                        int xx = x + dx;
                        if (xx < 0 || xx >= w) continue;
                        std::size_t j = static_cast<std::size_t>(yy) * w + xx;
                        if (!known[j]) continue;
                        for (int k = 0; k < 3; ++k) sum[k] += px.p_rgba[j * 4 + k];
                        ++n;
                    }
                }
                // A pixel with no known neighbour is left for a later pass. If bleedPasses runs
                // out first, it keeps the black that straightStraightRgba gave it.
                if (n == 0) continue;
                for (int k = 0; k < 3; ++k) px.p_rgba[i * 4 + k] = static_cast<std::uint8_t>((sum[k] + n / 2) / n);
                newly.push_back(i);
            }
        }
        // Pixels are marked known only after the whole scan. Otherwise colour set earlier in the
        // same scan would spread along the row within one pass. Done this way, colour after the 3
        // passes reaches exactly 3 pixels out.
        for (std::size_t i : newly) known[i] = 1;
    }
}

void check(int ok, const std::string& path) {
    if (ok == 0) throw std::runtime_error("cannot write " + path);
}

// Writes px through libpng; false when libpng reports an error (by longjmp, so this function
// keeps nothing that would need unwinding).
bool encodePng(png_structp png, png_infop info, std::FILE* file, const Pixels& px) {
    // libpng reports errors by longjmp to this point, where setjmp returns nonzero. This function
    // then returns false and leaves the cleanup to writePng.
    if (setjmp(png_jmpbuf(png)) != 0) return false;
    png_init_io(png, file);
    png_set_compression_level(png, 6);
    png_set_IHDR(png, info, static_cast<png_uint_32>(px.p_width), static_cast<png_uint_32>(px.p_height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < px.p_height; ++y) {
        // Rows are packed at width * 4 bytes, so row y starts at byte y * width * 4.
        png_write_row(png, &px.p_rgba[static_cast<std::size_t>(y) * px.p_width * 4]);
    }
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

// Converts, bleeds, opens the file, encodes, frees the libpng state and closes the file, in that
// order. It throws if the open, the encode or the close fails.
void writePng(Canvas& canvas, const std::string& path) {
    Pixels px = straightRgba(canvas);
    bleedIntoTransparent(px);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) throw std::runtime_error("cannot open " + path + " for writing");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    // The info struct is only created when the write struct exists. A null from either step makes
    // ok false before encodePng runs.
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    bool ok = png != nullptr && info != nullptr && encodePng(png, info, file, px);
    png_destroy_write_struct(&png, &info);
    // std::fclose is evaluated before ok is tested, so the file is closed whether or not encoding
    // succeeded.
    check(std::fclose(file) == 0 && ok, path);
}

void writeJpeg(Canvas& canvas, const std::string& path, int quality) {
    Pixels px = straightRgba(canvas);
    // Keeps only the first three bytes of each pixel. Transparent pixels, which straightRgba left
    // black, stay black here because this path does not bleed.
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(px.p_width) * px.p_height * 3);
    for (std::size_t i = 0, n = rgb.size() / 3; i < n; ++i) {
        for (int k = 0; k < 3; ++k) rgb[i * 3 + k] = px.p_rgba[i * 4 + k];
    }
    check(stbi_write_jpg(path.c_str(), px.p_width, px.p_height, 3, rgb.data(), quality), path);
}

void writeGreyJpeg(Canvas& canvas, const std::string& path, int quality) {
    Pixels px = straightRgba(canvas);
    std::vector<std::uint8_t> grey(static_cast<std::size_t>(px.p_width) * px.p_height);
    for (std::size_t i = 0; i < grey.size(); ++i) {
        const std::uint8_t* p = &px.p_rgba[i * 4];
        // The integer luma weights 77, 150 and 29 sum to 256, so the shift by 8 divides by 256 and
        // the added 128 rounds. White gives (255 * 256 + 128) >> 8 = 255.
        grey[i] = static_cast<std::uint8_t>((p[0] * 77u + p[1] * 150u + p[2] * 29u + 128u) >> 8);
    }
    check(stbi_write_jpg(path.c_str(), px.p_width, px.p_height, 1, grey.data(), quality), path);
}

}  // namespace picturegen
