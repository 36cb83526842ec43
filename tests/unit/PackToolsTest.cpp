// The pack writer `packfiles` and `printdigests`, run as the build runs them: copied beside the
// files they are given, started in that directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Files/DataDir.h"
#include "Files/Packed.h"
#include "PackTestSupport.h"

namespace {

using packtest::buildPack;
using packtest::Bytes;
using packtest::PackEntry;
using packtest::patterned;
using packtest::readFile;
using packtest::runIn;
using packtest::TempDir;
namespace fs = std::filesystem;

// Computes the digest the writer prints: MD5 over the content masked with the digest pad, in
// showMD5's text form.
std::string maskedDigestText(Bytes content) {
    return showMD5(md5Masked(content.data(), digestPad(), static_cast<std::int32_t>(content.size()),
                             kPadBytes));
}

// These are the four lines the writer prints for each file it packs; the last pairs the name with
// its masked digest.
std::string progressLines(const std::string& name, const Bytes& content) {
    return "processing " + name + "\nsize = " + std::to_string(content.size()) + "\nreaded\n" +
           name + " -> " + maskedDigestText(content) + "\n";
}

TEST(PackFiles, PacksEveryNamedFileInOrderAndWarnsAboutTheRest) {
    TempDir dir;
    // 5000 bytes run past one 4096-byte pad block, and the empty file has no payload at all.
    const Bytes ten = patterned(10, 1), big = patterned(5000, 2), empty;
    packtest::writeFile(dir.path() / "Data/ten.bin", ten);
    packtest::writeFile(dir.path() / "Data/big.bin", big);
    packtest::writeFile(dir.path() / "Data/empty", empty);
    // On a POSIX filesystem the backslash is part of the file name, not a separator.
    packtest::writeFile(dir.path() / "Data\\back.txt", ten);
    packtest::copyProgram("packfiles", dir.path());
    // The arguments mix in a missing name, a directory, a repeated file and the backslash name,
    // which is quoted so the shell passes the backslash through.
    const packtest::RunResult run = runIn(
        dir.path(), "./packfiles Data/ten.bin Data/nope Data/big.bin Data Data/empty "
                    "Data/ten.bin 'Data\\back.txt'");

    ASSERT_EQ(run.rr_status, 0) << run.rr_stderr;  // the reads below would end this process
    EXPECT_EQ(run.rr_stderr, "");
    // A skipped argument warns at its own place in the order, and the run still ends with ok. A
    // repeated file is processed twice.
    EXPECT_EQ(run.rr_stdout, "output = " + dir.str() + "/stuff.dat\n" +
                                 progressLines("Data/ten.bin", ten) +
                                 "warning: not a file, skipped: Data/nope\n" +
                                 progressLines("Data/big.bin", big) +
                                 "warning: not a file, skipped: Data\n" +
                                 progressLines("Data/empty", empty) +
                                 progressLines("Data/ten.bin", ten) +
                                 progressLines("Data\\back.txt", ten) + "ok.\n");
    // An empty file carries the same digest text that the walk tests expect for an empty payload.
    EXPECT_NE(run.rr_stdout.find("Data/empty -> d98c1dd4:04b2008f:980980e9:7e42f8ec\n"),
              std::string::npos);

    // Byte for byte: encrypted payloads behind headers with flags 1, nothing else in the file.
    EXPECT_EQ(readFile(dir.path() / "stuff.dat"),
              buildPack({{"Data/ten.bin", ten, 1}, {"Data/big.bin", big, 1}, {"Data/empty", empty, 1},
                         {"Data/ten.bin", ten, 1}, {"Data\\back.txt", ten, 1}}));
    EXPECT_FALSE(fs::exists(dir.path() / "stuff.dat.tmp"));

    // Read back through the readers: the first of two same names, and the plain bytes.
    dataDir.set(dir.str() + "/");
    // The directory slot is cleared before it is filled from the pack just written, and cleared
    // again afterwards.
    packDirectory.clearForTest();
    packDirectory.fill(loadPack(dir.str() + "/stuff.dat"));
    EXPECT_EQ(readPacked("Data/ten.bin"), ten);
    EXPECT_EQ(readPacked("Data/big.bin"), big);
    EXPECT_EQ(readPacked("Data/empty"), empty);
    EXPECT_EQ(listEntries().size(), 5u);
    // Both slots go back to an empty directory and "./", so later tests in this process see none
    // of this pack.
    packDirectory.clearForTest();
    dataDir.set("./");

    // printdigests shows the same digests, with no existence test of its own.
    packtest::copyProgram("printdigests", dir.path());
    const packtest::RunResult digests = runIn(dir.path(), "./printdigests Data/ten.bin Data/empty");
    EXPECT_EQ(digests.rr_status, 0);
    EXPECT_EQ(digests.rr_stdout, "Data/ten.bin -> " + maskedDigestText(ten) +
                                     "\nData/empty -> d98c1dd4:04b2008f:980980e9:7e42f8ec\nok.\n");
    // The first digest is printed before the missing file ends the run with status 1, so each file
    // is checked only when it is reached.
    const packtest::RunResult missing = runIn(dir.path(), "./printdigests Data/ten.bin Data/nope");
    EXPECT_EQ(missing.rr_status, 1);
    EXPECT_EQ(missing.rr_stdout, "Data/ten.bin -> " + maskedDigestText(ten) +
                                     "\nfatal error: file not found: Data/nope\n");
}

TEST(PackFiles, NothingToPackLeavesAnEmptyPack) {
    TempDir dir;
    // A leftover pack must be replaced, not kept, when no files are named.
    packtest::writeText(dir.path() / "stuff.dat", "an older pack");
    packtest::copyProgram("packfiles", dir.path());
    const std::string expected = "output = " + dir.str() + "/stuff.dat\n";
    const packtest::RunResult none = runIn(dir.path(), "./packfiles");
    EXPECT_EQ(none.rr_status, 0);
    EXPECT_EQ(none.rr_stdout, expected + "ok.\n");
    EXPECT_EQ(fs::file_size(dir.path() / "stuff.dat"), 0u);
    // A missing name on its own is only a warning, and the run still ends with ok.
    const packtest::RunResult missing = runIn(dir.path(), "./packfiles Data/none");
    EXPECT_EQ(missing.rr_stdout, expected + "warning: not a file, skipped: Data/none\nok.\n");
}

TEST(PackFiles, RefusesWhatAHeaderCannotHoldAndKeepsTheOldPack) {
    TempDir dir;
    // "Data/" plus 55 letters is exactly 60 bytes, the most the header's name field holds; 56
    // letters make 61.
    const std::string name60 = "Data/" + std::string(55, 'n');
    const std::string name61 = "Data/" + std::string(56, 'n');
    packtest::writeText(dir.path() / name60, "sixty");
    packtest::writeText(dir.path() / name61, "sixty-one");
    packtest::writeText(dir.path() / "Data/small", "small");
    {
        std::FILE* big = std::fopen((dir.path() / "Data/big").c_str(), "wb");
        ASSERT_NE(big, nullptr);
        std::fclose(big);
        // 2147483648 is one more than the largest signed 32-bit length, 2147483647.
        fs::resize_file(dir.path() / "Data/big", 2147483648u);  // sparse: no disk is used
    }
    // Every refused run below must leave these exact bytes in stuff.dat.
    const Bytes oldPack = packtest::bytesOf("the pack of an earlier run");
    packtest::writeFile(dir.path() / "stuff.dat", oldPack);
    packtest::copyProgram("packfiles", dir.path());
    const std::string output = "output = " + dir.str() + "/stuff.dat\n";

    const struct {
        std::string arguments;
        std::string stdoutText;
    } cases[] = {
        {"Data/small " + name61,
         output + "processing Data/small\nsize = 5\nreaded\nData/small -> " +
             maskedDigestText(packtest::bytesOf("small")) +
             "\nfatal error: name longer than 60 bytes: " + name61 + "\n"},
        {"Data/big Data/small",
         output + "processing Data/big\nfatal error: file too large to pack (2147483648 bytes, "
                  "at most 2147483647): Data/big\n"},
    };
    // In the first case Data/small is fully processed before the long name is refused, yet the old
    // pack survives, so stuff.dat is untouched until the whole run succeeds. The big file is
    // refused right after its processing line, with no size line.
    for (const auto& c : cases) {
        const packtest::RunResult run = runIn(dir.path(), "./packfiles " + c.arguments);
        EXPECT_EQ(run.rr_status, 1) << c.arguments;
        EXPECT_EQ(run.rr_stdout, c.stdoutText);
        EXPECT_EQ(readFile(dir.path() / "stuff.dat"), oldPack) << c.arguments;
        EXPECT_FALSE(fs::exists(dir.path() / "stuff.dat.tmp")) << c.arguments;
    }

    const packtest::RunResult sixty = runIn(dir.path(), "./packfiles " + name60);
    EXPECT_EQ(sixty.rr_status, 0);
    const Bytes pack = readFile(dir.path() / "stuff.dat");
    // One 88-byte header plus the five bytes of "sixty".
    ASSERT_EQ(pack.size(), 88u + 5u);
    // The header opens with the name length as a little-endian word, whose low byte here is 60.
    EXPECT_EQ(pack[0], 60);
    // Bytes 4 to 63 hold the name, which fills the 60-byte field with no terminator.
    EXPECT_EQ(std::string(pack.begin() + 4, pack.begin() + 64), name60);
}

}  // namespace
