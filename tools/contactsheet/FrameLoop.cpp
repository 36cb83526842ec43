// The still-beat frame loop over the demo's start-up and display action.
#include "FrameLoop.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <utility>

#include "Files/DataDir.h"
#include "Files/Packed.h"
#include "FixedClock.h"
#include "Framework/OpenGL/Base.h"
#include "demo/Startup.h"
#include "demo/Timeline.h"

namespace {

// This is the state shared between runStillFrames, which fills it once before the window opens,
// and displayNextBeat, which the framework calls each frame. ls_next is the index of the beat to
// draw next.
struct LoopState {
    std::vector<float> ls_beats;
    std::size_t ls_next = 0;
    FrameSink ls_sink;
    std::function<void()> ls_done;
};

Slot<LoopState> loopStateVar("stillLoopState");

// The clock goes in and is set before initDemo, so the start-up opens its audio on the fixed clock
// and sees this beat's position.
void startUpAt(float beat) {
    installFixedClock();
    setClockToBeat(beat);
    initDemo();
}

[[noreturn]] void openWindow(WindowSize size, const Action& startAction, Action displayAction) {
    const char* name = "contactsheet";
    // The demo receives one argument, this name, in place of the tool's own options.
    recordProgramArguments(1, &name);
    try {
        runFramework(size, "Brimvale", startAction, std::move(displayAction), {}, {}, {});
    } catch (const DemoError& error) {
        endRun(error);
    }
    // If runFramework returns, or endRun returns after an error, the process still ends with
    // status 0 as the [[noreturn]] declaration requires.
    std::exit(0);
}

void displayNextBeat() {
    LoopState& state = loopStateVar.getMut();
    // Once every beat is drawn, any further frames before the quit takes effect draw nothing.
    if (state.ls_next >= state.ls_beats.size()) return;
    const float beat = state.ls_beats[state.ls_next];
    const float x = setClockToBeat(beat);
    displayFrame();
    // This waits for the GPU so that the sink reads back a finished frame before the framework
    // swaps buffers.
    glFinish();
    state.ls_sink(StillFrame{beat, x});
    ++state.ls_next;
    // Beats past the end point raise the demo's quit request; the remaining beats still want drawing.
    quitFlagVar.set(false);
    if (state.ls_next == state.ls_beats.size()) {
        // Only after the last frame: `done` runs, stdout is flushed so every printed line gets out
        // before the exit, and a quit is requested.
        state.ls_done();
        std::fflush(stdout);
        requestQuit();
    }
}

}  // namespace

void enterDataDirectory() {
    initPack();
    std::filesystem::current_path(dataDir.get());
}

void runStillFrames(WindowSize size, std::vector<float> beats, FrameSink sink, std::function<void()> done) {
    // front() needs at least one beat. main guarantees this, because parseOptions demands beats or
    // --sheet, and --sheet alone adds 112.
    const float first = beats.front();
    // The state must be in place before the window opens, because displayNextBeat reads it from
    // the first frame.
    loopStateVar.set(LoopState{std::move(beats), 0, std::move(sink), std::move(done)});
    openWindow(
        size, [first] { startUpAt(first); }, displayNextBeat);
}

void runAfterStartUp(WindowSize size, float beat, std::function<void()> work) {
    openWindow(
        size,
        [beat, work = std::move(work)] {
            startUpAt(beat);
            work();
            std::fflush(stdout);
            // The process ends inside the start action, so the empty display action never draws.
            std::exit(0);
        },
        [] {});
}

StillFrame drawStillFrame(float beat) {
    const float x = setClockToBeat(beat);
    // The reset and clear repeat what the frame loop does before the display action, so this frame
    // starts from the same state.
    resetFrameState();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    displayFrame();
    glFinish();
    return StillFrame{beat, x};
}
