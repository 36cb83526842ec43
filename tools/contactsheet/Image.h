// Frames as the contact sheet keeps them: 8-bit RGB pixels, top row first, read back from the
// window and written out as PNG files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct RgbImage {
    int img_width = 0;
    int img_height = 0;
    std::vector<std::uint8_t> img_pixels;  // 3 bytes a pixel, rows top to bottom, no padding
};

// An image of the given size filled with one colour.
RgbImage blankImage(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b);
// The whole current GL read buffer (the back buffer before the swap) as an image.
RgbImage readWindow(int width, int height);
// The image scaled to the given size, each target pixel the mean of the source pixels it covers.
RgbImage scaledDown(const RgbImage& source, int width, int height);
// Copies `part` into `target` with its top-left corner at (x, y), clipped to the target.
void paste(RgbImage& target, const RgbImage& part, int x, int y);
// Writes the image as an 8-bit RGB PNG: nothing when written, otherwise the reason it was not.
std::optional<std::string> writePng(const RgbImage& image, const std::string& path);
