// Runs the contact sheet program for the pixel tests and measures the frames it writes.
#include "ContactShots.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "stb_image.h"

namespace contactshots {

namespace fs = std::filesystem;

// Asks stb_image to convert to `channels` bytes per pixel whatever the file stores, so `stored` is
// read but unused; on failure the sizes are zeroed and the result is empty, so callers test
// emptiness.
std::vector<unsigned char> loadImageBytes(const std::string& path, int channels, int& width, int& height) {
    int stored = 0;
    unsigned char* data = stbi_load(path.c_str(), &width, &height, &stored, channels);
    if (data == nullptr) {
        width = 0;
        height = 0;
        return {};
    }
    // The size is computed in std::size_t; the bytes are copied so that stb's buffer can be freed
    // at once.
    std::vector<unsigned char> bytes(data, data + static_cast<std::size_t>(width) * height * channels);
    stbi_image_free(data);
    return bytes;
}

Shot loadShot(const std::string& path) {
    Shot shot;
    shot.sh_rgb = loadImageBytes(path, 3, shot.sh_width, shot.sh_height);
    return shot;
}

namespace {

// Clamps the rectangle to the image; min starts at 255 and max at 0, so an empty or off-image
// rectangle answers mean 0, min 255, max 0.
ChannelStats pixelChannels(const Shot& shot, int x0, int y0, int x1, int y1) {
    ChannelStats stats{{0, 0, 0}, {255, 255, 255}, {0, 0, 0}};
    double sum[3] = {0, 0, 0};
    long count = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, shot.sh_height); ++y) {
        for (int x = std::max(x0, 0); x < std::min(x1, shot.sh_width); ++x) {
            for (int c = 0; c < 3; ++c) {
                // Row-major, three bytes per pixel: pixel (x, y) starts at (y * width + x) * 3.
                const int v = shot.sh_rgb[(static_cast<std::size_t>(y) * shot.sh_width + x) * 3 + c];
                sum[c] += v;
                stats.cs_min[c] = std::min(stats.cs_min[c], v);
                stats.cs_max[c] = std::max(stats.cs_max[c], v);
            }
            ++count;
        }
    }
    for (int c = 0; c < 3; ++c) stats.cs_mean[c] = count > 0 ? sum[c] / static_cast<double>(count) : 0.0;
    return stats;
}

}  // namespace

Brightness pixelBrightness(const Shot& shot, int x0, int y0, int x1, int y1) {
    const ChannelStats stats = pixelChannels(shot, x0, y0, x1, y1);
    // Averages the three channel means, and takes the highest channel maximum and the lowest
    // channel minimum.
    return Brightness{(stats.cs_mean[0] + stats.cs_mean[1] + stats.cs_mean[2]) / 3.0,
                      std::max({stats.cs_max[0], stats.cs_max[1], stats.cs_max[2]}),
                      std::min({stats.cs_min[0], stats.cs_min[1], stats.cs_min[2]})};
}

// Maps x from -1..1 onto 0..width: with width 320, x = 0 gives column 160 and x = 1 gives 320, one
// past the last column, as an exclusive bound.
int frameColumn(const Shot& shot, float x) { return static_cast<int>(std::lround((x + 1.0f) * 0.5f * shot.sh_width)); }

// Flips y, because row 0 is the top: y = 0.625 gives row 0, and with height 200, y = 0 gives row
// 100.
int frameRow(const Shot& shot, float y) { return static_cast<int>(std::lround((0.625f - y) / 1.25f * shot.sh_height)); }

// Top becomes the smaller row, so it is passed as y0 and bottom as y1.
Brightness frameBrightness(const Shot& shot, float left, float bottom, float right, float top) {
    return pixelBrightness(shot, frameColumn(shot, left), frameRow(shot, top), frameColumn(shot, right),
                           frameRow(shot, bottom));
}

ChannelStats frameChannels(const Shot& shot, float left, float bottom, float right, float top) {
    return pixelChannels(shot, frameColumn(shot, left), frameRow(shot, top), frameColumn(shot, right),
                         frameRow(shot, bottom));
}

Brightness wholeFrame(const Shot& shot) { return pixelBrightness(shot, 0, 0, shot.sh_width, shot.sh_height); }

ContactRun runContactSheet(const std::string& size, const std::vector<float>& beats) {
    // The process id in the name keeps concurrent test processes from sharing an output folder.
    const fs::path out = fs::path(testing::TempDir()) / ("contact_shots_" + size + "_" + std::to_string(getpid()));
    const std::string log = out.string() + ".log";
    std::string command = "'" CONTACT_SHEET "' --size ";
    command.append(size).append(" --out '").append(out.string()).append("'");
    for (const float beat : beats) command.append(" ").append(std::to_string(beat));
    command.append(" >'").append(log).append("' 2>&1");
    const int status = std::system(command.c_str());
    ContactRun run;
    run.cr_exitedWithZero = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::ifstream lines(log);
    for (std::string line; std::getline(lines, line);) run.cr_lines.push_back(line);
    if (!run.cr_exitedWithZero) {
        ADD_FAILURE() << "contact sheet failed: " << command;
    } else {
        for (const float beat : beats) {
            char name[48];
            // Beat 2.5 gives "beat-002.50.png".
            std::snprintf(name, sizeof name, "beat-%06.2f.png", static_cast<double>(beat));
            run.cr_shots[beat] = loadShot((out / name).string());
            EXPECT_FALSE(run.cr_shots[beat].sh_rgb.empty()) << name;
        }
    }
    // The output and log are removed whether or not the run succeeded; the frames already live in
    // memory.
    fs::remove_all(out);
    fs::remove(log);
    return run;
}

std::map<float, Shot> renderShots(const std::string& size, const std::vector<float>& beats) {
    return runContactSheet(size, beats).cr_shots;
}

}  // namespace contactshots
