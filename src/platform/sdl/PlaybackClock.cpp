// The stream position as the output consumes it: a sequence-counted record (odd while it is
// being written) so that the music clock reads it without sharing a lock with the output thread.
#include "platform/sdl/PlaybackClock.h"

#include <algorithm>
#include <chrono>

namespace {
// Beyond this the span has long been played out; it also keeps ns × rate inside 64 bits.
constexpr std::uint64_t staleNs = 1'000'000'000'000ULL;
}  // namespace

std::uint64_t consumedFrames(const ClockReading& reading, std::uint64_t nowNs, std::uint64_t lengthFrames, bool loop) {
    std::uint64_t played = reading.cr_spanFrames;
    if (nowNs < reading.cr_timeNs) {
        played = 0;
    } else if (nowNs - reading.cr_timeNs < staleNs) {
        played = std::min<std::uint64_t>(played, (nowNs - reading.cr_timeNs) * playbackRate / 1'000'000'000ULL);
    }
    const std::uint64_t frame = reading.cr_baseFrame + played;
    if (lengthFrames == 0) return 0;
    return loop ? frame % lengthFrames : std::min(frame, lengthFrames);
}

std::uint64_t monotonicNowNs() {
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(since).count());
}

void PlaybackClock::publish(const ClockReading& reading) {
    const std::uint32_t sequence = pc_sequence.load(std::memory_order_relaxed);
    pc_sequence.store(sequence + 1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    pc_baseFrame.store(reading.cr_baseFrame, std::memory_order_relaxed);
    pc_timeNs.store(reading.cr_timeNs, std::memory_order_relaxed);
    pc_spanFrames.store(reading.cr_spanFrames, std::memory_order_relaxed);
    pc_sequence.store(sequence + 2, std::memory_order_release);
}

ClockReading PlaybackClock::read() const {
    for (;;) {
        const std::uint32_t before = pc_sequence.load(std::memory_order_acquire);
        ClockReading reading{pc_baseFrame.load(std::memory_order_relaxed), pc_timeNs.load(std::memory_order_relaxed),
                             pc_spanFrames.load(std::memory_order_relaxed)};
        std::atomic_thread_fence(std::memory_order_acquire);
        if ((before & 1U) == 0 && pc_sequence.load(std::memory_order_relaxed) == before) return reading;
    }
}
