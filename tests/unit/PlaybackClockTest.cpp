// The output clock: how far a stream has been consumed between hand-overs, that it never steps
// back while hand-overs come early or late, and that readers never see a half-written hand-over.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>

#include "platform/sdl/PlaybackClock.h"

namespace {

// All times here are nanoseconds, and ms converts milliseconds into them.
constexpr std::uint64_t ms = 1'000'000;  // ns

TEST(PlaybackClock, ConsumedFramesBetweenHandOvers) {
    const std::uint64_t t0 = 5'000 * ms;
    struct Case {
        const char* what;
        ClockReading reading;
        std::uint64_t nowNs;
        std::uint64_t length;
        bool loop;
        std::uint64_t frames;
    };
    // Readings are {base frame, stamp, span}. Ten ms after the stamp adds 441 frames (1441), and
    // in these cases the advance is capped at the span, so at 40 ms or much later it stops at 1000
    // + 1024 = 2024. A stamp after now adds nothing. Looping wraps 49900 + 441 to 341, a
    // non-looping stream stops at its length, and a 100-frame loop gives (50 + 1024) mod 100 = 74.
    const Case cases[] = {
        {"standing stream", {1000, t0, 0}, t0 + 500 * ms, 50000, true, 1000},
        {"10 ms into a buffer", {1000, t0, 1024}, t0 + 10 * ms, 50000, true, 1441},
        {"at the stamp", {1000, t0, 1024}, t0, 50000, true, 1000},
        {"buffer played out, next one late", {1000, t0, 1024}, t0 + 40 * ms, 50000, true, 2024},
        {"stamp after now", {1000, t0, 1024}, t0 - ms, 50000, true, 1000},
        {"long stale", {1000, t0, 1024}, t0 + 3'000'000 * ms, 50000, true, 2024},
        {"wraps when looping", {49900, t0, 1024}, t0 + 10 * ms, 50000, true, 341},
        {"stops at the end otherwise", {49900, t0, 100}, t0 + 10 * ms, 50000, false, 50000},
        {"loop shorter than a buffer", {50, t0, 1024}, t0 + 40 * ms, 100, true, 74},
        {"empty stream", {0, t0, 1024}, t0 + 10 * ms, 0, true, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(consumedFrames(c.reading, c.nowNs, c.length, c.loop), c.frames) << c.what;
    }
}

// Hand-overs of 1024 frames come early and late around their nominal 23.2 ms; read every 0.5 ms,
// the position only ever moves forward, apart from wrapping at the loop's end.
TEST(PlaybackClock, NeverStepsBackWhileHandOversJitter) {
    const std::uint64_t length = 30000;
    const std::uint64_t span = 1024;
    const std::int64_t jitterMs[] = {0, -9, 12, -20, 3, 25, -1, -15, 8, 0, 19, -22};
    std::uint64_t base = 0;
    std::uint64_t stamp = 1'000 * ms;
    std::uint64_t previous = 0;
    std::uint64_t now = stamp;
    int wraps = 0;
    for (int k = 0; k < 120; ++k) {
        const ClockReading reading{base, stamp, span};
        const std::uint64_t next =
            stamp + 23'220'000 + static_cast<std::uint64_t>(jitterMs[k % 12] * static_cast<std::int64_t>(ms) / 2);
        // now is not reset per hand-over, so reads at 0.5 ms steps continue straight across each
        // boundary.
        for (; now < next; now += ms / 2) {
            const std::uint64_t frames = consumedFrames(reading, now, length, true);
            // A drop is accepted only as a wrap. The previous read must lie within one span of the
            // loop's end, and the new one within one span of its start.
            if (frames < previous) {
                ++wraps;
                EXPECT_GE(previous, length - span) << "step back at hand-over " << k;
                EXPECT_LT(frames, span) << "step back at hand-over " << k;
            }
            previous = frames;
        }
        // The next hand-over starts where this span ends, modulo the loop length.
        base = (base + span) % length;
        stamp = next;
    }
    // 120 × 1024 = 122880 frames cross the 30000-frame end 4 times.
    EXPECT_EQ(wraps, 4);  // 120 × 1024 frames over a 30000-frame loop
}

TEST(PlaybackClock, ReadersNeverSeeATornHandOver) {
    PlaybackClock clock;
    clock.publish({0, 0, 0});
    std::atomic<bool> done{false};
    std::thread writer([&] {
        // Every published reading holds {k, 3k, 7k}, so a read that mixed fields from two
        // hand-overs would fail the ratio checks below.
        for (std::uint64_t k = 1; k <= 200'000; ++k) clock.publish({k, k * 3, k * 7});
        done = true;
    });
    std::uint64_t reads = 0;
    std::uint64_t last = 0;
    // The reads == 0 test forces at least one read even if the writer finishes first.
    while (!done || reads == 0) {
        const ClockReading reading = clock.read();
        ASSERT_EQ(reading.cr_timeNs, reading.cr_baseFrame * 3);
        ASSERT_EQ(reading.cr_spanFrames, reading.cr_baseFrame * 7);
        // Successive reads must never see an older base frame.
        ASSERT_GE(reading.cr_baseFrame, last);
        last = reading.cr_baseFrame;
        ++reads;
    }
    writer.join();
    EXPECT_EQ(clock.read().cr_baseFrame, 200'000U);
}

}  // namespace
