// Cost of the music clock, read many times a frame: over a bare table (the player's own share),
// and over our SDL library while music plays (SDL's "dummy" output unless SDL_AUDIODRIVER is set).
// Every allocation during the timed loop is counted; the clock must make none. Also the page walk
// the production's music passes at load, on the start-up's path (about a millisecond).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "../tests/unit/OggTestFiles.h"
#include "CountingNew.h"
#include "FileText.h"
#include "audio/Audio.h"
#include "platform/sdl/OggPages.h"
#include "platform/sdl/SdlAudio.h"

namespace {

void readClock(benchmark::State& state) {
    const long before = static_cast<long>(allocationCount());
    for (auto _ : state) benchmark::DoNotOptimize(musicPositionMs());
    const long made = static_cast<long>(allocationCount()) - before;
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

void BM_findDamagedPage_productionsMusic(benchmark::State& state) {
    const std::string file = fileText(std::string(BRIMVALE_BIN_DIR) + "/zene.ogg");
    const std::vector<std::uint8_t> bytes(file.begin(), file.end());
    if (bytes.empty() || ogg::findDamagedPage(bytes)) {
        state.SkipWithError("no clean zene.ogg in the run directory");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(ogg::findDamagedPage(bytes));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_findDamagedPage_productionsMusic)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
