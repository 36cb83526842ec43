// The Windows build's audio library: "bass.dll" from the executable's own folder, loaded at run
// time; the music player reaches it only through the table that loadBass fills by name.
#pragma once

#include <windows.h>

#include <string>

#include "base/Slot.h"
#include "platform/AudioLibrary.h"

// The loaded library's module; null until loadBass has loaded it, and again after unloading.
extern Slot<HMODULE> bassModuleVar;

// Name under which our own library also offers lastErrorText (a library without it still loads).
inline constexpr const char* bassLastErrorTextExport = "BrimvaleAudio_LastErrorText";

// The full path of "bass.dll" in the folder of the running executable; "" when the system does
// not say where the executable is.
std::string bassLibraryPath();

// Loads "bass.dll" by its full path and binds all 22 entry points by name into audioLibrary, once
// per run. A library that cannot be loaded ends the process with "fatal error while loading
// bass.dll", one lacking an entry point with that line followed by ": missing entry point " and
// the name; both with status 1 and before any call into the library.
void loadBass();
