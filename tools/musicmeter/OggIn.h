// Reading an Ogg Vorbis file back into samples, as a player would decode it.
#pragma once

#include <string>

#include "Loudness.h"

namespace musicmeter {

// What decoding a file gave: the samples, or a one-line reason it failed.
struct DecodedFile {
    Pcm df_pcm;
    int df_channels = 0;
    long long df_headerFrames = 0;  // the length the stream's header announces
    std::string df_failure;         // empty on success
};

// Decodes a whole Ogg Vorbis file; a mono file gives the same samples in both channels.
DecodedFile readOggVorbis(const std::string& path);

}  // namespace musicmeter
