// MD5 (RFC 1321) and the repeating-key XOR. Start-up pushes every byte of "stuff.dat" through
// both, so both work on whole 64-bit words and the digest's rounds are written out in full.
#include "Files/MD5.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

#include "base/ByteOrder.h"

namespace {

// Rotates left by S bits; every instantiation below uses S between 4 and 23, so neither shift
// reaches 32.
template <int S>
std::uint32_t rotl(std::uint32_t v) {
    return (v << S) | (v >> (32 - S));
}

// The four round functions, arranged so that the term waiting on `b` (the value the previous
// step just produced) comes last and the rest overlaps with that step.
template <int S>
void stepF(std::uint32_t& a, std::uint32_t b, std::uint32_t c, std::uint32_t d, std::uint32_t xt) {
    // F takes c where b has a 1 bit and d where it has a 0 bit: for b = 0xffffffff the term is c,
    // and for b = 0 it is d.
    a = rotl<S>(a + xt + (d ^ (b & (c ^ d)))) + b;
}
template <int S>
void stepG(std::uint32_t& a, std::uint32_t b, std::uint32_t c, std::uint32_t d, std::uint32_t xt) {
    // G takes b where d has a 1 bit and c elsewhere. The two masked terms share no set bits, so
    // adding them equals OR-ing them, and the c term can start before b is ready.
    a = rotl<S>(a + xt + (c & ~d) + (b & d)) + b;
}
template <int S>
void stepH(std::uint32_t& a, std::uint32_t b, std::uint32_t c, std::uint32_t d, std::uint32_t xt) {
    // H is the XOR of all three words; the parentheses put c ^ d first, which does not wait on b.
    a = rotl<S>(a + xt + (b ^ (c ^ d))) + b;
}
template <int S>
void stepI(std::uint32_t& a, std::uint32_t b, std::uint32_t c, std::uint32_t d, std::uint32_t xt) {
    a = rotl<S>(a + xt + (c ^ (b | ~d))) + b;
}

// Runs the compression function over `blocks` consecutive 64-byte blocks.
void compress(std::array<std::uint32_t, 4>& state, const std::uint8_t* p, std::size_t blocks) {
    // The chaining words stay in locals for the whole loop and are written back once at the end,
    // so a blocks count of zero leaves state unchanged.
    std::uint32_t a0 = state[0], b0 = state[1], c0 = state[2], d0 = state[3];
    for (; blocks > 0; --blocks, p += 64) {
        std::uint32_t x[16];
        // Each block is read as sixteen little-endian words, whatever the host's byte order.
        for (int i = 0; i < 16; ++i) x[i] = loadLittle32(p + 4 * i);
        std::uint32_t a = a0, b = b0, c = c0, d = d0;

        // Each step writes the next variable in the cycle a, d, c, b and passes the others in
        // order, so one step function serves all four positions. The message word and the round
        // constant are added before the call.
        stepF<7>(a, b, c, d, x[0] + 0xd76aa478u);
        stepF<12>(d, a, b, c, x[1] + 0xe8c7b756u);
        stepF<17>(c, d, a, b, x[2] + 0x242070dbu);
        stepF<22>(b, c, d, a, x[3] + 0xc1bdceeeu);
        stepF<7>(a, b, c, d, x[4] + 0xf57c0fafu);
        stepF<12>(d, a, b, c, x[5] + 0x4787c62au);
        stepF<17>(c, d, a, b, x[6] + 0xa8304613u);
        stepF<22>(b, c, d, a, x[7] + 0xfd469501u);
        stepF<7>(a, b, c, d, x[8] + 0x698098d8u);
        stepF<12>(d, a, b, c, x[9] + 0x8b44f7afu);
        stepF<17>(c, d, a, b, x[10] + 0xffff5bb1u);
        stepF<22>(b, c, d, a, x[11] + 0x895cd7beu);
        stepF<7>(a, b, c, d, x[12] + 0x6b901122u);
        stepF<12>(d, a, b, c, x[13] + 0xfd987193u);
        stepF<17>(c, d, a, b, x[14] + 0xa679438eu);
        stepF<22>(b, c, d, a, x[15] + 0x49b40821u);

        // Round two starts at message word 1 and steps by 5 mod 16: 1, 6, 11, 0, 5 and so on.
        stepG<5>(a, b, c, d, x[1] + 0xf61e2562u);
        stepG<9>(d, a, b, c, x[6] + 0xc040b340u);
        stepG<14>(c, d, a, b, x[11] + 0x265e5a51u);
        stepG<20>(b, c, d, a, x[0] + 0xe9b6c7aau);
        stepG<5>(a, b, c, d, x[5] + 0xd62f105du);
        stepG<9>(d, a, b, c, x[10] + 0x02441453u);
        stepG<14>(c, d, a, b, x[15] + 0xd8a1e681u);
        stepG<20>(b, c, d, a, x[4] + 0xe7d3fbc8u);
        stepG<5>(a, b, c, d, x[9] + 0x21e1cde6u);
        stepG<9>(d, a, b, c, x[14] + 0xc33707d6u);
        stepG<14>(c, d, a, b, x[3] + 0xf4d50d87u);
        stepG<20>(b, c, d, a, x[8] + 0x455a14edu);
        stepG<5>(a, b, c, d, x[13] + 0xa9e3e905u);
        stepG<9>(d, a, b, c, x[2] + 0xfcefa3f8u);
        stepG<14>(c, d, a, b, x[7] + 0x676f02d9u);
        stepG<20>(b, c, d, a, x[12] + 0x8d2a4c8au);

        // Round three starts at word 5 and steps by 3 mod 16: 5, 8, 11, 14, 1 and so on.
        stepH<4>(a, b, c, d, x[5] + 0xfffa3942u);
        stepH<11>(d, a, b, c, x[8] + 0x8771f681u);
        stepH<16>(c, d, a, b, x[11] + 0x6d9d6122u);
        stepH<23>(b, c, d, a, x[14] + 0xfde5380cu);
        stepH<4>(a, b, c, d, x[1] + 0xa4beea44u);
        stepH<11>(d, a, b, c, x[4] + 0x4bdecfa9u);
        stepH<16>(c, d, a, b, x[7] + 0xf6bb4b60u);
        stepH<23>(b, c, d, a, x[10] + 0xbebfbc70u);
        stepH<4>(a, b, c, d, x[13] + 0x289b7ec6u);
        stepH<11>(d, a, b, c, x[0] + 0xeaa127fau);
        stepH<16>(c, d, a, b, x[3] + 0xd4ef3085u);
        stepH<23>(b, c, d, a, x[6] + 0x04881d05u);
        stepH<4>(a, b, c, d, x[9] + 0xd9d4d039u);
        stepH<11>(d, a, b, c, x[12] + 0xe6db99e5u);
        stepH<16>(c, d, a, b, x[15] + 0x1fa27cf8u);
        stepH<23>(b, c, d, a, x[2] + 0xc4ac5665u);

        // Round four starts at word 0 and steps by 7 mod 16: 0, 7, 14, 5, 12 and so on.
        stepI<6>(a, b, c, d, x[0] + 0xf4292244u);
        stepI<10>(d, a, b, c, x[7] + 0x432aff97u);
        stepI<15>(c, d, a, b, x[14] + 0xab9423a7u);
        stepI<21>(b, c, d, a, x[5] + 0xfc93a039u);
        stepI<6>(a, b, c, d, x[12] + 0x655b59c3u);
        stepI<10>(d, a, b, c, x[3] + 0x8f0ccc92u);
        stepI<15>(c, d, a, b, x[10] + 0xffeff47du);
        stepI<21>(b, c, d, a, x[1] + 0x85845dd1u);
        stepI<6>(a, b, c, d, x[8] + 0x6fa87e4fu);
        stepI<10>(d, a, b, c, x[15] + 0xfe2ce6e0u);
        stepI<15>(c, d, a, b, x[6] + 0xa3014314u);
        stepI<21>(b, c, d, a, x[13] + 0x4e0811a1u);
        stepI<6>(a, b, c, d, x[4] + 0xf7537e82u);
        stepI<10>(d, a, b, c, x[11] + 0xbd3af235u);
        stepI<15>(c, d, a, b, x[2] + 0x2ad7d2bbu);
        stepI<21>(b, c, d, a, x[9] + 0xeb86d391u);

        // Adding the round results to the block's starting values, mod 2^32, gives the chaining
        // words that the next block starts from.
        a0 += a;
        b0 += b;
        c0 += c;
        d0 += d;
    }
    state = {a0, b0, c0, d0};
}

// The digest's bookkeeping: whole blocks go straight to `compress`, a partial one waits in
// `md_pending` (the key fields are not used here).
void md5Update(MaskedDigest& ctx, const std::uint8_t* data, std::size_t length) {
    // The bytes already waiting in md_pending: all bytes digested so far mod 64, counted before
    // this call adds its own.
    std::size_t used = static_cast<std::size_t>(ctx.md_byteCount % 64);
    ctx.md_byteCount += length;
    if (used > 0) {
        // Tops up the pending block. For example, 60 bytes pending and 10 new ones take 4, fill
        // the block and compress it, leaving 6 for the steps below.
        const std::size_t take = length < 64 - used ? length : 64 - used;
        std::memcpy(ctx.md_pending.data() + used, data, take);
        data += take;
        length -= take;
        used += take;
        // Too few bytes to complete the block: they wait in md_pending and nothing is compressed.
        if (used < 64) return;
        compress(ctx.md_state, ctx.md_pending.data(), 1);
    }
    // With the pending block empty, whole blocks are compressed straight from the caller's bytes;
    // in the example, 6 bytes give zero blocks.
    compress(ctx.md_state, data, length / 64);
    // The tail of fewer than 64 bytes starts the next pending block at offset 0, which matches the
    // new md_byteCount mod 64.
    std::memcpy(ctx.md_pending.data(), data + (length & ~std::size_t{63}), length % 64);
}

void md5Final(MaskedDigest& ctx, std::uint8_t* out) {
    // The message length in bits, taken before the padding below is counted into md_byteCount.
    const std::uint64_t bitCount = ctx.md_byteCount * 8;
    std::uint8_t padding[72] = {0x80};
    const std::size_t used = static_cast<std::size_t>(ctx.md_byteCount % 64);
    // Pads to 56 mod 64 so that the 8 length bytes end a block. With 55 bytes used the padding is
    // 1 byte (just 0x80); with 56 used it is 64 bytes and needs an extra block. The array's 72
    // bytes cover the longest case, 64 plus 8.
    const std::size_t padLength = used < 56 ? 56 - used : 120 - used;
    for (int i = 0; i < 8; ++i) padding[padLength + i] = static_cast<std::uint8_t>(bitCount >> (8 * i));
    // The padding goes through md5Update like data, which fills and compresses the final one or
    // two blocks and leaves nothing pending.
    md5Update(ctx, padding, padLength + 8);
    // The state words are written little-endian, which gives the digest bytes in their output
    // order.
    for (int i = 0; i < 4; ++i) storeLittle32(out + 4 * i, ctx.md_state[i]);
}

// dst[i] = src[i] ^ key[i] for n bytes, a word at a time; dst may be src.
void xorInto(std::uint8_t* dst, const std::uint8_t* src, const std::uint8_t* key, std::size_t n) {
    std::size_t i = 0;
    // Whole 8-byte words come first. Copying through memcpy avoids unaligned or type-punned
    // access, and each word is read before it is written, so dst may equal src.
    for (; i + 8 <= n; i += 8) {
        std::uint64_t word, keyWord;
        std::memcpy(&word, src + i, 8);
        std::memcpy(&keyWord, key + i, 8);
        word ^= keyWord;
        std::memcpy(dst + i, &word, 8);
    }
    // The 0 to 7 leftover bytes, one at a time.
    for (; i < n; ++i) dst[i] = static_cast<std::uint8_t>(src[i] ^ key[i]);
}

}  // namespace

void md5(const void* data, void* out, std::int32_t length) {
    // md5Update never reads the context's key fields, so a null key gives the plain digest.
    MaskedDigest ctx = startMaskedDigest(nullptr, 0);
    if (length > 0) md5Update(ctx, static_cast<const std::uint8_t*>(data), static_cast<std::size_t>(length));
    md5Final(ctx, static_cast<std::uint8_t*>(out));
}

void xor_blocks(std::uint8_t* buffer, const std::uint8_t* key, std::int32_t length, std::int32_t keyLength) {
    if (length <= 0 || keyLength <= 0) return;
    // Walks the buffer one key length at a time and restarts the key each time. For example,
    // length 10 with keyLength 4 XORs bytes 0 to 3, then 4 to 7, then bytes 8 and 9 with key bytes
    // 0 and 1.
    for (std::int32_t start = 0; start < length; start += keyLength) {
        const std::int32_t remaining = length - start;
        const std::int32_t count = remaining < keyLength ? remaining : keyLength;
        xorInto(buffer + start, buffer + start, key, static_cast<std::size_t>(count));
        if (remaining <= keyLength) break;  // keeps `start` from passing INT32_MAX
    }
}

void xorBuffer(std::uint8_t* buffer, const std::uint8_t* key, std::int32_t length, std::int32_t keyLength) {
    xor_blocks(buffer, key, length, keyLength);
}

MD5 md5Buffer(const void* data, std::int32_t length) {
    std::uint8_t scratch[16];
    md5(data, scratch, length);
    return md5FromBytes(scratch);
}

MD5 md5Masked(std::uint8_t* buffer, const std::uint8_t* key, std::int32_t length, std::int32_t keyLength) {
    // Masking in place, digesting, then XORing again with the same key restores the buffer,
    // because XOR with the same byte twice cancels.
    xor_blocks(buffer, key, length, keyLength);
    const MD5 digest = md5Buffer(buffer, length);
    xor_blocks(buffer, key, length, keyLength);
    return digest;
}

MD5 md5UnderMask(const std::uint8_t* data, std::int64_t length, const std::uint8_t* key, std::int32_t keyLength) {
    MaskedDigest digest = startMaskedDigest(key, keyLength);
    if (length > 0) addToMaskedDigest(digest, data, static_cast<std::size_t>(length));
    return finishMaskedDigest(digest);
}

MaskedDigest startMaskedDigest(const std::uint8_t* key, std::int32_t keyLength) {
    // The RFC 1321 starting words, no bytes counted and an empty pending block. Only the key's
    // address is stored, so the key must stay readable until the last piece is added.
    return MaskedDigest{{0x67452301u, 0xefcdab89u, 0x98badcfeu, 0x10325476u}, 0, {}, key, keyLength};
}

void addToMaskedDigest(MaskedDigest& digest, const std::uint8_t* data, std::size_t length) {
    // Without a key, the bytes go to the digest unmasked.
    if (digest.md_keyLength <= 0) {
        md5Update(digest, data, length);
        return;
    }
    // The scratch area is a whole number of digest blocks, so every piece but the last one goes
    // straight to the compression function.
    alignas(64) std::uint8_t scratch[4096];
    const auto period = static_cast<std::size_t>(digest.md_keyLength);
    for (std::size_t done = 0; done < length;) {
        // The key position follows from the bytes digested so far, so pieces of any size continue
        // the key. For example, a key length of 100 and 250 bytes done start at key byte 50.
        const auto keyPos = static_cast<std::size_t>(digest.md_byteCount % period);
        std::size_t piece = length - done;
        if (piece > sizeof scratch) piece = sizeof scratch;
        // Ending the piece at the key's end keeps every key byte read within the key. In the
        // example the piece holds at most 50 bytes, and the next piece starts at key byte 0.
        if (piece > period - keyPos) piece = period - keyPos;
        xorInto(scratch, data + done, digest.md_key + keyPos, piece);
        // md5Update advances md_byteCount, which moves keyPos for the next piece.
        md5Update(digest, scratch, piece);
        done += piece;
    }
}

MD5 finishMaskedDigest(MaskedDigest& digest) {
    std::uint8_t out[16];
    // md5Final adds the padding to this context, so any bytes added afterwards would be digested
    // after the padding.
    md5Final(digest, out);
    return md5FromBytes(out);
}

MD5 md5FromBytes(const std::uint8_t* bytes) {
    // Bytes 0 to 3 become word 0 read little-endian, and so on; md5ToBytes writes the words back
    // the same way, so the two functions are inverses.
    return MD5{{loadLittle32(bytes), loadLittle32(bytes + 4), loadLittle32(bytes + 8), loadLittle32(bytes + 12)}};
}

void md5ToBytes(std::uint8_t* bytes, const MD5& digest) {
    for (int i = 0; i < 4; ++i) storeLittle32(bytes + 4 * i, digest.md5_words[i]);
}

std::string showMD5(const MD5& digest) {
    // Four 8-digit words, three colons and the terminating zero fill exactly 36 characters.
    char text[36];
    std::snprintf(text, sizeof text, "%08x:%08x:%08x:%08x", digest.md5_words[0], digest.md5_words[1],
                  digest.md5_words[2], digest.md5_words[3]);
    return text;
}
