// The picture scroller of the first cube part: a drifting window over the long scroller picture
// with three stars pinned to it, alternating every two beats with a shrinking cake picture.
#pragma once

#include <string_view>
#include "audio/BeatClock.h"

// The scroller picture's texture window, in drawPicture's terms.
struct ScrollerWindow {
    float sw_ou;
    float sw_ov;
    float sw_su;
    float sw_sv;
};

// The window at x with w = floor(x/4) and the frame's frac(x/8).
ScrollerWindow scrollerWindow(float x, int w, float frac8);
// The cake picture shown in beat n = floor(x - 64) of the picture half.
std::string_view scrollerCake(int n);

// Draws the scroller half (frac4 < 0.5) or the picture half of the four-beat window at the part
// time's x, floor(x/4), frac(x/4) and frac(x/8); the tint reads the rest of it.
void pictureScroller(const PartTime& time);
