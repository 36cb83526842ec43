// Allocation probe: runs the demo's start-up with the clock held still, then draws each beat given
// on the command line three times and prints how many heap allocations the third frame made,
// one line "beat <beat> part <x> allocations <n>" a beat, and then how often one more frame's
// display action asked the audio library for the music position, "beat <beat> clock reads <n>".
// A gl test starts it under Xvfb.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "CountingNew.h"
#include "FixedClock.h"
#include "FrameLoop.h"
#include "Framework/OpenGL/Base.h"
#include "audio/Audio.h"
#include "demo/Timeline.h"
#include "platform/AudioLibrary.h"

namespace {

// The still clock's position query, and how often it has been asked through the counting one.
std::atomic<std::uint64_t(AUDIO_LIBRARY_CALL*)(AudioHandle)> stillPosition{nullptr};
std::atomic<int> clockReads{0};

// The display action's clock reads for one frame at beat (the clock already put there).
int clockReadsOfFrame(float beat) {
    setClockToBeat(beat);
    AudioLibrary counting = audioLibrary.get();
    stillPosition = counting.BASS_ChannelGetPosition;
    counting.BASS_ChannelGetPosition = [](AudioHandle handle) {
        ++clockReads;
        return stillPosition.load()(handle);
    };
    const AudioLibrary still = audioLibrary.get();
    audioLibrary.set(counting);
    clockReads = 0;
    displayFrame();
    const int reads = clockReads.load();
    audioLibrary.set(still);
    quitFlagVar.set(false);
    return reads;
}

}  // namespace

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
            std::printf("beat %g clock reads %d\n", static_cast<double>(beat), clockReadsOfFrame(beat));
        }
    });
}
