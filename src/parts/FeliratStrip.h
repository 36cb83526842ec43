// The second half of the intro: the caption picture built up band by band over three bars, over a
// post-processed square-grid background, with a cake picture changing every beat in front.
#pragma once

#include "kit/PartTime.h"

#include <span>
#include <string_view>

#include "parts/PartMath.h"

// One band of a bar's caption list: the band of the picture and its width factor.
struct FeliratBand {
    int fb_band;
    float fb_width;
};

// What the background pass is given: blur added to the recorded strength, and the darkening.
struct FeliratBackground {
    float fbg_blur;
    float fbg_dark;
};

// Where a beat lies in the half: the bar (0 to 3), the beat within the bar (0 to 3) and the bar's
// first beat.
struct FeliratBar {
    int fbar_bar;
    int fbar_beatInBar;
    int fbar_start;
};

// The bar of beat m = floor x, with floor4 = floor(x/4).
FeliratBar feliratBarOf(int floor1, int floor4);
// The bands that arrive in bar j (0 to 3), in order of arrival; bar 3 has none.
std::span<const FeliratBand> feliratBands(int bar);
// 1 on the beats on which a band arrives, else 0; beat m is taken mod 16.
float feliratFlash(int beat);
// Background strength and darkening on beat m at phase frac1 within the beat.
FeliratBackground feliratBackground(int beat, float frac1);
// Number of bands shown on beat q (0 to 3) of bar j: one more each beat until the list runs out.
int feliratBandCount(int bar, int beatInBar);
// The quad of slot index y (0 = top) of `count`, showing `entry`, at part time x in the bar that
// starts on beat barStart.
PictureQuad feliratBandQuad(float x, int barStart, int slotIndex, int count, FeliratBand entry);
// Grey level of the band in slot index y: it dims by 0.1 a beat from its arrival.
float feliratBandGrey(float x, int barStart, int slotIndex);
// The cake picture of beat m.
std::string_view feliratCakeName(int beat);
// The cake's quad at phase frac1 of the beat: the whole picture, shrinking through the beat.
PictureQuad feliratCakeQuad(float frac1);
// The cake's grey level at phase frac1 (drawn as 1 while above 1).
float feliratCakeGrey(float frac1);

// Draws the caption half for part time t (x >= 0): the background through the chain while
// floor x < 12, then the bar's bands and the cake, blended. Leaves blending off.
void feliratStrip(const PartTime& t);
