// How this system writes paths: its separators, and cutting and joining paths with them. One
// rule file per system (PathRulesPosix.cpp, PathRulesWindows.cpp), picked by the build.
#pragma once

#include <string>
#include <string_view>

// Whether the character ends a directory part of a path on this system ("/" here; the Windows
// build also takes a backslash and a drive colon).
bool isPathSeparator(char c);

// The separator this system puts between a directory and a name when joining them.
char pathSeparator();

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
