// The schedule as pure functions: the part time of a music position, the part picked at every
// boundary, and the end point.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Framework/OpenGL/Base.h"
#include "demo/Timeline.h"
#include "kit/PartTime.h"

namespace {

TEST(Timeline, PartTimeOfAMusicPosition) {
    // Music position 1000 ms is part time -16. Each beat of 60000/130 ≈ 461.5 ms adds 1, so 16
    // beats later the part time is 0 and 216 beats later it is 200.
    EXPECT_EQ(partTimeXAt(1000.0f), -16.0f);
    // One beat is 60/130 s of music.
    EXPECT_NEAR(partTimeXAt(1000.0f + 16.0f * 60000.0f / 130.0f), 0.0f, 1e-4f);
    EXPECT_NEAR(partTimeXAt(1000.0f + 216.0f * 60000.0f / 130.0f), 200.0f, 1e-4f);
    // Positions before 1000 ms give values below -16; the result is not clamped.
    EXPECT_LT(partTimeXAt(999.0f), -16.0f);
    // NaN passes straight through rather than mapping to a number.
    EXPECT_TRUE(std::isnan(partTimeXAt(std::numeric_limits<float>::quiet_NaN())));
}

TEST(Timeline, SchedulePicksThePartAtEveryBoundary) {
    using P = ScheduledPart;
    // below(x) is the largest float smaller than x. It probes the last instant before each
    // boundary.
    const auto below = [](float x) { return std::nextafter(x, -1000.0f); };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float x;
        ScheduledPart part;
    } cases[] = {
        {-inf, P::Intro},   {-16.0f, P::Intro},        {-0.5f, P::Intro},   {below(16.0f), P::Intro},
        {16.0f, P::Atlas},  {below(32.0f), P::Atlas},  {32.0f, P::Grid},    {below(48.0f), P::Grid},
        {48.0f, P::Atlas},  {below(64.0f), P::Atlas},  {64.0f, P::Cube1},   {below(96.0f), P::Cube1},
        {96.0f, P::Cube2},  {below(128.0f), P::Cube2}, {128.0f, P::Grid},   {below(144.0f), P::Grid},
        {144.0f, P::Atlas}, {below(160.0f), P::Atlas}, {160.0f, P::Dice},   {below(176.0f), P::Dice},
        {176.0f, P::Atlas}, {below(192.0f), P::Atlas}, {192.0f, P::Finale}, {below(200.0f), P::Finale},
        {200.0f, P::None},  {206.0f, P::None},         {1e9f, P::None},     {inf, P::None},
        {nan, P::None},
    };
    // Each part holds from its start inclusive to the next start exclusive: just below 16 is
    // Intro, and 16 itself is Atlas. -inf counts as Intro, while 200 and above, +inf and NaN all
    // give None.
    for (const auto& c : cases) {
        EXPECT_EQ(scheduledPartAt(c.x), c.part) << "x = " << c.x;
    }
}

TEST(Timeline, QuitsOncePastTheEndPointNotAtARoundedBeat) {
    // endPointMs is 222 × 60000 / 130 - 1000 ≈ 101461.538. So 101461.5 is still inside and
    // 101461.6 is past.
    EXPECT_FALSE(pastEndPoint(101461.5f));
    EXPECT_TRUE(pastEndPoint(101461.6f));
    // The test is strictly greater-than: the end point itself does not quit, and the next float up
    // does.
    EXPECT_FALSE(pastEndPoint(endPointMs));
    EXPECT_TRUE(pastEndPoint(std::nextafter(endPointMs, 2e5f)));
    EXPECT_FALSE(pastEndPoint(-1.0f));
    // NaN never counts as past the end, so a NaN position never triggers quitting.
    EXPECT_FALSE(pastEndPoint(std::numeric_limits<float>::quiet_NaN()));
    // The end point is 222 beats' worth of music less the 1000 ms before beat 0.
    EXPECT_EQ(endPointMs, static_cast<float>(222.0 * 60000.0 / 130.0 - 1000.0));
}

TEST(Timeline, EscapePressedOrReleasedAsksToQuitAndNothingElseDoes) {
    const struct {
        Key key;
        KeyState state;
        const char* printed;
        bool quits;
    } cases[] = {
        {CharKey{27}, KeyState::Down, "ESC pressed\n", true},
        {CharKey{27}, KeyState::Up, "ESC pressed\n", true},
        {CharKey{'q'}, KeyState::Down, "", false},
        {CharKey{13}, KeyState::Down, "", false},
        {SpecialKey{27}, KeyState::Down, "", false},
        {MouseButton{ButtonId::Left, 0}, KeyState::Down, "", false},
    };
    for (const auto& c : cases) {
        // The flag is reset before each case, so each check sees only that key's effect.
        quitFlagVar.set(false);
        testing::internal::CaptureStdout();
        // Only character code 27 quits, on press and on release alike. The same code as a special
        // key, Enter, 'q' and a mouse press print nothing and leave the flag false.
        keyboardCallback(c.key, c.state, Modifiers{});
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
        EXPECT_EQ(quitFlagVar.get(), c.quits);
    }
    // Leaves the shared quit flag false for the tests that follow.
    quitFlagVar.set(false);
}

}  // namespace
