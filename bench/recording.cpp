// Cost of reading recorded values: the frame path's forward reading (cursor walk) and a reading
// after the music moved back (binary search), in nanoseconds per lookup.
#include <benchmark/benchmark.h>

#include "state/Recording.h"

namespace {

// Reads ("blur", 1) and ("blur", 21) once a frame at 60 frames a second through the whole song.
void forwardReading(benchmark::State& state) {
    float position = 0.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(recordedValueAtPosition(position, "blur", 1));
        benchmark::DoNotOptimize(recordedValueAtPosition(position, "blur", 21));
        position += 1000.0f / 60.0f;
        if (position > 100000.0f) {
            state.PauseTiming();
            position = 0.0f;
            recordingsVar.set(cursorsAtStart(builtinRecording()));
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(forwardReading);

// Alternates between two positions far apart: every reading finds its event anew.
void seekingBackAndForth(benchmark::State& state) {
    bool late = false;
    for (auto _ : state) {
        benchmark::DoNotOptimize(recordedValueAtPosition(late ? 90000.0f : 10000.0f, "blur", 1));
        late = !late;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(seekingBackAndForth);

// A parameter the recording does not hold: two map searches, nothing more.
void missingParameter(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(recordedValueAtPosition(50000.0f, "delta", 13));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(missingParameter);

}  // namespace

BENCHMARK_MAIN();
