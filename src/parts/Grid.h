// The grid part: the zooming bus backdrop through the video filter and the recorded blur, the bus
// tile grid on top, and a white flash fading out at the start of its second appearance.
#pragma once

#include <optional>

#include "kit/PartTime.h"

// The flash's opacity at part time x while 128 <= x < 132 (0 from x = 131.5 on); nothing outside
// that window, so no overlay is drawn there.
std::optional<float> gridFlash(float x);

// Draws one frame of the part at part time p, from the state the timeline sets up.
void partGrid(const PartTime& p);
