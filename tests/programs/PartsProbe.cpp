// Allocation probe: runs the demo's start-up with the clock held still, then draws each beat given
// on the command line three times and prints how many heap allocations the third frame made,
// one line "beat <beat> part <x> allocations <n>" a beat. A gl test starts it under Xvfb.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "CountingNew.h"
#include "FrameLoop.h"

int main(int argc, char** argv) {
    std::vector<float> beats;
    for (int i = 1; i < argc; ++i) beats.push_back(std::strtof(argv[i], nullptr));
    if (beats.empty()) return 2;
    enterDataDirectory();
    runAfterStartUp(WindowSize{320, 200}, beats.front(), [beats] {
        for (const float beat : beats) {
            // Two frames first: whatever a beat needs only once (a cursor finding its place in a
            // recording, a cache) is not per-frame work.
            drawStillFrame(beat);
            drawStillFrame(beat);
            const std::uint64_t before = allocationCount();
            const StillFrame frame = drawStillFrame(beat);
            const std::uint64_t after = allocationCount();
            std::printf("beat %g x %g allocations %llu\n", static_cast<double>(beat), static_cast<double>(frame.sfr_x),
                        static_cast<unsigned long long>(after - before));
        }
    });
}
