// The production's start-up action: everything the frames use, made once and in a fixed order
// (random tables, audio, pictures, cube, post-processing resources, lookups, shaders, vertical
// sync, music).
#pragma once

#include <functional>
#include <string_view>

#include "demo/Tables.h"

// Told the name and the wall time (ms) of each start-up step as it ends.
using StartupReport = std::function<void(std::string_view step, double milliseconds)>;

// The start-up action handed to the framework. A missing audio device raises
// DemoError("no audio device found"); a refused audio device or music file raises the audio
// layer's reason.
void initDemo();
// Compiles the shaders of the table's programs from the packed data and links the programs. A
// shader that does not compile or a program that does not link has printed its name and the
// driver's log; start-up stops there with a DemoError naming it.
void loadShaderPrograms(const ShaderTable& table);
// initDemo telling `report` each step's time (for the start-up benchmark).
void initDemoReporting(const StartupReport& report);
