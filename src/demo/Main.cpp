// Entry of the production: verify the packed data, then run the framework with the start-up
// action, the display action and the keyboard handler; a start-up failure, or any exception that
// reaches here (memory running out), ends the run with its one line.
#include "Files/Packed.h"
#include "Framework/OpenGL/Base.h"
#include "demo/Startup.h"
#include "demo/Timeline.h"

namespace {

// Opens the full-screen window titled "Brimvale" and never returns in normal operation.
void startDemo() {
    watchForQuit(quitPastEndPoint);
    runFramework(std::nullopt, "Brimvale", initDemo, displayFrame, keyboardCallback, {}, {});
}

}  // namespace

int main(int argc, char** argv) {
    try {
        recordProgramArguments(argc, argv);
        initPack();
        startDemo();
    } catch (const std::exception& failure) {
        endRun(failure);
    }
    return 0;
}
