// What the contact sheet renders: the beats asked for on the command line, each to its own file,
// and the beats of the sheet; parsing of the command line's numbers.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Framework/OpenGL/Viewport.h"

// One frame to render: the beat, the file it goes to (none: only the sheet), whether the sheet
// shows it.
struct FrameRequest {
    float fr_beat;
    std::optional<std::string> fr_file;
    bool fr_onSheet;
};

// The sheet's beats: 0, 2, ..., 222.
std::vector<float> sheetBeats();
// The file name of a single frame, "beat-016.50.png" for beat 16.5.
std::string frameFileName(float beat);
// The frames to render in order: the requested beats, then (when asked) the sheet's; a beat in
// both is rendered once.
std::vector<FrameRequest> frameRequests(const std::vector<float>& beats, bool withSheet);
// "WIDTHxHEIGHT" with both from 16 to 8192.
std::optional<WindowSize> parseSize(std::string_view text);
// A beat from 0 to 222 written as decimal digits with an optional fraction ("16", "15.99"); no
// sign, exponent or bare point.
std::optional<float> parseBeat(std::string_view text);
