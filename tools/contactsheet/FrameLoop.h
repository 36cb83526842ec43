// Frames of the production at still beats: the real start-up with the still clock, and the demo's
// own display action drawing each chosen beat, either through the framework's frame loop or one
// frame at a time from inside the start-up (for benchmarks and probes).
#pragma once

#include <functional>
#include <vector>

#include "Framework/OpenGL/Viewport.h"

// One frame drawn: the beat asked for and the part time x the timeline saw.
struct StillFrame {
    float sfr_beat;
    float sfr_x;
};

using FrameSink = std::function<void(const StillFrame&)>;

// Verifies the packed data (as the demo's entry does) and makes the data directory the working
// directory, where the cube's "Data/" lies. Call before opening the window.
void enterDataDirectory();

// Opens a window of `size`, runs the demo's start-up with the clock still at beats[0], then draws
// one frame a beat through the framework's frame loop (its reset and clear, the demo's display
// action), handing each to `sink` before the buffers swap (the back buffer holds the frame). After
// the last frame calls `done` and ends the process with status 0. Needs at least one beat.
[[noreturn]] void runStillFrames(WindowSize size, std::vector<float> beats, FrameSink sink, std::function<void()> done);

// Opens a window of `size`, runs the demo's start-up with the clock still at `beat`, then runs
// `work` inside the start-up action (the GL context is current) and ends the process with status
// 0 when it returns.
[[noreturn]] void runAfterStartUp(WindowSize size, float beat, std::function<void()> work);

// Inside runAfterStartUp's work: one whole frame at the beat, as the frame loop draws it (reset,
// clear, the demo's display action) and finished on the GPU; the buffers are not swapped.
StillFrame drawStillFrame(float beat);
