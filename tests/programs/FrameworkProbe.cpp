// A program that runs the framework's whole start-up and frame loop in its own process (the GL
// test program has already initialised GLUT) and prints what it sees, for the gl tests to check.
//   framework_probe <scenario> [options...]   the options are the program's own arguments
// Scenarios: frames (full screen), resized-on-map (full screen, and something else gives the
// window another size as soon as it is mapped, as a window manager may), escape-on-map (full
// screen, and ESC comes the moment the window is mapped), destroyed-on-map (full screen, and
// another client destroys the window the moment it is mapped, while it settles), windowed,
// reshape, keys, keys-without-motion, hidden-escape and hidden-watch (frame 1 unmaps the window,
// then ESC or the quit watch asks to quit), destroyed and destroyed-hidden (another client
// destroys the window at frame 1, mapped or unmapped first; the quit watch asks to quit a second
// later, as the end point would), connection-killed (another client kills the probe's X
// connection at frame 1), x-error (frame 1 maps a window that does not exist), startup-error,
// startup-mesh-error, startup-out-of-memory, try-startup-error, display-error, display-failure,
// display-out-of-memory.
// Exit scenarios with the music playing (the Ogg file named by PROBE_MUSIC, through the real audio
// layer): exit-end, exit-escape, exit-startup-error, exit-fatal, exit-frame-error,
// exit-frame-failure, exit-plain. Each ends the run its way once the music clock has moved, and
// the process then lingers after its static destructors, so that an output thread still running
// would be caught touching freed memory.
#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "../support/EscapeKey.h"
#include "Files/Packed.h"
#include "Framework/OpenGL/Base.h"
#include "Mesh/VertexArrays.h"
#include "audio/Audio.h"
#include "platform/SwapInterval.h"

namespace {

struct ProbeState {
    std::string ps_scenario;
    int ps_frame = 0;
    WindowSize ps_lastWindow{0, 0};
    bool ps_hidden = false;
    bool ps_destroyed = false;
    int ps_watchesSinceDestroyed = 0;
};
Slot<ProbeState> probeVar("probe");

ViewportBox currentViewport() {
    GLint box[4] = {};
    glGetIntegerv(GL_VIEWPORT, box);
    return {box[0], box[1], box[2], box[3]};
}

std::string describe(const ViewportBox& box) {
    return std::to_string(box.vb_x) + " " + std::to_string(box.vb_y) + " " + std::to_string(box.vb_width) + " " +
           std::to_string(box.vb_height);
}

std::string describe(WindowSize size) { return std::to_string(size.px_width) + "x" + std::to_string(size.px_height); }

std::string describe(const MyKeyState& state) {
    return std::string("ctrl=") + (state.ks_ctrl ? "1" : "0") + " alt=" + (state.ks_alt ? "1" : "0") +
           " shift=" + (state.ks_shift ? "1" : "0") + " left=" + (state.ks_leftButton ? "1" : "0") +
           " right=" + (state.ks_rightButton ? "1" : "0");
}

std::string describe(const Key& key) {
    if (const auto* c = std::get_if<CharKey>(&key)) return "char " + std::to_string(c->ck_code);
    if (const auto* s = std::get_if<SpecialKey>(&key)) return "special " + std::to_string(s->sk_code);
    return "button " + std::to_string(std::get<MouseButton>(key).mb_code);
}

std::string describe(Position position) {
    return std::to_string(position.pos_x) + "," + std::to_string(position.pos_y);
}

// Over a connection of its own, watches for the window with the given title to be mapped. With
// a size, plays a window manager that keeps the window at that size (a monitor smaller than the
// screen): it resizes the window as soon as it is mapped and again whenever anyone (freeglut
// going full screen) gives it another size. Without one, presses ESC on the window at once, or
// with `destroy` destroys it.
void watchWindow(const std::string& title, std::optional<WindowSize> keep, bool destroy, std::atomic<bool>& watching) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        watching = true;
        return;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    watching = true;
    Window ours = 0;
    const int width = keep ? keep->px_width : 0;
    const int height = keep ? keep->px_height : 0;
    auto resize = [&] {
        XMoveResizeWindow(display, ours, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height));
        XSync(display, False);
    };
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify && ours == 0) {
            char* name = nullptr;
            if (XFetchName(display, event.xmap.window, &name) != 0 && name != nullptr && title == name) {
                ours = event.xmap.window;
                if (!keep) {
                    if (destroy) {
                        XDestroyWindow(display, ours);
                        XSync(display, False);
                    } else {
                        sendEscape(display, ours);
                    }
                    XFree(name);
                    XCloseDisplay(display);
                    return;
                }
                resize();
            }
            if (name != nullptr) XFree(name);
        } else if (event.type == DestroyNotify && ours != 0 && event.xdestroywindow.window == ours) {
            // The window's id may go to another client's window next (a probe running beside this
            // one under the same display): stop before that one is resized.
            XCloseDisplay(display);
            return;
        } else if (event.type == ConfigureNotify && keep && ours != 0 && event.xconfigure.window == ours &&
                   (event.xconfigure.width != width || event.xconfigure.height != height)) {
            resize();
        }
    }
}

// Loads a mesh file that ends inside its record count, as start-up loads the cube's: from "Data/"
// under the working directory, here a fresh one of the probe's own.
void loadCutShortMesh() {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("brimvale-probe-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "Data");
    std::filesystem::current_path(dir);
    std::FILE* file = std::fopen("Data/cut.vta", "wb");
    if (file == nullptr) throw std::runtime_error("cannot write Data/cut.vta");
    const unsigned char twoBytes[2] = {1, 0};
    std::fwrite(twoBytes, 1, sizeof twoBytes, file);
    std::fclose(file);
    // The run ends inside the load, so the directory is removed from here on every path.
    struct RemoveOnExit {
        std::filesystem::path rm_dir;
        ~RemoveOnExit() { std::filesystem::remove_all(rm_dir); }
    };
    static RemoveOnExit removal{dir};
    (void)loadVertexArrays("cut.vta");
}

// Registered before any static object of the program is constructed, so it runs after all of
// their destructors: the time an output thread that outlived them needs to be caught.
__attribute__((constructor(101))) void lingerAfterStaticDestructors() {
    std::atexit([] { std::this_thread::sleep_for(std::chrono::milliseconds(150)); });
}

bool isExitScenario(const std::string& scenario) { return scenario.starts_with("exit-"); }

// Milliseconds of music the output has to have played before an exit scenario ends the run.
constexpr float exitAfterMs = 100.0f;

void waitForMusic() {
    while (musicPositionMs() - static_cast<float>(latencyFrames.get()) / 44.1f < exitAfterMs) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void startMusic() {
    const char* music = std::getenv("PROBE_MUSIC");
    if (audioCheckVersion() == 0 || audioDeviceCount() < 1 || audioInit(1) == 0 || music == nullptr ||
        !loadMusicFile(music) || musicPlay() == 0) {
        throw DemoError("probe: no music: " + audioFailureReason());
    }
    std::printf("playing\n");
    const std::string& scenario = probeVar.get().ps_scenario;
    if (scenario == "exit-startup-error") {
        waitForMusic();
        throw DemoError("start-up failed with the music playing");
    }
    if (scenario == "exit-fatal") {
        waitForMusic();
        fatalError("data corrupted: Data/x.png");
    }
}

// The display action of the exit scenarios: each frame waits for the music, then ends the run.
void exitFrame(const std::string& scenario) {
    waitForMusic();
    if (scenario == "exit-end") requestQuit();
    if (scenario == "exit-escape" && probeVar.get().ps_frame == 1)
        sendEscape(glXGetCurrentDisplay(), glXGetCurrentDrawable());
    if (scenario == "exit-frame-error") throw DemoError("Maybe.fromJust: Nothing");
    if (scenario == "exit-frame-failure") throw std::runtime_error("texture 'x.png' not found!");
    if (scenario == "exit-plain") std::exit(0);  // as a library that ends the process itself does
}

void startUp() {
    const ProbeState& probe = probeVar.get();
    if (probe.ps_scenario == "startup-error") throw DemoError("no audio device found");
    if (probe.ps_scenario == "startup-mesh-error") loadCutShortMesh();
    if (probe.ps_scenario == "startup-out-of-memory") throw std::bad_alloc();
    if (isExitScenario(probe.ps_scenario)) {
        startMusic();
        return;
    }
    setSwapInterval();
    std::printf("window resolution = %s\n", describe(fittedSize()).c_str());
    std::printf("window = %dx%d\n", glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT));
    std::printf("npot = %d\n", npotSupportedVar.get() ? 1 : 0);
}

// Sends events to the probe's own window through the X server, as a user's keys and mouse would.
void sendInputEvents() {
    Display* display = glXGetCurrentDisplay();
    const Window window = glXGetCurrentDrawable();
    auto send = [&](int type, long mask, unsigned int state, unsigned int detail, int x, int y) {
        XEvent event{};
        event.type = type;
        event.xany.display = display;
        event.xany.window = window;
        // Key, button and motion events share these fields under their own names.
        auto place = [&](auto& fields) {
            fields.root = DefaultRootWindow(display);
            fields.same_screen = True;
            fields.state = state;
            fields.x = x;
            fields.y = y;
        };
        if (type == KeyPress || type == KeyRelease) {
            place(event.xkey);
            event.xkey.keycode = detail;
        } else if (type == ButtonPress || type == ButtonRelease) {
            place(event.xbutton);
            event.xbutton.button = detail;
        } else {
            place(event.xmotion);
        }
        XSendEvent(display, window, True, mask, &event);
    };
    const unsigned int f1 = XKeysymToKeycode(display, XK_F1);
    const unsigned int escape = XKeysymToKeycode(display, XK_Escape);
    const unsigned int letterA = XKeysymToKeycode(display, XK_a);
    send(ButtonPress, ButtonPressMask, ShiftMask, Button1, 10, 20);
    send(MotionNotify, ButtonMotionMask | PointerMotionMask, Button1Mask, 0, 30, 40);
    send(ButtonRelease, ButtonReleaseMask, Button1Mask, Button1, 30, 40);
    send(ButtonPress, ButtonPressMask, 0, Button2, 31, 41);
    send(KeyPress, KeyPressMask, Mod1Mask, f1, 5, 6);
    send(KeyRelease, KeyReleaseMask, Mod1Mask, f1, 5, 6);
    send(KeyPress, KeyPressMask, 0, letterA, 1, 2);
    send(KeyRelease, KeyReleaseMask, 0, letterA, 1, 2);
    send(KeyPress, KeyPressMask, ControlMask, escape, 7, 8);
    XFlush(display);
}

// Unmaps the probe's window, as minimising does: GLUT draws no frame from then on. With
// `escape`, ESC then reaches the hidden window.
void hideWindow(bool escape) {
    Display* display = glXGetCurrentDisplay();
    const Window window = glXGetCurrentDrawable();
    XUnmapWindow(display, window);
    XSync(display, False);
    probeVar.getMut().ps_hidden = true;
    std::printf("frame 1 hid the window\n");
    if (escape) {
        sendEscape(display, window);
        XSync(display, False);
    }
}

// Acts on the probe's window from a connection of its own, as another client would: destroys it
// (a window manager, `xdotool windowclose`) or kills the probe's connection (`xdotool windowkill`).
void actFromOutside(bool killConnection) {
    const Window window = glXGetCurrentDrawable();
    Display* other = XOpenDisplay(nullptr);
    if (other == nullptr) throw std::runtime_error("probe: no second X connection");
    if (killConnection) {
        XKillClient(other, window);
    } else {
        XDestroyWindow(other, window);
    }
    XSync(other, False);
    XCloseDisplay(other);
    probeVar.getMut().ps_destroyed = !killConnection;
}

// The quit watch of the destroyed scenarios: asks to quit a second after the window is destroyed,
// so a run that missed the destroy ends anyway, and says so.
void quitAfterDestroyed() {
    ProbeState& probe = probeVar.getMut();
    if (!probe.ps_destroyed || ++probe.ps_watchesSinceDestroyed < 20) return;
    std::printf("the watch asks to quit\n");
    requestQuit();
}

// The quit watch of the hidden-watch scenario: asks to quit once the window is hidden.
void quitOnceHidden() {
    if (!probeVar.get().ps_hidden) return;
    std::printf("the watch asks to quit\n");
    requestQuit();
}

void display() {
    ProbeState& probe = probeVar.getMut();
    const int frame = ++probe.ps_frame;
    const WindowSize window = windowSizeVar.get();
    if (isExitScenario(probe.ps_scenario)) {
        exitFrame(probe.ps_scenario);
        return;
    }
    if (probe.ps_scenario == "display-error") throw DemoError("Maybe.fromJust: Nothing");
    if (probe.ps_scenario == "display-failure") throw std::runtime_error("texture 'x.png' not found!");
    if (probe.ps_scenario == "display-out-of-memory") throw std::bad_alloc();
    if (probe.ps_scenario.starts_with("keys")) {
        if (frame == 1) sendInputEvents();
        return;
    }
    if (probe.ps_scenario.starts_with("hidden")) {
        if (frame == 1) hideWindow(probe.ps_scenario == "hidden-escape");
        return;
    }
    if (probe.ps_scenario == "x-error") {
        if (frame == 1) {
            std::printf("frame 1 made a bad request\n");
            XMapWindow(glXGetCurrentDisplay(), None + 1);
        }
        return;
    }
    if (probe.ps_scenario.starts_with("destroyed") || probe.ps_scenario == "connection-killed") {
        if (frame != 1) return;
        if (probe.ps_scenario == "destroyed-hidden") hideWindow(false);
        actFromOutside(probe.ps_scenario == "connection-killed");
        std::printf(probe.ps_scenario == "connection-killed" ? "frame 1 killed the connection\n"
                                                             : "frame 1 destroyed the window\n");
        return;
    }
    if (probe.ps_scenario == "reshape") {
        if (frame == 1) {
            std::printf("frame 1 window %s viewport %s\n", describe(window).c_str(),
                        describe(currentViewport()).c_str());
            glutReshapeWindow(800, 600);
        } else if (!(window == probe.ps_lastWindow)) {
            std::printf("window %s viewport %s\n", describe(window).c_str(), describe(currentViewport()).c_str());
            requestQuit();
        }
        probe.ps_lastWindow = window;
        return;
    }
    // The frame loop: the buffers are cleared before the display action, with the clear colour
    // the previous frame left; a quit request lets the frame finish and ends the next one.
    if (frame == 1) {
        std::printf("frame 1 viewport %s\n", describe(currentViewport()).c_str());
        glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
        glDisable(GL_DEPTH_TEST);
        glColor3f(1.0f, 0.0f, 0.0f);
        glRectf(-1.0f, -1.0f, 1.0f, 1.0f);
    } else if (frame == 2) {
        GLubyte centre[4] = {};
        GLubyte bar[4] = {};
        glReadPixels(window.px_width / 2, window.px_height / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, centre);
        glReadPixels(window.px_width / 2, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, bar);
        std::printf("frame 2 centre %d %d %d bar %d %d %d\n", centre[0], centre[1], centre[2], bar[0], bar[1], bar[2]);
    } else if (frame == 3) {
        requestQuit();
        std::printf("frame 3 quit requested\n");
        // The frame goes on after the request: it is finished and swapped.
        glRectf(-1.0f, -1.0f, 1.0f, 1.0f);
        std::printf("frame 3 finished\n");
    } else {
        std::printf("frame %d must not run\n", frame);
    }
}

void keyHandler(Key key, KeyState state, Modifiers modifiers) {
    std::printf("key %s %s shift=%d ctrl=%d alt=%d\n", describe(key).c_str(), state == KeyState::Down ? "down" : "up",
                modifiers.md_shift == KeyState::Down, modifiers.md_ctrl == KeyState::Down,
                modifiers.md_alt == KeyState::Down);
    if (key == Key{CharKey{27}} && state == KeyState::Down) {
        // As the demo's handler: the exit scenarios end at once, the others at the next frame.
        if (isExitScenario(probeVar.get().ps_scenario)) exitNow();
        quitFlagVar.set(true);
    }
}

void inputStateHandler(MyKeyState state, Position position) {
    std::printf("state %s at %s\n", describe(state).c_str(), describe(position).c_str());
}

void motionHandler(bool flag, MyKeyState state, Position position) {
    std::printf("motion %d %s at %s\n", flag ? 1 : 0, describe(state).c_str(), describe(position).c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: framework_probe <scenario> [options...]\n");
        return 2;
    }
    const std::string scenario = argv[1];
    std::string title = "Brimvale";
    if (scenario == "resized-on-map" || scenario == "escape-on-map" || scenario == "destroyed-on-map") {
        XInitThreads();
        title = "Brimvale probe " + std::to_string(getpid());
        std::atomic<bool> watching = false;
        const std::optional<WindowSize> keep =
            scenario == "resized-on-map" ? std::optional<WindowSize>(WindowSize{1000, 700}) : std::nullopt;
        std::thread(watchWindow, title, keep, scenario == "destroyed-on-map", std::ref(watching)).detach();
        while (!watching) std::this_thread::yield();
    }
    if (scenario == "hidden-watch") watchForQuit(quitOnceHidden);
    if (scenario.starts_with("destroyed")) watchForQuit(quitAfterDestroyed);
    probeVar.fill({scenario});
    // The scenario word stands where the program name would: the options follow it.
    recordProgramArguments(argc - 1, argv + 1);
    const bool keys = scenario.starts_with("keys");
    const bool windowed = scenario == "windowed" || scenario == "reshape" || keys || isExitScenario(scenario) ||
                          scenario.starts_with("hidden") || scenario == "destroyed" || scenario == "destroyed-hidden";
    const std::optional<WindowSize> windowSize =
        windowed ? std::optional<WindowSize>(WindowSize{400, 300}) : std::nullopt;
    if (scenario == "try-startup-error") {
        probeVar.set({"startup-error"});
        const std::optional<std::string> error =
            tryRunFramework(windowSize, "Brimvale", startUp, display, keyHandler, {}, {});
        std::printf("caught: %s\n", error ? error->c_str() : "nothing");
        return 3;
    }
    try {
        runFramework(windowSize, title, startUp, display, keyHandler,
                     keys ? InputStateHandler(inputStateHandler) : InputStateHandler{},
                     scenario == "keys" ? MotionHandler(motionHandler) : MotionHandler{});
    } catch (const std::exception& failure) {
        endRun(failure);
    }
    return 0;
}
