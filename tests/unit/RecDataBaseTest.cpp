// The built-in recording: controller 21 exactly as captured, and controller 1 with the shape and
// statistics of the captured curve (count, ends, steps, rests, extremes, section means).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "state/RecDataBase.h"

namespace {

// A recorded event as (ms, raw value k); fails the test when the event is not of that form.
using RawPair = std::pair<int, int>;

// Turns an event into (ms, k) with k = round(value × 127). The checks fail unless the time is a
// whole millisecond and the value equals controllerValue(k) exactly, so any drift in a stored
// float is caught.
RawPair raw(const Ev& e) {
    const int ms = static_cast<int>(e.ev_time);
    const int k = static_cast<int>(std::lround(e.ev_value * 127.0));
    EXPECT_EQ(static_cast<float>(ms), e.ev_time) << "time is not whole ms";
    EXPECT_EQ(controllerValue(k), e.ev_value) << "value is not k / 127 at " << ms;
    return {ms, k};
}

std::vector<RawPair> rawCurve(const std::vector<Ev>& events) {
    std::vector<RawPair> out;
    for (const Ev& e : events) out.push_back(raw(e));
    return out;
}

// The recording is built on the first call and then shared by every test here. at() throws if the
// name or the controller is absent.
const std::vector<Ev>& curve(int controller) {
    static const RecordedCurves recording = builtinRecording();
    return recording.at("blur").at(controller);
}

}  // namespace

TEST(ControllerValue, IsTheFloatNearestToKOver127) {
    for (int k = 0; k <= 127; ++k) {
        const float f = controllerValue(k);
        const double exact = k / 127.0;
        // A value counts as nearest to k/127 when neither neighbouring float, one step up or one
        // step down, lies closer. The distances are taken in double, so the float's own rounding
        // error shows.
        EXPECT_LE(std::fabs(f - exact), std::fabs(std::nextafter(f, 2.0f) - exact)) << k;
        EXPECT_LE(std::fabs(f - exact), std::fabs(std::nextafter(f, -1.0f) - exact)) << k;
    }
    EXPECT_EQ(controllerValue(0), 0.0f);
    EXPECT_EQ(controllerValue(127), 1.0f);
}

TEST(BuiltinRecording, HoldsOnlyBlurControllers1And21) {
    const RecordedCurves recording = builtinRecording();
    ASSERT_EQ(recording.size(), 1u);
    ASSERT_TRUE(recording.contains("blur"));
    std::vector<int> controllers;
    for (const auto& [controller, events] : recording.at("blur")) controllers.push_back(controller);
    // Iteration must yield the controllers in ascending order, 1 then 21.
    EXPECT_EQ(controllers, (std::vector<int>{1, 21}));
}

TEST(BuiltinRecording, Controller21IsTheCapturedCurve) {
    const std::vector<RawPair> expected = {{-334, 55}, {-322, 56}, {-296, 57}, {-270, 58}, {-231, 59}, {-166, 60},
                                           {297, 59},  {335, 58},  {361, 57},  {387, 56},  {413, 54},  {439, 53},
                                           {464, 52},  {490, 51},  {516, 50},  {542, 49},  {567, 48},  {671, 47},
                                           {877, 46},  {2346, 47}, {2371, 48}, {2397, 49}, {2435, 50}};
    // The whole controller 21 curve must match element for element, including its negative times.
    EXPECT_EQ(rawCurve(curve(21)), expected);
}

TEST(BuiltinRecording, Controller1OpensAndClosesAsCaptured) {
    const std::vector<RawPair> events = rawCurve(curve(1));
    // At least 24 events keep the first dozen and the last dozen from overlapping.
    ASSERT_GE(events.size(), 24u);
    const std::vector<RawPair> first(events.begin(), events.begin() + 12);
    const std::vector<RawPair> last(events.end() - 12, events.end());
    EXPECT_EQ(first, (std::vector<RawPair>{{3121, 47},
                                           {3211, 46},
                                           {3223, 45},
                                           {3236, 44},
                                           {3249, 41},
                                           {3262, 39},
                                           {3275, 35},
                                           {3288, 32},
                                           {3300, 28},
                                           {3313, 25},
                                           {3326, 21},
                                           {3339, 18}}));
    EXPECT_EQ(last, (std::vector<RawPair>{{96096, 104},
                                          {96106, 91},
                                          {96109, 90},
                                          {96119, 76},
                                          {96122, 74},
                                          {96132, 59},
                                          {96135, 57},
                                          {96145, 40},
                                          {96148, 38},
                                          {96158, 13},
                                          {96161, 10},
                                          {96171, 0}}));
}

// Everything said of the captured curve, measured on ours: one row per stated property.
TEST(BuiltinRecording, Controller1HasTheCapturedShapeAndStatistics) {
    const std::vector<RawPair> events = rawCurve(curve(1));
    ASSERT_FALSE(events.empty());

    std::vector<int> gaps;
    std::vector<RawPair> gapsFromK;  // (gap, k of the event it starts at)
    int minStep = 0, maxStep = 0, equalNeighbours = 0, notIncreasing = 0;
    // Each gap and step compares an event with the one before it. gapsFromK records the k that
    // each gap starts from, so a rest can be recognised by its starting value.
    for (std::size_t i = 1; i < events.size(); ++i) {
        const int gap = events[i].first - events[i - 1].first;
        const int step = events[i].second - events[i - 1].second;
        gaps.push_back(gap);
        gapsFromK.push_back({gap, events[i - 1].second});
        // The booleans add as 0 or 1, counting non-increasing times and repeated values.
        notIncreasing += gap <= 0;
        equalNeighbours += step == 0;
        minStep = std::min(minStep, step);
        maxStep = std::max(maxStep, step);
    }
    std::vector<int> sortedGaps = gaps;
    std::sort(sortedGaps.begin(), sortedGaps.end());
    double gapSum = 0;
    for (int g : gaps) gapSum += g;

    // minK and maxK start at opposite ends of 0..127, so the first event sets both.
    int zeros = 0, tops = 0, firstZero = -1, firstTop = -1, lastTop = -1, minK = 127, maxK = 0;
    // 16-beat sections at 130 beats a minute: section s covers ms [s * 960000/130, (s+1) * ...).
    constexpr int sections = 14;
    double sectionSum[sections] = {};
    int sectionCount[sections] = {};
    for (const auto& [ms, k] : events) {
        minK = std::min(minK, k);
        maxK = std::max(maxK, k);
        // The post-increment counts every zero but records the time only for the first one.
        if (k == 0 && zeros++ == 0) firstZero = ms;
        if (k == 127) {
            if (tops++ == 0) firstTop = ms;
            lastTop = ms;
        }
        // One section spans 16 beats × 60000 / 130 ≈ 7384.6 ms. For example, ms 55438 gives 55438
        // × 130 / 960000 ≈ 7.5, which is section 7. Anything past section 13 is folded into
        // section 13.
        const int section = std::min<std::int64_t>(sections - 1, std::int64_t{ms} * 130 / 960000);
        sectionSum[section] += k;
        ++sectionCount[section];
    }
    // An empty section yields -1, which fails every stated mean.
    auto sectionMean = [&](int s) { return sectionCount[s] ? sectionSum[s] / sectionCount[s] : -1.0; };

    struct Property {
        const char* what;
        double measured;
        double stated;
        double tolerance;
    };
    // A zero tolerance demands exact counts. With 5334 events there are 5333 gaps, an odd count,
    // so index size/2 is the true median. The mean gap is (96171 − 3121) / 5333 ≈ 17.448, within
    // 0.05 of 17.4.
    const Property properties[] = {
        {"event count", static_cast<double>(events.size()), 5334, 0},
        {"first event ms", static_cast<double>(events.front().first), 3121, 0},
        {"last event ms", static_cast<double>(events.back().first), 96171, 0},
        {"times not strictly increasing", static_cast<double>(notIncreasing), 0, 0},
        {"smallest gap ms", static_cast<double>(sortedGaps.front()), 1, 0},
        {"largest gap ms", static_cast<double>(sortedGaps.back()), 1971, 0},
        {"median gap ms", static_cast<double>(sortedGaps[sortedGaps.size() / 2]), 13, 0},
        {"mean gap ms", gapSum / static_cast<double>(gaps.size()), 17.4, 0.05},
        {"smallest k", static_cast<double>(minK), 0, 0},
        {"largest k", static_cast<double>(maxK), 127, 0},
        {"neighbours with equal k", static_cast<double>(equalNeighbours), 0, 0},
        {"largest rise", static_cast<double>(maxStep), 13, 0},
        {"largest fall", static_cast<double>(minStep), -25, 0},
        {"events at k = 127", static_cast<double>(tops), 12, 0},
        {"first k = 127 ms", static_cast<double>(firstTop), 55438, 0},
        {"last k = 127 ms", static_cast<double>(lastTop), 95694, 0},
        {"events at k = 0", static_cast<double>(zeros), 55, 0},
        {"first k = 0 ms", static_cast<double>(firstZero), 3429, 0},
        {"mean k, beats 0-16", sectionMean(0), 17.4, 0.05},
        {"mean k, beats 16-32", sectionMean(1), 39.8, 0.05},
        {"mean k, beats 32-48", sectionMean(2), 53.5, 0.05},
        {"mean k, beats 48-64", sectionMean(3), 48.7, 0.05},
        {"mean k, beats 64-80", sectionMean(4), 46.4, 0.05},
        {"mean k, beats 80-96", sectionMean(5), 53.6, 0.05},
        {"mean k, beats 96-112", sectionMean(6), 66.9, 0.05},
        {"mean k, beats 112-128", sectionMean(7), 71.1, 0.05},
        {"mean k, beats 128-144", sectionMean(8), 77.7, 0.05},
        {"mean k, beats 144-160", sectionMean(9), 63.2, 0.05},
        {"mean k, beats 160-176", sectionMean(10), 62.2, 0.05},
        {"mean k, beats 176-192", sectionMean(11), 71.0, 0.05},
        {"mean k, beats 192-208", sectionMean(12), 67.4, 0.05},
        {"mean k, beats 208-", sectionMean(13), 66.4, 0.05},
    };
    for (const Property& p : properties) EXPECT_NEAR(p.measured, p.stated, p.tolerance) << p.what;

    // The ten largest gaps, each a rest that starts at 0.
    std::stable_sort(gapsFromK.begin(), gapsFromK.end(), [](RawPair a, RawPair b) { return a.first > b.first; });
    // The sort is stable and descending by gap, so tied gaps keep their event order. Keeping
    // eleven entries lets the check below see the first gap after the tenth, which needs at least
    // 11 gaps.
    gapsFromK.resize(11);
    const std::vector<RawPair> expectedLargest = {{1971, 0}, {1905, 0}, {1417, 0}, {825, 0}, {592, 0},
                                                  {540, 0},  {476, 0},  {438, 0},  {426, 0}, {426, 0}};
    EXPECT_EQ(std::vector<RawPair>(gapsFromK.begin(), gapsFromK.begin() + 10), expectedLargest);
    // A strictly smaller eleventh gap shows that the ten listed are the only gaps of 426 ms or
    // more.
    EXPECT_LT(gapsFromK[10].first, 426) << "an eleventh gap ties with the tenth largest";
}

// Controller 1 is rebuilt at start-up by plain arithmetic: every platform and build must get the
// very same events, pinned here by a digest of the (ms, k) pairs.
TEST(BuiltinRecording, Controller1IsRebuiltIdenticallyEverywhere) {
    // This is the 64-bit FNV offset basis, and the multiplier below is the 64-bit FNV prime.
    std::uint64_t digest = 14695981039346656037ull;  // FNV-1a over ms and k
    for (const auto& [ms, k] : rawCurve(curve(1))) {
        for (std::int64_t v : {std::int64_t{ms}, std::int64_t{k}}) {
            // Each ms and k is folded in as one whole 64-bit value, not byte by byte. The digest
            // therefore differs from a byte-wise FNV-1a over the same numbers.
            digest ^= static_cast<std::uint64_t>(v);
            digest *= 1099511628211ull;
        }
    }
    // Pins the exact event sequence, so altering or reordering any event changes the digest,
    // barring a hash collision.
    EXPECT_EQ(digest, 275589952282206072ull);
}
