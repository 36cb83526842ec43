// Seeking counts from the start of the music, so a seek to beat b reads back about 2.17 beats
// earlier on the beat clock, whose beat 0 lies at 1000 ms.
#include "state/Transport.h"

#include <algorithm>
#include <cmath>

#include "audio/BeatClock.h"

Slot<bool> musicPlayingVar("musicPlayingVar", true);

float beatToMs(float beat) { return beatsToMs(beat); }

void seekToBeat(float beat) {
    // Saturated: a beat beyond the int range of milliseconds must not make the conversion undefined.
    const double ms = std::nearbyint(static_cast<double>(beatToMs(beat)));
    const double bounded = std::isnan(ms) ? 0.0 : std::clamp(ms, -2147483648.0, 2147483647.0);
    musicSetPositionMs(static_cast<int>(bounded));
}
