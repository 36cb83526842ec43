// The random tables: the exact generator sequence and the index rule of every reader.
#include <gtest/gtest.h>

#include <vector>

#include "Framework/Noise.h"

namespace {

// Every test in the suite shares one table fill made before the first test, and reads it through
// the two accessors below.
class NoiseTables : public testing::Test {
protected:
    // A fresh process state: unseeded generator, tables filled once.
    static void SetUpTestSuite() {
        // The generator is reset to its default state before the fill, so the tables hold the
        // sequence from that default start and do not depend on anything drawn earlier.
        noiseGeneratorState.set(Ran2State{});
        initNoiseTables();
    }
    static const float* floats() { return noiseFloats(); }
    static const std::uint8_t* bytes() { return noiseBytes(); }
};

}  // namespace

TEST_F(NoiseTables, FloatTableHoldsTheSequenceSeededFromMinusOne) {
    const float* f = floats();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f[0], 0.2853809f);
    EXPECT_EQ(f[1], 0.253358185f);
    EXPECT_EQ(f[2], 0.093468532f);
    EXPECT_EQ(f[3], 0.608496904f);
    EXPECT_EQ(f[4], 0.903420269f);
    EXPECT_EQ(f[65535], 0.841668487f);
}

// The byte table takes the draws that follow the 65536 floats, each scaled by 255 and truncated.
TEST_F(NoiseTables, ByteTableHoldsTheNextDrawsTimes255Truncated) {
    const std::uint8_t* b = bytes();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(std::vector<int>(b, b + 8), (std::vector<int>{24, 12, 169, 168, 157, 28, 80, 198}));
    EXPECT_EQ(b[65535], 238);
}

TEST_F(NoiseTables, EveryValueStaysInsideItsRange) {
    for (std::size_t i = 0; i < noiseTableSize; ++i) {
        ASSERT_GT(floats()[i], 0.0f) << i;
        ASSERT_LE(floats()[i], 0.99999988f) << i;
        // Every float draw stays at or below 0.99999988, so even the largest draw gives 0.99999988
        // * 255 = 254.99997, which truncates to 254; 255 never appears.
        ASSERT_LE(bytes()[i], 254) << i;
    }
}

TEST_F(NoiseTables, SecondFillFromAFreshGeneratorIsIdentical) {
    const std::vector<float> firstFloats(floats(), floats() + noiseTableSize);
    const std::vector<std::uint8_t> firstBytes(bytes(), bytes() + noiseTableSize);
    // Without this reset, the second fill would carry on the sequence and give different tables.
    noiseGeneratorState.set(Ran2State{});
    initNoiseTables();
    EXPECT_EQ(std::vector<float>(floats(), floats() + noiseTableSize), firstFloats);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes(), bytes() + noiseTableSize), firstBytes);
}

TEST_F(NoiseTables, ReadersSelectTheLowSixteenBitsOfTheIndex) {
    struct Case {
        std::int32_t index;
        std::size_t entry;
    };
    // Only the low 16 bits of the index are used: -1 is 0xFFFF, so entry 65535; 70000 - 65536 =
    // 4464; 65536 and -65536 both have zero low bits, so entry 0.
    for (const Case c : {Case{-1, 65535}, Case{65536, 0}, Case{70000, 4464}, Case{5, 5}, Case{-65536, 0}}) {
        EXPECT_EQ(randomFloat(c.index), floats()[c.entry]) << c.index;
        EXPECT_EQ(randomByteAt(c.index), bytes()[c.entry]) << c.index;
    }
}

TEST_F(NoiseTables, RandomFloatsWrapsAroundTheTableEnd) {
    // Reading runs on from entry 65535 to entry 0, and a count of zero or below gives an empty
    // result.
    EXPECT_EQ(randomFloats(65534, 4), (std::vector<float>{floats()[65534], floats()[65535], floats()[0], floats()[1]}));
    EXPECT_TRUE(randomFloats(10, 0).empty());
    EXPECT_TRUE(randomFloats(10, -3).empty());
    // The index sum wraps like 32-bit arithmetic instead of overflowing.
    EXPECT_EQ(randomFloats(2147483647, 2), (std::vector<float>{floats()[65535], floats()[0]}));
}

TEST_F(NoiseTables, RandomFloatAtFloorsTheProductTowardMinusInfinity) {
    // The entry read is base + floor(x * y): 2.5 * 1.5 = 3.75 floors to 3, giving entry 13; -0.5
    // floors to -1, giving 9; 0 - 1 masks to 65535.
    EXPECT_EQ(randomFloatAt(10, 2.5f, 1.5f), floats()[13]);
    EXPECT_EQ(randomFloatAt(10, -0.5f, 1.0f), floats()[9]);
    EXPECT_EQ(randomFloatAt(0, -1.0f, 1.0f), floats()[65535]);
}

TEST_F(NoiseTables, DerivedReadersScaleTheTableEntry) {
    // Entry 4 is 0.903420269: 2t - 1 and floor(t * (n - 1e-7)).
    EXPECT_EQ(randomSignedAt(4), 2.0f * 0.903420269f - 1.0f);
    // 0.903420269 * (10 - 1e-7) is about 9.03, which floors to 9. Entry 2, 0.0934, times about 10
    // floors to 0, and with n = 1 any entry gives 0.
    EXPECT_EQ(randomIntBelow(10, 4), 9);
    EXPECT_EQ(randomIntBelow(10, 2), 0);
    EXPECT_EQ(randomIntBelow(1, 4), 0);
    // This checks all 65536 entries, to show the result never reaches n.
    for (std::int32_t i = 0; i < 65536; ++i) ASSERT_LT(randomIntBelow(3, i), 3);
}

TEST(Ran2, SeedOfZeroOrMinusOneStartsTheSameSequence) {
    Ran2State fromZero;
    // A seed of 0 and the default seed must start the same sequence.
    fromZero.r2_idum = 0;
    Ran2State fromMinusOne;
    for (int i = 0; i < 100; ++i) ASSERT_EQ(ran2(fromZero), ran2(fromMinusOne)) << i;
    // The two generators still agree after 100 draws each.
    EXPECT_EQ(ran2(fromMinusOne), ran2(fromZero));
}

TEST(Ran2, NextNoiseContinuesAfterTheTables) {
    // Draws 131073 and on come after both tables; compare with a private generator.
    noiseGeneratorState.set(Ran2State{});
    initNoiseTables();
    Ran2State replay;
    // The fill uses 131072 draws, 65536 for floats and 65536 for bytes, so the replay skips that
    // many before taking the next two draws.
    for (int i = 0; i < 131072; ++i) ran2(replay);
    const float expected = ran2(replay);
    const float expectedSigned = 2.0f * ran2(replay) - 1.0f;
    EXPECT_EQ(nextNoise(), expected);
    EXPECT_EQ(nextSignedNoise(), expectedSigned);
}
