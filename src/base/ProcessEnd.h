// How the process ends. Every exit of the program comes through endProcess, and the actions that
// must run before anything is torn down (stopping the audio output's thread) run on every path.
#pragma once

// Registers an action that runs once before the process ends, newest first: through endProcess,
// and through any plain exit() (a library's own, a return from main) by an atexit guard.
void atProcessEnd(void (*action)());

// Flushes standard output and standard error, runs the registered actions, and ends the process
// with `status`.
[[noreturn]] void endProcess(int status);

// As endProcess, but neither the libraries' exit handlers nor the static destructors run: for a
// process whose window-system connection is lost or whose window is gone, where they would talk
// to the window system again and wait for ever, or from inside the window system's own callbacks.
[[noreturn]] void endProcessWithoutExitHandlers(int status);
