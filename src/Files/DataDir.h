// The data directory: the folder of the running executable, where "stuff.dat" and "zene.ogg" lie.
#pragma once

#include <string>
#include <string_view>

#include "state/Slot.h"

// The data directory with its trailing separator ("/a/b/" for /a/b/prog); "./" until
// findDataDir has run, empty when the executable was named without a directory.
extern Slot<std::string> dataDir;

// A path cut at its last separator: pp_directory keeps that separator, pp_fileName is the rest.
struct PathParts {
    std::string pp_directory;
    std::string pp_fileName;
};

// Splits a path at its last separator; a path without one is all file name.
PathParts splitPath(std::string_view path);

// The directory followed by the name, with a separator between them unless the directory is
// empty or already ends with one.
std::string joinPath(std::string_view directory, std::string_view name);

// Sets dataDir to the running executable's directory, or prints
// "fatal error: demo executable not found" and ends the run with status 1.
void findDataDir();

// findDataDir for a given executable path: the path must name an existing file that is not a
// directory.
void findDataDirOf(std::string_view executable);
