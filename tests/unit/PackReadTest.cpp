// Reading named entries after start-up: look-up, decryption, seeking, and the lines a failed read
// ends the run with.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Files/Packed.h"
#include "PackTestSupport.h"

namespace {

using packtest::Bytes;
using packtest::bytesOf;
using packtest::PackEntry;
using packtest::patterned;

// Each test gets a fresh temporary directory. usePack writes stuff.dat there, points dataDir at it
// and loads its directory, and TearDown resets the global slots so that no test sees another
// test's pack.
class PackRead : public packtest::PackOnDisk {};

// A pack that is there but cannot be opened is not "not found": the line says why. Root reads
// any file, so a root test process drops to an ordinary user before it tries.
TEST_F(PackRead, APackThatCannotBeOpenedSaysWhy) {
    // The pack is written and loaded while it is still readable, so only the second load, inside
    // the child, meets the removed permissions.
    usePack({{"Data/x.png", bytesOf("x"), 1}});
    const std::string path = packFile().string();
    std::filesystem::permissions(packFile(), std::filesystem::perms::none);
    // The statement runs in a child process, so giving up root there leaves the test process as it
    // was.
    EXPECT_FATAL_LINE(
        {
            if (geteuid() == 0 && setuid(65534) != 0) std::abort();
            loadPack(path);
        },
        "fatal error: cannot read: " + path + " (Permission denied)");
}

TEST_F(PackRead, LookupTurnsBackslashesIntoSlashesAndTakesTheFirstExactMatch) {
    // Two records share a name, the first encrypted and the second plain. A lower-case twin
    // follows, then a name stored with a backslash.
    usePack({{"Data/x.png", bytesOf("first"), 1},
             {"Data/x.png", bytesOf("second"), 0},
             {"data/x.png", bytesOf("lower"), 1},
             {"Data\\y.png", bytesOf("stored with a backslash"), 1}});
    // The first record's header fills bytes 0 to 87, so its payload, the one found, starts at 88.
    EXPECT_EQ(lookupEntry("Data\\x.png").f_offset, 88);
    EXPECT_EQ(readPackedString("Data\\x.png"), "first");
    EXPECT_EQ(readPackedString("data/x.png"), "lower");
    // Every record is listed in file order, duplicates included, though lookup returned only the
    // first.
    EXPECT_EQ(listEntries().size(), 4u);
    EXPECT_EQ(listEntries()[1].f_name, "Data/x.png");
    // The asked name is converted to Data/y.png, which matches no stored name because the stored
    // one keeps its backslash. lookupEntry reports the converted form.
    EXPECT_FATAL_LINE(lookupEntry("Data\\y.png"), "fatal error: file not found: Data/y.png");
    // Matching is exact, letter case included.
    EXPECT_FATAL_LINE(readPacked("DATA/x.png"), "fatal error: file not found: DATA/x.png");
}

// The lengths are 0, 10, one whole 4096-byte block, a block and part of another, and three blocks
// plus one byte. Each is stored both encrypted (flags 1) and plain (flags 0).
TEST_F(PackRead, ReturnsThePlainPayloadOfEveryLength) {
    const std::vector<Bytes> payloads = {
        {}, patterned(10, 1), patterned(4096, 2), patterned(5000, 3), patterned(12289, 4)};
    std::vector<PackEntry> entries;
    for (std::size_t i = 0; i < payloads.size(); ++i) {
        entries.push_back({"Data/e" + std::to_string(i), payloads[i], 1});
        entries.push_back({"Data/p" + std::to_string(i), payloads[i], 0});
    }
    usePack(entries);
    for (std::size_t i = 0; i < payloads.size(); ++i) {
        EXPECT_EQ(readPacked("Data/e" + std::to_string(i)), payloads[i]) << i;
        EXPECT_EQ(readPacked("Data/p" + std::to_string(i)), payloads[i]) << i;
        EXPECT_EQ(*readPackedBytes("Data/e" + std::to_string(i)), payloads[i]) << i;
    }
}

// Byte 0xe9 and a zero byte come back unchanged: there is no text decoding and no stop at the
// zero.
TEST_F(PackRead, TextHasOneCharacterPerByte) {
    usePack({{"Rec/store.txt", Bytes{0x41, 0xe9, 0x00}, 1}});
    const std::string text = readPackedString("Rec/store.txt");
    ASSERT_EQ(text.size(), 3u);
    EXPECT_EQ(static_cast<unsigned char>(text[0]), 65);
    EXPECT_EQ(static_cast<unsigned char>(text[1]), 233);
    EXPECT_EQ(static_cast<unsigned char>(text[2]), 0);
}

// Flags 3 sets both the encrypted and the compressed bit. Loading accepts the entry, but reading
// and seeking refuse it, and seeking reports the encryption first.
TEST_F(PackRead, CompressedEntriesPassStartUpButAreNeverRead) {
    usePack({{"Data/z", bytesOf("zz"), 3}});
    EXPECT_FATAL_LINE(readPacked("Data/z"), "compression not supported yet");
    EXPECT_FATAL_LINE(seekEntry("Data/z"), "seeking at encrypted data");
}

TEST_F(PackRead, APackGoneOrCutShortAfterStartUpNamesTheEntryAsAsked) {
    usePack({{"Data/x.png", patterned(300), 1}, {"Data/y.png", patterned(300), 1}});
    // Each record is 88 + 300 bytes, so this size keeps all of the first record and all but the
    // last payload byte of the second.
    std::filesystem::resize_file(packFile(), 88 + 300 + 88 + 299);
    EXPECT_FATAL_LINE(readPacked("Data/y.png"), "fatal error: file not found: Data/y.png");
    EXPECT_EQ(readPacked("Data/x.png"), patterned(300)) << "a whole payload still reads";
    std::filesystem::remove(packFile());
    // readPacked names the entry as asked, backslash kept, while seekEntry names the pack file it
    // could not open.
    EXPECT_FATAL_LINE(readPacked("Data\\x.png"), "fatal error: file not found: Data\\x.png");
    EXPECT_FATAL_LINE(seekEntry("Data/x.png"), "fatal error: file not found: stuff.dat");
}

TEST_F(PackRead, WhileTheVerifiedBytesAreHeldTheFileIsNotReadAgain) {
    struct Case {
        const char* ca_what;
        void (*ca_change)(const std::filesystem::path&);
    };
    const Case cases[] = {
        {"removed", [](const std::filesystem::path& file) { std::filesystem::remove(file); }},
        {"replaced", [](const std::filesystem::path& file) { packtest::writeFile(file, patterned(2000, 9)); }},
        {"cut short", [](const std::filesystem::path& file) { std::filesystem::resize_file(file, 90); }},
    };
    // Each case writes a fresh pack and holds its verified bytes before the file is changed, so
    // the reads below must come from memory.
    for (const Case& c : cases) {
        useHeldPack({{"Shaders/a.vsh", patterned(300, 5), 1},
                     {"Data/x.png", patterned(5000, 6), 0},
                     {"Data/z", bytesOf("z"), 3}});
        c.ca_change(packFile());
        EXPECT_EQ(readPackedString("Shaders\\a.vsh"), readPackedString("Shaders/a.vsh")) << c.ca_what;
        EXPECT_EQ(readPacked("Shaders/a.vsh"), patterned(300, 5)) << c.ca_what;
        EXPECT_EQ(readPacked("Data/x.png"), patterned(5000, 6)) << c.ca_what;
        EXPECT_FATAL_LINE(readPacked("Data/z"), "compression not supported yet");
        EXPECT_FATAL_LINE(readPacked("Data/y.png"), "fatal error: file not found: Data/y.png");
    }
    // Once start-up lets the bytes go, a read goes to the file again.
    verifiedPackBytes.set({});
    // The last case left the file cut to 90 bytes, which no longer holds this payload at offset
    // 476, so the read now fails.
    EXPECT_FATAL_LINE(readPacked("Data/x.png"), "fatal error: file not found: Data/x.png");
}

TEST_F(PackRead, SeekingOpensThePackAtAPlainPayload) {
    usePack({{"Shaders/a.vsh", bytesOf("void main(){}"), 0}, {"Data/b", bytesOf("b"), 1}});
    // The returned stream stands at the first payload byte, and the caller closes it.
    std::FILE* file = seekEntry("Shaders\\a.vsh");
    ASSERT_NE(file, nullptr);
    // Four bytes past the 13-byte payload reach into the next record's header.
    char text[13 + 4] = {};
    ASSERT_EQ(std::fread(text, 1, sizeof text, file), sizeof text);
    std::fclose(file);
    EXPECT_EQ(std::string(text, 13), "void main(){}");
    // The next header opens with its name length as a little-endian word: 6, for the six bytes of
    // "Data/b".
    EXPECT_EQ(Bytes(text + 13, text + 17), (Bytes{6, 0, 0, 0})) << "then the next header";
    EXPECT_FATAL_LINE(seekEntry("Data/b"), "seeking at encrypted data");
    EXPECT_FATAL_LINE(seekEntry("Data/c"), "fatal error: file not found: Data/c");
}

// Flags 2 is a plain entry with only the compressed bit set, so the encryption check passes and
// the compression check refuses it.
TEST_F(PackRead, SeekingRefusesCompressedPlainEntries) {
    usePack({{"Data/z", bytesOf("zz"), 2}});
    EXPECT_FATAL_LINE(seekEntry("Data/z"), "seeking at compressed data");
}

}  // namespace
