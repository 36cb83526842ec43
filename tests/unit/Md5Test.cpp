// Digests and the repeating-key XOR under every packed entry.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Files/MD5.h"
#include "PackTestSupport.h"

namespace {

using packtest::Bytes;
using packtest::patterned;

// Each byte becomes two lowercase hex digits, so byte 0x0a adds "0a". `pair` holds the two digits
// plus the terminator, so snprintf never cuts one off. A count of zero or less gives an empty
// string.
std::string hexOf(const std::uint8_t* bytes, int count) {
    std::string text;
    char pair[3];
    for (int i = 0; i < count; ++i) {
        std::snprintf(pair, sizeof pair, "%02x", bytes[i]);
        text += pair;
    }
    return text;
}

// Digests exactly the message's bytes into a 16-byte buffer and renders all 16. The size is passed
// as a 32-bit length, which the million-byte case below still fits.
std::string md5Hex(const std::string& message) {
    std::uint8_t out[16];
    md5(message.data(), out, static_cast<std::int32_t>(message.size()));
    return hexOf(out, 16);
}

// The 55, 56 and 64-byte cases check the padding edges, and the million-byte case checks a message
// far longer than one block.
TEST(Md5, MatchesTheRfc1321TestSuite) {
    const struct {
        std::string message;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        // Padding edges: 55 bytes fit one block with the length, 56 need a second block.
        {std::string(55, 'x'), "04364420e25c512fd958a70738aa8f72"},
        {std::string(56, 'x'), "668a72d5ba17f08e62dabcafad6db14b"},
        {std::string(64, 'x'), "c1bb4f81d892b2d57947682aeb252456"},
        {std::string(1000000, 'a'), "7707d6ae4e027c70eea2a935c2296f21"},
    };
    // On failure only the message length is printed, so the million-byte message never floods the
    // output.
    for (const auto& c : cases) EXPECT_EQ(md5Hex(c.message), c.digest) << c.message.size();
}

// Zero and negative lengths must both give the empty-message digest, so the bytes of `data` must
// not reach the result.
TEST(Md5, ZeroOrNegativeLengthDigestsTheEmptyMessage) {
    const char data[] = "ignored";
    for (const std::int32_t length : {0, -1, -4096}) {
        std::uint8_t out[16];
        md5(data, out, length);
        EXPECT_EQ(hexOf(out, 16), "d41d8cd98f00b204e9800998ecf8427e") << length;
    }
}

// showMD5 prints the four stored words, and each word holds four digest bytes read little-endian.
// For "abc", digest bytes 90 01 50 98 become the word 98500190.
TEST(Md5, RecordWordsAreLittleEndianDigestBytes) {
    const MD5 empty = md5Buffer("", 0);
    EXPECT_EQ(showMD5(empty), "d98c1dd4:04b2008f:980980e9:7e42f8ec");
    const MD5 abc = md5Buffer("abc", 3);
    EXPECT_EQ(showMD5(abc), "98500190:b04fd23c:7d3f96d6:727fe128");
    std::uint8_t memory[16];
    // md5ToBytes writes the words back in digest byte order, and md5FromBytes must give back the
    // same record.
    md5ToBytes(memory, abc);
    EXPECT_EQ(hexOf(memory, 16), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(md5FromBytes(memory), abc);
}

TEST(Md5, TextShowsEightDigitsAWordAndEqualityNeedsAllFour) {
    // Each word is zero-padded to eight hex digits and the words are joined by colons.
    EXPECT_EQ(showMD5(MD5{{1, 0, 0xabcdef, 0xffffffff}}), "00000001:00000000:00abcdef:ffffffff");
    const MD5 a{{1, 2, 3, 4}};
    EXPECT_TRUE(a == a);
    EXPECT_FALSE(a != a);
    // A difference in the last word or in the first word is each enough to make the records
    // unequal.
    EXPECT_NE(a, (MD5{{1, 2, 3, 5}}));
    EXPECT_NE(a, (MD5{{0, 2, 3, 4}}));
}

// Byte i of the buffer must end as original[i] ^ key[i mod keyLength], and the bytes past
// `length` must not move.
TEST(XorBlocks, XorsByteIWithKeyByteIModKeyLengthAndNothingElse) {
    const Bytes key = patterned(4096, 7);
    const struct {
        std::int32_t length;
        std::int32_t keyLength;
    } cases[] = {{5, 4096}, {4096, 4096}, {4099, 4096}, {12289, 4096}, {10, 3}, {17, 1}};
    for (const auto& c : cases) {
        // The 16 bytes past `length` catch any write beyond the requested span.
        const Bytes original = patterned(static_cast<std::size_t>(c.length) + 16, 3);
        Bytes buffer = original;
        xor_blocks(buffer.data(), key.data(), c.length, c.keyLength);
        for (std::size_t i = 0; i < buffer.size(); ++i) {
            // For example, with keyLength 3, byte 7 is XORed with key[1].
            const std::uint8_t want = i < static_cast<std::size_t>(c.length)
                                          ? static_cast<std::uint8_t>(original[i] ^ key[i % c.keyLength])
                                          : original[i];
            ASSERT_EQ(buffer[i], want) << "length " << c.length << " byte " << i;
        }
        // XOR with the same key is its own inverse, so xorBuffer applied after xor_blocks must
        // restore the original bytes.
        xorBuffer(buffer.data(), key.data(), c.length, c.keyLength);
        EXPECT_EQ(buffer, original) << "twice restores, length " << c.length;
    }
}

TEST(XorBlocks, ZeroOrNegativeLengthsChangeNothing) {
    const Bytes key = patterned(4096, 7);
    const Bytes original = patterned(64);
    // A zero or negative buffer length, or a zero or negative key length, must leave every byte
    // unchanged.
    for (const auto& [length, keyLength] : {std::pair{0, 4096}, {-5, 4096}, {64, 0}, {64, -1}}) {
        Bytes buffer = original;
        xor_blocks(buffer.data(), key.data(), length, keyLength);
        EXPECT_EQ(buffer, original) << length << " " << keyLength;
    }
}

// The masked digest, in place or not, is the digest of a masked copy; neither leaves a trace.
TEST(Md5Masked, IsTheDigestOfAMaskedCopyAndLeavesTheBytesAlone) {
    const Bytes key = patterned(5000, 11);
    // A key length of 5000 uses the whole key. The lengths sit around the 64-byte block and the
    // 4096-byte period, where masking and digesting can fall out of step.
    for (const std::int32_t keyLength : {4096, 3, 5000}) {
        for (const std::int32_t length : {0, 1, 63, 64, 65, 4095, 4096, 4097, 9000, 13000}) {
            const Bytes original = patterned(static_cast<std::size_t>(length), 5);
            Bytes copy = original;
            xor_blocks(copy.data(), key.data(), length, keyLength);
            const MD5 expected = md5Buffer(copy.data(), length);

            Bytes buffer = original;
            // md5Masked gets a writable buffer but must hand it back exactly as it was.
            EXPECT_EQ(md5Masked(buffer.data(), key.data(), length, keyLength), expected) << keyLength << "/" << length;
            EXPECT_EQ(buffer, original);
            EXPECT_EQ(md5UnderMask(original.data(), length, key.data(), keyLength), expected)
                << keyLength << "/" << length;
        }
    }
}

// Taken piece by piece, in pieces that cut blocks and key periods anywhere, the digest is the one
// of the whole.
TEST(Md5Masked, PiecesDigestAsTheWhole) {
    const Bytes key = patterned(5000, 11);
    const Bytes content = patterned(13000, 5);
    for (const std::int32_t keyLength : {4096, 3, 0}) {
        const MD5 whole = md5UnderMask(content.data(), std::ssize(content), key.data(), keyLength);
        // Each piece size cuts the content differently. Pieces of 4097 give 4097, 4097, 4097 and a
        // last piece of 709, which std::min shortens.
        for (const std::size_t pieceLength : {1u, 63u, 64u, 4097u, 13000u}) {
            // The running state must be started once, fed the pieces in order, and finished once.
            MaskedDigest digest = startMaskedDigest(key.data(), keyLength);
            for (std::size_t at = 0; at < content.size(); at += pieceLength)
                addToMaskedDigest(digest, content.data() + at, std::min(pieceLength, content.size() - at));
            EXPECT_EQ(finishMaskedDigest(digest), whole) << keyLength << "/" << pieceLength;
        }
    }
}

}  // namespace
