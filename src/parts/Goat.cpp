// The goat flashes pass through the second cube part's grade but sit on top of the first part's
// blur, so the same operation serves both, drawn wherever the caller puts it.
#include "parts/Goat.h"

#include <cmath>

bool goatFlashActive(float x) {
    return (87.0f <= x && x < 88.0f) || (95.0f <= x && x < 96.0f) || (103.0f <= x && x < 104.0f) ||
           (111.0f <= x && x < 112.0f);
}

float goatFlashScale(float p) { return 1.25f - 0.45f * p; }

float goatFlashOpacity(float p) { return std::pow(p, 1.3f); }
