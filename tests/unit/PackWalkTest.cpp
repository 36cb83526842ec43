// The start-up walk over a pack in memory: the directory it builds, and the line it refuses a
// damaged or malformed pack with, before any byte outside the pack is read.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "Files/Packed.h"
#include "PackTestSupport.h"

namespace {

using packtest::buildPack;
using packtest::Bytes;
using packtest::bytesOf;
using packtest::PackEntry;
using packtest::patterned;
using packtest::putWord;

// readDirectory returns either a PackFault or the records. A fault becomes a test failure carrying
// its message and yields an empty list, so the caller's size check fails too.
std::vector<File> walkOk(const Bytes& pack) {
    auto walked = readDirectory(pack);
    if (auto* fault = std::get_if<PackFault>(&walked)) {
        ADD_FAILURE() << fault->pf_message;
        return {};
    }
    return std::get<std::vector<File>>(walked);
}

// An accepted pack yields "(accepted)", which the comparison then shows in place of the expected
// fault message.
std::string walkFault(const Bytes& pack) {
    auto walked = readDirectory(pack);
    if (auto* fault = std::get_if<PackFault>(&walked)) return fault->pf_message;
    return "(accepted)";
}

TEST(PackWalk, OneRecordEndingAtTheEndOfTheFile) {
    const Bytes pack = buildPack({{"Data/x.png", bytesOf("hello"), 1}});
    const std::vector<File> dir = walkOk(pack);
    ASSERT_EQ(dir.size(), 1u);
    EXPECT_EQ(dir[0].f_name, "Data/x.png");
    // The single header takes bytes 0 to 87, so the payload starts at 88 and its 5 bytes run to
    // the end of the file.
    EXPECT_EQ(dir[0].f_offset, 88);
    EXPECT_EQ(dir[0].f_len, 5);
    EXPECT_TRUE(dir[0].f_format.isEncrypted);
    // The digest is the 16 bytes at offset 64, after the 4-byte name length and the 60-byte name
    // field.
    EXPECT_EQ(dir[0].f_hash, md5FromBytes(pack.data() + 64));
}

TEST(PackWalk, RecordsFollowBackToBackInFileOrder) {
    // Plain and encrypted entries alternate, an empty and a compressed one among them, payloads
    // across whole and partial pad blocks, and a repeated name that is kept twice.
    const std::vector<PackEntry> entries = {
        {"Data/a.png", patterned(1000, 1), 1},
        {"Data/b.png", patterned(4099, 2), 0},
        {"Data/empty", {}, 1},
        {"Shaders/s.fsh", patterned(5000, 3), 3},
        {"Data/a.png", patterned(7, 4), 2},
        {"Data/c", patterned(4096, 5), 4},
    };
    const std::vector<File> dir = walkOk(buildPack(entries));
    ASSERT_EQ(dir.size(), entries.size());
    // Each offset is the previous offset plus the previous length plus 88. For example, 88 + 1000
    // + 88 = 1176. The empty entry adds only its header, and then 5000 + 88 and 7 + 88 follow.
    const std::vector<std::int32_t> offsets = {
        88, 1176, 1176 + 4099 + 88, 1176 + 4099 + 176, 1176 + 4099 + 176 + 5088, 1176 + 4099 + 176 + 5183};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(dir[i].f_name, entries[i].pe_name) << i;
        EXPECT_EQ(dir[i].f_len, static_cast<std::int32_t>(entries[i].pe_plain.size())) << i;
        EXPECT_EQ(dir[i].f_offset, offsets[i]) << i;
        EXPECT_EQ(dir[i].f_format.isEncrypted, (entries[i].pe_flags & 1) != 0) << i;
        // Flags 4 sets neither bit, so Data/c is read as plain and uncompressed.
        EXPECT_EQ(dir[i].f_format.isCompressed, (entries[i].pe_flags & 2) != 0) << i;
    }
}

TEST(PackWalk, EmptyPayloadCarriesTheDigestOfNothing) {
    const Bytes pack = buildPack({{"Data/empty", {}, 1}});
    EXPECT_EQ(showMD5(md5FromBytes(pack.data() + 64)), "d98c1dd4:04b2008f:980980e9:7e42f8ec");
    EXPECT_EQ(walkOk(pack).size(), 1u);
}

// The pads stand in the digest: a digest of the unmasked bytes, or a payload encrypted with the
// digest pad, must not pass.
TEST(PackWalk, DigestIsTakenOverThePlainBytesUnderTheDigestPad) {
    // 4099 bytes use the whole digest pad once and then its first 3 bytes again.
    const Bytes plain = patterned(4099, 9);
    Bytes pack = buildPack({{"Data/p", plain, 0}});
    const MD5 stored = md5FromBytes(pack.data() + 64);
    Bytes masked = plain;
    // The pad repeats every 4096 bytes, so byte 4096 is masked with pad byte 0.
    for (std::size_t i = 0; i < masked.size(); ++i) masked[i] ^= digestPad()[i % 4096];
    EXPECT_EQ(stored, md5Buffer(masked.data(), 4099));

    Bytes encrypted = buildPack({{"Data/p", plain, 1}});
    EXPECT_EQ(md5FromBytes(encrypted.data() + 64), stored) << "same digest, encrypted or not";
    // The stored payload is the plain bytes XORed with packPad(), repeating every 4096 bytes,
    // starting right after the 88-byte header.
    for (std::size_t i = 0; i < plain.size(); ++i) ASSERT_EQ(encrypted[88 + i], plain[i] ^ packPad()[i % 4096]) << i;
}

TEST(PackWalk, DamageNamesTheFirstDamagedEntry) {
    // Data/one fills bytes 0 to 387. Data/two's header starts at 388 and its 5000-byte payload at
    // 476. Data/three's header starts at 5476.
    const Bytes good = buildPack(
        {{"Data/one", patterned(300, 1), 1}, {"Data/two", patterned(5000, 2), 0}, {"Data/three", patterned(20, 3), 1}});
    const struct {
        const char* what;
        std::vector<std::size_t> flipped;
        const char* message;
    } cases[] = {
        {"payload byte", {88 + 299}, "data corrupted: Data/one"},
        {"digest byte", {64 + 15}, "data corrupted: Data/one"},
        {"last pad block byte", {388 + 88 + 4096 + 3}, "data corrupted: Data/two"},
        {"flags word", {388 + 80}, "data corrupted: Data/two"},
        {"last entry's last byte", {good.size() - 1}, "data corrupted: Data/three"},
        {"two entries, first reported", {good.size() - 1, 388 + 64}, "data corrupted: Data/two"},
    };
    // Byte 4099 of Data/two's payload lies in its second pad block. Flipping bit 0 of its flags
    // word marks the plain payload as encrypted, so the digest no longer matches. With two damaged
    // entries, the walk reports the earlier one in file order.
    for (const auto& c : cases) {
        Bytes pack = good;
        for (std::size_t at : c.flipped) pack[at] ^= 0x01;
        EXPECT_EQ(walkFault(pack), c.message) << c.what;
    }
}

TEST(PackWalk, RefusesMalformedPacksBeforeReadingOutsideThem) {
    // One record of 88 + 100 = 188 bytes.
    const Bytes one = buildPack({{"Data/one", patterned(100, 1), 1}});
    // Overwrites one header word: the name length at 0 or the payload length at 84.
    const auto withWord = [&](std::size_t at, std::uint32_t value) {
        Bytes pack = one;
        putWord(pack, at, value);
        return pack;
    };
    Bytes trailing = one;
    // 87 zero bytes follow the record, one short of a header, so the walk reports a cut-short
    // header at 188.
    trailing.resize(one.size() + 87, 0);
    Bytes secondCut = one;
    // The first 87 bytes of a second record: again one short of a full header at 188.
    secondCut.insert(secondCut.end(), one.begin(), one.begin() + 87);
    const struct {
        const char* what;
        Bytes pack;
        const char* message;
    } cases[] = {
        {"empty file", {}, "data corrupted: empty file"},
        {"shorter than a header", Bytes(one.begin(), one.begin() + 87),
         "data corrupted: entry header cut short at byte 0"},
        {"payload past the end", Bytes(one.begin(), one.end() - 1), "data corrupted: Data/one"},
        {"length one past the end", withWord(84, 101), "data corrupted: Data/one"},
        {"negative length", withWord(84, 0xffffffffu), "data corrupted: Data/one"},
        {"length 2^31", withWord(84, 0x80000000u), "data corrupted: Data/one"},
        {"name length 61", withWord(0, 61), "data corrupted: entry at byte 0 has a name length of 61 (at most 60)"},
        {"name length 2^32-1", withWord(0, 0xffffffffu),
         "data corrupted: entry at byte 0 has a name length of 4294967295 (at most 60)"},
        {"bytes after the last record", trailing, "data corrupted: entry header cut short at byte 188"},
        {"second header cut short", secondCut, "data corrupted: entry header cut short at byte 188"},
    };
    // Length 101 asks for one byte past the end. 0xffffffff is -1 as a signed length and
    // 0x80000000 lies past the largest one, and all three are refused under the entry's name. Name
    // lengths are reported as unsigned values.
    for (const auto& c : cases) {
        // An exact-size copy: anything read past its end is a heap overflow for the sanitizer.
        const Bytes exact = c.pack;
        EXPECT_EQ(walkFault(exact), c.message) << c.what;
    }
}

// A name is bytes from the file: the fault line shows it escaped, on one line, and an empty name
// as such; what a terminal would obey never reaches it.
TEST(PackWalk, FaultLinesShowCraftedNamesInAPrintableForm) {
    const struct {
        const char* what;
        std::string name;
        const char* message;
    } cases[] = {
        {"escape, bell and carriage return", "Data/\x1b[2J\a\rok", "data corrupted: Data/\\x1B[2J\\x07\\x0Dok"},
        {"line feed and a zero byte", std::string("a\nb\0c", 5), "data corrupted: a\\x0Ab\\x00c"},
        {"not UTF-8", "Data/\xe9t\xe9.png", "data corrupted: Data/\\xE9t\\xE9.png"},
        {"UTF-8", "Data/\xc3\xa9t\xc3\xa9.png", "data corrupted: Data/\xc3\xa9t\xc3\xa9.png"},
        {"empty", "", "data corrupted: (empty name)"},
    };
    // Control bytes and bytes that are not valid UTF-8 become uppercase \xHH, valid UTF-8 passes
    // unchanged, and an empty name is written out as such.
    for (const auto& c : cases) {
        Bytes pack = buildPack({{c.name, patterned(20, 3), 1}});
        // Damaging the last payload byte makes the digest fail, so the fault line has to print the
        // crafted name.
        pack.back() ^= 0x01;
        EXPECT_EQ(walkFault(pack), c.message) << c.what;
    }
}

}  // namespace
