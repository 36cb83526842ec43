// The data directory: the folder of the running executable, where "stuff.dat" and "zene.ogg" lie.
#pragma once

#include <string>
#include <string_view>

#include "base/PathRules.h"
#include "base/Slot.h"

// The data directory with its trailing separator ("/a/b/" for /a/b/prog); "./" until
// findDataDir has run, empty when the executable was named without a directory.
extern Slot<std::string> dataDir;

// Sets dataDir to the running executable's directory, or prints
// "fatal error: demo executable not found" and ends the run with status 1.
void findDataDir();

// findDataDir for a given executable path: the path must name an existing file that is not a
// directory.
void findDataDirOf(std::string_view executable);
