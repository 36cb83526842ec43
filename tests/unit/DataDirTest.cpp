// The data directory beside the executable, path splitting and joining, and the fatal exits.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "Files/DataDir.h"
#include "Files/Packed.h"
#include "PackTestSupport.h"

namespace {

using packtest::TempDir;

class DataDirTest : public ::testing::Test {
protected:
    // Putting the global back to "./" after every test matters because findDataDir and
    // findDataDirOf change it for the whole process, and the check at the start of the next test
    // expects the working-directory default.
    void TearDown() override { dataDir.set("./"); }
};

// The directory part keeps its trailing separator and the file name is whatever follows the last
// one, so "/prog" gives "/" and "prog", and "a/b/" gives an empty file name.
TEST_F(DataDirTest, SplitsAtTheLastSeparatorAndJoinsWithoutDoubling) {
    const struct {
        const char* path;
        const char* directory;
        const char* fileName;
    } splits[] = {{"/a/b/prog", "/a/b/", "prog"}, {"prog", "", "prog"}, {"/prog", "/", "prog"},
                  {"a/b/", "a/b/", ""},           {"", "", ""},         {"./demo", "./", "demo"}};
    for (const auto& s : splits) {
        // For example, "/a/b/prog" has its last '/' at index 4, so it splits into "/a/b/" and
        // "prog".
        const PathParts parts = splitPath(s.path);
        EXPECT_EQ(parts.pp_directory, s.directory) << s.path;
        EXPECT_EQ(parts.pp_fileName, s.fileName) << s.path;
    }
    EXPECT_EQ(joinPath("/a/b/", "stuff.dat"), "/a/b/stuff.dat");
    EXPECT_EQ(joinPath("", "stuff.dat"), "stuff.dat");
    // A separator is added only when the directory is not empty and does not already end in one,
    // so the empty directory gives a bare relative name.
    EXPECT_EQ(joinPath("/a/b", "stuff.dat"), "/a/b/stuff.dat");
}

TEST_F(DataDirTest, StartsAsTheWorkingDirectoryAndBecomesTheExecutablesDirectory) {
    EXPECT_EQ(dataDir.get(), "./");
    findDataDir();
    // Resolving /proc/self/exe gives the running test binary's real path; the data directory must
    // be its parent with one trailing "/".
    EXPECT_EQ(dataDir.get(), std::filesystem::canonical("/proc/self/exe").parent_path().string() + "/");
}

TEST_F(DataDirTest, KeepsTheDirectoryPartAsGiven) {
    TempDir dir;
    packtest::writeText(dir.path() / "prog", "#!");
    findDataDirOf(dir.str() + "/prog");
    EXPECT_EQ(dataDir.get(), dir.str() + "/");
    findDataDirOf(dir.str() + "//./prog");
    // Redundant separators and "." parts stay exactly as given.
    EXPECT_EQ(dataDir.get(), dir.str() + "//./") << "no normalisation";

    // A bare file name leaves an empty directory: the pack is then found in the working directory.
    const std::filesystem::path before = std::filesystem::current_path();
    // The bare name must exist as a file in the working directory. The old directory is restored
    // before the checks so that later tests keep their working directory.
    std::filesystem::current_path(dir.path());
    findDataDirOf("prog");
    std::filesystem::current_path(before);
    EXPECT_EQ(dataDir.get(), "");
    EXPECT_EQ(joinPath(dataDir.get(), "stuff.dat"), "stuff.dat");
}

TEST_F(DataDirTest, AnExecutableThatIsNotAFileEndsTheRun) {
    TempDir dir;
    // A missing file, a directory, a directory with a trailing separator and the empty string each
    // end the run with the same line.
    for (const std::string& path : {dir.str() + "/missing", dir.str(), dir.str() + "/", std::string()})
        EXPECT_FATAL_LINE(findDataDirOf(path), "fatal error: demo executable not found");
}

TEST(FatalExits, PrintOneLineAndEndWithStatusOne) {
    EXPECT_FATAL_LINE(fatalError("data corrupted: Data/x.png"), "data corrupted: Data/x.png");
    EXPECT_FATAL_LINE(fileNotFound("Shaders/trivial.vsh"), "fatal error: file not found: Shaders/trivial.vsh");
}

TEST(FatalExits, FromRightUnwrapsOrFailsWithoutAWordOnStandardOutput) {
    EXPECT_EQ(fromRight(std::variant<int, std::string>("value")), "value");
    EXPECT_EQ((fromRight(std::variant<int, int>(std::in_place_index<1>, 7))), 7);

    TempDir dir;
    const std::string out = (dir.path() / "stdout.txt").string();
    // The child points standard output at a file before the failing call. The pattern is matched
    // against standard error, and the file must stay empty afterwards.
    EXPECT_EXIT(
        {
            if (std::freopen(out.c_str(), "w", stdout) == nullptr) std::abort();
            fromRight(std::variant<int, std::string>(5));
        },
        ::testing::ExitedWithCode(1), "Files/Packed:283:0-22\\|function fromRight");
    EXPECT_EQ(packtest::readText(out), "");
}

}  // namespace
