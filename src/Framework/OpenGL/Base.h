// The framework's window and frame loop: runFramework opens the window, checks the driver, runs
// the caller's start-up and then the GLUT main loop with the per-frame GL reset and quit request.
// Including this header reaches the whole framework base: viewport, capability checks and input.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "Framework/OpenGL/Capabilities.h"
#include "Framework/OpenGL/Input.h"
#include "Framework/OpenGL/Viewport.h"
#include "base/Error.h"
#include "base/Slot.h"
#include "platform/GL.h"

// An action without arguments (the start-up and the per-frame display action).
using Action = std::function<void()>;

// The quit request: once true, the next display callback ends the process with status 0.
extern Slot<bool> quitFlagVar;

// Opens the window (windowSize absent: full screen at the screen size), checks the GL driver
// against the options recorded by recordProgramArguments, registers the callbacks, runs
// startAction once and enters the GLUT main loop; does not return in normal operation. An empty
// handler counts as absent. A DemoError from the checks or from startAction propagates out; any
// failure inside a callback ends the run there as a failure of the frame kind. The window
// destroyed by another client ends the run with status 0 as soon as the window system reports it
// (the main loop and the settling window ask every 50 ms), and the window system failing (an X
// error, its connection lost) with one line and status 1 (platform/WindowSystem.h).
void runFramework(std::optional<WindowSize> windowSize, const std::string& title, const Action& startAction,
                  Action displayAction, KeyHandler keyHandler, InputStateHandler inputStateHandler,
                  MotionHandler motionHandler);
// runFramework that hands back the text of a DemoError raised by it instead of raising it.
std::optional<std::string> tryRunFramework(std::optional<WindowSize> windowSize, const std::string& title,
                                           const Action& startAction, Action displayAction, KeyHandler keyHandler,
                                           InputStateHandler inputStateHandler, MotionHandler motionHandler);

// Asks the frame loop to end: the frame in progress completes and is swapped, the next one exits.
// The main loop also looks at the request every 50 ms, so the run ends when no frame is drawn.
void requestQuit();
// Gives the main loop an action to run every 50 ms, frames drawn or not, before it looks at the
// quit request: a test for the end of the run that does not wait for a frame (an empty action:
// none). Call it before runFramework.
void watchForQuit(Action watch);
// The per-frame GL reset: identity matrices (model-view current), white colour, texture targets
// off and wrapping GL_REPEAT on units 0-3, unit 0 active with GL_MODULATE, no blending or culling,
// depth test GL_LESS with writes on, viewport on the centred fitted rectangle, scissor off.
void resetFrameState();
// Sets GL_TEXTURE_WRAP_S, _T and _R (in that order) of the texture bound to target.
void setWrapMode(GLenum target, GLint mode);
// Ends the process at once with status 0, standard output flushed.
[[noreturn]] void exitNow();
