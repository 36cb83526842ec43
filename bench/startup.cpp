// Start-up time of the production, step by step, on the real data: each step of the start-up
// action, the time from entering main to the first frame, and the same pictures decoded one after
// another with the same decoder for comparison with the decode spread over every core, and the
// GL thread's uploads of the pictures into new memory and into memory used before.
// Run from anywhere under a display, e.g.
//   SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1920x1080x24" build/release/bench/bench_startup
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "Files/DataDir.h"
#include "Files/Packed.h"
#include "Files/PackedImage.h"
#include "Framework/OpenGL/Base.h"
#include "Framework/OpenGL/Texturing.h"
#include "demo/PictureDecode.h"
#include "demo/Startup.h"
#include "demo/Tables.h"

namespace {

using Clock = std::chrono::steady_clock;
const Clock::time_point processStart = Clock::now();

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void reportStep(std::string_view step, double ms) {
    std::printf("  step %-26.*s %8.1f ms\n", static_cast<int>(step.size()), step.data(), ms);
}

void compareDecoding() {
    // Start-up lets go of the pack's bytes once its pictures are uploaded.
    verifiedPackBytes.set(readVerifiedPack(dataDir.get() + "stuff.dat").vp_bytes);
    const Clock::time_point serialStart = Clock::now();
    std::size_t pixels = 0;
    for (const std::string& name : textureFiles) pixels += loadPackedImage(joinPath("Data", name)).di_pixels.size();
    const double serialMs = msSince(serialStart);

    const Clock::time_point parallelStart = Clock::now();
    std::vector<std::string> entries;
    for (const std::string& name : textureFiles) entries.push_back(joinPath("Data", name));
    PictureDecoder decoder(entries);
    for (std::size_t i = 0; i < textureFiles.size(); ++i) decoder.takeDecoded(i);
    const double parallelMs = msSince(parallelStart);

    std::printf("decoding the %zu pictures (%zu bytes of pixels):\n", textureFiles.size(), pixels);
    std::printf("  one after another          %8.1f ms\n", serialMs);
    std::printf("  on %2zu threads              %8.1f ms  (%.2f of the serial time)\n", decoder.workerCount(),
                parallelMs, parallelMs / serialMs);
}

// The GL thread's share of the pictures step: uploading every picture into textures whose memory
// is new to the process, as at start-up, and again into the memory of textures just deleted.
void compareUploads() {
    std::vector<DecodedImage> pictures;
    for (const std::string& name : textureFiles) pictures.push_back(loadPackedImage(joinPath("Data", name)));
    double roundMs[2] = {};
    for (double& ms : roundMs) {
        std::vector<GLuint> made;
        const Clock::time_point start = Clock::now();
        for (const DecodedImage& picture : pictures) made.push_back(textureFromImage(picture, true));
        glFinish();
        ms = msSince(start);
        glDeleteTextures(static_cast<GLsizei>(made.size()), made.data());
    }
    std::printf("uploading the %zu pictures on the GL thread:\n", pictures.size());
    std::printf("  into new memory            %8.1f ms\n", roundMs[0]);
    std::printf("  into memory used before    %8.1f ms\n", roundMs[1]);
}

void firstFrame() {
    static bool done = false;
    if (done) return;
    done = true;
    std::printf("from entering main to the first frame: %.1f ms\n", msSince(processStart));
    compareDecoding();
    compareUploads();
    std::fflush(stdout);
    exitNow();
}

}  // namespace

int main(int argc, char** argv) {
    const std::string binDir = BRIMVALE_BIN_DIR;
    recordProgramArguments(argc, argv);
    // The demo runs in its run directory with the pack beside it.
    if (chdir(binDir.c_str()) != 0) return 1;
    std::printf("cores: %u\n", std::thread::hardware_concurrency());
    const Clock::time_point packStart = Clock::now();
    dataDir.set(binDir + "/");
    VerifiedPack pack = readVerifiedPack(binDir + "/stuff.dat");
    packDirectory.set(std::move(pack.vp_directory));
    verifiedPackBytes.set(std::move(pack.vp_bytes));
    std::printf("  pack read and verified     %8.1f ms\n", msSince(packStart));
    const Clock::time_point frameworkStart = Clock::now();
    const auto failure =
        tryRunFramework(std::nullopt, "Brimvale",
                        [&] {
                            std::printf("  window and GL checks       %8.1f ms\n", msSince(frameworkStart));
                            initDemoReporting(reportStep);
                        },
                        firstFrame, {}, {}, {});
    if (failure) std::printf("%s\n", failure->c_str());
    return 1;
}
