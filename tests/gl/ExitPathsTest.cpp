// Every way a run ends while the music plays, each taken many times: the audio output's thread
// must be stopped before the static destructors free what it reads. The probe lingers after its
// destructors, so a thread left running is caught (AddressSanitizer reports it; a release build
// crashes); the exit status is the one the path decides.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "../support/FileText.h"
#include "../unit/OggTestFiles.h"

namespace {

// Runs of each path. Without the lingering a thread left running showed in one exit in six or
// so; with it, in every exit.
constexpr int runsPerPath = 5;

struct ExitRun {
    std::string er_out;
    std::string er_err;
    int er_status;  // -1: ended by a signal
};

struct ExitPath {
    const char* ep_name;
    const char* ep_scenario;
    const char* ep_stdout;  // after the line "playing"
    const char* ep_stderr;
    int ep_status;
};

void PrintTo(const ExitPath& path, std::ostream* os) { *os << path.ep_scenario; }

class ExitPaths : public testing::TestWithParam<ExitPath> {
protected:
    static void SetUpTestSuite() {
        musicPath = testing::TempDir() + "brimvale_exit_music_" + std::to_string(getpid()) + ".ogg";
        ogg_test::writeFile(
            musicPath, ogg_test::encodeOggVorbis(ogg_test::toneSequence({440.0, 660.0}, 22050, 2, 44100), 2, 44100));
    }
    static void TearDownTestSuite() { std::remove(musicPath.c_str()); }

    static ExitRun run(const std::string& scenario) {
        const std::string base = testing::TempDir() + "exit_probe_" + std::to_string(getpid());
        const std::string command = "env SDL_AUDIODRIVER=dummy PROBE_MUSIC='" + musicPath + "' '" FRAMEWORK_PROBE "' " +
                                    scenario + " >" + base + ".out 2>" + base + ".err";
        const int wait = std::system(command.c_str());
        ExitRun result{fileText(base + ".out"), fileText(base + ".err"), WIFEXITED(wait) ? WEXITSTATUS(wait) : -1};
        std::remove((base + ".out").c_str());
        std::remove((base + ".err").c_str());
        return result;
    }

    static std::string musicPath;
};

std::string ExitPaths::musicPath;

TEST_P(ExitPaths, StopTheOutputBeforeTheProcessEndsWithItsStatus) {
    const ExitPath& path = GetParam();
    for (int i = 0; i < runsPerPath; ++i) {
        const ExitRun result = run(path.ep_scenario);
        ASSERT_EQ(result.er_status, path.ep_status) << "run " << i << "\n" << result.er_err;
        ASSERT_EQ(result.er_out, std::string("playing\n") + path.ep_stdout) << "run " << i;
        ASSERT_EQ(result.er_err, path.ep_stderr) << "run " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    WithMusicPlaying, ExitPaths,
    testing::Values(ExitPath{"EndPoint", "exit-end", "", "", 0},
                    ExitPath{"Escape", "exit-escape", "key char 27 down shift=0 ctrl=0 alt=0\n", "", 0},
                    ExitPath{"StartUpError", "exit-startup-error", "start-up failed with the music playing\n", "", 1},
                    ExitPath{"DataFault", "exit-fatal", "data corrupted: Data/x.png\n", "", 1},
                    ExitPath{"ErrorInAFrame", "exit-frame-error", "", "demo: Maybe.fromJust: Nothing\n", 1},
                    ExitPath{"FailureInAFrame", "exit-frame-failure", "", "demo: texture 'x.png' not found!\n", 1},
                    ExitPath{"ExitFromALibrary", "exit-plain", "", "", 0}),
    [](const testing::TestParamInfo<ExitPath>& info) { return info.param.ep_name; });

}  // namespace
