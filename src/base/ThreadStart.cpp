// Starting threads through the one replaceable starter.
#include "base/ThreadStart.h"

#include <system_error>
#include <utility>

// Starts filled with a starter that builds a plain std::thread, so startThread works without
// setup; a test swaps it through set.
Slot<ThreadStarter> threadStarterVar("threadStarter",
                                     [](std::function<void()> body) { return std::thread(std::move(body)); });

std::thread startThread(std::function<void()> body) {
    try {
        return threadStarterVar.get()(std::move(body));
    } catch (const std::system_error& refusal) {
        // Only std::system_error is turned into DemoError; anything else the starter throws passes
        // unchanged.
        throw DemoError("cannot start a thread: " + refusal.code().message());
    }
}
