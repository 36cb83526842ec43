// Frames of the production as the contact sheet program writes them, and measures of their
// pixels in the 2-D frame's coordinates, for the pixel tests of the parts.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace contactshots {

// One frame as the contact sheet wrote it: RGB, top row first.
struct Shot {
    int sh_width = 0;
    int sh_height = 0;
    std::vector<unsigned char> sh_rgb;
};

// Brightness of the pixels in a rectangle, over every channel of every pixel.
struct Brightness {
    double br_mean;
    int br_max;
    int br_min;
};

// Per-channel means and extremes of the pixels in a rectangle.
struct ChannelStats {
    double cs_mean[3];
    int cs_min[3];
    int cs_max[3];
};

// One run of the contact sheet program: its exit, what it printed, the frames by beat.
struct ContactRun {
    bool cr_exitedWithZero = false;
    std::vector<std::string> cr_lines;
    std::map<float, Shot> cr_shots;
};

// The pixels of an image file, `channels` bytes each, rows top down; none (0 x 0) when it cannot be
// read.
std::vector<unsigned char> loadImageBytes(const std::string& path, int channels, int& width, int& height);
// Loads an 8-bit PNG or JPEG as RGB; an empty shot when it cannot be read.
Shot loadShot(const std::string& path);
// Pixel columns and rows [x0, x1) x [y0, y1) of the image.
Brightness pixelBrightness(const Shot& shot, int x0, int y0, int x1, int y1);
// A rectangle of the 2-D frame (x from -1 to 1, y from -0.625 to 0.625, y upwards) of an 8:5 shot.
Brightness frameBrightness(const Shot& shot, float left, float bottom, float right, float top);
ChannelStats frameChannels(const Shot& shot, float left, float bottom, float right, float top);
Brightness wholeFrame(const Shot& shot);
// The pixel (column, row) of a 2-D frame point of an 8:5 shot.
int frameColumn(const Shot& shot, float x);
int frameRow(const Shot& shot, float y);

// Runs the contact sheet program once at the size and loads the frames of every beat; a failed
// run or a frame it did not write is a test failure.
ContactRun runContactSheet(const std::string& size, const std::vector<float>& beats);
// The frames of one run, for tests that need only the pictures.
std::map<float, Shot> renderShots(const std::string& size, const std::vector<float>& beats);

}  // namespace contactshots
