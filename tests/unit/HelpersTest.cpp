// The helper library: list, tuple, choice, slot and loop helpers and their error messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <compare>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

#include "../support/ErrorText.h"
#include "Framework/Helpers/Helpers.h"

using namespace helpers;

// The result lies in [0, 2π): exactly 2π maps to 0, -1 gains one turn and 7 loses one.
TEST(HelpersNumeric, WrapAngleMapsIntoOneTurn) {
    EXPECT_DOUBLE_EQ(wrapAngle(-1.0), 2.0 * std::numbers::pi - 1.0);
    EXPECT_EQ(wrapAngle(6.283185307179586), 0.0);
    EXPECT_NEAR(wrapAngle(7.0), 7.0 - 2.0 * std::numbers::pi, 1e-14);
    // 6.2831855f is the float nearest to 2π.
    EXPECT_EQ(twoPi<float>(), 6.2831855f);
}

TEST(HelpersNumeric, ClampRangeLetsTheLowerBoundWin) {
    // With the bounds inverted, the lower bound wins. Clamping 5 to the upper bound 1 gives 1, and
    // raising that to the lower bound 2 gives 2.
    EXPECT_EQ(clampRange(std::pair{2, 1}, 5), 2);
    EXPECT_EQ(clampRange(std::pair{0, 10}, 5), 5);
    EXPECT_EQ(clampRange(std::pair{0, 10}, 11), 10);
    EXPECT_EQ(clampRange(std::pair{0, 10}, -1), 0);
}

TEST(HelpersNumeric, OrderingCombinators) {
    // compareDesc reverses the natural order, so 1 against 2 reports greater.
    EXPECT_EQ(compareDesc(1, 2), std::strong_ordering::greater);
    EXPECT_EQ(invertOrdering(std::strong_ordering::less), std::strong_ordering::greater);
    EXPECT_EQ(invertOrdering(std::strong_ordering::equal), std::strong_ordering::equal);
    std::vector<std::string> words{"bb", "a", "ccc"};
    std::sort(words.begin(), words.end(), [](const std::string& x, const std::string& y) {
        // comparingDesc orders by the key with the largest first, so sorting by length gives ccc,
        // bb, a.
        return comparingDesc([](const std::string& s) { return s.size(); }, x, y) < 0;
    });
    EXPECT_EQ(words, (std::vector<std::string>{"ccc", "bb", "a"}));
    EXPECT_EQ(onFirst([](int x) { return x + 1; }, std::pair{1, 'z'}), (std::pair{2, 'z'}));
    EXPECT_EQ(onSecond([](int x) { return x + 1; }, std::pair{'z', 1}), (std::pair{'z', 2}));
    // andThen applies the first function first: (1 + 1) × 3 = 6.
    EXPECT_EQ(andThen([](int x) { return x + 1; }, [](int x) { return x * 3; }, 1), 6);
    // notAfter negates the predicate on the mapped value. 1 + 1 = 2 is not above 5, so the result
    // is true.
    EXPECT_TRUE(notAfter([](int x) { return x + 1; }, [](int x) { return x > 5; }, 1));
    // 0.1 as a double converts to the same float as the literal 0.1f.
    EXPECT_EQ(toFloat(0.1), 0.1f);
    EXPECT_EQ(toDouble(0.5f), 0.5);
}

TEST(HelpersBool, IntToBoolAcceptsOnlyZeroAndOne) {
    EXPECT_EQ(boolToInt(true), 1);
    EXPECT_EQ(boolToInt(false), 0);
    EXPECT_FALSE(intToBool(0));
    EXPECT_TRUE(intToBool(1));
    // Any value other than 0 or 1 fails, and the message is the bare function name.
    EXPECT_EQ(errorOf([] { intToBool(2); }), "intToBool");
    EXPECT_EQ(errorOf([] { intToBool(-1); }), "intToBool");
}

TEST(HelpersList, MinMaxKeepsTheEarlierOfEqualElements) {
    // Duplicates are allowed, and a single element is both the smallest and the largest.
    EXPECT_EQ(minMax(std::vector<int>{3, 1, 4, 1, 5}), (std::pair{1, 5}));
    EXPECT_EQ(minMax(std::vector<int>{7}), (std::pair{7, 7}));
    // An empty list has no answer, so it fails with this message.
    EXPECT_EQ(errorOf([] { minMax(std::vector<int>{}); }), "minMax: empty list");
    struct Tagged {
        int t_value;
        char t_tag;
        // Only t_value is compared, so the tags show which of two equal elements was kept.
        bool operator<(const Tagged& o) const { return t_value < o.t_value; }
    };
    const auto [lo, hi] = minMax(std::vector<Tagged>{{2, 'a'}, {1, 'b'}, {3, 'c'}, {1, 'd'}, {3, 'e'}});
    // For both the two 1s and the two 3s, the one earlier in the list is the one returned.
    EXPECT_EQ(lo.t_tag, 'b');
    EXPECT_EQ(hi.t_tag, 'c');
}

TEST(HelpersList, MergeSortedPutsTheSecondListFirstOnTies) {
    struct Tagged {
        int t_value;
        char t_from;
        // Only operator<= is provided. The expected order shows that on equal values the second
        // list's element comes out first.
        bool operator<=(const Tagged& o) const { return t_value <= o.t_value; }
    };
    const std::vector<Tagged> merged =
        mergeSorted(std::vector<Tagged>{{1, 'x'}, {3, 'x'}}, std::vector<Tagged>{{1, 'y'}, {2, 'y'}});
    std::string order;
    for (const Tagged& t : merged) order += std::to_string(t.t_value) + t.t_from;
    // 1y before 1x is the tie rule; the rest is ordinary merging.
    EXPECT_EQ(order, "1y1x2y3x");
    // The comparator returns y < x, and the merge of {5} with {1, 9} still comes out ascending.
    EXPECT_EQ(mergeBy([](int x, int y) { return y < x; }, std::vector<int>{5}, std::vector<int>{1, 9}),
              (std::vector<int>{1, 5, 9}));
}

TEST(HelpersList, SafeTailInitAndUnfolds) {
    // On an empty list these give an empty list instead of failing.
    EXPECT_TRUE(tailOrEmpty(std::vector<int>{}).empty());
    EXPECT_TRUE(initOrEmpty(std::vector<int>{}).empty());
    EXPECT_EQ(tailOrEmpty(std::vector<int>{1, 2, 3}), (std::vector<int>{2, 3}));
    EXPECT_EQ(initOrEmpty(std::vector<int>{1, 2, 3}), (std::vector<int>{1, 2}));
    EXPECT_EQ(mapOver(std::vector<int>{1, 2}, [](int x) { return x * 10; }), (std::vector<int>{10, 20}));
    // Each step yields x × 10, and it yields a next seed only while x > 1.
    const auto countdown = [](int x) { return std::pair{x * 10, x > 1 ? std::optional<int>(x - 1) : std::nullopt}; };
    // The value from the step that ends the unfold is still kept: seeds 3, 2 and 1 give 30, 20 and
    // 10.
    EXPECT_EQ(unfoldSteps(countdown, 3), (std::vector<int>{30, 20, 10}));
    const auto halve = [](int x) { return x % 2 == 0 ? std::optional<int>(x / 2) : std::nullopt; };
    // The seed comes first, and the last value, whose step gives nothing, closes the list: 12, 6,
    // then the odd 3.
    EXPECT_EQ(iterateMaybe(halve, 12), (std::vector<int>{12, 6, 3}));
}

TEST(HelpersList, GroupByKeySortsStablyByKey) {
    const std::vector<std::pair<int, char>> xs{{2, 'a'}, {1, 'b'}, {2, 'c'}};
    const auto grouped = groupByKey([](const auto& p) { return p.first; }, [](const auto& p) { return p.second; }, xs);
    // Groups come out in key order, and within a group the values keep their input order, with 'a'
    // before 'c'.
    EXPECT_EQ(grouped, (std::vector<std::pair<int, std::vector<char>>>{{1, {'b'}}, {2, {'a', 'c'}}}));
}

TEST(HelpersTuple, StructTripleFailsOnlyAtTheIncompleteTriple) {
    const std::vector<int> six{1, 2, 3, 4, 5, 6};
    EXPECT_EQ(toVector(structTriple(six)), (std::vector<std::array<int, 3>>{{1, 2, 3}, {4, 5, 6}}));
    const std::vector<int> four{1, 2, 3, 4};
    // structTriple is lazy. Building the view and reading the first triple succeed; only
    // dereferencing the incomplete second triple fails.
    auto triples = structTriple(four);
    auto it = triples.begin();
    EXPECT_EQ(*it, (std::array<int, 3>{1, 2, 3}));
    ++it;
    EXPECT_EQ(errorOf([&] { (void)*it; }), "structTriple: \"3-parity\" error");
    const std::vector<int> three{1, 2, 3};
    // Three elements leave one element without a partner, and collecting the pairs fails with this
    // message.
    EXPECT_EQ(errorOf([&] { toVector(structPair(three)); }), "structPair: parity error");
}

TEST(HelpersTuple, ComponentwiseHelpers) {
    const std::tuple<int, char, double> t{1, 'b', 3.5};
    EXPECT_EQ(fst3(t), 1);
    EXPECT_EQ(snd3(t), 'b');
    EXPECT_EQ(thd3(t), 3.5);
    EXPECT_EQ(mapTriple([](int x) { return x * 2; }, std::tuple{1, 2, 3}), (std::tuple{2, 4, 6}));
    EXPECT_EQ(mapPairs([](int x) { return -x; }, std::vector<std::pair<int, int>>{{1, 2}}),
              (std::vector<std::pair<int, int>>{{-1, -2}}));
    EXPECT_EQ(zipWithTriple([](int a, int b) { return a - b; }, std::tuple{5, 6, 7}, std::tuple{1, 2, 3}),
              (std::tuple{4, 4, 4}));
    // zipPairs stops at the shorter list, so only the first pairs are combined.
    EXPECT_EQ(zipPairs(std::vector<std::pair<int, int>>{{1, 2}, {3, 4}}, std::vector<std::pair<int, int>>{{5, 6}}),
              (std::vector<std::pair<std::pair<int, int>, std::pair<int, int>>>{{{1, 5}, {2, 6}}}));
    EXPECT_EQ(flattenPairs(std::vector<std::pair<int, int>>{{1, 2}, {3, 4}}), (std::vector<int>{1, 2, 3, 4}));
    // foldTriple runs left to right from the seed, so the strings join as >abc.
    EXPECT_EQ(
        foldTriple([](std::string acc, const char* s) { return acc + s; }, std::string(">"), std::tuple{"a", "b", "c"}),
        ">abc");
    // The counter shows that allTriple stops at the first false: 1 passes, -1 fails and 5 is never
    // tested.
    int tested = 0;
    EXPECT_FALSE(allTriple(
        [&](int x) {
            ++tested;
            return x > 0;
        },
        std::tuple{1, -1, 5}));
    EXPECT_EQ(tested, 2);
    EXPECT_EQ(sortPair(std::pair{3, 1}), (std::pair{1, 3}));
    EXPECT_EQ(sortPair(std::pair{1, 3}), (std::pair{1, 3}));
}

TEST(HelpersChoice, AccessorsNameTheWrongSide) {
    // Both alternatives are int, so each side has to be chosen by index.
    const std::variant<int, int> left(std::in_place_index<0>, 4);
    const std::variant<int, int> right(std::in_place_index<1>, 9);
    EXPECT_EQ(fromLeft(left), 4);
    EXPECT_EQ(fromRight(right), 9);
    EXPECT_FALSE(isRight(left));
    EXPECT_TRUE(isRight(right));
    // The message names the side the variant actually holds.
    EXPECT_EQ(errorOf([&] { fromLeft(right); }), "fromLeft: Right");
    EXPECT_EQ(errorOf([&] { fromRight(left); }), "fromRight: Left");
}

TEST(HelpersSlots, ReadPutClearAndModify) {
    Slot<int> slot("helperSlot");
    // Reading an empty slot gives nullopt instead of failing.
    EXPECT_EQ(tryReadSlot(slot), std::nullopt);
    setSlot(slot, 3);
    EXPECT_EQ(tryReadSlot(slot), 3);
    // A second read gives the same value, so tryReadSlot leaves the slot filled.
    EXPECT_EQ(tryReadSlot(slot), 3);
    modifySlotWith(slot, [](int v) { return v + 1; });
    EXPECT_EQ(slot.get(), 4);
    setSlotMaybe(slot, std::optional<int>(8));
    EXPECT_EQ(slot.get(), 8);
    // An empty optional empties the slot rather than keeping the old 8.
    setSlotMaybe(slot, std::optional<int>());
    EXPECT_FALSE(slot.isFilled());
    setSlot(slot, 1);
    clearSlot(slot);
    EXPECT_FALSE(slot.isFilled());
}

TEST(HelpersLoops, StepsRunInOrder) {
    // Steps run while the predicate holds, and the first failing value is returned: 1, 3, 9, 27,
    // 81, 243.
    EXPECT_EQ(iterateWhileM([](int x) { return x < 100; }, [](int x) { return x * 3; }, 1), 243);
    // The predicate is checked before each step. 1, 3, 5, 7 stops at 7, and a predicate that is
    // true at once returns the seed 1 untouched.
    EXPECT_EQ(untilM([](int x) { return x % 7 == 0; }, [](int x) { return x + 2; }, 1), 7);
    EXPECT_EQ(untilM([](int) { return true; }, [](int x) { return x + 2; }, 1), 1);
    // Each step returns the new accumulator and an output built from the old one: with acc 1 and x
    // 2 that is 3 and 12.
    const auto runningSum = [](int acc, int x) { return std::pair{acc + x, acc * 10 + x}; };
    const auto [total, ys] = mapAccumM(runningSum, 0, std::vector<int>{1, 2, 3});
    EXPECT_EQ(total, 6);
    EXPECT_EQ(ys, (std::vector<int>{1, 12, 33}));
    // The From form takes the seed and list first and the step last, and gives the same result.
    EXPECT_EQ(mapAccumMFrom(0, std::vector<int>{1, 2, 3}, runningSum), (std::pair{6, std::vector<int>{1, 12, 33}}));
    std::string trace;
    foldMFrom_(std::string("z"), std::vector<std::string>{"a", "b"}, [&](std::string acc, const std::string& x) {
        trace += "(" + acc + x + ")";
        return acc + x;
    });
    // The trace shows that each call receives the previous accumulator: first z with a, then za
    // with b.
    EXPECT_EQ(trace, "(za)(zab)");
    // The fold computes 1 × 2 × 3 = 6.
    EXPECT_EQ(foldMFrom(1, std::vector<int>{2, 3}, [](int a, int x) { return a * x; }), 6);
    returnUnit();
}

TEST(HelpersLoops, DeferredAccumulationRunsStepsOnlyWhenTheirElementIsUsed) {
    int stepsRun = 0;
    auto deferred = mapAccumDeferred(
        [&](int acc, int x) {
            ++stepsRun;
            return std::pair{acc + x, acc};
        },
        100, std::vector<int>{1, 2, 3, 4});
    EXPECT_EQ(deferred.size(), 4u);
    // Building runs no step at all; the size comes from the input list.
    EXPECT_EQ(stepsRun, 0);
    EXPECT_EQ(deferred.at(1), 101);
    // Reading element 1 runs the steps for elements 0 and 1 in order. Its value is the accumulator
    // before it, 100 + 1.
    EXPECT_EQ(stepsRun, 2);
    EXPECT_EQ(deferred.at(0), 100);
    // Element 0 was produced on the way and is not computed again.
    EXPECT_EQ(stepsRun, 2);
    // The final accumulator runs the two remaining steps: 100 + 1 + 2 + 3 + 4 = 110.
    EXPECT_EQ(deferred.finalAccumulator(), 110);
    EXPECT_EQ(stepsRun, 4);
    auto from = mapAccumDeferredFrom(0, std::vector<int>{5}, [](int acc, int x) { return std::pair{acc + x, x}; });
    EXPECT_EQ(from.finalAccumulator(), 5);
}
