// Beat clock, schedule and keyboard of the production.
#include "demo/Timeline.h"

#include <cmath>
#include <cstdio>

#include "Framework/OpenGL/Base.h"
#include "Framework/OpenGL/GLHelpers.h"
#include "Framework/OpenGL/Shader.h"
#include "Framework/OpenGL/Viewport.h"
#include "demo/kit/PartTime.h"
#include "parts/PartMath.h"
#include "parts/Parts.h"
#include "platform/GL.h"
#include "state/GlobalState.h"

ScheduledPart scheduledPartAt(float x) {
    if (x >= 200.0f) return ScheduledPart::None;
    if (x >= 192.0f) return ScheduledPart::Finale;
    if (x >= 160.0f && x < 176.0f) return ScheduledPart::Dice;
    if (x >= 64.0f && x < 96.0f) return ScheduledPart::Cube1;
    if (x >= 96.0f && x < 128.0f) return ScheduledPart::Cube2;
    // Eight-beat blocks alternate two of grid with two of atlas. Past the tests above x is finite
    // and below 200, so its block fits an int.
    if (x >= 32.0f && floorMod(static_cast<int>(std::floor(x / 8.0f)), 4) < 2) return ScheduledPart::Grid;
    if (x >= 16.0f) return ScheduledPart::Atlas;
    if (x < 16.0f) return ScheduledPart::Intro;
    return ScheduledPart::None;
}

void displayFrame() { displayFrameAt(readMusicClock()); }

void displayFrameAt(const MusicClock& clock) {
    if (clock.mc_beat >= 0.0f && clock.mc_beat < drawingEndBeat) {
        updatePlaybackAt(clock);
        projection2D();
        resetGLState();
    }
    if (pastEndPoint(msFromBeatZero(clock.mc_positionMs))) requestQuit();
}

void quitPastEndPoint() {
    if (pastEndPoint(msFromBeatZero(readMusicClock().mc_positionMs))) requestQuit();
}

void resetGLState() {
    useNoProgram();
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glActiveTexture(GL_TEXTURE0);
    projection2D();
    timeline();
}

void timeline() {
    useNoProgram();
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    // Read again on purpose: the part draws at the music's position now, a little later than the
    // display action's reading, which alone decides whether the frame draws and when the run quits.
    drawPartAt(readMusicClock());
}

void drawPartAt(const MusicClock& clock) {
    const float x = clock.mc_partX;
    switch (scheduledPartAt(x)) {
        case ScheduledPart::Intro:
            partIntro(partTimeOf(clock));
            break;
        case ScheduledPart::Atlas:
            partAtlas(partTimeOf(clock));
            break;
        case ScheduledPart::Grid:
            partGrid(partTimeOf(clock));
            break;
        case ScheduledPart::Cube1:
            partCube1(partTimeOf(clock));
            break;
        case ScheduledPart::Cube2:
            partCube2(partTimeOf(clock));
            break;
        case ScheduledPart::Dice:
            partDice(partTimeOf(clock));
            break;
        case ScheduledPart::Finale:
            partFinale(partTimeOf(clock));
            break;
        case ScheduledPart::None:
            break;
    }
    resetViewport();
}

void keyboardHandler(const Key& key) {
    if (key != Key{CharKey{27}}) return;
    std::puts("ESC pressed");
    std::fflush(stdout);
    requestQuit();
}

void keyboardCallback(Key key, KeyState, Modifiers) { keyboardHandler(key); }
