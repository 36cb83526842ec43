// The contact sheet: small frames in a grid, each labelled with its beat and the part that draws
// it, on one image.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Image.h"

// One rendered frame with what its label says.
struct SheetFrame {
    float sf_beat;
    std::string sf_part;
    RgbImage sf_image;  // the frame at any size; the sheet scales it down
};

// Thumbnail size and the number of columns of the grid.
inline constexpr int sheetThumbWidth = 240;
inline constexpr int sheetThumbHeight = 150;
inline constexpr int sheetColumns = 8;

// The label under a frame: its beat and part, e.g. "beat 32  partAtlas".
std::string sheetLabel(float beat, std::string_view part);
// Draws text into the image in the built-in bitmap font, top-left corner at (x, y), `scale`
// pixels a font unit.
void drawText(RgbImage& image, int x, int y, std::string_view text, int scale, std::uint8_t grey);
// The sheet of all frames, left to right and top to bottom, with a title line.
RgbImage composeSheet(const std::vector<SheetFrame>& frames, std::string_view title);
