// Every thread the program starts is started here: a thread the system refuses (too few
// processes allowed, too little memory for its stack) becomes one failure line, and a test can
// refuse one on purpose.
#pragma once

#include <functional>
#include <thread>

#include "base/Slot.h"

// Starts a thread running the body it is given, or raises std::system_error as std::thread does.
using ThreadStarter = std::function<std::thread(std::function<void()>)>;

// What startThread starts threads with: std::thread from program start; tests put in one that
// refuses.
extern Slot<ThreadStarter> threadStarterVar;

// Starts a thread running `body`. A refused thread raises DemoError("cannot start a thread:
// <the system's reason>") of the start-up kind, and nothing is left running.
std::thread startThread(std::function<void()> body);
