// The drawing kit per frame: the video filter's CPU side (filling the lookup for a 1080-row
// viewport from the random driver's generator) against uploading the same bytes, and one frame's
// worth of kit operations with every allocation counted (there must be none).
// Run under a display, e.g. xvfb-run -a build/release/bench/bench_kit (the music plays through
// SDL's "dummy" output unless SDL_AUDIODRIVER says otherwise).
#include <GL/freeglut.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "CountingNew.h"
#include "Files/DataDir.h"
#include "Files/Packed.h"
#include "Framework/Noise.h"
#include "Framework/OpenGL/Capabilities.h"
#include "Framework/OpenGL/Shader.h"
#include "Framework/OpenGL/ShaderFiles.h"
#include "Framework/OpenGL/Texturing.h"
#include "Framework/OpenGL/Viewport.h"
#include "KitFrame.h"
#include "audio/Audio.h"
#include "demo/Tables.h"
#include "kit/VideoFilter.h"
#include "state/GlobalState.h"

namespace {

constexpr std::int32_t rows = 1080;

VideofilterParams driverParams(float time) {
    const VideofilterDraw draw = videofilterDraw(time, 2.0f);
    return VideofilterParams{0.4f, draw.vd_cubicWeight, 1.0f, 1.0f, time, draw.vd_sinePhase, draw.vd_cosinePhase};
}

void fillLookup(benchmark::State& state) {
    std::vector<std::uint8_t> texels(rows * 4);
    float time = 37.25f;
    for (auto _ : state) {
        const VideofilterParams params = driverParams(time);
        fillDeformTexels([&params](float t) { return videofilterColour(params, t); }, rows, texels);
        benchmark::DoNotOptimize(texels.data());
        time += 0.01f;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * rows * 4);
}
BENCHMARK(fillLookup);

void uploadLookup(benchmark::State& state) {
    std::vector<std::uint8_t> texels(rows * 4, 77);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_1D, deformTextureVar.get());
    for (auto _ : state) {
        glTexImage1D(GL_TEXTURE_1D, 0, GL_RGBA8, rows, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        glFinish();
    }
    glActiveTexture(GL_TEXTURE0);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * rows * 4);
}
BENCHMARK(uploadLookup);

void videofilterPassWhole(benchmark::State& state) {
    float time = 37.25f;
    for (auto _ : state) {
        randomVideofilter(time, 0.4f, 2.0f);
        glFinish();
        time += 0.01f;
    }
    useNoProgram();
}
BENCHMARK(videofilterPassWhole);

void kitFrameAllocations(benchmark::State& state) {
    float x = 40.0f;
    kitFrame(x);  // first use sizes what is kept for the run
    const long before = static_cast<long>(allocationCount());
    for (auto _ : state) {
        kitFrame(x);
        glFinish();
        x += 0.016f;
    }
    state.counters["allocations_per_frame"] =
        static_cast<double>(static_cast<long>(allocationCount()) - before) / static_cast<double>(state.iterations());
}
BENCHMARK(kitFrameAllocations);

}  // namespace

int main(int argc, char** argv) {
    int glutArgc = 1;
    glutInit(&glutArgc, argv);
    glutInitDisplayMode(GLUT_RGBA | GLUT_ALPHA | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(1728, 1080);
    glutCreateWindow("bench_kit");
    const std::string binDir = BRIMVALE_BIN_DIR;
    // The music plays (silently unless the caller chose an output), so the clock the recorded
    // values read is the one of a real run.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    audioCheckVersion();
    audioInit(1);
    musicLoadFile((binDir + "/zene.ogg").c_str());
    musicPlay();
    dataDir.set(binDir + "/");
    packDirectory.set(loadPack(binDir + "/stuff.dat"));
    npotSupportedVar.set(true);
    windowSizeVar.set({1728, 1080});
    initNoiseTables();
    loadShaderFiles(vertexShaderNames, fragmentShaderNames);
    linkPrograms(shaderTable);
    loadTexturesIntoCache(textureFiles);
    noiseTextureVar.fill(newNoiseTexture());
    initDeformTexture(rows);
    glViewport(0, 0, 1728, 1080);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    audioShutdown();
    return 0;
}
