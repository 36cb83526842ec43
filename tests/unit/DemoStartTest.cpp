// The demo's start-up as a user meets it: the real executable with a pack beside it, standard
// output through a pipe, one exact line and status for each way the pack can be wrong. The runs
// have no display, so a good pack gets as far as opening the window and stops there.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "PackTestSupport.h"

namespace {

using packtest::Bytes;
using packtest::putWord;
using packtest::runIn;
using packtest::TempDir;
namespace fs = std::filesystem;

// The pack is checked before the window opens; without a display the run ends right after it.
const std::string noDisplay = "env -u DISPLAY ";

// Builds a two-record pack with the pack writer and copies the demo beside it. It then overwrites
// the pack once per case and runs the demo fresh each time.
TEST(DemoStart, PrintsOkeForAGoodPackAndTheExactFatalLineOtherwise) {
    TempDir dir;
    packtest::writeFile(dir.path() / "Data/a.png", packtest::patterned(700, 1));
    packtest::writeFile(dir.path() / "Shaders/b.fsh", packtest::patterned(5000, 2));
    const Bytes good = packtest::packWithWriter(dir.path(), {"Data/a.png", "Shaders/b.fsh"});
    // Each record is an 88-byte header followed by its payload, so the second record starts at 88
    // + 700 = 788 and the whole pack is 5876 bytes. That is why trailing zeros are reported as a
    // header cut short at byte 5876.
    ASSERT_EQ(good.size(), 88u + 700u + 88u + 5000u);
    const std::size_t second = 88 + 700;
    packtest::copyProgram("demo", dir.path());

    // Each variant is made from a copy, so every case starts from the unchanged good pack.
    const auto changed = [&](std::size_t at, std::uint8_t flip) {
        Bytes pack = good;
        pack[at] ^= flip;
        return pack;
    };
    const auto withWord = [&](std::size_t at, std::uint32_t value) {
        Bytes pack = good;
        putWord(pack, at, value);
        return pack;
    };
    Bytes trailing = good;
    trailing.insert(trailing.end(), 40, 0);

    const std::string packPath = dir.str() + "/stuff.dat";
    // Offsets in the cases: second + 88 + 4500 lies inside b.fsh's 5000-byte payload, and 67 and
    // 84 lie inside the first record's header. So each damaged byte is reported against the entry
    // whose record it falls in.
    const struct {
        const char* what;
        Bytes pack;
        std::string stdoutText;
    } cases[] = {
        {"good", good, "oke\nwindow system error: failed to open display ''\n"},
        {"payload byte", changed(second + 88 + 4500, 0x80), "data corrupted: Shaders/b.fsh\n"},
        {"digest byte", changed(64 + 3, 0x01), "data corrupted: Data/a.png\n"},
        {"empty file", {}, "data corrupted: empty file\n"},
        {"header cut short", Bytes(good.begin(), good.begin() + 60),
         "data corrupted: entry header cut short at byte 0\n"},
        {"name length 61", withWord(second, 61),
         "data corrupted: entry at byte 788 has a name length of 61 (at most 60)\n"},
        {"negative length", withWord(84, 0xfffffff0u), "data corrupted: Data/a.png\n"},
        {"payload past the end", Bytes(good.begin(), good.end() - 1), "data corrupted: Shaders/b.fsh\n"},
        {"bytes after the last record", trailing, "data corrupted: entry header cut short at byte 5876\n"},
    };
    for (const auto& c : cases) {
        packtest::writeFile(dir.path() / "stuff.dat", c.pack);
        // With DISPLAY unset, a good pack gets as far as the window and ends with status 1, like
        // every broken pack.
        const packtest::RunResult run = runIn(dir.path(), noDisplay + "./demo");
        EXPECT_EQ(run.rr_stdout, c.stdoutText) << c.what;
        EXPECT_EQ(run.rr_status, 1) << c.what;
        // Only the good run writes to standard error, with the window library's message. A broken
        // pack must leave standard error empty.
        if (c.stdoutText.starts_with("oke")) {
            EXPECT_NE(run.rr_stderr.find("failed to open display"), std::string::npos) << run.rr_stderr;
        } else {
            EXPECT_EQ(run.rr_stderr, "") << c.what;
        }
    }

    fs::remove(dir.path() / "stuff.dat");
    // The missing pack is reported by its full path inside the temporary directory, because it is
    // looked up beside the executable. The run ends before any window, so no display setting is
    // needed.
    packtest::RunResult missing = runIn(dir.path(), "./demo");
    EXPECT_EQ(missing.rr_stdout, "fatal error: file not found: " + packPath + "\n");
    EXPECT_EQ(missing.rr_status, 1);

    // A directory in the pack's place is reported exactly like a missing file.
    fs::create_directory(dir.path() / "stuff.dat");
    missing = runIn(dir.path(), "./demo");
    EXPECT_EQ(missing.rr_stdout, "fatal error: file not found: " + packPath + "\n");
    EXPECT_EQ(missing.rr_status, 1);
}

TEST(DemoStart, FindsItsPackBesideItselfFromAnyWorkingDirectory) {
    TempDir dir;
    packtest::writeText(dir.path() / "Data/t.txt", "text");
    packtest::packWithWriter(dir.path(), {"Data/t.txt"});
    packtest::copyProgram("demo", dir.path());
    fs::create_directory(dir.path() / "elsewhere");
    // Started as "../demo" from a subdirectory, the demo still finds stuff.dat beside itself and
    // gets as far as the good run does.
    const packtest::RunResult run = runIn(dir.path() / "elsewhere", noDisplay + "../demo");
    EXPECT_EQ(run.rr_stdout, "oke\nwindow system error: failed to open display ''\n");
}

}  // namespace
