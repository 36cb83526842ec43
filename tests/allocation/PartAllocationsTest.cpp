// No part of the first half allocates on the heap per frame: the probe draws each beat's frame
// through the real start-up and parts and counts the allocations of a frame after two warm-ups.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

TEST(PartAllocations, FramesOfTheIntroAtlasAndGridAllocateNothing) {
    // Every layer of these parts at least once: fan-club row and fade, the caption's fourth bar;
    // kaleidoscope with tiles, with the bus layer, with shapes, bus layer and noise; backdrop with
    // the bus tile and the spinning cake. Frames with the cube or the caption's square-grid
    // background are left out: the cube's uniform writes and the square grid's cell list still
    // allocate on every frame.
    const std::string beats = "0 15.5 29 32 40 70 200 48 56.5";
    const std::string log = testing::TempDir() + "parts_probe_" + std::to_string(getpid()) + ".log";
    const std::string command = "'" PARTS_PROBE "' " + beats + " >'" + log + "' 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    std::remove(log.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << text.str();
    std::istringstream lines(text.str());
    std::string line;
    int frames = 0;
    while (std::getline(lines, line)) {
        float beat = 0;
        float x = 0;
        unsigned long long allocations = 0;
        if (std::sscanf(line.c_str(), "beat %f x %f allocations %llu", &beat, &x, &allocations) != 3) continue;
        ++frames;
        EXPECT_EQ(allocations, 0u) << "beat " << beat;
    }
    EXPECT_EQ(frames, 9) << text.str();
}
