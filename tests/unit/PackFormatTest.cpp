// The byte layout of an entry header and the two pads.
#include <gtest/gtest.h>

#include <string>

#include "Files/Packed.h"
#include "PackTestSupport.h"

namespace {

using packtest::Bytes;
using packtest::headerBytes;

// The digest words are written little-endian, so header bytes 64 to 79 read 1 through 16.
const MD5 kSomeDigest{{0x04030201u, 0x08070605u, 0x0c0b0a09u, 0x100f0e0du}};

TEST(PackHeader, LaysOutNameDigestFlagsAndLength) {
    const Bytes header = headerBytes(File{"Data/x.png", kSomeDigest, Format{true, false}, 1000, 1234});
    // The name comes first as a 4-byte little-endian count, 10 here, followed by its bytes, with
    // no terminator.
    const Bytes expectedStart = {0x0a, 0, 0, 0, 'D', 'a', 't', 'a', '/', 'x', '.', 'p', 'n', 'g'};
    EXPECT_EQ(Bytes(header.begin(), header.begin() + 14), expectedStart);
    // The rest of the 60-byte name field, bytes 14 to 63, is zero-filled.
    EXPECT_EQ(Bytes(header.begin() + 14, header.begin() + 64), Bytes(50, 0));
    Bytes tail;
    for (int i = 1; i <= 16; ++i) tail.push_back(static_cast<std::uint8_t>(i));
    // The flags word is 1 because only encrypted is set. The length 1000 is 0x03e8, written
    // little-endian. The offset 1234 is not stored in the header at all.
    tail.insert(tail.end(), {1, 0, 0, 0, 0xe8, 0x03, 0, 0});
    EXPECT_EQ(Bytes(header.begin() + 64, header.end()), tail);
}

TEST(PackHeader, NameFieldHoldsSixtyBytesOrNone) {
    const std::string sixty(60, 'n');
    const Bytes full = headerBytes(File{sixty, kSomeDigest, Format{}, 0, 0});
    // A 60-byte name fills the field exactly, with no room and no need for a terminator.
    EXPECT_EQ(full[0], 60);
    EXPECT_EQ(std::string(full.begin() + 4, full.begin() + 64), sixty);
    EXPECT_EQ(readHeader(full.data()).f_name, sixty);

    const Bytes empty = headerBytes(File{"", kSomeDigest, Format{}, 0, 0});
    // An empty name leaves both the count and the whole field at zero.
    EXPECT_EQ(Bytes(empty.begin(), empty.begin() + 64), Bytes(64, 0));
    EXPECT_EQ(readHeader(empty.data()).f_name, "");
}

TEST(PackHeader, OverlongNamesNeverLeaveTheNameField) {
    // Written: a name the field cannot hold is refused whole, by the name writer and by the
    // header writer alike, and leaves the bytes as they were.
    for (const std::size_t length : {61u, 70u}) {
        Bytes area(70, 0xee);
        // Names of 61 and 70 bytes must both be refused, and none of the 70 bytes may change,
        // including the bytes past the field.
        EXPECT_FALSE(writePackName(area.data(), std::string(length, 'n'))) << length;
        EXPECT_EQ(area, Bytes(70, 0xee)) << length;
        Bytes header(kHeaderBytes, 0xee);
        EXPECT_FALSE(writeHeader(header.data(), File{std::string(length, 'n'), kSomeDigest, Format{}, 0, 0})) << length;
        EXPECT_EQ(header, Bytes(kHeaderBytes, 0xee)) << length;
    }
    Bytes exact(kHeaderBytes, 0xee);
    EXPECT_TRUE(writeHeader(exact.data(), File{std::string(60, 'n'), kSomeDigest, Format{}, 0, 0}));
    // Read: a count past the field yields at most the field.
    Bytes header = headerBytes(File{std::string(60, 'n'), kSomeDigest, Format{}, 0, 0});
    // The count is set far above 60, yet reading still yields only the 60 bytes in the field.
    header[0] = 0xff;
    header[1] = 0xff;
    EXPECT_EQ(readHeader(header.data()).f_name, std::string(60, 'n'));
}

TEST(PackHeader, FlagsWordReadsBitsZeroAndOneOnly) {
    const struct {
        std::uint32_t word;
        bool encrypted;
        bool compressed;
    } cases[] = {{0, false, false}, {1, true, false},  {2, false, true},
                 {3, true, true},   {4, false, false}, {0xffffffffu, true, true}};
    for (const auto& c : cases) {
        Bytes word = {static_cast<std::uint8_t>(c.word), static_cast<std::uint8_t>(c.word >> 8),
                      static_cast<std::uint8_t>(c.word >> 16), static_cast<std::uint8_t>(c.word >> 24)};
        // Only bits 0 and 1 are read, so 4 reads as neither flag and 0xffffffff reads as both.
        const Format f = readFormat(word.data());
        EXPECT_EQ(f.isEncrypted, c.encrypted) << c.word;
        EXPECT_EQ(f.isCompressed, c.compressed) << c.word;
        // Writing the flags back clears every other bit, so 0xffffffff becomes 3.
        writeFormat(word.data(), f);
        EXPECT_EQ(word, (Bytes{static_cast<std::uint8_t>((c.encrypted ? 1 : 0) | (c.compressed ? 2 : 0)), 0, 0, 0}))
            << c.word;
    }
}

TEST(PackHeader, RoundTripsEveryFieldButTheOffset) {
    // The name holds a byte above 0x7f and a control byte. Both must pass through unchanged, and
    // name byte 8 lands at header byte 12, after the 4-byte count.
    const File written{"Shaders/\xe9t\x01.fsh", kSomeDigest, Format{false, true}, 0x7fffffff, 99};
    const Bytes header = headerBytes(written);
    EXPECT_EQ(header[12], 0xe9);
    const File read = readHeader(header.data());
    EXPECT_EQ(read.f_name, written.f_name);
    EXPECT_EQ(static_cast<unsigned char>(read.f_name[8]), 233);
    EXPECT_EQ(read.f_hash, written.f_hash);
    EXPECT_FALSE(read.f_format.isEncrypted);
    EXPECT_TRUE(read.f_format.isCompressed);
    EXPECT_EQ(read.f_len, 0x7fffffff);
    // The offset has no place in the header, so it always reads back as 0.
    EXPECT_EQ(read.f_offset, 0);
}

// The pads are part of the file format: a change here makes every existing pack unreadable.
TEST(PackPads, AreFixedBytesOfTheirOwn) {
    const Bytes packStart(packPad(), packPad() + 16);
    const Bytes digestStart(digestPad(), digestPad() + 16);
    EXPECT_EQ(packStart,
              (Bytes{0xe1, 0xe5, 0x2e, 0xb1, 0xda, 0x15, 0xc6, 0x2e, 0x0b, 0x61, 0x1d, 0x9a, 0x42, 0x49, 0x16, 0x81}));
    EXPECT_EQ(digestStart,
              (Bytes{0x3e, 0xcb, 0xee, 0x13, 0x21, 0x10, 0xad, 0xf1, 0x9c, 0xba, 0x11, 0x8a, 0x1d, 0x3a, 0xe9, 0xbf}));
    // Both pads are at least 4096 bytes long. Only their first 16 bytes and their last byte are
    // pinned here.
    EXPECT_EQ(packPad()[4095], 0xeb);
    EXPECT_EQ(digestPad()[4095], 0xeb);
    // Every call returns the same pointer, so the pad is built once and kept.
    EXPECT_EQ(packPad(), packPad()) << "built once";
}

}  // namespace
