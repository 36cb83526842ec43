// Frame cost of the first half's parts: ms per frame of partIntro, partAtlas and partGrid at
// 1728 x 1080, three beats of each part's range, drawn through the demo's real start-up and
// display action with the clock held still (the frame loop's reset and clear, the part, the
// chain; glFinish, no swap). Also reports heap allocations per frame (expected 0).
// Run from the build's bin directory under a display large enough:
//   xvfb-run -a -s "-screen 0 1920x1200x24" ./bench_parts
#include <benchmark/benchmark.h>

#include <string>

#include "CountingNew.h"
#include "FrameLoop.h"

namespace {

struct PartBeat {
    const char* pb_part;
    float pb_beat;
    const char* pb_what;
};

// Three beats a part, covering what each draws.
constexpr PartBeat partBeats[] = {
    {"partIntro", 4.0f, "fan-club row, two bands"},
    {"partIntro", 15.5f, "fan-club row, five bands fading"},
    {"partIntro", 18.5f, "caption over the grid background"},
    {"partAtlas", 40.0f, "kaleidoscope, tile break-up"},
    {"partAtlas", 165.0f, "kaleidoscope, hue shapes, cube"},
    {"partAtlas", 200.0f, "kaleidoscope, hue shapes, bus layer, noise"},
    {"partGrid", 50.0f, "backdrop, bus tile, spinning cake"},
    {"partGrid", 60.5f, "backdrop, bus tile, spinning cake"},
    {"partGrid", 145.0f, "backdrop, bus tile, cube, flash"},
};

void frame(benchmark::State& state, float beat) {
    drawStillFrame(beat);
    const std::uint64_t before = allocationCount();
    for (auto _ : state) drawStillFrame(beat);
    state.counters["allocations/frame"] =
        benchmark::Counter(static_cast<double>(allocationCount() - before), benchmark::Counter::kAvgIterations);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    enterDataDirectory();
    runAfterStartUp(WindowSize{1728, 1080}, partBeats[0].pb_beat, [] {
        for (const PartBeat& pb : partBeats) {
            const std::string name =
                std::string(pb.pb_part) + "/beat:" + std::to_string(pb.pb_beat).substr(0, 5) + " (" + pb.pb_what + ")";
            benchmark::RegisterBenchmark(name.c_str(), frame, pb.pb_beat)->Unit(benchmark::kMillisecond)->UseRealTime();
        }
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    });
}
