// Rehearsing a beat range while authoring, which the production never does: once the music
// passes the range's end it goes back to the start (ending a take being recorded), and the frame
// action that runs that check. Also the driver's plain forwarding entry points.
#pragma once

#include <functional>

#include "Framework/OpenGL/Input.h"
#include "base/Vec.h"

// When position - 1000 >= end * 60 / 130 * 1000 of the beat range: with the music paused, ends a
// running take (recordEvent, then the recording flag off), restarts the recorded values' playback
// for the range and seeks the music to the range's start. Otherwise nothing.
void loopPlaybackCheck();
// Ends the process with status 0 when the quit flag is set; otherwise loopPlaybackCheck.
void rehearsalFrame();
// Forwarders: the inverted-copy pass, the video-filter pass of a generator, the keyboard callback,
// and rehearsalFrame.
void invCopyPassEntry();
void videofilterPassEntry(const std::function<Vec4(float)>& generator);
void keyboardCallbackEntry(Key key, KeyState state, Modifiers modifiers);
void rehearsalFrameEntry();
