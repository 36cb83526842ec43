// The pack writer and the digest printer: the tools that build "stuff.dat" from files named on
// their command line and print the digests it would store (the demo itself never writes).
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "Files/MD5.h"

// Writes "stuff.dat" beside the running executable from the named files (names as readers will
// ask for them, relative to the working directory), printing its progress. No names, or a name
// that is not an existing regular file, ends the run before anything is written. The file appears
// whole or not at all, through a temporary file made under a fresh name; a name over 60 bytes, a
// file of 2^31 bytes or more, or a failed read or write ends the run with one line and status 1.
void packFiles(const std::vector<std::string>& arguments);

// Prints "<name> -> <digest>" for each named file, the digest packFiles would store, then "ok.".
void printDigests(const std::vector<std::string>& arguments);

// The masked digest of the whole open file, read piece by piece, which is closed; empty when it
// could not be read or holds other than the number of bytes its size says.
std::optional<MD5> digestOfHandle(std::FILE* file);

// The masked digest of the file at `path`; ends the run with one line: "fatal error: file not
// found: " + path when it names nothing, "fatal error: not a regular file: " + path for a
// directory, FIFO or device, "fatal error: cannot read: " + path + " (<why>)" when opening or
// reading it fails.
MD5 digestOfFile(const std::string& path);
