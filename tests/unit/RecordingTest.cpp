// Recorded values: the step-function lookup, the per-curve cursors over the built-in recording,
// and finding the event again when the music moves back.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "../support/FakeAudioLibrary.h"
#include "state/Recording.h"

namespace {

// The value a curve (ordered by time) has at t by definition: the last event at or before t,
// 0.0 before the first.
float referenceValue(const std::vector<Ev>& events, float t) {
    float value = 0.0f;
    const Ev* e = events.data();  // plain pointers: the run below asks this thousands of times
    for (const Ev* end = e + events.size(); e != end && e->ev_time <= t; ++e) value = e->ev_value;
    return value;
}

const std::vector<Ev>& builtinCurve(int controller) {
    static const RecordedCurves recording = builtinRecording();
    return recording.at("blur").at(controller);
}

// Music position of a time from beat 0.
float positionOf(float msFromBeat0) { return msFromBeat0 + 1000.0f; }

std::size_t cursorOf(int controller) { return recordingsVar.get().at("blur").at(controller).cc_at; }

class RecordingTest : public testing::Test {
protected:
    void SetUp() override { recordingsVar.set(cursorsAtStart(builtinRecording())); }
    void TearDown() override { recordingsVar.set(cursorsAtStart(builtinRecording())); }
};

// The recordings at their start over a fake audio library whose clock the test sets.
class RecordingClockTest : public RecordingTest {
protected:
    void SetUp() override {
        RecordingTest::SetUp();
        useFakeAudio();
    }
    void TearDown() override {
        usePlatformAudio();
        RecordingTest::TearDown();
    }
    // Puts the clock at a time from beat 0 (a whole number of 10 ms: a whole number of frames).
    static void setClock(int msFromBeat0) {
        fakeAudio().fa_positionBytes = static_cast<std::uint64_t>(msFromBeat0 + 1000) / 10 * 441 * 4;
    }
    static int clockReadings() {
        return static_cast<int>(
            std::count_if(fakeAudio().fa_calls.begin(), fakeAudio().fa_calls.end(),
                          [](const std::string& c) { return c.starts_with("BASS_ChannelGetPosition"); }));
    }
};

}  // namespace

TEST(EventValueAt, IsTheLastEventReachedWithTheRestFromIt) {
    const std::vector<Ev> events = {{-10.0f, 0.1f}, {0.0f, 0.2f}, {0.0f, 0.3f}, {5.0f, 0.4f}};
    struct Case {
        float t;
        float value;
        std::size_t restFrom;  // index of the first event of `rest`
    };
    const Case cases[] = {
        {-11.0f, 0.0f, 0},                                    // before the first event: the whole sequence stays
        {-10.0f, 0.1f, 0},                                    // an event at exactly t is reached
        {-0.5f, 0.1f, 0},  {0.0f, 0.3f, 2},                   // of equal times the last wins
        {4.9f, 0.3f, 2},   {5.0f, 0.4f, 3}, {1e9f, 0.4f, 3},  // after the last event its value holds
    };
    for (const Case& c : cases) {
        const EventLookup found = eventValueAt(c.t, events);
        EXPECT_EQ(found.value, c.value) << "t = " << c.t;
        EXPECT_EQ(found.rest.data(), events.data() + c.restFrom) << "t = " << c.t;
        EXPECT_EQ(found.rest.size(), events.size() - c.restFrom) << "t = " << c.t;
    }
    const EventLookup none = eventValueAt(0.0f, {});
    EXPECT_EQ(none.value, 0.0f);
    EXPECT_TRUE(none.rest.empty());
}

TEST_F(RecordingTest, BuiltinCurvesAnswerTheirValuesReadingForward) {
    struct Case {
        int controller;
        float msFromBeat0;
        float value;
    };
    const Case cases[] = {
        {21, -400.0f, 0.0f},                 // before the first event
        {21, -334.0f, controllerValue(55)},  // exactly the first event
        {21, 0.0f, controllerValue(60)},     // from -166
        {21, 5000.0f, controllerValue(50)},  // held from 2435 to the end
        {21, 200000.0f, controllerValue(50)},
        {1, 3120.0f, 0.0f},
        {1, 3121.0f, controllerValue(47)},
        {1, 3222.0f, controllerValue(46)},  // from 3211
        {1, 96170.0f, controllerValue(10)},
        {1, 96171.0f, 0.0f},  // the last event is a rest
        {1, 120000.0f, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(recordedValueAtPosition(positionOf(c.msFromBeat0), "blur", c.controller), c.value)
            << "controller " << c.controller << " at " << c.msFromBeat0 << " ms";
}

TEST_F(RecordingTest, BeforeTheFirstEventTheCursorStaysAtTheStart) {
    EXPECT_EQ(recordedValueAtPosition(600.0f, "blur", 21), 0.0f);
    EXPECT_EQ(cursorOf(21), 0u);
    EXPECT_EQ(recordedValueAtPosition(positionOf(-322.0f), "blur", 21), controllerValue(56));
    EXPECT_EQ(cursorOf(21), 1u);
}

TEST_F(RecordingTest, UnknownNamesAndControllersAnswerZeroAndTouchNoCursor) {
    recordedValueAtPosition(positionOf(5000.0f), "blur", 1);
    recordedValueAtPosition(positionOf(5000.0f), "blur", 21);
    const std::size_t before1 = cursorOf(1), before21 = cursorOf(21);
    EXPECT_EQ(recordedValueAtPosition(positionOf(90000.0f), "blur", 0), 0.0f);
    EXPECT_EQ(recordedValueAtPosition(positionOf(90000.0f), "delta", 13), 0.0f);
    EXPECT_EQ(recordedValueAtPosition(positionOf(90000.0f), "", 1), 0.0f);
    EXPECT_EQ(cursorOf(1), before1);
    EXPECT_EQ(cursorOf(21), before21);
    EXPECT_EQ(recordingsVar.get().size(), 1u);
    EXPECT_EQ(recordingsVar.get().at("blur").size(), 2u);
}

// The music moves back (a seek, the loop): the curve answers its value at the new time, not the
// 0.0 of a cursor that can only walk forward, and reading on forward is right again.
TEST_F(RecordingTest, MovingBackFindsTheEventAgain) {
    ASSERT_EQ(recordedValueAtPosition(positionOf(3339.0f), "blur", 1), controllerValue(18));
    EXPECT_EQ(recordedValueAtPosition(positionOf(3222.0f), "blur", 1), controllerValue(46));
    EXPECT_EQ(recordedValueAtPosition(positionOf(3223.0f), "blur", 1), controllerValue(45));
    EXPECT_EQ(recordedValueAtPosition(positionOf(3250.0f), "blur", 1), controllerValue(41));

    ASSERT_EQ(recordedValueAtPosition(positionOf(5000.0f), "blur", 21), controllerValue(50));
    EXPECT_EQ(recordedValueAtPosition(positionOf(-400.0f), "blur", 21), 0.0f);  // before the first
    EXPECT_EQ(cursorOf(21), 0u);
    EXPECT_EQ(recordedValueAtPosition(positionOf(-334.0f), "blur", 21), controllerValue(55));
    EXPECT_EQ(recordedValueAtPosition(positionOf(-300.0f), "blur", 21), controllerValue(56));
}

// A run of readings with jumps both ways, landing on event times, between them, before the first
// and after the last event, against the definition of the curve.
TEST_F(RecordingTest, EveryReadingMatchesTheCurveWhateverTheJumps) {
    for (int controller : {1, 21}) {
        const std::vector<Ev>& events = builtinCurve(controller);
        const float first = events.front().ev_time, last = events.back().ev_time;
        const float mid = events[events.size() / 2].ev_time;
        const float times[] = {first - 1.0f, first, first + 0.5f,      mid,         mid - 0.25f,
                               last,         first, mid + 1.0f,        last + 1.0f, 60000.0f,
                               -5000.0f,     mid,   events[1].ev_time, 1e6f,        events[events.size() - 2].ev_time,
                               first - 1.0f};
        for (float t : times)
            EXPECT_EQ(recordedValueAtPosition(positionOf(t), "blur", controller), referenceValue(events, t))
                << "controller " << controller << " at " << t << " ms";
        // Then a whole run forward at about 60 frames a second, as the production reads it.
        for (int frame = 0; frame < 6000; ++frame) {
            const float position = -1000.0f + 16.6f * static_cast<float>(frame);
            ASSERT_EQ(recordedValueAtPosition(position, "blur", controller), referenceValue(events, position - 1000.0f))
                << "controller " << controller << " at position " << position << " ms";
        }
    }
}

TEST_F(RecordingClockTest, EachValueReadsTheClockAnew) {
    setClock(3130);
    EXPECT_EQ(recordedValue("blur", 1), controllerValue(47));
    setClock(3220);
    EXPECT_EQ(recordedValue("blur", 1), controllerValue(46));
    EXPECT_EQ(recordedValues("blur", {1, 21}), (std::vector<float>{controllerValue(46), controllerValue(50)}));
    EXPECT_EQ(recordedValues("delta", {13}), (std::vector<float>{0.0f}));
    EXPECT_EQ(clockReadings(), 5);
    EXPECT_TRUE(recordedValues("blur", {}).empty());
    EXPECT_EQ(clockReadings(), 5);

    // The clock moves between the two readings of one call: each controller sees its own time.
    AudioLibrary moving = fakeAudioLibrary();
    moving.BASS_ChannelGetPosition = [](AudioHandle) {
        const std::uint64_t now = fakeAudio().fa_positionBytes;
        setClock(3270);
        return now;
    };
    audioLibrary.set(moving);
    setClock(3230);
    const int controllers[] = {1, 1};
    EXPECT_EQ(recordedValues("blur", controllers), (std::vector<float>{controllerValue(45), controllerValue(39)}));
}

// The looping music wraps to its start: the curves answer from their start again.
TEST_F(RecordingClockTest, AfterTheMusicWrapsTheCurvesStartAgain) {
    setClock(96090);
    ASSERT_EQ(recordedValue("blur", 1), referenceValue(builtinCurve(1), 96090.0f));
    ASSERT_NE(recordedValue("blur", 1), 0.0f);
    ASSERT_EQ(recordedValue("blur", 21), controllerValue(50));
    setClock(-1000);  // music position 0
    EXPECT_EQ(recordedValues("blur", {1, 21}), (std::vector<float>{0.0f, 0.0f}));
    setClock(0);
    EXPECT_EQ(recordedValues("blur", {1, 21}), (std::vector<float>{0.0f, controllerValue(60)}));
    setClock(3130);
    EXPECT_EQ(recordedValues("blur", {1, 21}), (std::vector<float>{controllerValue(47), controllerValue(50)}));
}
