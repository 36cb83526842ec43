// Global state: the resource slots start empty, the take slots hold their initial values, and
// parameter events are played on the beat clock.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "../support/FakeAudioLibrary.h"
#include "state/GlobalState.h"

namespace {

// Builds the eight slot values with one slot set and every other slot left at zero by the
// value-initialisation.
ParamSlotValues only(int slot, float value) {
    ParamSlotValues values{};
    values[static_cast<std::size_t>(slot)] = value;
    return values;
}

// Only the times are compared, because the test cares about which events stay queued and in what
// order.
std::vector<float> timesOf(const std::vector<ParamEvent>& events) {
    std::vector<float> times;
    for (const ParamEvent& e : events) times.push_back(e.pe_time);
    return times;
}

// Playback state as the production starts: nothing queued, nothing played.
class ParamPlaybackTest : public testing::Test {
protected:
    void SetUp() override { restart(); }
    void TearDown() override { restart(); }
    // Every playback global is put back to its starting value, including the beat range 0 to
    // 253.03846. Without this, events or arrays left by one test would show up in the next.
    static void restart() {
        paramEvents.set({});
        playbackQueueVar.set({});
        paramArraysVar.set({});
        resetSlotsVar.set({});
        beatRangeVar.set({0.0f, 253.03846f});
    }
};

using ParamPlaybackDeathTest = ParamPlaybackTest;

// Playback over a fake audio library whose clock the test sets.
class ParamPlaybackClockTest : public ParamPlaybackTest {
protected:
    // The base reset runs before the fake audio is installed, and teardown undoes it in the
    // reverse order. setClockSeconds uses 176400 bytes per second, which is 44100 frames of 4
    // bytes.
    void SetUp() override {
        ParamPlaybackTest::SetUp();
        useFakeAudio();
    }
    void TearDown() override {
        usePlatformAudio();
        ParamPlaybackTest::TearDown();
    }
    // Puts the clock at a music position in whole seconds.
    static void setClockSeconds(int seconds) { fakeAudio().fa_positionBytes = std::uint64_t{176400} * seconds; }
};

}  // namespace

// Each slot must start unfilled and report its own variable name, which is the name used in its
// fatal messages.
TEST(ResourceSlots, StartEmptyUnderTheirOwnNames) {
    struct Row {
        const char* name;
        bool filled;
        const char* slotName;
    };
    const Row rows[] = {
        {"postFramebufferVar", postFramebufferVar.isFilled(), postFramebufferVar.name()},
        {"postDepthBufferVar", postDepthBufferVar.isFilled(), postDepthBufferVar.name()},
        {"postTextureAVar", postTextureAVar.isFilled(), postTextureAVar.name()},
        {"postTextureBVar", postTextureBVar.isFilled(), postTextureBVar.name()},
        {"postTexturesVar", postTexturesVar.isFilled(), postTexturesVar.name()},
        {"deformTextureVar", deformTextureVar.isFilled(), deformTextureVar.name()},
        {"noiseTextureVar", noiseTextureVar.isFilled(), noiseTextureVar.name()},
        {"lightmapTextureAVar", lightmapTextureAVar.isFilled(), lightmapTextureAVar.name()},
        {"lightmapTextureBVar", lightmapTextureBVar.isFilled(), lightmapTextureBVar.name()},
    };
    for (const Row& r : rows) {
        EXPECT_FALSE(r.filled) << r.name;
        EXPECT_STREQ(r.slotName, r.name);
    }
}

// Both failures end the process with status 1. They run as death tests, so the fill never reaches
// the parent's slot.
TEST(ResourceSlotsDeathTest, AreReadOnlyAfterTheirOneFill) {
    EXPECT_EXIT((void)postFramebufferVar.get(), testing::ExitedWithCode(1),
                "slot 'postFramebufferVar': read before it was filled");
    EXPECT_EXIT(
        {
            postTexturesVar.fill({3, 4});
            postTexturesVar.fill({3, 4});
        },
        testing::ExitedWithCode(1), "slot 'postTexturesVar': filled twice");
}

// Reads the globals at their starting values, which the fixtures' restart also keeps up between
// tests.
TEST(TakeSlots, HoldTheirInitialValues) {
    EXPECT_FALSE(recordingVar.get());
    EXPECT_EQ(recordingNameVar.get(), "dummy");
    EXPECT_EQ(beatRangeVar.get().br_start, 0.0f);
    EXPECT_EQ(beatRangeVar.get().br_end, 253.03846f);
    EXPECT_TRUE(takeChangesVar.get().empty());
    EXPECT_TRUE(paramEvents.get().value().empty());
    EXPECT_TRUE(playbackQueueVar.get().empty());
    EXPECT_TRUE(paramArraysVar.get().empty());
    EXPECT_EQ(paramSlotsVar.get(), ParamSlotValues{});
    EXPECT_EQ(resetSlotsVar.get(), ParamSlotValues{});
}

// An event is due when its time is at or before the beat. Playing stops at the first event that is
// not due, and that event plus everything behind it is returned. A NaN time compares false, so it
// is never due and it blocks the whole queue.
TEST_F(ParamPlaybackTest, DueEventsAreAppliedInQueueOrderUpToTheFirstNotDue) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        std::vector<ParamEvent> queue;
        float beat;
        ParamArrays played;
        std::vector<float> left;  // times of the events left in the queue
    };
    const Case cases[] = {
        {"an empty queue plays nothing", {}, 5.0f, {}, {}},
        {"the first of two is due",
         {{1.0f, false, "N", 2, 0.5f}, {2.0f, false, "N", 2, 0.75f}},
         1.5f,
         {{"N", {8, only(2, 0.5f)}}},
         {2.0f}},
        {"an event at exactly the beat is due",
         {{1.0f, false, "N", 2, 0.5f}, {2.0f, false, "N", 2, 0.75f}},
         2.0f,
         {{"N", {8, only(2, 0.75f)}}},
         {}},
        {"a later event in front holds back an earlier one",
         {{3.0f, false, "N", 0, 1.0f}, {1.0f, false, "N", 1, 1.0f}},
         2.0f,
         {},
         {3.0f, 1.0f}},
        {"negative beats play negative times",
         {{-2.0f, false, "N", 7, 0.25f}, {-1.0f, true, "M", 0, -3.0f}},
         -1.5f,
         {{"N", {8, only(7, 0.25f)}}},
         {-1.0f}},
        {"the flag makes no difference",
         {{0.0f, true, "A", 1, 1.0f}, {0.0f, false, "B", 1, 1.0f}},
         0.0f,
         {{"A", {8, only(1, 1.0f)}}, {"B", {8, only(1, 1.0f)}}},
         {}},
        {"a time that is not a number is never due and holds back the rest",
         {{nan, false, "N", 0, 1.0f}, {0.0f, false, "N", 1, 1.0f}},
         100.0f,
         {},
         {nan, 0.0f}},
        {"the last write to a slot stays",
         {{0.0f, false, "N", 4, 0.1f}, {0.5f, false, "N", 4, 0.2f}, {0.5f, false, "N", 5, 0.3f}},
         1.0f,
         {{"N",
           {8,
            [] {
                ParamSlotValues v = only(4, 0.2f);
                v[5] = 0.3f;
                return v;
            }()}}},
         {}},
    };
    // The played arrays are global, so they are cleared before each case to keep earlier cases out
    // of the count.
    for (const Case& c : cases) {
        paramArraysVar.set({});
        const std::vector<ParamEvent> left = applyDueEvents(c.beat, c.queue);
        ASSERT_EQ(paramArraysVar.get().size(), c.played.size()) << c.what;
        for (const auto& [name, slots] : c.played) {
            ASSERT_TRUE(paramArraysVar.get().contains(name)) << c.what;
            EXPECT_EQ(paramArraysVar.get().at(name).ps_count, slots.ps_count) << c.what;
            EXPECT_EQ(paramArraysVar.get().at(name).ps_values, slots.ps_values) << c.what;
        }
        const std::vector<float> leftTimes = timesOf(left);
        ASSERT_EQ(leftTimes.size(), c.left.size()) << c.what;
        // NaN never equals itself, so two NaN times count as a match.
        for (std::size_t i = 0; i < leftTimes.size(); ++i)
            EXPECT_TRUE(leftTimes[i] == c.left[i] || (std::isnan(leftTimes[i]) && std::isnan(c.left[i]))) << c.what;
    }
}

TEST_F(ParamPlaybackTest, TheTickPlaysTheQueueByTheBeatOfThePosition) {
    // At this tempo a beat is (ms − 1000) × 130 / 60000. So 50000 ms is beat 106.17, and 0 ms is
    // −2.1667, which is still before the event at −1.
    updatePlaybackAt(musicClockAt(50000.0f));  // the production's case: nothing queued, nothing changes
    EXPECT_TRUE(paramArraysVar.get().empty());
    EXPECT_TRUE(playbackQueueVar.get().empty());

    playbackQueueVar.set({{-1.0f, false, "blur", 0, 0.5f}, {4.0f, false, "blur", 1, 0.25f}});
    updatePlaybackAt(musicClockAt(0.0f));  // beat -2.1667
    EXPECT_TRUE(paramArraysVar.get().empty());
    EXPECT_EQ(playbackQueueVar.get().size(), 2u);
    updatePlaybackAt(musicClockAt(1000.0f));  // beat 0
    EXPECT_EQ(paramArraysVar.get().at("blur").ps_values, only(0, 0.5f));
    EXPECT_EQ(timesOf(playbackQueueVar.get()), (std::vector<float>{4.0f}));
    // Four beats at 130 per minute is 4 × 60000 / 130 ≈ 1846.15 ms after the 1000 ms origin.
    updatePlaybackAt(musicClockAt(1000.0f + 4.0f * 60000.0f / 130.0f));  // beat 4
    EXPECT_EQ(paramArraysVar.get().at("blur").ps_values[1], 0.25f);
    EXPECT_TRUE(playbackQueueVar.get().empty());
    // Played events leave the queue, so moving the clock back cannot replay them.
    updatePlaybackAt(musicClockAt(0.0f));  // moving back does not bring played events back
    EXPECT_TRUE(playbackQueueVar.get().empty());
}

// Events at or before the range start are applied at once, so 5 and 10 both play while 12 is
// queued. The old arrays are dropped and the reset slots are cleared, but the take keeps all three
// events.
TEST_F(ParamPlaybackTest, ResetReplaysTheTakeUpToTheStartOfTheRange) {
    paramEvents.set(std::vector<ParamEvent>{
        {5.0f, true, "N", 0, 0.5f}, {10.0f, false, "N", 1, 0.75f}, {12.0f, false, "N", 2, 1.0f}});
    paramArraysVar.set({{"old", ParamSlots{}}});
    resetSlotsVar.set(only(3, 9.0f));

    resetPlayback({10.0f, 20.0f});

    EXPECT_EQ(paramArraysVar.get().size(), 1u);
    ParamSlotValues expected = only(0, 0.5f);
    expected[1] = 0.75f;
    EXPECT_EQ(paramArraysVar.get().at("N").ps_values, expected);
    EXPECT_EQ(timesOf(playbackQueueVar.get()), (std::vector<float>{12.0f}));
    EXPECT_EQ(beatRangeVar.get().br_start, 10.0f);
    EXPECT_EQ(beatRangeVar.get().br_end, 20.0f);
    EXPECT_EQ(resetSlotsVar.get(), ParamSlotValues{});
    EXPECT_EQ(paramEvents.get().value().size(), 3u);  // the take itself stays
}

// The slot index is checked only when an event is applied, so an out-of-range event that is not
// yet due passes.
TEST_F(ParamPlaybackDeathTest, ASlotOutsideZeroToSevenEndsTheProgram) {
    EXPECT_EXIT((void)applyDueEvents(1.0f, {{0.0f, false, "blur", 8, 1.0f}}), testing::ExitedWithCode(1),
                "parameter \"blur\": slot index 8 is outside the bounds 0 to 7");
    EXPECT_EXIT((void)applyDueEvents(1.0f, {{0.0f, false, "blur", -1, 1.0f}}), testing::ExitedWithCode(1),
                "slot index -1 is outside the bounds 0 to 7");
    // Not due yet, so not looked at.
    EXPECT_EQ(applyDueEvents(1.0f, {{2.0f, false, "blur", 8, 1.0f}}).size(), 1u);
}

TEST_F(ParamPlaybackClockTest, TheTickReadsTheClockOnceAndPlaysWhatIsDueByThen) {
    updatePlayback();  // the production's case: one clock reading, nothing else
    // The only audio call is one position query on channel 0.
    EXPECT_EQ(fakeAudio().fa_calls, (std::vector<std::string>{"BASS_ChannelGetPosition(0)"}));
    EXPECT_TRUE(paramArraysVar.get().empty());

    playbackQueueVar.set({{0.0f, false, "N", 3, 0.5f}, {130.0f, false, "N", 3, 0.75f}});
    setClockSeconds(1);  // beat 0
    updatePlayback();
    EXPECT_EQ(paramArraysVar.get().at("N").ps_values, only(3, 0.5f));
    // 60 s is 59000 ms past the origin, which is beat 127.83. That is still short of 130, so the
    // second event stays queued.
    setClockSeconds(60);  // beat 127.83
    updatePlayback();
    EXPECT_EQ(playbackQueueVar.get().size(), 1u);
    setClockSeconds(61);  // beat 130
    updatePlayback();
    EXPECT_EQ(paramArraysVar.get().at("N").ps_values, only(3, 0.75f));
    EXPECT_TRUE(playbackQueueVar.get().empty());
}
