// The GL entry points above version 1.1, made callable once the window's context exists; each
// platform supplies its own form.
#pragma once

#include <string>

// Resolves the GL entry points for the current context: "" when they are ready, otherwise why not.
// Where the GL library exports them all (Linux, macOS) there is nothing to do.
std::string loadGlEntryPoints();
