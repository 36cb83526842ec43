// Ogg's page layout read by hand, with nothing but the bytes: the decoder's library would skip a
// bad page and go on, and the walk must see every one.
#include "platform/sdl/OggPages.h"

#include <array>
#include <unordered_map>

namespace ogg {

namespace {

constexpr std::uint64_t headerBytes = 27;  // up to and with the segment count
constexpr std::uint64_t checksumAt = 22;
constexpr std::uint8_t zeroChecksum[4] = {};

// CRC-32 as Ogg takes it: polynomial 0x04c11db7, most significant bit first, starting at 0, no
// final inversion. Eight tables, eight bytes a step: the walk over the whole music must stay near a
// millisecond. crcTables[k][x] is the checksum of byte x followed by k zero bytes.
constexpr std::array<std::array<std::uint32_t, 256>, 8> crcTables = [] {
    std::array<std::array<std::uint32_t, 256>, 8> tables{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t value = i << 24;
        for (int bit = 0; bit < 8; ++bit) value = (value & 0x80000000U) != 0 ? (value << 1) ^ 0x04c11db7U : value << 1;
        tables[0][i] = value;
    }
    for (std::size_t k = 1; k < 8; ++k) {
        for (std::size_t i = 0; i < 256; ++i)
            tables[k][i] = (tables[k - 1][i] << 8) ^ tables[0][tables[k - 1][i] >> 24];
    }
    return tables;
}();

std::uint32_t crcOf(std::uint32_t crc, std::span<const std::uint8_t> bytes) {
    const auto& t = crcTables;
    const std::uint8_t* at = bytes.data();
    std::size_t left = bytes.size();
    for (; left >= 8; left -= 8, at += 8) {
        const std::uint32_t high = crc ^ (std::uint32_t{at[0]} << 24 | std::uint32_t{at[1]} << 16 |
                                          std::uint32_t{at[2]} << 8 | std::uint32_t{at[3]});
        crc = t[7][high >> 24] ^ t[6][(high >> 16) & 0xff] ^ t[5][(high >> 8) & 0xff] ^ t[4][high & 0xff] ^
              t[3][at[4]] ^ t[2][at[5]] ^ t[1][at[6]] ^ t[0][at[7]];
    }
    for (; left > 0; --left, ++at) crc = (crc << 8) ^ t[0][((crc >> 24) ^ *at) & 0xff];
    return crc;
}

std::uint32_t readLe32(const std::uint8_t* at) {
    return std::uint32_t{at[0]} | std::uint32_t{at[1]} << 8 | std::uint32_t{at[2]} << 16 | std::uint32_t{at[3]} << 24;
}

}  // namespace

std::optional<std::string> findDamagedPage(std::span<const std::uint8_t> bytes) {
    const std::uint64_t size = bytes.size();
    // Each stream's serial number and the page number its next page must carry.
    std::unordered_map<std::uint32_t, std::uint64_t> nextSequence;
    std::uint64_t offset = 0;
    for (std::uint64_t page = 0; offset < size; ++page) {
        const auto damaged = [page, offset](const std::string& why) {
            return "Ogg page " + std::to_string(page) + " at byte " + std::to_string(offset) + " is damaged (" + why +
                   ")";
        };
        const std::uint8_t* header = bytes.data() + offset;
        const std::uint64_t left = size - offset;
        if (left < 4 || header[0] != 'O' || header[1] != 'g' || header[2] != 'g' || header[3] != 'S')
            return damaged("no capture pattern");
        if (left < headerBytes) return damaged("cut short");
        if (header[4] != 0) return damaged("version " + std::to_string(header[4]));
        const std::uint64_t segments = header[26];
        if (left < headerBytes + segments) return damaged("cut short");
        std::uint64_t bodyBytes = 0;
        for (std::uint64_t i = 0; i < segments; ++i) bodyBytes += header[headerBytes + i];
        const std::uint64_t pageBytes = headerBytes + segments + bodyBytes;
        if (left < pageBytes) return damaged("cut short");

        std::uint32_t crc = crcOf(0, {header, checksumAt});
        crc = crcOf(crc, zeroChecksum);
        crc = crcOf(crc, {header + checksumAt + 4, static_cast<std::size_t>(pageBytes - checksumAt - 4)});
        if (crc != readLe32(header + checksumAt)) return damaged("checksum mismatch");

        // Counted past 32 bits: a number that wraps round is a gap to the decoder's library.
        const std::uint32_t serial = readLe32(header + 14);
        const std::uint64_t sequence = readLe32(header + 18);
        const auto due = nextSequence.try_emplace(serial, sequence).first;
        if (due->second != sequence) {
            return damaged("sequence number " + std::to_string(sequence) + ", expected " + std::to_string(due->second));
        }
        due->second = sequence + 1;
        offset += pageBytes;
    }
    return std::nullopt;
}

}  // namespace ogg
