// Cost of the music clock, read many times a frame: over a bare table (the player's own share),
// and over our SDL library while music plays (SDL's "dummy" output unless SDL_AUDIODRIVER is set).
// Every allocation during the timed loop is counted; the clock must make none.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "../tests/unit/OggTestFiles.h"
#include "audio/Audio.h"
#include "platform/sdl/SdlAudio.h"

namespace {
std::atomic<long> allocations{0};
}  // namespace

// Out of line, so the compiler never pairs an inlined malloc with a free it cannot see through.
[[gnu::noinline]] void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* block) noexcept { std::free(block); }
[[gnu::noinline]] void operator delete(void* block, std::size_t) noexcept { std::free(block); }

namespace {

void readClock(benchmark::State& state) {
    const long before = allocations.load();
    for (auto _ : state) benchmark::DoNotOptimize(musicPositionMs());
    const long made = allocations.load() - before;
    state.counters["allocations"] = static_cast<double>(made);
    if (made != 0) state.SkipWithError("the clock allocated");
}

void BM_musicPositionMs_bareTable(benchmark::State& state) {
    AudioLibrary table = sdlAudioLibrary();
    table.BASS_ChannelGetPosition = [](AudioHandle) -> std::uint64_t { return 176400; };
    audioLibrary.set(table);
    musicStream.set(1);
    latencyFrames.set(2205);
    readClock(state);
    audioLibrary.set(sdlAudioLibrary());
    musicStream.set(0);
}
BENCHMARK(BM_musicPositionMs_bareTable);

void BM_musicPositionMs_playing(benchmark::State& state) {
    const auto music =
        ogg_test::encodeOggVorbis(ogg_test::toneSequence({440.0, 660.0, 990.0}, 44100, 2, 44100), 2, 44100);
    if (audioCheckVersion() != 1 || audioDeviceCount() < 1 || audioInit(1) != 1 ||
        musicLoadMemory(music.data(), static_cast<std::uint32_t>(music.size())) != 1 || musicPlay() != 1) {
        state.SkipWithError(("no music playing: " + audioFailureReason()).c_str());
        return;
    }
    readClock(state);
    audioShutdown();
}
BENCHMARK(BM_musicPositionMs_playing);

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
