// The framework run: window set-up, driver checks, GLUT callbacks and the frame loop. Every GLUT
// callback is guarded, so no exception ever unwinds through freeglut's C frames.
#include "Framework/OpenGL/Base.h"

#include <GL/freeglut.h>

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <thread>

#include "base/ProcessEnd.h"
#include "platform/GLEntryPoints.h"
#include "platform/WindowSystem.h"

Slot<bool> quitFlagVar("quitFlag", false);

namespace {

// What the registered callbacks are bound to.
struct FrameworkCallbacks {
    Action fc_display;
    KeyHandler fc_key;
    InputStateHandler fc_inputState;
    MotionHandler fc_motion;
};
Slot<FrameworkCallbacks> frameworkCallbacksVar("frameworkCallbacks");

// The GLUT time in ms of the latest reshape seen while the full-screen window settles; -1: none.
Slot<int> lastSettleReshapeMsVar("lastSettleReshapeMs", -1);

// The caller's test for the end of the run, which the main loop runs whether or not it draws.
Slot<Action> quitWatchVar("quitWatch", Action{});

constexpr GLbitfield clearMask = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
constexpr unsigned int displayModeList = GLUT_RGBA | GLUT_ALPHA | GLUT_DEPTH | GLUT_DOUBLE;
constexpr GLenum resetTextureTargets[] = {GL_TEXTURE_1D, GL_TEXTURE_2D, GL_TEXTURE_CUBE_MAP};
constexpr int resetTextureUnits = 4;
// How long the full-screen window may take to reach its final size, and how long its size must
// stay unchanged before it counts as final (ms).
constexpr int settleLimitMs = 2000;
constexpr int settleQuietMs = 100;
// How often the main loop looks at the quit request (ms). GLUT calls the display callback only
// while the window is visible: minimised, unmapped or on a screen too small to show it, no frame
// comes, and the quit request would wait for ever. The window system is asked about the window as
// often, so that a window destroyed while nothing is drawn to it ends the run too.
constexpr int quitWatchPeriodMs = 50;

// Runs one callback body. Whatever it raises, of any kind, is a failure inside a frame: it ends
// the run here, instead of unwinding into freeglut.
template <typename Body>
void guarded(Body&& body) noexcept {
    try {
        body();
    } catch (const std::exception& failure) {
        endRun(FailureKind::frame, failureLine(failure));
    } catch (...) {
        endRun(FailureKind::frame, "unknown failure in a GLUT callback");
    }
}

// freeglut's fatal errors (no display, no usable visual, no GL context) would end the process
// inside freeglut: its line still goes to standard error, and the run ends as a refused start-up,
// without freeglut's exit handler, which would destroy the window it could not finish.
void onGlutError(const char* format, va_list arguments) {
    char text[512];
    std::vsnprintf(text, sizeof text, format, arguments);
    std::fprintf(stderr, "freeglut (glframework): %s\n", text);
    endRun(FailureKind::windowLibrary, std::string("window system error: ") + text);
}

void reshapeCallback(int width, int height) {
    windowSizeVar.set({width, height});
    glutPostRedisplay();
}

void frameCallback() {
    if (quitFlagVar.get()) exitNow();
    glDisable(GL_SCISSOR_TEST);
    resetFrameState();
    glClear(clearMask);
    frameworkCallbacksVar.get().fc_display();
    glutPostRedisplay();
    glutSwapBuffers();
}

void keyEvent(Key key, KeyState keyState, int x, int y) {
    const FrameworkCallbacks& callbacks = frameworkCallbacksVar.get();
    keyboardMouseWrapper(callbacks.fc_key, callbacks.fc_inputState, key, keyState,
                         modifiersFromGlut(glutGetModifiers()), Position{x, y});
}

void onDisplay() { guarded(frameCallback); }
void onReshape(int width, int height) {
    guarded([=] { reshapeCallback(width, height); });
}
void onKeyboard(unsigned char key, int x, int y) {
    guarded([=] { keyEvent(CharKey{key}, KeyState::Down, x, y); });
}
void onKeyboardUp(unsigned char key, int x, int y) {
    guarded([=] { keyEvent(CharKey{key}, KeyState::Up, x, y); });
}
void onSpecial(int key, int x, int y) {
    guarded([=] { keyEvent(SpecialKey{key}, KeyState::Down, x, y); });
}
void onSpecialUp(int key, int x, int y) {
    guarded([=] { keyEvent(SpecialKey{key}, KeyState::Up, x, y); });
}
void onMouse(int button, int state, int x, int y) {
    guarded([=] { keyEvent(mouseButtonFromGlut(button), state == GLUT_DOWN ? KeyState::Down : KeyState::Up, x, y); });
}
void onMotion(int x, int y) {
    guarded([=] { motionWrapper(frameworkCallbacksVar.get().fc_motion, Position{x, y}); });
}

// Ends the run when the quit request is set: between frames, the frame that set it already swapped.
void exitOnQuitRequest() {
    if (quitFlagVar.get()) exitNow();
}

void onQuitWatch(int) {
    guarded([] {
        askAboutWindow();
        if (const Action& watch = quitWatchVar.get()) watch();
        exitOnQuitRequest();
        glutTimerFunc(quitWatchPeriodMs, onQuitWatch, 0);
    });
}

void onSettleDisplay() {}
void onSettleReshape(int width, int height) {
    guarded([=] {
        reshapeCallback(width, height);
        lastSettleReshapeMsVar.set(glutGet(GLUT_ELAPSED_TIME));
    });
}

// Takes the window's events while it settles: its size goes to windowSizeVar and the time of
// each reshape is kept; keys reach their handlers, and ESC pressed now ends the run now.
void pumpSettleEvents() {
    glutMainLoopEvent();
    exitOnQuitRequest();
}

// freeglut applies full screen from its event loop, after the window is created. The first
// events are taken at once, so the quiet time below runs while the window is cleared and checked.
void beginSettling() {
    glutDisplayFunc(onSettleDisplay);
    glutReshapeFunc(onSettleReshape);
    pumpSettleEvents();
}

// Pumps events until the window has reported its size and kept it a moment, so that the start-up
// action sees the final size in windowSizeVar. Nothing is drawn meanwhile: the window is asked
// about as the quit watch asks, and one destroyed now ends the run now.
void settleFullScreenSize() {
    const int startMs = glutGet(GLUT_ELAPSED_TIME);
    int askedMs = startMs;
    for (;;) {
        pumpSettleEvents();
        const int nowMs = glutGet(GLUT_ELAPSED_TIME);
        if (nowMs - askedMs >= quitWatchPeriodMs) {
            askAboutWindow();
            askedMs = nowMs;
        }
        const int lastReshapeMs = lastSettleReshapeMsVar.get();
        if (lastReshapeMs >= 0 && nowMs - lastReshapeMs >= settleQuietMs) break;
        if (nowMs - startMs >= settleLimitMs) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The window's first expose was answered above: the frame loop has to be started by hand.
    glutPostRedisplay();
}

}  // namespace

void runFramework(std::optional<WindowSize> windowSize, const std::string& title, const Action& startAction,
                  Action displayAction, KeyHandler keyHandler, InputStateHandler inputStateHandler,
                  MotionHandler motionHandler) {
    // GLUT gets only the program name; the process's own arguments are read by checkOpenGL.
    char programName[] = "glframework";
    char* glutArgv[] = {programName, nullptr};
    int glutArgc = 1;
    // Before GLUT opens the display: from its first request on, a report about the connection or
    // the window ends the run where it arrives, and the first question tells of a window
    // destroyed while it was being made.
    watchWindowSystem();
    glutInitErrorFunc(onGlutError);
    glutInit(&glutArgc, glutArgv);
    const WindowSize size = windowSize.value_or(WindowSize{glutGet(GLUT_SCREEN_WIDTH), glutGet(GLUT_SCREEN_HEIGHT)});
    glutInitDisplayMode(displayModeList);
    glutInitWindowSize(size.px_width, size.px_height);
    windowSizeVar.fill(size);
    glutCreateWindow(title.c_str());
    askAboutWindow();
    if (const std::string failure = loadGlEntryPoints(); !failure.empty()) throw DemoError(failure);
    // Input first: a key pressed while the window settles is not lost.
    frameworkCallbacksVar.fill(
        {std::move(displayAction), std::move(keyHandler), std::move(inputStateHandler), std::move(motionHandler)});
    glutKeyboardFunc(onKeyboard);
    glutKeyboardUpFunc(onKeyboardUp);
    glutSpecialFunc(onSpecial);
    glutSpecialUpFunc(onSpecialUp);
    glutMouseFunc(onMouse);
    if (frameworkCallbacksVar.get().fc_motion) {
        glutMotionFunc(onMotion);
        glutPassiveMotionFunc(nullptr);
    }
    glDrawBuffer(GL_BACK);
    if (!windowSize) {
        glutFullScreen();
        beginSettling();
    }
    glViewport(0, 0, size.px_width, size.px_height);
    glClear(clearMask);
    glutSwapBuffers();
    glClear(clearMask);
    glutSwapBuffers();
    glutSetCursor(GLUT_CURSOR_NONE);
    glutWarpPointer(100, 100);
    checkOpenGL();
    if (!windowSize) settleFullScreenSize();
    glutDisplayFunc(onDisplay);
    glutReshapeFunc(onReshape);
    startAction();
    glutTimerFunc(quitWatchPeriodMs, onQuitWatch, 0);
    glutMainLoop();
}

std::optional<std::string> tryRunFramework(std::optional<WindowSize> windowSize, const std::string& title,
                                           const Action& startAction, Action displayAction, KeyHandler keyHandler,
                                           InputStateHandler inputStateHandler, MotionHandler motionHandler) {
    try {
        runFramework(windowSize, title, startAction, std::move(displayAction), std::move(keyHandler),
                     std::move(inputStateHandler), std::move(motionHandler));
    } catch (const DemoError& error) {
        return std::string(error.what());
    }
    return std::nullopt;
}

void requestQuit() { quitFlagVar.set(true); }

void watchForQuit(Action watch) { quitWatchVar.set(std::move(watch)); }

void resetFrameState() {
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    for (int unit = 0; unit < resetTextureUnits; ++unit) {
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
        for (GLenum target : resetTextureTargets) {
            glDisable(target);
            setWrapMode(target, GL_REPEAT);
        }
    }
    glActiveTexture(GL_TEXTURE0);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    setViewportCentered(windowSizeVar.get());
}

void setWrapMode(GLenum target, GLint mode) {
    glTexParameteri(target, GL_TEXTURE_WRAP_S, mode);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, mode);
    glTexParameteri(target, GL_TEXTURE_WRAP_R, mode);
}

void exitNow() { endProcess(0); }
