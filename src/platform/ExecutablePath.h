// Where the running program lives and how this system writes paths; one implementation per
// operating system under platform/<os>/.
#pragma once

#include <string>

// The full path of the running executable file, or an empty text when the system cannot say.
std::string executablePath();

// Whether the character ends a directory part of a path on this system ("/" here; the Windows
// build also takes a backslash and a drive colon).
bool isPathSeparator(char c);

// The separator this system puts between a directory and a name when joining them.
char pathSeparator();
