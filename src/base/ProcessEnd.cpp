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
    runActions();
    std::fflush(stdout);
    std::fflush(stderr);
    std::exit(status);
}
