// musicgen: synthesises the production's music and writes it as an Ogg Vorbis file.
// Usage: musicgen <output.ogg>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>
#include <string>

#include "OggOut.h"
#include "Score.h"

// Only exactly one argument, the output path, is accepted; anything else prints the usage and
// exits with 1.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::printf("usage: musicgen <output.ogg>\n");
        return 1;
    }
    try {
        const auto started = std::chrono::steady_clock::now();
        const musicgen::StereoBuffer track = musicgen::composeTrack();
        const auto composed = std::chrono::steady_clock::now();
        // An empty string means success; anything else is a one-line reason, which is printed
        // before exiting with 1.
        const std::string failure = musicgen::writeOggVorbis(track, argv[1]);
        if (!failure.empty()) {
            std::printf("musicgen: %s\n", failure.c_str());
            return 1;
        }
        const auto written = std::chrono::steady_clock::now();
        using Seconds = std::chrono::duration<double>;
        // Seconds are frames over the sample rate. Peak goes to dBFS with a floor of 1e-10 so
        // silence prints -200 rather than log10(0); a peak of 0.74 gives about -2.6.
        std::printf(
            "musicgen: %s: %.1f s of music, peak %.2f dBFS before encoding, synthesised in %.2f s, encoded "
            "in %.2f s\n",
            argv[1], static_cast<double>(track.sb_left.size()) / musicgen::sampleRate,
            20.0 * std::log10(std::max(1e-10f, musicgen::peakOf(track))), Seconds(composed - started).count(),
            Seconds(written - composed).count());
    } catch (const std::exception& e) {
        // Errors thrown while composing, such as a bad note name, end up here.
        std::printf("musicgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
