// The real `demo` started the way a user starts it, beside its data, under the test display with
// SDL's dummy audio output: music it cannot play to the end point or that is damaged is refused at
// start-up, music that fails to decode part way ends the run once the decoder finds it, a thread
// the system refuses ends it with one line, ESC ends a run with status 0 every time, from the
// window's first moment on, whatever folder it is started from and with its standard streams
// closed or unread, and the window destroyed or its connection killed by another client ends it
// cleanly; so do no GL context and a connection lost while the display is being opened.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "../support/EscapeKey.h"
#include "../support/FileText.h"
#include "../unit/OggTestFiles.h"
#include "GlxCuttingProxy.h"
#include "PrivateDisplay.h"

namespace {

namespace fs = std::filesystem;

// ESC runs of the whole production: each starts it from scratch.
constexpr int escapeRuns = 3;
// Longest a run may take before it counts as hanging: a sanitizer build on a busy machine
// decodes the pictures slowly, and a refused start-up still waits for that decoding to end.
constexpr auto runLimit = std::chrono::seconds(400);

// Which music a run directory starts with.
enum class RunMusic { none, production };

// A run directory: the demo, its pack and its mesh from the build, with the production's music or
// with whatever "zene.ogg" a test puts there.
class RunDir {
public:
    explicit RunDir(RunMusic music = RunMusic::none) {
        rd_path = fs::path(testing::TempDir()) / ("brimvale_demo_run_" + std::to_string(getpid()));
        fs::remove_all(rd_path);
        fs::create_directories(rd_path);
        fs::create_directories(rd_path / "Data");
        for (const char* name : {"demo", "stuff.dat", "Data/beta5.vta"})
            fs::copy_file(fs::path(BRIMVALE_BIN_DIR) / name, rd_path / name);
        if (music == RunMusic::production) fs::copy_file(fs::path(BRIMVALE_BIN_DIR) / "zene.ogg", rd_path / "zene.ogg");
    }
    ~RunDir() {
        std::error_code error;
        fs::remove_all(rd_path, error);
    }
    RunDir(const RunDir&) = delete;
    RunDir& operator=(const RunDir&) = delete;
    const fs::path& path() const { return rd_path; }

private:
    fs::path rd_path;
};

struct DemoRun {
    std::string dr_out;
    std::string dr_err;
    int dr_status;           // -1: ended by a signal or stopped as hanging
    std::string dr_escapes;  // how the ESC presses went, for a failure report
};

// The demo's top-level window, found by its title; 0 while there is none.
Window findDemoWindow(Display* display, Window under) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, under, &root, &parent, &children, &count) == 0) return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && found == 0; ++i) {
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) != 0 && name != nullptr) {
            if (std::string(name) == "Brimvale") found = children[i];
            XFree(name);
        }
        if (found == 0) found = findDemoWindow(display, children[i]);
    }
    if (children != nullptr) XFree(children);
    return found;
}

// Windows may go away between listing and asking: that is no failure here.
int ignoreXErrors(Display*, XErrorEvent*) { return 0; }

// What every thread of a hanging run is doing, for the failure report; gdb is on the test
// machines, and without it the report only says so.
std::string threadStacks(pid_t process) {
    const std::string command =
        "gdb -batch -p " + std::to_string(process) + " -ex 'thread apply all bt' 2>&1 </dev/null";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return "(no stacks: gdb could not be started)\n";
    std::string stacks;
    char buffer[4096];
    for (std::size_t got = 0; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) stacks.append(buffer, got);
    pclose(pipe);
    return stacks;
}

// Whether the window shows something other than black at its middle: the start-up is over and
// the frames are being drawn (the window is black until the first frame of beat 0).
bool showsAFrame(Display* display, Window window) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, window, &attributes) == 0 || attributes.map_state != IsViewable) return false;
    constexpr int side = 16;
    if (attributes.width < side || attributes.height < side) return false;
    XImage* image = XGetImage(display, window, (attributes.width - side) / 2, (attributes.height - side) / 2, side,
                              side, AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    bool lit = false;
    for (int y = 0; y < side && !lit; ++y)
        for (int x = 0; x < side && !lit; ++x) lit = (XGetPixel(image, x, y) & 0xffffff) != 0;
    XDestroyImage(image);
    return lit;
}

// How a run is started and ended.
struct DemoStart {
    // Given a display name, the run goes there and ds_act (ESC by default) is done on its window
    // every 100 ms once it exists and standard output holds ds_escapeAfter (or, with
    // ds_escapeOnFrame, once it shows a frame).
    std::string ds_escapeDisplay{};
    std::string ds_escapeAfter{};
    bool ds_escapeOnFrame = false;
    void (*ds_act)(Display*, Window) = sendEscape;
    // Empty: the run directory, with the program started as ./demo; otherwise the run starts in
    // this folder through the program's full path.
    fs::path ds_workingDir{};
    // The standard streams (0, 1, 2) the run starts without; standard input is otherwise the null
    // device, and output and error go to files.
    std::vector<int> ds_closedStreams{};
    // The standard streams (1, 2) the run starts with as pipes whose reader is already gone.
    std::vector<int> ds_unreadStreams{};
    // Runs in the run's own process just before the program starts (resource limits).
    std::function<void()> ds_prepare{};
};

// Runs the demo of `dir` as `start` says.
DemoRun runDemo(const fs::path& dir, const DemoStart& start = {}) {
    const fs::path out = dir / "run.out", err = dir / "run.err";
    const fs::path program = start.ds_workingDir.empty() ? fs::path("./demo") : dir / "demo";
    const fs::path workingDir = start.ds_workingDir.empty() ? dir : start.ds_workingDir;
    fs::remove(out);
    fs::remove(err);
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(workingDir.c_str()) != 0) _exit(127);
        const int inFd = open("/dev/null", O_RDONLY);
        const int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(inFd, 0);
        dup2(outFd, 1);
        dup2(errFd, 2);
        for (const int stream : start.ds_closedStreams) close(stream);
        for (const int stream : start.ds_unreadStreams) {
            int ends[2];
            if (pipe(ends) != 0) _exit(126);
            close(ends[0]);
            dup2(ends[1], stream);
            close(ends[1]);
        }
        // As a user's shell starts it: a signal this test process ignores would stay ignored.
        signal(SIGPIPE, SIG_DFL);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (!start.ds_escapeDisplay.empty()) setenv("DISPLAY", start.ds_escapeDisplay.c_str(), 1);
        if (start.ds_prepare) start.ds_prepare();
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    XSetErrorHandler(ignoreXErrors);
    // The connection is opened again until it works: a server that has just lost its last
    // client (the previous run) may refuse a connection for a moment.
    Display* display = nullptr;
    int openFailures = 0, actsDone = 0;
    const auto started = std::chrono::steady_clock::now();
    int wait = 0;
    bool stopped = false;
    std::string stacks;
    while (waitpid(child, &wait, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() - started > runLimit) {
            stacks = "\nthe run hung; its threads:\n" + threadStacks(child);
            kill(child, SIGKILL);
            waitpid(child, &wait, 0);
            stopped = true;
            break;
        }
        if (display == nullptr && !start.ds_escapeDisplay.empty()) {
            display = XOpenDisplay(start.ds_escapeDisplay.c_str());
            if (display == nullptr) ++openFailures;
        }
        if (display != nullptr && fileText(out).find(start.ds_escapeAfter) != std::string::npos) {
            const Window window = findDemoWindow(display, DefaultRootWindow(display));
            if (window != 0 && (!start.ds_escapeOnFrame || showsAFrame(display, window))) {
                start.ds_act(display, window);
                ++actsDone;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (display != nullptr) XCloseDisplay(display);
    const std::string escapes = "acted on the demo's window " + std::to_string(actsDone) + " times; " +
                                std::to_string(openFailures) + " failed connections to " + start.ds_escapeDisplay;
    return {fileText(out), fileText(err) + stacks, !stopped && WIFEXITED(wait) ? WEXITSTATUS(wait) : -1, escapes};
}

// The lines before the music is loaded: the pack's "oke" and the device line.
void expectStartUpLines(const std::string& out) { EXPECT_TRUE(out.starts_with("oke\nplaying @ ")) << out; }

std::string lastLine(const std::string& out) {
    const std::size_t end = out.empty() ? 0 : out.size() - 1;
    const std::size_t start = out.rfind('\n', end == 0 ? 0 : end - 1);
    return out.substr(start == std::string::npos ? 0 : start + 1);
}

TEST(DemoRun, MusicThatCannotCarryTheRunIsRefusedAtStartUpWithItsReason) {
    RunDir dir;
    const std::string music = (dir.path() / "zene.ogg").string();
    const auto shortMusic = [&] {
        ogg_test::writeFile(
            music, ogg_test::encodeOggVorbis(ogg_test::toneSequence({440.0, 660.0}, 44100, 2, 44100), 2, 44100));
    };
    const struct {
        const char* what;
        void (*prepare)(const std::string&);
        std::string line;
    } cases[] = {
        {"two seconds of music", nullptr,
         "music file \"" + music + "\" lasts 2000 ms, shorter than the 102461.54 ms the production runs\n"},
        {"a FIFO", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); },
         "cannot load music file \"" + music + "\": not a regular file\n"},
        {"a directory", [](const std::string& path) { fs::create_directory(path); },
         "cannot load music file \"" + music + "\": it is a directory\n"},
        {"nothing", [](const std::string&) {}, "cannot load music file \"" + music + "\": file not found\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(music);
        if (c.prepare == nullptr)
            shortMusic();
        else
            c.prepare(music);
        const DemoRun run = runDemo(dir.path());
        expectStartUpLines(run.dr_out);
        EXPECT_EQ(lastLine(run.dr_out), c.line);
        EXPECT_EQ(run.dr_status, 1) << run.dr_err;
    }
}

// The first few seconds of the production's music, ending on a page that gives nearly two minutes:
// start-up takes that length and passes, the decoder finds the real end within its first seconds,
// and the run ends with the line a damaged file gives at load, as a frame's failure on standard
// error, and status 1.
TEST(DemoRun, MusicFailingPartWayEndsTheRunWithItsLoadLine) {
    RunDir dir;
    const std::string music = (dir.path() / "zene.ogg").string();
    const std::string original = fileText(fs::path(BRIMVALE_BIN_DIR) / "zene.ogg");
    std::size_t pageStart = original.size() / 40;
    while (original.compare(pageStart, 4, "OggS") != 0) ++pageStart;
    std::vector<std::uint8_t> bytes(original.begin(), original.begin() + static_cast<std::ptrdiff_t>(pageStart));
    ogg_test::shiftLastGranule(bytes, 110 * 44100);
    ogg_test::writeFile(music, bytes);
    ASSERT_GT(ogg_test::declaredFrames(music), 103 * 44100);
    const std::string reason = ogg_test::lengthMismatch(music);
    ASSERT_NE(reason, "");

    const DemoRun run = runDemo(dir.path());
    expectStartUpLines(run.dr_out);
    EXPECT_EQ(lastLine(run.dr_out), "shaders linked ok\n") << run.dr_out;
    EXPECT_EQ(run.dr_err, "demo: cannot load music file \"" + music + "\": error 8 (" + reason + ")\n");
    EXPECT_EQ(run.dr_status, 1) << run.dr_err;
}

// The production's music with one byte changed in a page some seconds in, where the decoder would
// only get once the music plays: the start-up refuses it before anything is drawn, naming the page.
TEST(DemoRun, DamagedMusicIsRefusedBeforeItPlays) {
    RunDir dir;
    const std::string music = (dir.path() / "zene.ogg").string();
    const std::string original = fileText(fs::path(BRIMVALE_BIN_DIR) / "zene.ogg");
    std::vector<std::uint8_t> bytes(original.begin(), original.end());
    const std::vector<std::size_t> starts = ogg_test::pageStarts(bytes);
    const auto page =
        static_cast<std::size_t>(std::lower_bound(starts.begin(), starts.end(), bytes.size() / 9) - starts.begin());
    ASSERT_LT(page + 1, starts.size());
    bytes[(starts[page] + starts[page + 1]) / 2] ^= 0xe8;
    ogg_test::writeFile(music, bytes);

    const DemoRun run = runDemo(dir.path());
    expectStartUpLines(run.dr_out);
    EXPECT_EQ(lastLine(run.dr_out), "cannot load music file \"" + music + "\": error 8 (Ogg page " +
                                        std::to_string(page) + " at byte " + std::to_string(starts[page]) +
                                        " is damaged (checksum mismatch))\n")
        << run.dr_out;
    EXPECT_EQ(run.dr_out.find("shaders linked ok"), std::string::npos) << run.dr_out;
    EXPECT_EQ(run.dr_status, 1) << run.dr_err;
}

TEST(DemoRun, EscapeEndsTheRunWithStatus0EveryTime) {
    RunDir dir(RunMusic::production);
    const PrivateDisplay display;
    ASSERT_FALSE(display.name().empty()) << "no X server of the test's own";
    const struct {
        const char* from;
        const char* escapeAfter;
        const char* startsWith;
    } cases[] = {
        // ESC while the full-screen window settles ends the run before the start-up begins.
        {"the window's first moment", "", "oke\n"},
        {"the start-up's end", "shaders linked ok\n", "oke\nplaying @ "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        for (int i = 0; i < escapeRuns; ++i) {
            const DemoRun run =
                runDemo(dir.path(), {.ds_escapeDisplay = display.name(), .ds_escapeAfter = c.escapeAfter});
            ASSERT_EQ(run.dr_status, 0) << "run " << i << "\n" << run.dr_out << run.dr_err;
            EXPECT_TRUE(run.dr_out.starts_with(c.startsWith)) << run.dr_out;
            EXPECT_EQ(lastLine(run.dr_out), "ESC pressed\n") << "run " << i << ": " << run.dr_escapes;
            EXPECT_EQ(run.dr_err, "");
        }
    }
}

// The limits of the test below, set in the run's own process.
[[maybe_unused]] void refuseEveryThread() {
    setenv("LP_NUM_THREADS", "0", 1);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    const rlim_t stackBytes = rlim_t{2000} << 20, addressBytes = rlim_t{1500} << 20;
    const rlimit stack{stackBytes, stackBytes}, address{addressBytes, addressBytes};
    if (setrlimit(RLIMIT_STACK, &stack) != 0 || setrlimit(RLIMIT_AS, &address) != 0) _exit(126);
}

// Every new thread's stack is as large as the stack limit: at 2 GB under an address space of
// 1.5 GB the system refuses every thread, and the first the demo starts (a picture decoder) is
// refused whatever the timing. The GL driver starts none of its own: no rendering threads, no
// shader cache thread.
TEST(DemoRun, AThreadTheSystemRefusesEndsTheRunWithOneLine) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer needs more address space than the limit leaves";
#else
    RunDir dir(RunMusic::production);
    const DemoRun run = runDemo(dir.path(), {.ds_prepare = refuseEveryThread});
    EXPECT_EQ(run.dr_out, "oke\ncannot start a thread: Resource temporarily unavailable\n");
    EXPECT_EQ(run.dr_err, "");
    EXPECT_EQ(run.dr_status, 1);
#endif
}

}  // namespace

namespace {

// A temporary folder of its own, removed with the object.
struct TempFolder {
    TempFolder() : tf_path(fs::path(testing::TempDir()) / ("brimvale_elsewhere_" + std::to_string(getpid()))) {
        fs::remove_all(tf_path);
        fs::create_directories(tf_path);
    }
    ~TempFolder() {
        std::error_code error;
        fs::remove_all(tf_path, error);
    }
    fs::path tf_path;
};

// The data set is the run directory's whatever folder the program is started from: a launcher
// or a shell elsewhere starts it through its full path or a link to it.
TEST(DemoRun, StartedFromAnotherFolderItFindsItsDataAndEscapeEndsItWithStatus0) {
    RunDir dir(RunMusic::production);
    const PrivateDisplay display;
    ASSERT_FALSE(display.name().empty()) << "no X server of the test's own";
    const TempFolder elsewhere;
    // A mesh in the working folder is not the run's: it must not be the one that is read.
    fs::create_directories(elsewhere.tf_path / "Data");
    { std::ofstream(elsewhere.tf_path / "Data" / "beta5.vta") << "not a mesh"; }

    const DemoRun run = runDemo(dir.path(), {.ds_escapeDisplay = display.name(),
                                             .ds_escapeAfter = "shaders linked ok\n",
                                             .ds_workingDir = elsewhere.tf_path});
    EXPECT_EQ(run.dr_status, 0) << run.dr_out << run.dr_err;
    expectStartUpLines(run.dr_out);
    EXPECT_EQ(lastLine(run.dr_out), "ESC pressed\n") << run.dr_escapes;
    EXPECT_EQ(run.dr_err, "");
}

// Started with standard streams closed, the program must not write its lines into the files and
// the display connection it opens later (with only standard output closed, the display connection
// takes its number); started into a pipe whose reader is already gone (`demo | true`), its lines
// are lost but not the run: it plays, and ESC ends it with status 0 and nothing said on standard
// error.
TEST(DemoRun, StartedWithItsStandardStreamsClosedOrUnreadItPlaysAndEscapeEndsIt) {
    RunDir dir(RunMusic::production);
    const PrivateDisplay display;
    ASSERT_FALSE(display.name().empty()) << "no X server of the test's own";
    const struct {
        const char* what;
        std::vector<int> closed;
        std::vector<int> unread;
    } cases[] = {
        {"output closed", {1}, {}},
        {"output and error closed", {1, 2}, {}},
        {"input, output and error closed", {0, 1, 2}, {}},
        {"output unread", {}, {1}},
        {"output and error unread", {}, {1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DemoRun run = runDemo(dir.path(), {.ds_escapeDisplay = display.name(),
                                                 .ds_escapeOnFrame = true,
                                                 .ds_closedStreams = c.closed,
                                                 .ds_unreadStreams = c.unread});
        EXPECT_EQ(run.dr_status, 0) << run.dr_err << run.dr_escapes;
        // Ended by ESC once its frames were seen, not before.
        EXPECT_EQ(run.dr_escapes.find("window 0 times"), std::string::npos) << run.dr_escapes;
        EXPECT_EQ(run.dr_err, "");
    }
}

// Another client destroys the demo's window, as a window manager closing it does: the run ends with
// status 0 and nothing said, while the full-screen window settles or with the music playing.
// Another client killing its X connection ends it with one line of its own and status 1.
TEST(DemoRun, TheWindowDestroyedOrItsConnectionKilledEndsTheRun) {
    RunDir dir(RunMusic::production);
    const PrivateDisplay display;
    ASSERT_FALSE(display.name().empty()) << "no X server of the test's own";
    const auto destroy = [](Display* connection, Window window) {
        XDestroyWindow(connection, window);
        XFlush(connection);
    };
    const auto kill = [](Display* connection, Window window) {
        XKillClient(connection, window);
        XFlush(connection);
    };
    const struct {
        const char* what;
        const char* actAfter;
        void (*act)(Display*, Window);
        int status;
        std::string err;
    } cases[] = {
        {"destroyed at the window's first moment", "", destroy, 0, ""},
        {"destroyed with the music playing", "shaders linked ok\n", destroy, 0, ""},
        {"connection killed with the music playing", "shaders linked ok\n", kill, 1,
         "demo: X connection to " + display.name() + " broken\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DemoRun run =
            runDemo(dir.path(), {.ds_escapeDisplay = display.name(), .ds_escapeAfter = c.actAfter, .ds_act = c.act});
        EXPECT_EQ(run.dr_status, c.status) << run.dr_out << run.dr_err << run.dr_escapes;
        EXPECT_TRUE(run.dr_out.starts_with("oke\n")) << run.dr_out;
        EXPECT_EQ(run.dr_err, c.err);
    }
}

// No GL context can be made (indirect rendering, which the server refuses, as most do over
// `ssh -X`): freeglut's line on standard error and the program's on standard output, nothing said
// of the window freeglut could not finish.
TEST(DemoRun, NoGlContextEndsTheRunWithTheWindowLibrarysLineAndItsOwn) {
    RunDir dir(RunMusic::production);
    const DemoRun run = runDemo(dir.path(), {.ds_prepare = [] { setenv("LIBGL_ALWAYS_INDIRECT", "1", 1); }});
    const std::string failure = "Unable to create OpenGL 1.0 context (flags 0, profile 0)";
    EXPECT_EQ(run.dr_out, "oke\nwindow system error: " + failure + "\n");
    EXPECT_EQ(run.dr_err, "freeglut (glframework): " + failure + "\n");
    EXPECT_EQ(run.dr_status, 1);
}

// The X connection lost while GLUT opens the display, before there is a window: the run ends with
// the program's own line, not Xlib's.
TEST(DemoRun, TheConnectionLostWhileTheDisplayOpensEndsTheRunWithItsOwnLine) {
    RunDir dir(RunMusic::production);
    const PrivateDisplay display;
    ASSERT_FALSE(display.name().empty()) << "no X server of the test's own";
    const GlxCuttingProxy proxy(display.name());
    const std::string name = proxy.name();
    ASSERT_FALSE(name.empty()) << "no free port for the proxy";
    const DemoRun run = runDemo(dir.path(), {.ds_prepare = [&name] { setenv("DISPLAY", name.c_str(), 1); }});
    EXPECT_TRUE(proxy.cut());
    EXPECT_EQ(run.dr_out, "oke\n");
    EXPECT_EQ(run.dr_err, "demo: X connection to " + name + " broken\n");
    EXPECT_EQ(run.dr_status, 1);
}

}  // namespace
