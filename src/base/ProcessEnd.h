// How the process ends. Every exit of the program comes through endProcess, and the actions that
// must run before anything is torn down (stopping the audio output's thread) run on every path.
#pragma once

// Registers an action that runs once before the process ends, newest first: through endProcess,
// and through any plain exit() (a library's own, a return from main) by an atexit guard.
void atProcessEnd(void (*action)());

// Runs the registered actions, flushes standard output and standard error, and ends the process
// with `status`.
[[noreturn]] void endProcess(int status);
