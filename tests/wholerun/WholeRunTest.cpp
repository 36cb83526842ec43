// The production played from start to end as a user runs it, with SDL's disk audio driver
// writing everything it plays to a file: the run ends by itself with status 0 and its four lines,
// and the music written when it ends is the 102.46 s the end point of the clock stands for.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "platform/sdl/OggDecoder.h"

namespace {

constexpr double framesPerSecond = 44100.0;
// The end point: music position 102461.54 ms.
constexpr double endSeconds = 102.46154;

std::vector<std::uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Index of the first stereo frame with a sample other than 0; the count when there is none.
std::size_t firstSoundingFrame(const std::int16_t* samples, std::size_t frames) {
    for (std::size_t i = 0; i < frames * 2; ++i) {
        if (samples[i] != 0) return i / 2;
    }
    return frames;
}

TEST(WholeRun, PlaysToItsOwnEndAtTheEndPointOfTheMusic) {
    const std::string binDir = BRIMVALE_BIN_DIR;
    const std::vector<std::uint8_t> ogg = readBytes(binDir + "/zene.ogg");
    const auto decoded = ogg::decodeOggVorbis(ogg);
    ASSERT_TRUE(std::holds_alternative<ogg::DecodedMusic>(decoded));
    const std::vector<std::int16_t>& music = std::get<ogg::DecodedMusic>(decoded).dm_samples;
    const std::size_t musicLead = firstSoundingFrame(music.data(), music.size() / 2);
    ASSERT_LT(musicLead, framesPerSecond) << "the music sounds within its first second";

    const std::string base = testing::TempDir() + "whole_run_" + std::to_string(getpid());
    const std::string command = "cd '" + binDir + "' && SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + base +
                                ".raw' ./demo >'" + base + ".out' 2>/dev/null";
    const int wait = std::system(command.c_str());
    std::ifstream outFile(base + ".out");
    const std::string out((std::istreambuf_iterator<char>(outFile)), std::istreambuf_iterator<char>());
    const std::vector<std::uint8_t> written = readBytes(base + ".raw");
    std::remove((base + ".out").c_str());
    std::remove((base + ".raw").c_str());

    ASSERT_TRUE(WIFEXITED(wait));
    EXPECT_EQ(WEXITSTATUS(wait), 0) << out;
    std::istringstream lines(out);
    std::string line;
    std::vector<std::string> seen;
    while (std::getline(lines, line)) seen.push_back(line);
    ASSERT_EQ(seen.size(), 4u) << out;
    EXPECT_EQ(seen[0], "oke");
    EXPECT_EQ(seen[1].rfind("playing @ ", 0), 0u);
    EXPECT_EQ(seen[2].rfind("window resolution = (", 0), 0u);
    EXPECT_EQ(seen[3], "shaders linked ok");

    // The output runs from the moment the device opens, silent until the music starts: the music
    // written is what follows its first sounding frame, less the music's own quiet lead.
    const std::size_t frames = written.size() / 4;
    const auto* samples = reinterpret_cast<const std::int16_t*>(written.data());
    const std::size_t sounding = firstSoundingFrame(samples, frames);
    ASSERT_LT(sounding, frames) << "some music was written";
    const double musicSeconds = static_cast<double>(frames - (sounding - musicLead)) / framesPerSecond;
    std::printf("music written when the run ended: %.3f s (end point %.3f s)\n", musicSeconds, endSeconds);
    // The clock runs half an output period (1024 frames) ahead of what was handed over, and one
    // output period may be handed over after the last frame: the run ends within a frame of the
    // end point when the music written lies within that slack and one frame of 50 ms.
    EXPECT_GE(musicSeconds, endSeconds - 512.0 / framesPerSecond);
    EXPECT_LE(musicSeconds, endSeconds + 1024.0 / framesPerSecond + 0.05);
}

}  // namespace
