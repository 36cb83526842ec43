// The toolbox: floor-based fractional parts, exact floors, lazy grouping, clamps, parsing and
// the backup time stamp.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <ranges>
#include <string>
#include <vector>

#include "Framework/Misc.h"

// frac is x minus its floor, so negative inputs count up from the next lower integer: -0.25 has
// floor -1 and gives 0.75. For -1e-10f, the sum -1e-10 + 1 rounds to exactly 1.0 in float. The
// values 16777216 and 8388609 are whole floats, so their fractional part is 0.
TEST(Misc, FracCountsUpFromTheNextLowerInteger) {
    struct Case {
        float x;
        float expected;
    };
    for (const Case c :
         {Case{2.75f, 0.75f}, Case{-0.25f, 0.75f}, Case{-3.0f, 0.0f}, Case{0.0f, 0.0f}, Case{-1e-10f, 1.0f},
          Case{16777216.0f, 0.0f}, Case{-2.5f, 0.5f}, Case{8388609.0f, 0.0f}, Case{-8.75f, 0.25f}}) {
        EXPECT_EQ(frac(c.x), c.expected) << c.x;
        // fracInt must agree with frac on every case.
        EXPECT_EQ(fracInt(c.x), c.expected) << c.x;
    }
}

TEST(Misc, IfloorAndIceilingAreExactWithoutWrapAround) {
    struct Case {
        float x;
        std::int64_t floor;
        std::int64_t ceiling;
    };
    // 2.9999998f is the float just below 3, so its floor is 2 and its ceiling is 3. The values
    // ±3e9 exceed the 32-bit range, so the results need the 64-bit type.
    for (const Case c :
         {Case{-0.5f, -1, 0}, Case{2.9999998f, 2, 3}, Case{-2.0f, -2, -2}, Case{3e9f, 3000000000, 3000000000},
          Case{0.25f, 0, 1}, Case{-3e9f, -3000000000, -3000000000}}) {
        EXPECT_EQ(ifloor(c.x), c.floor) << c.x;
        EXPECT_EQ(iceiling(c.x), c.ceiling) << c.x;
        EXPECT_EQ(floorF(c.x), static_cast<float>(c.floor)) << c.x;
        EXPECT_EQ(ceilingF(c.x), static_cast<float>(c.ceiling)) << c.x;
    }
    // Beyond the 64-bit range the floor saturates instead of being undefined.
    EXPECT_EQ(ifloor(1e30f), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(ifloor(-1e30f), std::numeric_limits<std::int64_t>::min());
}

TEST(Misc, FracOfOtherTypesUsesTheirOwnFloor) {
    // -0.25 as a double also has floor -1 and gives 0.75. fracOf takes its floor in the argument's
    // own type.
    EXPECT_EQ(fracDouble(-0.25), 0.75);
    EXPECT_EQ(fracOf(2.75), 0.75);
    EXPECT_EQ(fracOf(-1.5f), 0.5f);
}

TEST(Misc, Struct3GroupsWholeTriples) {
    const std::vector<int> six{1, 2, 3, 4, 5, 6};
    // Consecutive elements are packed into fixed-size arrays in order. An empty input gives no
    // groups.
    EXPECT_EQ(helpers::toVector(struct3(six)), (std::vector<std::array<int, 3>>{{1, 2, 3}, {4, 5, 6}}));
    EXPECT_TRUE(helpers::toVector(struct3(std::vector<int>{})).empty());
    // take(4) leaves exactly one group of four.
    EXPECT_EQ(helpers::toVector(struct4(six | std::views::take(4))), (std::vector<std::array<int, 4>>{{1, 2, 3, 4}}));
    EXPECT_EQ(helpers::toVector(struct2(six)), (std::vector<std::array<int, 2>>{{1, 2}, {3, 4}, {5, 6}}));
}

TEST(Misc, GroupsOfAnUnboundedSequenceAreReadOnlyAsFarAsTaken) {
    int highestRead = -1;
    auto numbers = std::views::iota(0) | std::views::transform([&](int i) {
                       highestRead = std::max(highestRead, i);
                       return static_cast<float>(i);
                   });
    std::vector<std::array<float, 3>> firstTwo;
    for (const auto& triple : struct3(numbers) | std::views::take(2)) firstTwo.push_back(triple);
    EXPECT_EQ(firstTwo, (std::vector<std::array<float, 3>>{{0, 1, 2}, {3, 4, 5}}));
    // Taking two triples reads elements 0 to 5 only, so the groups are built lazily.
    EXPECT_EQ(highestRead, 5);
}

TEST(MiscDeathTest, IncompleteGroupFailsOnlyWhenReached) {
    const std::vector<int> four{1, 2, 3, 4};
    // Four elements make one full triple and a second group holding only the element 4.
    auto groups = struct3(four);
    auto it = groups.begin();
    EXPECT_EQ(*it, (std::array<int, 3>{1, 2, 3}));
    ++it;
    // The short group still counts as present when compared with end. Only dereferencing it exits
    // with code 1, with a message that names the grouping function.
    EXPECT_FALSE(it == groups.end());
    EXPECT_EXIT((void)*it, testing::ExitedWithCode(1), "Misc:\\(121,0\\)-\\(122,14\\)\\|function struct3");
    const std::vector<int> one{1};
    EXPECT_EXIT((void)*struct2(one).begin(), testing::ExitedWithCode(1),
                "Misc:\\(126,0\\)-\\(127,14\\)\\|function struct2");
    // Collecting three elements into groups of four fails as soon as the short group is reached.
    EXPECT_EXIT((void)helpers::toVector(struct4(four | std::views::take(3))), testing::ExitedWithCode(1),
                "Misc:\\(116,0\\)-\\(117,14\\)\\|function struct4");
}

TEST(Misc, Flatten3KeepsTripleOrder) {
    const std::vector<std::array<int, 3>> triples{{1, 2, 3}, {4, 5, 6}};
    // flatten3 undoes struct3: triples are laid end to end in order.
    EXPECT_EQ(flatten3(triples), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(flatten3(std::vector<std::array<int, 3>>{}).empty());
}

TEST(Misc, ClampsGiveTheLowerBoundForNaN) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // clampTo takes (low, high). With low 2 above high 1, both 0 and 7 end at 1. A NaN input gives
    // the low bound in each clamp.
    EXPECT_EQ(clampTo({0, 1}, 1.5f), 1.0f);
    EXPECT_EQ(clampTo({0, 1}, -2.0f), 0.0f);
    EXPECT_EQ(clampTo({2, 1}, 0.0f), 1.0f);
    EXPECT_EQ(clampTo({0, 1}, nan), 0.0f);
    EXPECT_EQ(clampToOf(std::pair<int, int>{2, 1}, 7), 1);
    // clampUnit bounds values to [-1,1] and saturate bounds them to [0,1].
    EXPECT_EQ(clampUnit(-3.0f), -1.0f);
    EXPECT_EQ(clampUnit(nan), -1.0f);
    EXPECT_EQ(clampUnitOf(0.25), 0.25);
    EXPECT_EQ(saturate(1.0f), 1.0f);
    EXPECT_EQ(saturate(nan), 0.0f);
    EXPECT_EQ(saturateDouble(-0.5), 0.0);
    EXPECT_EQ(saturateOf(std::nan("")), 0.0);
    // toSigned maps 0.25 to 2·0.25 − 1 = -0.5.
    EXPECT_EQ(toSigned(0.25f), -0.5f);
}

TEST(Misc, RangesThatOnlyTouchDoNotOverlap) {
    EXPECT_TRUE(rangesOverlap(std::pair{0, 2}, std::pair{1, 3}));
    // Ranges that share only an endpoint do not overlap, in either order. rangesDisjoint is the
    // negation of rangesOverlap, and a range that contains another overlaps it.
    EXPECT_FALSE(rangesOverlap(std::pair{0, 1}, std::pair{1, 2}));
    EXPECT_FALSE(rangesOverlap(std::pair{1, 2}, std::pair{0, 1}));
    EXPECT_TRUE(rangesDisjoint(std::pair{0, 1}, std::pair{1, 2}));
    EXPECT_FALSE(rangesDisjoint(std::pair{0, 5}, std::pair{1, 2}));
}

TEST(Misc, MaybeReadWantsTheWholeTextAfterLeadingBlanks) {
    // Leading blanks, including a tab, are skipped. Trailing blanks, inner blanks, empty text and
    // non-numbers all give nullopt.
    EXPECT_EQ(maybeRead<int>(" 42"), 42);
    EXPECT_EQ(maybeRead<int>("-7"), -7);
    EXPECT_EQ(maybeRead<int>("42 "), std::nullopt);
    EXPECT_EQ(maybeRead<int>("4 2"), std::nullopt);
    EXPECT_EQ(maybeRead<int>(""), std::nullopt);
    EXPECT_EQ(maybeRead<int>("x"), std::nullopt);
    EXPECT_EQ(maybeRead<float>("\t2.5"), 2.5f);
}

TEST(Misc, PairHelpers) {
    EXPECT_EQ(swap(std::pair{1, 'a'}), (std::pair{'a', 1}));
    // cross applies the first function to the first element and the second function to the second,
    // so (1,5) gives (2,10).
    EXPECT_EQ(cross([](int x) { return x + 1; }, [](int x) { return x * 2; }, std::pair{1, 5}), (std::pair{2, 10}));
    // equating compares the two values through the function: 1 % 3 and 4 % 3 are both 1.
    EXPECT_TRUE(equating([](int x) { return x % 3; }, 1, 4));
    EXPECT_EQ(square(3), 9);
    EXPECT_EQ(squared(-1.5f), 2.25f);
    // applyThird calls the tuple's third element and returns its result.
    EXPECT_EQ(applyThird(std::tuple{1, 2, [] { return 9; }}), 9);
}

TEST(Misc, ModifySlotAppliesTheFunctionToTheValue) {
    Slot<int> counter("counter", 4);
    // The slot's value is replaced by the function applied to it, so 4 becomes 40.
    modifySlot(counter, [](int v) { return v * 10; });
    EXPECT_EQ(counter.get(), 40);
}

TEST(Misc, TimeStampPadsEveryFieldButTheYear) {
    // 14:05:09 UTC on 1 December 2012.
    EXPECT_EQ(formatTimeStamp(1354370709), "_-_2012_12_01_-_14_05_09");
    // The length of the live stamp matches the fixed example only while the current year has four
    // digits.
    EXPECT_EQ(timeStamp().size(), std::string("_-_2012_12_01_-_14_05_09").size());
}
