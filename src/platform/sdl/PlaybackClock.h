// How far the output has got through one stream: the output thread publishes what it hands over,
// any thread reads it without a lock, smoothed between hand-overs by the monotonic clock.
#pragma once

#include <atomic>
#include <cstdint>

// Output frames per second; every stream of the library plays at this rate.
inline constexpr std::uint64_t playbackRate = 44100;

// One hand-over: at cr_timeNs the output had consumed the stream up to frame cr_baseFrame and
// had been given cr_spanFrames more frames, which it plays from then on (0: the stream stands).
struct ClockReading {
    std::uint64_t cr_baseFrame;
    std::uint64_t cr_timeNs;
    std::uint64_t cr_spanFrames;
};

// Frames consumed at nowNs (monotonic ns): the base plus the frames played since, never more than
// the span; wrapped into [0, lengthFrames) when the stream loops, at most lengthFrames otherwise.
std::uint64_t consumedFrames(const ClockReading& reading, std::uint64_t nowNs, std::uint64_t lengthFrames, bool loop);

// The monotonic clock that stamps hand-overs, in ns.
std::uint64_t monotonicNowNs();

// One stream's latest hand-over. One writer at a time (the output thread, or a caller holding
// the output lock); readers never block it and never see a torn reading.
class PlaybackClock {
public:
    // Makes a new hand-over visible to readers as a whole.
    void publish(const ClockReading& reading);
    // The latest whole hand-over; retries while a publish is under way, never waits on a lock.
    ClockReading read() const;

private:
    std::atomic<std::uint32_t> pc_sequence{0};
    std::atomic<std::uint64_t> pc_baseFrame{0};
    std::atomic<std::uint64_t> pc_timeNs{0};
    std::atomic<std::uint64_t> pc_spanFrames{0};
};
