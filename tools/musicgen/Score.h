// The composition: which instruments play what on which beats, mixed into the finished track.
#pragma once

#include "Dsp.h"

namespace musicgen {

constexpr double trackSeconds = 120.0;  // the stream loops; it must outlast the run by far

// Renders the whole track: trackSeconds of 44100 Hz stereo, mastered: no peak, even between
// samples, above about -2 dBFS.
// The same samples on every call.
StereoBuffer composeTrack();

}  // namespace musicgen
