// Contact sheet layout and labels; the labels use stb's tiny built-in font (filled rectangles),
// so the sheet needs no font files.
#include "Sheet.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "stb_easy_font.h"

namespace {

// This gap lies around the sheet and after each thumbnail, both across and down.
constexpr int margin = 8;
// This is the band under each thumbnail that holds its label.
constexpr int labelHeight = 26;
// This is the band at the top that holds the title.
constexpr int titleHeight = 40;

}  // namespace

std::string sheetLabel(float beat, std::string_view part) {
    char number[32];
    // Whole beats print with no fraction: 32 gives "32", while 15.99 gives "15.99". A fraction
    // always shows two decimals.
    if (beat == std::floor(beat)) {
        std::snprintf(number, sizeof number, "%d", static_cast<int>(beat));
    } else {
        std::snprintf(number, sizeof number, "%.2f", static_cast<double>(beat));
    }
    // An empty part name, which partName returns for ScheduledPart::None, shows as "(nothing)".
    // Two spaces separate the beat from the part.
    return "beat " + std::string(number) + "  " + std::string(part.empty() ? "(nothing)" : part);
}

void drawText(RgbImage& image, int x, int y, std::string_view text, int scale, std::uint8_t grey) {
    // The font call takes a zero-terminated C string, which a string_view need not be.
    std::string zeroTerminated(text);
    // 270 bytes a character at most, as the font's documentation gives.
    std::vector<char> quads(zeroTerminated.size() * 270 + 64);
    // The return value is the number of quads written into `quads`.
    const int count =
        stb_easy_font_print(0.0f, 0.0f, zeroTerminated.data(), nullptr, quads.data(), static_cast<int>(quads.size()));
    // Each quad is four vertices of 16 bytes (x, y, z floats and a colour); its corners 0 and 2
    // are opposite.
    for (int q = 0; q < count; ++q) {
        // Vertex 0 starts at float 0 and vertex 2 at byte 32, which is float 8. So v[0], v[1] and
        // v[8], v[9] give two opposite corners.
        const auto* v = reinterpret_cast<const float*>(quads.data() + static_cast<std::size_t>(q) * 64);
        const int x0 = x + static_cast<int>(v[0]) * scale;
        const int y0 = y + static_cast<int>(v[1]) * scale;
        const int x1 = x + static_cast<int>(v[8]) * scale;
        // Font units are truncated to int and then multiplied, so each quad becomes a solid
        // rectangle `scale` times larger. At scale 3, a quad one unit wide covers 3 pixels.
        const int y1 = y + static_cast<int>(v[9]) * scale;
        for (int py = y0; py < y1; ++py) {
            // Rectangles are clipped pixel by pixel, so text running past an edge is cut rather
            // than wrapping.
            if (py < 0 || py >= image.img_height) continue;
            for (int px = x0; px < x1; ++px) {
                if (px < 0 || px >= image.img_width) continue;
                std::uint8_t* p = &image.img_pixels[(static_cast<std::size_t>(py) * image.img_width + px) * 3];
                p[0] = p[1] = p[2] = grey;
            }
        }
    }
}

RgbImage composeSheet(const std::vector<SheetFrame>& frames, std::string_view title) {
    const int count = static_cast<int>(frames.size());
    // This is ceiling division: 112 frames over 8 columns give 14 rows, and 9 frames give 2.
    const int rows = (count + sheetColumns - 1) / sheetColumns;
    const int cellWidth = sheetThumbWidth + margin;
    const int cellHeight = sheetThumbHeight + labelHeight + margin;
    RgbImage sheet =
        blankImage(margin + sheetColumns * cellWidth, titleHeight + rows * cellHeight + margin, 40, 40, 44);
    drawText(sheet, margin, 8, title, 3, 235);
    for (int i = 0; i < count; ++i) {
        const int x = margin + (i % sheetColumns) * cellWidth;
        const int y = titleHeight + (i / sheetColumns) * cellHeight;
        const SheetFrame& frame = frames[static_cast<std::size_t>(i)];
        // Frames kept by main are already thumbnail-sized. Scaling to the same size makes each box
        // exactly one source pixel, so the copy is unchanged.
        paste(sheet, scaledDown(frame.sf_image, sheetThumbWidth, sheetThumbHeight), x, y);
        // The label sits 4 pixels below the thumbnail, at scale 2, inside the label band.
        drawText(sheet, x + 2, y + sheetThumbHeight + 4, sheetLabel(frame.sf_beat, frame.sf_part), 2, 220);
    }
    return sheet;
}
