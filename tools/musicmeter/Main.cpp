// musicmeter: decodes an Ogg Vorbis file of the production's music and prints how it measures:
// loudness and its arc, the low end, the mix, the drums, the changes between parts, repetition
// and the ending.
// Usage: musicmeter <music.ogg>
#include <cstdio>

#include "Meter.h"
#include "OggIn.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::printf("usage: musicmeter <music.ogg>\n");
        return 1;
    }
    const musicmeter::DecodedFile decoded = musicmeter::readOggVorbis(argv[1]);
    if (!decoded.df_failure.empty()) {
        std::printf("musicmeter: %s\n", decoded.df_failure.c_str());
        return 1;
    }
    std::printf("file: %s, %d channel(s), %lld frames\n", argv[1], decoded.df_channels, decoded.df_headerFrames);
    musicmeter::printFigures(musicmeter::measureTrack(decoded.df_pcm), stdout);
    return 0;
}
