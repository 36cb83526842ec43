// A frame of the production allocates nothing: the display action with its two clock reads, and
// a frame's worth of the kit's operations, once their first use has made what the run keeps.
// Every allocation of this test program goes through the counting operator new below.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "CountingNew.h"
#include "Framework/OpenGL/Base.h"
#include "GlHarness.h"
#include "KitResources.h"
#include "audio/Audio.h"
#include "demo/Timeline.h"
#include "demo/kit/HueShapes.h"
#include "demo/kit/Misztikum.h"
#include "demo/kit/NoiseQuad.h"
#include "demo/kit/Overlays.h"
#include "demo/kit/Passes.h"
#include "demo/kit/Picture.h"
#include "demo/kit/Quads.h"
#include "demo/kit/VideoFilter.h"
#include "platform/AudioLibrary.h"

namespace {

// The music position the stand-in library reports, in bytes of 16-bit stereo frames.
std::atomic<std::uint64_t> positionBytes{0};

void setPositionMs(double ms) { positionBytes = static_cast<std::uint64_t>(ms * 44.1) * 4; }

void kitFrame(float x) {
    const PartTime p = partTimeOf(x);
    defaultDrawState();
    drawPicture("Vendolin_szkroller2.jpg", 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.625f);
    partColor(p, 1.0f);
    blendedShapes(p, p.pt_frac4, 0.7f);
    misztikumPicture(x, p.pt_frac8);
    blur16Pass(0.5f, 0.3f);
    recordedBlur(x);
    hajnaliDesatPass(0.3f, 0.2f);
    invCopyPass();
    randomVideofilter(x, 0.4f, 2.0f);
    defaultDrawState();
    blackOverlay(0.3f);
    colourOverlay({1.0f, 0.5f, 0.0f}, 0.5f, 0.5f);
    whiteOverlay(0.1f);
    noiseQuad(x);
}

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
