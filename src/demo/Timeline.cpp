// Beat clock, schedule and keyboard of the production.
#include "demo/Timeline.h"

#include <cmath>
#include <cstdio>

#include "Framework/OpenGL/Base.h"
#include "Framework/OpenGL/GLHelpers.h"
#include "Framework/OpenGL/Shader.h"
#include "Framework/OpenGL/Viewport.h"
#include "audio/Audio.h"
#include "demo/kit/PartTime.h"
#include "parts/Parts.h"
#include "platform/GL.h"
#include "state/GlobalState.h"

float partTimeXAt(float positionMs) { return ((positionMs - beatZeroMs) * 0.001f) / 0.46153846f - 16.0f; }

ScheduledPart scheduledPartAt(float x) {
    if (x >= 200.0f) return ScheduledPart::None;
    if (x >= 192.0f) return ScheduledPart::Finale;
    if (x >= 160.0f && x < 176.0f) return ScheduledPart::Dice;
    if (x >= 64.0f && x < 96.0f) return ScheduledPart::Cube1;
    if (x >= 96.0f && x < 128.0f) return ScheduledPart::Cube2;
    if (x >= 32.0f) {
        // Floor modulo: eight-beat blocks alternate two of grid with two of atlas.
        const float block = std::floor(x / 8.0f);
        const float m = block - 4.0f * std::floor(block / 4.0f);
        if (m < 2.0f) return ScheduledPart::Grid;
    }
    if (x >= 16.0f) return ScheduledPart::Atlas;
    if (x < 16.0f) return ScheduledPart::Intro;
    return ScheduledPart::None;
}

bool pastEndPoint(float b) { return b > endPointMs; }

void displayFrame() {
    const float positionMs = musicPositionMs();
    const float b = positionMs - beatZeroMs;
    const float beat = beatAtPositionMs(positionMs);
    if (beat >= 0.0f && beat < 222.0f) {
        updatePlayback();
        projection2D();
        resetGLState();
    }
    if (pastEndPoint(b)) requestQuit();
}

void quitPastEndPoint() {
    if (pastEndPoint(musicPositionMs() - beatZeroMs)) requestQuit();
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
    drawPartAt(partTimeXAt(musicPositionMs()));
}

void drawPartAt(float x) {
    switch (scheduledPartAt(x)) {
        case ScheduledPart::Intro:
            partIntro(partTimeOf(x));
            break;
        case ScheduledPart::Atlas:
            partAtlas(partTimeOf(x));
            break;
        case ScheduledPart::Grid:
            partGrid(partTimeOf(x));
            break;
        case ScheduledPart::Cube1:
            partCube1(partTimeOf(x));
            break;
        case ScheduledPart::Cube2:
            partCube2(partTimeOf(x));
            break;
        case ScheduledPart::Dice:
            partDice(partTimeOf(x));
            break;
        case ScheduledPart::Finale:
            partFinale(partTimeOf(x));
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
