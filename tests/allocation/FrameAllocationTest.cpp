// A frame of the production allocates nothing: the display action with its two clock reads, and
// a frame's worth of the kit's operations, once their first use has made what the run keeps.
// Every allocation of this test program goes through the counting operator new below.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "CountingNew.h"
#include "Framework/OpenGL/Base.h"
#include "Framework/OpenGL/Shader.h"
#include "GlHarness.h"
#include "KitFrame.h"
#include "KitResources.h"
#include "audio/Audio.h"
#include "demo/Timeline.h"
#include "platform/AudioLibrary.h"

namespace {

// The music position the stand-in library reports, in bytes of 16-bit stereo frames.
std::atomic<std::uint64_t> positionBytes{0};

void setPositionMs(double ms) { positionBytes = static_cast<std::uint64_t>(ms * 44.1) * 4; }

TEST(FrameAllocation, DisplayActionAndKitAllocateNothingPerFrame) {
    glharness::resetGlState();
    kittest::prepareKitResources();
    const AudioLibrary saved = audioLibrary.get();
    AudioLibrary clock = saved;
    clock.BASS_ChannelGetPosition = [](AudioHandle) -> std::uint64_t { return positionBytes.load(); };
    audioLibrary.set(clock);
    musicStream.set(7);

    // Before beat 0, in the drawn window past the schedule (beats 216 to 222: the display action
    // and the timeline run, no part is called) and past the end point; the parts' own frames are
    // counted by the parts' probe, which starts the whole production. Each frame is drawn twice
    // before it is counted: the first use of a state combination lets the GL driver compile and
    // keep code for it (with allocations of its own), which a run does once, not every frame.
    for (const double ms : {999.0, 101000.0, 101300.0, 103000.0}) {
        setPositionMs(ms);
        const float x = partTimeXAt(static_cast<float>(ms));
        for (int warm = 0; warm < 2; ++warm) {
            displayFrame();
            kitFrame(x);
        }
        const long before = static_cast<long>(allocationCount());
        displayFrame();
        kitFrame(x);
        EXPECT_EQ(static_cast<long>(allocationCount()) - before, 0) << "at " << ms << " ms";
    }
    quitFlagVar.set(false);
    audioLibrary.set(saved);
    musicStream.set(0);
    useNoProgram();
    glharness::resetGlState();
}

}  // namespace
