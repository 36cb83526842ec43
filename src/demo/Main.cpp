// Entry of the production: verify the packed data, then run the framework with the start-up
// action, the display action and the keyboard handler; a start-up failure, or any exception that
// reaches here (memory running out), ends the run with its one line.
#include "Files/Packed.h"
#include "Framework/OpenGL/Base.h"
#include "demo/Startup.h"
#include "demo/Timeline.h"
#include "platform/StandardStreams.h"

namespace {

// Opens the full-screen window titled "Brimvale" and never returns in normal operation.
void startDemo() {
    watchForQuit(quitPastEndPoint);
    runFramework(std::nullopt, "Brimvale", initDemo, displayFrame, keyboardCallback, {}, {});
}

}  // namespace

int main(int argc, char** argv) {
    // Before anything is opened: a closed standard output would otherwise be the display
    // connection, and the status lines would be written into it. And before the first line: a
    // reader already gone ("demo | true") must not end the run at "oke".
    openMissingStandardStreams();
    ignoreLostReaders();
    try {
        recordProgramArguments(argc, argv);
        initPack();
        startDemo();
    } catch (const std::exception& failure) {
        endRun(failure);
    }
    return 0;
}
