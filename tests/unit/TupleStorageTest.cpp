// Stored tuples: components back to back with no padding, at any address.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <utility>

#include "Framework/Helpers/TupleStorage.h"

using helpers::readTuple;
using helpers::smallestAlignment;
using helpers::tupleAlignment;
using helpers::tupleSize;
using helpers::writeTuple;

using Bytes4 = std::tuple<std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t>;
using Floats4 = std::tuple<float, float, float, float>;
using Bytes3 = std::tuple<std::uint8_t, std::uint8_t, std::uint8_t>;
using ByteFloat = std::pair<std::uint8_t, float>;

// Sizes are the plain sum of the component sizes, and alignment is that of the smallest component:
// four bytes take 4 bytes at alignment 1.
static_assert(tupleSize<Bytes4>() == 4 && tupleAlignment<Bytes4>() == 1);
static_assert(tupleSize<Floats4>() == 16 && tupleAlignment<Floats4>() == 4);
// The fourth float starts at 3 × 4 = 12.
static_assert(helpers::componentOffset<Floats4, 3>() == 12);
static_assert(tupleSize<Bytes3>() == 3 && tupleAlignment<Bytes3>() == 1);
// A byte followed by a float takes 5 bytes, not 8: no padding is inserted, and the float starts at
// offset 1.
static_assert(tupleSize<ByteFloat>() == 5 && tupleAlignment<ByteFloat>() == 1);
static_assert(helpers::componentOffset<ByteFloat, 1>() == 1);

TEST(TupleStorage, ByteQuadrupleLiesInFourConsecutiveBytes) {
    std::array<std::uint8_t, 6> memory{};
    // Writing at offset 1 must touch exactly bytes 1..4, which leaves the zero bytes on both sides
    // intact.
    writeTuple(memory.data() + 1, Bytes4{1, 2, 3, 4});
    EXPECT_EQ(memory, (std::array<std::uint8_t, 6>{0, 1, 2, 3, 4, 0}));
    EXPECT_EQ(readTuple<Bytes4>(memory.data() + 1), (Bytes4{1, 2, 3, 4}));
}

TEST(TupleStorage, FloatQuadrupleStoresFourSinglesAtOffsetsZeroToTwelve) {
    // An odd base address: storage must not rely on alignment.
    std::array<unsigned char, 17> memory{};
    writeTuple(memory.data() + 1, Floats4{0.5f, 1.0f, 0.0f, 1.0f});
    const float expected[4] = {0.5f, 1.0f, 0.0f, 1.0f};
    // The stored bytes equal the native layout of four consecutive floats.
    EXPECT_EQ(std::memcmp(memory.data() + 1, expected, 16), 0);
    EXPECT_EQ(readTuple<Floats4>(memory.data() + 1), (Floats4{0.5f, 1.0f, 0.0f, 1.0f}));
}

TEST(TupleStorage, MixedPairPacksTheFloatRightAfterTheByte) {
    std::array<unsigned char, 10> memory{};
    // Element index 1 of a 5-byte tuple starts at 1 × 5 = 5, so the byte goes to 5 and the float
    // to 6..9.
    helpers::writeTupleElem(memory.data(), 1, ByteFloat{7, 2.5f});
    EXPECT_EQ(memory[5], 7);
    float f = 0;
    std::memcpy(&f, memory.data() + 6, 4);
    EXPECT_EQ(f, 2.5f);
    // Reading at byte offset 5 finds the same pair that element index 1 wrote.
    EXPECT_EQ(helpers::readTupleOff<ByteFloat>(memory.data(), 5), (ByteFloat{7, 2.5f}));
    // Element 0 covers bytes 0..4, which are still zero.
    EXPECT_EQ(helpers::readTupleElem<ByteFloat>(memory.data(), 0), (ByteFloat{0, 0.0f}));
}

TEST(TupleStorage, SmallestAlignmentStartsFromTheGivenValue) {
    // The result is the minimum of the start value and the listed alignments. An empty list
    // returns the start value, and larger entries such as 8 never raise it.
    EXPECT_EQ(smallestAlignment(4, {}), 4u);
    EXPECT_EQ(smallestAlignment(4, {1, 8}), 1u);
    EXPECT_EQ(smallestAlignment(4, {4, 4, 4}), 4u);
    EXPECT_EQ(smallestAlignment(2, {8}), 2u);
}
