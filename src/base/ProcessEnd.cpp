// The actions registered here stop what runs beside the program's own thread. They must run
// before static destructors free what those threads read, so endProcess runs them before it calls
// exit, and an atexit guard runs them on exits that bypass endProcess.
#include "base/ProcessEnd.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

// A fixed table, not a container: it must stay intact however late in the exit it is read.
constexpr int maxActions = 8;
void (*actions[maxActions])() = {};
int actionCount = 0;
std::atomic<bool> actionsRun{false};

void runActions() {
    if (actionsRun.exchange(true)) return;
    for (int i = actionCount - 1; i >= 0; --i) actions[i]();
}

// What every end of the process does first. The output goes out before the actions: an action
// that hangs or crashes (an audio driver's teardown) must not take the run's last lines with it.
void finishOutput() {
    std::fflush(stdout);
    std::fflush(stderr);
    runActions();
}

}  // namespace

void atProcessEnd(void (*action)()) {
    if (actionCount == 0) std::atexit(runActions);
    if (actionCount == maxActions) {
        std::fputs("too many actions registered to run at the end of the process\n", stderr);
        std::abort();
    }
    actions[actionCount++] = action;
}

void endProcess(int status) {
    finishOutput();
    std::exit(status);
}

void endProcessWithoutExitHandlers(int status) {
    finishOutput();
    // Nothing is buffered after the flush above unless an action printed: it still goes out.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
}
