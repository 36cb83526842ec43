// No part allocates on the heap per frame: the probe draws each beat's frame
// through the real start-up and parts and counts the allocations of a frame after two warm-ups.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>

#include "../support/FileText.h"
#include "demo/Timeline.h"

namespace {

// What the parts probe prints for the beats, or "" (after a failure naming its output) when it
// does not end with status 0.
std::string probeOutput(const std::string& beats) {
    const std::string log = testing::TempDir() + "parts_probe_" + std::to_string(getpid()) + ".log";
    const std::string command = "'" PARTS_PROBE "' " + beats + " >'" + log + "' 2>&1";
    const int status = std::system(command.c_str());
    const std::string text = fileText(log);
    std::remove(log.c_str());
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return text;
    ADD_FAILURE() << text;
    return "";
}

}  // namespace

TEST(PartAllocations, FramesOfEveryPartAllocateNothing) {
    // Every layer of every part at least once (beats; the part time x is beat - 16). Intro: the
    // fan-club row and fade, the caption's fourth bar, the caption over the square-grid backdrop.
    // Atlas: kaleidoscope with tiles, with the bus layer, with shapes and cube, with shapes, bus
    // layer and noise. Grid: backdrop with the bus tile and the spinning cake, with the cube and
    // flash. Cube1: the scroller with its stars, its cake, misztikum with the cube, the goat.
    // Cube2: shapes with the dice, the goat, the strong grade. Dice: its flight and ghosts.
    // Finale: small and full dino.
    const std::string beats =
        "0 15.5 29 18.5 32 40 70 165 200 48 56.5 145 80.5 82.5 98.5 103.5 114.5 119.5 140.5 176.25 182.5 "
        "208.25 215.5";
    const std::string text = probeOutput(beats);
    ASSERT_FALSE(text.empty());
    std::istringstream lines(text);
    std::string line;
    int frames = 0;
    std::set<ScheduledPart> parts;
    while (std::getline(lines, line)) {
        float beat = 0;
        float x = 0;
        unsigned long long allocations = 0;
        if (std::sscanf(line.c_str(), "beat %f x %f allocations %llu", &beat, &x, &allocations) != 3) continue;
        ++frames;
        parts.insert(scheduledPartAt(x));
        EXPECT_EQ(allocations, 0u) << "beat " << beat;
    }
    EXPECT_EQ(frames, 23) << text;
    EXPECT_EQ(parts.size(), 7u) << "frames of every scheduled part";
    EXPECT_EQ(parts.count(ScheduledPart::None), 0u);
}

TEST(PartAllocations, AFrameOfEveryPartReadsTheClockTwice) {
    // The display action reads the music position once and the timeline once more; whatever the
    // part reads on the clock (recorded values, the cube, the passes) it takes from its PartTime.
    // One beat of each part: intro, atlas with the kaleidoscope, grid, both cube parts, dice, finale.
    const std::string text = probeOutput("20 32 48 82.5 114.5 176.25 208.25");
    ASSERT_FALSE(text.empty());
    std::istringstream lines(text);
    std::string line;
    int frames = 0;
    while (std::getline(lines, line)) {
        float beat = 0;
        int reads = 0;
        if (std::sscanf(line.c_str(), "beat %f clock reads %d", &beat, &reads) != 2) continue;
        ++frames;
        EXPECT_EQ(reads, 2) << "beat " << beat;
    }
    EXPECT_EQ(frames, 7) << text;
}
