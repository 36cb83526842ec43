// Writes the finished track as an Ogg Vorbis file, the same bytes for the same samples.
#pragma once

#include <string>

#include "Dsp.h"

namespace musicgen {

// Encodes `track` (44100 Hz stereo, full scale 1.0) into the file at `path`, replacing it only
// once the whole file is written. Returns an empty string, or a one-line reason for failure.
std::string writeOggVorbis(const StereoBuffer& track, const std::string& path);

}  // namespace musicgen
