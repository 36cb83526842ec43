// The production's start-up as a whole, on screens of two sizes: its four lines, the fitted size
// of the post-processing textures, depth buffer and video-filter lookup, the bindings it leaves,
// and the pictures created in list order although they decode on several threads.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "../support/FileText.h"
#include "PrivateDisplay.h"

namespace {

// The probe's standard output and its exit code; the code is -1 when the probe did not exit
// normally or no display was available.
struct ProbeRun {
    std::string pr_out;
    int pr_status;
};

// The probe on a virtual screen of its own of the given size, with silent audio.
ProbeRun runOnScreen(const std::string& screen) {
    // The process id in the file name keeps runs in parallel test processes from sharing one
    // output file.
    const std::string out = testing::TempDir() + "startup_probe_" + std::to_string(getpid()) + ".out";
    const std::string binDir = BRIMVALE_BIN_DIR;
    const PrivateDisplay display(screen);
    // Without a display of its own the probe is not run at all, and the -1 status fails the
    // caller's check.
    if (display.name().empty()) return {"no X server of the test's own", -1};
    // The probe starts in the build directory, where it finds its run data; its standard error is
    // discarded.
    const std::string command = "cd '" + binDir + "' && SDL_AUDIODRIVER=dummy DISPLAY=" + display.name() + " '" +
                                STARTUP_PROBE "' >'" + out + "' 2>/dev/null";
    const int wait = std::system(command.c_str());
    // std::system returns a wait status, so the exit code is taken only when the probe exited
    // normally.
    ProbeRun run{fileText(out), WIFEXITED(wait) ? WEXITSTATUS(wait) : -1};
    std::remove(out.c_str());
    return run;
}

// The fitted size keeps a 1.6 aspect at the screen's height: 1080 * 1.6 = 1728 for the wide
// screen, and 900 * 1.6 = 1440 fills the second one exactly.
TEST(Startup, MakesEveryResourceAtTheFittedSizeAndLeavesNothingBound) {
    const struct {
        const char* screen;
        int width;
        int height;
    } cases[] = {{"1920x1080", 1728, 1080}, {"1440x900", 1440, 900}};
    for (const auto& c : cases) {
        const ProbeRun run = runOnScreen(c.screen);
        const std::string w = std::to_string(c.width);
        const std::string h = std::to_string(c.height);
        // The device's description is SDL's; everything else is fixed.
        const std::size_t device = run.pr_out.find('\n', 4);
        ASSERT_NE(device, std::string::npos) << run.pr_out;
        // 14 characters: "oke\n" plus "playing @ ", checked up to where the device text begins.
        EXPECT_EQ(run.pr_out.substr(0, 14), "oke\nplaying @ ") << run.pr_out;
        // The rest of the output is compared in full; the deform lookup is as long as the fitted
        // height.
        EXPECT_EQ(run.pr_out.substr(device + 1), "window resolution = (" + w + "," + h +
                                                     ")\n"
                                                     "shaders linked ok\n"
                                                     "bound framebuffer 0 renderbuffer 0\n"
                                                     "colour texture A " +
                                                     w + "x" + h +
                                                     "\n"
                                                     "colour texture B " +
                                                     w + "x" + h +
                                                     "\n"
                                                     "noise texture 256x256\n"
                                                     "deform texture " +
                                                     h +
                                                     "\n"
                                                     "depth buffer " +
                                                     w + "x" + h +
                                                     " depth32 yes\n"
                                                     "framebuffer attachments none\n"
                                                     "pictures 26 in list order yes\n"
                                                     "programs 14\n")
            << c.screen;
        EXPECT_EQ(run.pr_status, 0) << c.screen;
    }
}

TEST(Startup, AMissingCubeMeshStopsStartUpWithOneLineNamingItsPath) {
    // The run data without "Data/": the mesh is read from the data directory, the probe's own.
    const std::string dir = testing::TempDir() + "startup_no_mesh_" + std::to_string(getpid());
    const std::string binDir = BRIMVALE_BIN_DIR;
    const std::string err = dir + "/stderr.txt";
    const PrivateDisplay display("1440x900");
    ASSERT_FALSE(display.name().empty()) << "no X server of the test's own";
    const std::string command = "mkdir -p '" + dir + "' && cp '" STARTUP_PROBE "' '" + binDir + "/stuff.dat' '" +
                                binDir + "/zene.ogg' '" + dir + "' && cd '" + dir +
                                "' && SDL_AUDIODRIVER=dummy DISPLAY=" + display.name() +
                                " ./startup_probe >stdout.txt 2>'" + err + "'";
    const int wait = std::system(command.c_str());
    const std::string out = fileText(dir + "/stdout.txt");
    const std::string errors = fileText(err);
    // The directory is removed once both outputs have been read, before any check can fail.
    std::system(("rm -rf '" + dir + "'").c_str());
    // Exit code 1 means start-up stopped on the missing mesh.
    EXPECT_EQ(WIFEXITED(wait) ? WEXITSTATUS(wait) : -1, 1);
    EXPECT_EQ(out.substr(0, 14), "oke\nplaying @ ");
    // Start-up must stop before the window resolution line is printed.
    EXPECT_EQ(out.find("window resolution"), std::string::npos) << out;
    // Exactly one line, with the mesh path built from the working directory the probe ran in.
    EXPECT_EQ(errors, "demo: " + dir + "/Data/beta5.vta: cannot open: No such file or directory\n");
}

}  // namespace
