// Full-screen shader passes the parts put into their post-processing lists: each makes its program
// current (and leaves it so) and writes its uniforms; the PostProcess' ones also draw their quad.
#pragma once

#include "audio/BeatClock.h"
#include "base/Vec.h"

// The "dv" of the blur: length powf(s * 0.95, 2.7) * 0.008 at the angle -(1.3 pi (d - 0.5)).
Vec2 blurVector(float s, float d);
// PostProcess' action: "blur16" with "tex" = 0 and "dv" = blurVector(s, d), then texturedQuad
// as one GL_QUADS.
void blur16Pass(float s, float d);
// PostProcess' action: blur16Pass with the recorded "blur" controllers 1 (strength) and 21
// (direction) at the music position, the direction turning 2 pi every 16 units of x.
void recordedBlur(float x);
// recordedBlur with the recorded values at the clock's music position.
void recordedBlurAt(const MusicClock& clock, float x);
// PostProcess action: "hajnali_desat" with "tex" = 0, "desat" and "darken"; draws nothing.
void hajnaliDesatPass(float desat, float darken);
// PostProcess' action: "szinezo" with "tex" = 0, "boost_saturation" = 1.2, "hue_offset" = 0.5,
// then the square with t = 0 at the top as one GL_QUADS.
void szinezoPass();
// szinezoPass; the argument is ignored.
void szinezoPassWith(float ignored);
