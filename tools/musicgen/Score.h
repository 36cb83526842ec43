// The composition: which instruments play what on which beats, mixed into the finished track.
#pragma once

#include "Dsp.h"

namespace musicgen {

constexpr double trackSeconds = 120.0;  // the stream loops; it must outlast the run by far

// Renders the whole track: trackSeconds of 44100 Hz stereo with its peak at about -3.5 dBFS.
// The same samples on every call.
StereoBuffer composeTrack();

}  // namespace musicgen
