// Recording a take: what it replaces, the order equal times keep, its status line, and that it
// takes every change as played.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "state/Take.h"
#include "state/TextForm.h"

namespace {

// Holds ParamEvent's five fields with a defaulted ==, so a whole list of events compares in one
// EXPECT_EQ.
struct Brief {
    float time;
    bool flag;
    std::string name;
    int slot;
    float value;
    bool operator==(const Brief&) const = default;
};

std::vector<Brief> brief(const std::vector<ParamEvent>& events) {
    std::vector<Brief> out;
    for (const ParamEvent& e : events) out.push_back({e.pe_time, e.pe_flag, e.pe_name, e.pe_slot, e.pe_value});
    return out;
}

// Builds eight flagged events at one time, for slots 0 to 7 in order. This is the form the
// recorder uses to store the slot values at the range start.
std::vector<Brief> slotEvents(const std::string& name, float start, float value = 0.0f) {
    std::vector<Brief> out;
    for (int i = 0; i < 8; ++i) out.push_back({start, true, name, i, value});
    return out;
}

class TakeTest : public testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    // recordEvent reads and writes these process-wide variables. Resetting them both before and
    // after each test keeps one test's take from leaking into another.
    static void reset() {
        paramEvents.set({});
        takeChangesVar.set({});
        recordingNameVar.set("dummy");
        beatRangeVar.set({0.0f, 253.03846f});
        paramSlotsVar.set({});
    }
    // recordEvent prints the take's changes to stdout as its status line. The capture lets the
    // tests compare that line exactly.
    static std::string recordAndCapture() {
        testing::internal::CaptureStdout();
        recordEvent();
        return testing::internal::GetCapturedStdout();
    }
};

TEST_F(TakeTest, ReplacesTheNamesEventsInsideTheRangeAndKeepsEqualTimesInOrder) {
    // Within [2, 6), every event named "n" is dropped whatever its flag. An event at exactly 6
    // survives because the end is excluded.
    paramEvents.set(
        std::vector<ParamEvent>{{1.0f, false, "n", 0, 0.1f},
                                {2.0f, true, "n", 1, 0.2f},     // inside [2, 6): dropped whatever its flag
                                {2.0f, false, "m", 0, 0.3f},    // another name at the start: stays, before the slots
                                {5.0f, false, "n", 2, 0.4f},    // inside: dropped
                                {6.0f, false, "n", 3, 0.5f}});  // at the end: stays
    recordingNameVar.set("n");
    beatRangeVar.set({2.0f, 6.0f});
    takeChangesVar.set({{3, 4.0f, 0.75f}, {1, 2.0f, 0.25f}});
    paramSlotsVar.set({0.5f, 0, 0, 0, 0, 0, 0, 0});
    // The status line lists the changes in the order they were set, not by time. Each change
    // appears as (slot,time,value).
    EXPECT_EQ(recordAndCapture(), "[(3,4.0,0.75),(1,2.0,0.25)]\n");
    // The take's changes become unflagged events. At the shared time 2 the stable order is: the
    // kept "m" event, then the change for slot 1, then the eight slot events.
    std::vector<Brief> expected{{1.0f, false, "n", 0, 0.1f}, {2.0f, false, "m", 0, 0.3f}, {2.0f, false, "n", 1, 0.25f}};
    auto slots = slotEvents("n", 2.0f);
    slots[0].value = 0.5f;
    expected.insert(expected.end(), slots.begin(), slots.end());
    expected.push_back({4.0f, false, "n", 3, 0.75f});
    expected.push_back({6.0f, false, "n", 3, 0.5f});
    EXPECT_EQ(brief(paramEvents.get().value()), expected);
}

TEST_F(TakeTest, EmptyTakePrintsEmptyListAndStoresTheSlotValues) {
    EXPECT_EQ(recordAndCapture(), "[]\n");
    // With no changes, the default name, and range start 0, the store gets only the eight slot
    // events. An empty slot list gives eight zero values.
    EXPECT_EQ(brief(paramEvents.get().value()), slotEvents("dummy", 0.0f));
    takeChangesVar.set({{1, -1.0f, 0.25f}, {0, 0.05f, 0.1f}});
    // A time of -1.0 is printed as given. The value 0.05 switches to exponent form, 5.0e-2.
    EXPECT_EQ(recordAndCapture(), "[(1,-1.0,0.25),(0,5.0e-2,0.1)]\n");
}

// A take is stored as it was played: its slot numbers and times are not the recorder's to check.
TEST_F(TakeTest, StoresChangesWhateverTheirSlotsAndTimes) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    takeChangesVar.set({{8, 1.0f, 0.5f}, {-1, inf, 0.25f}, {0, nan, 0.75f}});
    beatRangeVar.set({0.0f, 4.0f});
    EXPECT_EQ(recordAndCapture(), "[(8,1.0,0.5),(-1,Infinity,0.25),(0,NaN,0.75)]\n");
    std::map<int, std::string> timeBySlot;
    for (const ParamEvent& e : paramEvents.get().value())
        if (!e.pe_flag) timeBySlot[e.pe_slot] = showFloatAt(e.pe_time, topPrecedence);
    // Only unflagged events are collected, which are the take's own. Slots 8 and -1 and the
    // infinite and NaN times all survive as given, even though the range is [0, 4).
    EXPECT_EQ(timeBySlot, (std::map<int, std::string>{{-1, "Infinity"}, {0, "NaN"}, {8, "1.0"}}));
}

// snapshotSlots drops only flagged events of the recording's name at exactly the start beat. The
// unflagged "n" at 3, the flagged "n" at 4 and the "m" event stay.
TEST_F(TakeTest, SnapshotReplacesOnlyTheSlotEventsAtTheStart) {
    paramEvents.set(std::vector<ParamEvent>{{3.0f, true, "n", 0, 9.0f},
                                            {3.0f, false, "n", 1, 8.0f},
                                            {4.0f, true, "n", 0, 7.0f},
                                            {3.0f, true, "m", 0, 6.0f}});
    recordingNameVar.set("n");
    beatRangeVar.set({3.0f, 5.0f});
    paramSlotsVar.set({1, 1, 1, 1, 1, 1, 1, 1});
    snapshotSlots();
    // Kept events at time 3 stay ahead of the eight new slot events, which take the slot values of
    // 1.
    std::vector<Brief> expected{{3.0f, false, "n", 1, 8.0f}, {3.0f, true, "m", 0, 6.0f}};
    const auto slots = slotEvents("n", 3.0f, 1.0f);
    expected.insert(expected.end(), slots.begin(), slots.end());
    expected.push_back({4.0f, true, "n", 0, 7.0f});
    EXPECT_EQ(brief(paramEvents.get().value()), expected);
}

TEST(EventSort, StableForEqualTimesAtEverySize) {
    // The times (i*7)%5 repeat 0, 2, 4, 1, 3, and each value is the event's original index. Sizes
    // 0 to 39 are all tried.
    for (int n = 0; n < 40; ++n) {
        std::vector<ParamEvent> events;
        for (int i = 0; i < n; ++i)
            events.push_back({static_cast<float>((i * 7) % 5), false, "e", i % 8, static_cast<float>(i)});
        const auto sorted = sortEventsByTime(events);
        ASSERT_EQ(sorted.size(), events.size());
        for (std::size_t i = 1; i < sorted.size(); ++i) {
            ASSERT_LE(sorted[i - 1].pe_time, sorted[i].pe_time);
            // The value records the original position: equal times keep it ascending.
            if (sorted[i - 1].pe_time == sorted[i].pe_time) {
                ASSERT_LT(sorted[i - 1].pe_value, sorted[i].pe_value);
            }
        }
    }
    // compareEventTime reports Greater whenever a NaN time is involved, whichever side it is on.
    EXPECT_EQ(compareEventTime({std::nanf(""), false, "", 0, 0}, {1.0f, false, "", 0, 0}), TimeOrder::Greater);
    EXPECT_EQ(compareEventTime({1.0f, false, "", 0, 0}, {std::nanf(""), false, "", 0, 0}), TimeOrder::Greater);
}

}  // namespace
