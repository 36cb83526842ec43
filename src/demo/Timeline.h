// The production's clock and schedule: the display action turns the music position into a beat,
// draws only while the beat lies in [0, 222), and asks to quit past the end point; the timeline
// picks the one part scheduled for the part time x = beat - 16. ESC ends the run.
#pragma once

#include "Framework/OpenGL/Input.h"
#include "audio/BeatClock.h"

// Which of the seven parts draws a frame; None before and after the schedule and for NaN.
enum class ScheduledPart { None, Intro, Atlas, Grid, Cube1, Cube2, Dice, Finale };

// The part scheduled at part time x (bounds closed below, open above).
ScheduledPart scheduledPartAt(float x);

// The display action: reads the clock once; inside [0, 222) the playback tick, the 2-D frame and
// resetGLState; in every frame the quit request once past the end point.
void displayFrame();
// displayFrame's work at one reading of the clock.
void displayFrameAt(const MusicClock& clock);
// The quit request once the clock has passed the end point, for the framework's quit watch: the
// run ends on time also while no frame is drawn (the window minimised or hidden).
void quitPastEndPoint();
// No program, depth test off, writes on, unit 0 active, the 2-D frame; then the timeline.
void resetGLState();
// Starting state for the part, a second read of the clock, the scheduled part, the viewport.
void timeline();
// The part scheduled at the clock's part time called with its PartTime, then the viewport restored.
void drawPartAt(const MusicClock& clock);
// ESC (character 27) prints "ESC pressed" and sets the quit request; nothing else does anything.
void keyboardHandler(const Key& key);
// keyboardHandler of the key, presses and releases alike.
void keyboardCallback(Key key, KeyState state, Modifiers modifiers);
