// The pack writer `packfiles` and `printdigests`, run as the build runs them: copied beside the
// files they are given, started in that directory.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../support/AddressLimit.h"
#include "../support/GlobalSlots.h"
#include "Files/DataDir.h"
#include "Files/PackWriter.h"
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

std::string maskedDigestText(Bytes content) {
    return showMD5(md5Masked(content.data(), digestPad(), static_cast<std::int32_t>(content.size()), kPadBytes));
}

// Names beside the pack that a writer's temporary file would have ("stuff.dat." and more), one a
// line: a finished or refused run leaves none.
std::string temporaryFiles(const fs::path& dir) {
    std::string names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("stuff.dat.")) names += name + "\n";
    }
    return names;
}

std::string progressLines(const std::string& name, const Bytes& content) {
    return "processing " + name + "\nsize = " + std::to_string(content.size()) + "\nreaded\n" + name + " -> " +
           maskedDigestText(content) + "\n";
}

TEST(PackFiles, PacksEveryNamedFileInOrder) {
    TempDir dir;
    const Bytes ten = patterned(10, 1), big = patterned(5000, 2), empty;
    packtest::writeFile(dir.path() / "Data/ten.bin", ten);
    packtest::writeFile(dir.path() / "Data/big.bin", big);
    packtest::writeFile(dir.path() / "Data/empty", empty);
    packtest::writeFile(dir.path() / "Data\\back.txt", ten);
    packtest::copyProgram("packfiles", dir.path());
    const packtest::RunResult run =
        runIn(dir.path(), "./packfiles Data/ten.bin Data/big.bin Data/empty Data/ten.bin 'Data\\back.txt'");

    ASSERT_EQ(run.rr_status, 0) << run.rr_stderr;  // the reads below would end this process
    EXPECT_EQ(run.rr_stderr, "");
    EXPECT_EQ(run.rr_stdout, "output = " + dir.str() + "/stuff.dat\n" + progressLines("Data/ten.bin", ten) +
                                 progressLines("Data/big.bin", big) + progressLines("Data/empty", empty) +
                                 progressLines("Data/ten.bin", ten) + progressLines("Data\\back.txt", ten) + "ok.\n");
    EXPECT_NE(run.rr_stdout.find("Data/empty -> d98c1dd4:04b2008f:980980e9:7e42f8ec\n"), std::string::npos);

    // Byte for byte: encrypted payloads behind headers with flags 1, nothing else in the file.
    EXPECT_EQ(readFile(dir.path() / "stuff.dat"), buildPack({{"Data/ten.bin", ten, 1},
                                                             {"Data/big.bin", big, 1},
                                                             {"Data/empty", empty, 1},
                                                             {"Data/ten.bin", ten, 1},
                                                             {"Data\\back.txt", ten, 1}}));
    EXPECT_EQ(temporaryFiles(dir.path()), "");

    // Read back through the readers: the first of two same names, and the plain bytes.
    dataDir.set(dir.str() + "/");
    packDirectory.set(loadPack(dir.str() + "/stuff.dat"));
    EXPECT_EQ(readPacked("Data/ten.bin"), ten);
    EXPECT_EQ(readPacked("Data/big.bin"), big);
    EXPECT_EQ(readPacked("Data/empty"), empty);
    EXPECT_EQ(listEntries().size(), 5u);
    resetGlobalSlots();

    // printdigests shows the same digests, with no existence test of its own.
    packtest::copyProgram("printdigests", dir.path());
    const packtest::RunResult digests = runIn(dir.path(), "./printdigests Data/ten.bin Data/empty");
    EXPECT_EQ(digests.rr_status, 0);
    EXPECT_EQ(digests.rr_stdout, "Data/ten.bin -> " + maskedDigestText(ten) +
                                     "\nData/empty -> d98c1dd4:04b2008f:980980e9:7e42f8ec\nok.\n");
    const packtest::RunResult missing = runIn(dir.path(), "./printdigests Data/ten.bin Data/nope");
    EXPECT_EQ(missing.rr_status, 1);
    EXPECT_EQ(missing.rr_stdout,
              "Data/ten.bin -> " + maskedDigestText(ten) + "\nfatal error: file not found: Data/nope\n");
}

TEST(PackFiles, RefusesAMissingInputOrNoInputBeforeWritingAnything) {
    TempDir dir;
    packtest::writeText(dir.path() / "Data/a.png", "a picture");
    fs::create_directories(dir.path() / "Data/folder");
    const Bytes oldPack = packtest::bytesOf("an older pack");
    packtest::writeFile(dir.path() / "stuff.dat", oldPack);
    packtest::copyProgram("packfiles", dir.path());
    const std::string output = "output = " + dir.str() + "/stuff.dat\n";
    const struct {
        const char* arguments;
        std::string stdoutText;
    } cases[] = {
        {"", output + "fatal error: no files to pack\n"},
        {"Data/a.png Data/none", output + "fatal error: file not found: Data/none\n"},
        {"Data/none Data/a.png", output + "fatal error: file not found: Data/none\n"},
        {"Data/a.png Data/folder", output + "fatal error: not a regular file: Data/folder\n"},
    };
    for (const auto& c : cases) {
        const packtest::RunResult run = runIn(dir.path(), std::string("./packfiles ") + c.arguments);
        EXPECT_EQ(run.rr_status, 1) << c.arguments;
        EXPECT_EQ(run.rr_stdout, c.stdoutText);
        EXPECT_EQ(readFile(dir.path() / "stuff.dat"), oldPack) << c.arguments;
        EXPECT_EQ(temporaryFiles(dir.path()), "") << c.arguments;
    }
}

// What lies beside the pack under the names a writer might pick (a link to another file, a
// directory, a link in place of the pack itself) is neither followed nor removed.
TEST(PackFiles, TemporaryFileNeverFollowsOrRemovesWhatIsAlreadyThere) {
    TempDir dir;
    const Bytes content = patterned(300, 5);
    packtest::writeFile(dir.path() / "Data/a.png", content);
    const Bytes victim = packtest::bytesOf("somebody else's file");
    packtest::writeFile(dir.path() / "victim", victim);
    packtest::copyProgram("packfiles", dir.path());
    const Bytes expected = buildPack({{"Data/a.png", content, 1}});

    fs::create_symlink(dir.path() / "victim", dir.path() / "stuff.dat.tmp");
    fs::create_directory(dir.path() / "stuff.dat.tmp.d");
    ASSERT_EQ(runIn(dir.path(), "./packfiles Data/a.png").rr_status, 0);
    EXPECT_EQ(readFile(dir.path() / "stuff.dat"), expected);
    EXPECT_FALSE(fs::is_symlink(dir.path() / "stuff.dat"));
    EXPECT_TRUE(fs::is_symlink(dir.path() / "stuff.dat.tmp"));
    EXPECT_TRUE(fs::is_directory(dir.path() / "stuff.dat.tmp.d"));
    EXPECT_EQ(readFile(dir.path() / "victim"), victim);

    // A link in the pack's own place is replaced by the new pack, not written through.
    fs::remove(dir.path() / "stuff.dat");
    fs::create_symlink(dir.path() / "victim", dir.path() / "stuff.dat");
    ASSERT_EQ(runIn(dir.path(), "./packfiles Data/a.png").rr_status, 0);
    EXPECT_FALSE(fs::is_symlink(dir.path() / "stuff.dat"));
    EXPECT_EQ(readFile(dir.path() / "stuff.dat"), expected);
    EXPECT_EQ(readFile(dir.path() / "victim"), victim);

    // A directory in the pack's place cannot be replaced: refused, and the directory stays.
    fs::remove(dir.path() / "stuff.dat");
    fs::create_directory(dir.path() / "stuff.dat");
    const packtest::RunResult blocked = runIn(dir.path(), "./packfiles Data/a.png");
    EXPECT_EQ(blocked.rr_status, 1);
    EXPECT_TRUE(
        blocked.rr_stdout.ends_with("\nfatal error: cannot write: " + dir.str() + "/stuff.dat (Is a directory)\n"))
        << blocked.rr_stdout;
    EXPECT_TRUE(fs::is_directory(dir.path() / "stuff.dat"));
    fs::remove(dir.path() / "stuff.dat.tmp");
    fs::remove(dir.path() / "stuff.dat.tmp.d");
    EXPECT_EQ(temporaryFiles(dir.path()), "");
}

TEST(PackFiles, RefusesWhatAHeaderCannotHoldAndKeepsTheOldPack) {
    TempDir dir;
    const std::string name60 = "Data/" + std::string(55, 'n');
    const std::string name61 = "Data/" + std::string(56, 'n');
    packtest::writeText(dir.path() / name60, "sixty");
    packtest::writeText(dir.path() / name61, "sixty-one");
    packtest::writeText(dir.path() / "Data/small", "small");
    {
        std::FILE* big = std::fopen((dir.path() / "Data/big").c_str(), "wb");
        ASSERT_NE(big, nullptr);
        std::fclose(big);
        fs::resize_file(dir.path() / "Data/big", 2147483648u);  // sparse: no disk is used
    }
    const Bytes oldPack = packtest::bytesOf("the pack of an earlier run");
    packtest::writeFile(dir.path() / "stuff.dat", oldPack);
    packtest::copyProgram("packfiles", dir.path());
    const std::string output = "output = " + dir.str() + "/stuff.dat\n";

    const struct {
        std::string arguments;
        std::string stdoutText;
    } cases[] = {
        {"Data/small " + name61, output + "processing Data/small\nsize = 5\nreaded\nData/small -> " +
                                     maskedDigestText(packtest::bytesOf("small")) +
                                     "\nfatal error: name longer than 60 bytes: " + name61 + "\n"},
        {"Data/big Data/small", output + "processing Data/big\nfatal error: file too large to pack (2147483648 bytes, "
                                         "at most 2147483647): Data/big\n"},
    };
    for (const auto& c : cases) {
        const packtest::RunResult run = runIn(dir.path(), "./packfiles " + c.arguments);
        EXPECT_EQ(run.rr_status, 1) << c.arguments;
        EXPECT_EQ(run.rr_stdout, c.stdoutText);
        EXPECT_EQ(readFile(dir.path() / "stuff.dat"), oldPack) << c.arguments;
        EXPECT_EQ(temporaryFiles(dir.path()), "") << c.arguments;
    }

    const packtest::RunResult sixty = runIn(dir.path(), "./packfiles " + name60);
    EXPECT_EQ(sixty.rr_status, 0);
    const Bytes pack = readFile(dir.path() / "stuff.dat");
    ASSERT_EQ(pack.size(), 88u + 5u);
    EXPECT_EQ(pack[0], 60);
    EXPECT_EQ(std::string(pack.begin() + 4, pack.begin() + 64), name60);
}

// What printdigests cannot digest ends its run with one line naming it and why: a directory or a
// FIFO is not opened (a FIFO would wait for a writer), an unreadable file says so, and a system
// file that holds more than its size of 0 bytes is not taken for an empty one.
TEST(PrintDigests, RefusesWhatItCannotDigestWithOneLine) {
    TempDir dir;
    const std::string folder = dir.str() + "/folder", fifo = dir.str() + "/fifo", locked = dir.str() + "/locked";
    fs::create_directory(folder);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    packtest::writeText(locked, "secret");
    fs::permissions(locked, fs::perms::none);
    const struct {
        std::string path;
        std::string line;
    } cases[] = {
        {folder, "fatal error: not a regular file: " + folder},
        {fifo, "fatal error: not a regular file: " + fifo},
        {locked, "fatal error: cannot read: " + locked + " (Permission denied)"},
        {"/proc/self/cmdline",
         "fatal error: cannot read: /proc/self/cmdline (the file holds more than its size of 0 bytes)"},
        {dir.str() + "/none", "fatal error: file not found: " + dir.str() + "/none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Root reads every file: the unreadable one is tried as nobody.
        EXPECT_FATAL_LINE(
            {
                if (geteuid() == 0 && setuid(65534) != 0) std::abort();
                digestOfFile(c.path);
            },
            c.line);
    }
}

#if !defined(__SANITIZE_ADDRESS__)
// Digests the file with the address space held to what the process has now and 64 MiB more, and
// ends the process: status 0 when the digest is `expected`.
[[noreturn]] void digestUnderAddressLimit(const std::string& path, const MD5& expected) {
    if (!limitAddressSpaceTo(rlim_t{64} << 20)) std::_Exit(3);
    std::_Exit(digestOfFile(path) == expected ? 0 : 2);
}
#endif

// The content goes through the digest piece by piece, so a file larger than the memory the
// process may have is digested all the same.
TEST(PrintDigests, DigestsAFileLargerThanTheMemoryItMayUse) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer needs more address space than the limit leaves";
#else
    TempDir dir;
    const std::string big = dir.str() + "/big";
    constexpr std::size_t fileBytes = std::size_t{256} << 20;
    { std::ofstream(big, std::ios::binary); }
    fs::resize_file(big, fileBytes);  // sparse: zeros that take no disk
    MaskedDigest expected = startMaskedDigest(digestPad(), kPadBytes);
    const Bytes zeros(std::size_t{1} << 20, 0);
    for (std::size_t done = 0; done < fileBytes; done += zeros.size())
        addToMaskedDigest(expected, zeros.data(), zeros.size());
    const MD5 digest = finishMaskedDigest(expected);

    EXPECT_EXIT(digestUnderAddressLimit(big, digest), testing::ExitedWithCode(0), "");
#endif
}

}  // namespace
