// The two process-wide random tables the effects read by index (65536 floats in (0, 1) and
// 65536 bytes in 0..254), filled once at start-up from a fixed generator sequence so every run
// looks the same.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/Slot.h"

// State of the combined generator: two congruential sequences and a 32-entry shuffle table.
// An r2_idum of 0 or less asks for (re)seeding on the next draw.
struct Ran2State {
    std::int32_t r2_idum = -1;
    std::int32_t r2_idum2 = 123456789;
    std::array<std::int32_t, 32> r2_iv{};
    std::int32_t r2_iy = 0;
};

// Number of entries of each table; readers select entry i AND 0xffff.
inline constexpr std::size_t noiseTableSize = 65536;

// The program's generator state (starts unseeded); initNoiseTables and nextNoise draw from it.
extern Slot<Ran2State> noiseGeneratorState;
// The tables, empty until initNoiseTables fills them.
extern Slot<std::vector<float>> noiseFloatTable;
extern Slot<std::vector<std::uint8_t>> noiseByteTable;

// Next value of the sequence: a float with 0 < v <= 0.99999988.
float ran2(Ran2State& state);

// Fills the float table with the next 65536 draws of noiseGeneratorState and the byte table
// with the 65536 after them, each times 255 truncated (0..254). Called once at start-up.
void initNoiseTables();

// Address of the float table (65536 entries); null before initNoiseTables.
const float* noiseFloats();
// Address of the byte table (65536 entries); null before initNoiseTables.
const std::uint8_t* noiseBytes();

// Float table entry i AND 0xffff (so -1 is entry 65535 and 65536 entry 0).
float randomFloat(std::int32_t i);
// Entries (s + k) AND 0xffff for k = 0 .. c-1; empty when c < 1.
std::vector<float> randomFloats(std::int32_t s, std::int32_t c);
// Float table entry (k + floor(x * y)) AND 0xffff, the product in single precision.
float randomFloatAt(std::int32_t k, float x, float y);
// Byte table entry i AND 0xffff.
std::uint8_t randomByteAt(std::int32_t i);
// floor(t * (n - 0.0000001)) for t = randomFloat(i): 0 .. n-1 for n >= 1.
std::int32_t randomIntBelow(std::int32_t n, std::int32_t i);
// 2t - 1 for t = randomFloat(i): in (-1, 1).
float randomSignedAt(std::int32_t i);
// The next draw of the program's generator.
float nextNoise();
// 2 * nextNoise() - 1, in single precision.
float nextSignedNoise();
