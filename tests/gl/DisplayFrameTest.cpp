// The display action on a clock held at chosen positions: it draws only while the beat lies in
// [0, 222), and it asks to quit past the end point in every frame, drawn or not, as the quit
// watch does between frames.
#include <gtest/gtest.h>

#include <cstdint>

#include "Framework/OpenGL/Base.h"
#include "GlHarness.h"
#include "audio/Audio.h"
#include "demo/Timeline.h"
#include "platform/AudioLibrary.h"

namespace {

// The stream position the stand-in library reports, in bytes of 16-bit stereo frames.
Slot<std::uint64_t> heldPositionBytes("heldPositionBytes", 0);

void holdClockAtMs(double ms) { heldPositionBytes.set(static_cast<std::uint64_t>(ms * 44.1) * 4); }

// Whether a frame drew: the timeline leaves the 2-D frame as the projection (y scaled by 1 / 0.625).
bool drewTheFrame() { return glharness::matrix(GL_PROJECTION_MATRIX)[5] == 1.6f; }

TEST(DisplayFrame, DrawsInsideTheDrawingWindowAndQuitsPastTheEndPointDrawnOrNot) {
    glharness::resetGlState();
    windowSizeVar.set({glharness::windowWidth, glharness::windowHeight});
    const AudioLibrary saved = audioLibrary.get();
    const int savedLatency = latencyFrames.get();
    AudioLibrary clock = saved;
    clock.BASS_ChannelGetPosition = [](AudioHandle) { return heldPositionBytes.get(); };
    audioLibrary.set(clock);
    musicStream.set(7);
    latencyFrames.set(0);

    // Beat 222 lies at 103461.54 ms, the end point at 102461.54 ms (beat 219.83). Positions where
    // a part is scheduled are left to the part tests: here the timeline runs with nothing to call.
    const struct {
        double ms;
        bool draws;
        bool quits;
    } cases[] = {
        {0.0, false, false},    {999.0, false, false},   {102461.0, true, false}, {102462.0, true, true},
        {103461.0, true, true}, {103462.0, false, true}, {200000.0, false, true},
    };
    for (const auto& c : cases) {
        holdClockAtMs(c.ms);
        quitFlagVar.set(false);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        displayFrame();
        EXPECT_EQ(drewTheFrame(), c.draws) << c.ms << " ms";
        EXPECT_EQ(quitFlagVar.get(), c.quits) << c.ms << " ms";

        quitFlagVar.set(false);
        quitPastEndPoint();
        EXPECT_EQ(quitFlagVar.get(), c.quits) << "the quit watch at " << c.ms << " ms";
    }
    quitFlagVar.set(false);
    latencyFrames.set(savedLatency);
    audioLibrary.set(saved);
    musicStream.set(0);
    glharness::resetGlState();
}

}  // namespace
