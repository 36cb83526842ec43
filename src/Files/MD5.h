// MD5 digests of memory buffers and the repeating-key XOR that encrypts and masks packed entries.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// One digest as four words, each the little-endian reading of four digest bytes in RFC 1321
// output order; in memory it is exactly those 16 bytes.
struct MD5 {
    std::array<std::uint32_t, 4> md5_words;

    bool operator==(const MD5&) const = default;
};

// Writes the RFC 1321 digest of `length` bytes at `data` into the 16 bytes at `out`; a length of
// zero or less digests the empty message.
void md5(const void* data, void* out, std::int32_t length);

// XORs byte i of the buffer (0 <= i < length) with key byte i mod keyLength, in place; nothing
// happens when either length is zero or less. Applying it twice restores the buffer.
void xor_blocks(std::uint8_t* buffer, const std::uint8_t* key, std::int32_t length, std::int32_t keyLength);

// The entry point for every decryption, re-encryption and masking: xor_blocks.
void xorBuffer(std::uint8_t* buffer, const std::uint8_t* key, std::int32_t length, std::int32_t keyLength);

// The digest of `length` bytes at `data` as a record.
MD5 md5Buffer(const void* data, std::int32_t length);

// The digest of the bytes while XORed with the repeating key; the buffer ends as it began.
MD5 md5Masked(std::uint8_t* buffer, const std::uint8_t* key, std::int32_t length, std::int32_t keyLength);

// The same digest as md5Masked, computed without writing to the bytes at all (one pass, the
// masked copy never leaves a small scratch area); `length` may exceed 32 bits.
MD5 md5UnderMask(const std::uint8_t* data, std::int64_t length, const std::uint8_t* key, std::int32_t keyLength);

// A masked digest taken piece by piece, for content too large to hold at once: the pieces given
// in order digest exactly as md5UnderMask over their concatenation. Holds the key's address.
struct MaskedDigest {
    std::array<std::uint32_t, 4> md_state;
    std::uint64_t md_byteCount;               // bytes digested so far
    std::array<std::uint8_t, 64> md_pending;  // the start of a block not yet compressed
    const std::uint8_t* md_key;
    std::int32_t md_keyLength;  // 0 or less: no mask
};

// A digest over no bytes yet, under the repeating key.
MaskedDigest startMaskedDigest(const std::uint8_t* key, std::int32_t keyLength);

// Adds the next `length` bytes; the key continues where the previous piece left it.
void addToMaskedDigest(MaskedDigest& digest, const std::uint8_t* data, std::size_t length);

// The digest of every byte added.
MD5 finishMaskedDigest(MaskedDigest& digest);

// Reads a record from its 16-byte memory form.
MD5 md5FromBytes(const std::uint8_t* bytes);

// Writes a record in its 16-byte memory form.
void md5ToBytes(std::uint8_t* bytes, const MD5& digest);

// "%08x:%08x:%08x:%08x" of words 0 to 3, e.g. 98500190:b04fd23c:7d3f96d6:727fe128 for "abc".
std::string showMD5(const MD5& digest);
