// The caption strips: bar table, flash table, band and cake geometry.
#include "parts/FeliratStrip.h"
#include "kit/Cycles.h"
#include "kit/LightmapPostRender.h"
#include "parts/PictureDraw.h"
#include "platform/GL.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "parts/FanklubRow.h"

namespace {

// Entries are {band, width}, in order of arrival: bars 0 to 2 bring bands 0-2, 3-4 and 5-7.
constexpr std::array<FeliratBand, 3> bar0{{{0, 1.7f}, {1, 1.25f}, {2, 2.0f}}};
constexpr std::array<FeliratBand, 2> bar1{{{3, 2.0f}, {4, 0.9f}}};
constexpr std::array<FeliratBand, 3> bar2{{{5, 2.0f}, {6, 1.6f}, {7, 1.4f}}};

// Indexed by beat mod 16, four entries a bar; in bars 0 to 2 the ones match the band arrivals.
constexpr std::array<float, 16> flashes{1, 1, 1, 0, 1, 1, 0, 0, 1, 1, 1, 0, 1, 1, 1, 1};

// Beats since the band of slot index y arrived (it arrives on beat y of its bar).
float bandAge(float x, int barStart, int slotIndex) { return x - static_cast<float>(barStart + slotIndex); }

}  // namespace

// Bar and beat are reduced mod 4 but start stays absolute, so band ages run on the part clock:
// floor x = 9 with floor(x/4) = 2 gives bar 2, beat 1, start 8.
FeliratBar feliratBarOf(int floor1, int floor4) {
    return FeliratBar{floorMod(floor4, 4), floorMod(floor1, 4), 4 * floor4};
}

std::span<const FeliratBand> feliratBands(int bar) {
    switch (floorMod(bar, 4)) {
        case 0:
            return bar0;
        case 1:
            return bar1;
        case 2:
            return bar2;
        default:
            return {};
    }
}

float feliratFlash(int beat) { return flashes[static_cast<std::size_t>(floorMod(beat, 16))]; }

// On a flash beat at frac1 = 0 this gives blur 1.15 and darkening 0.5, easing to 0.4 and 0 by the
// end of the beat.
FeliratBackground feliratBackground(int beat, float frac1) {
    const float e = feliratFlash(beat);
    const float rest = 1.0f - frac1;
    return FeliratBackground{0.4f + 0.75f * e * powf(rest, 1.7f), 0.5f * e * powf(rest, 2.0f)};
}

// Bar 1, beat 3 gives min(2, 4) = 2.
int feliratBandCount(int bar, int beatInBar) {
    return std::min(static_cast<int>(feliratBands(bar).size()), beatInBar + 1);
}

// u is the band's age in beats; slots sit 0.325 sqrt(1.3 - 0.1u) apart about the centre, so count
// 3 at u = 0 puts slot 0 at cy ≈ 0.371. The half width eases from 2.04 to 1.32 times the width
// during the band's first beat.
PictureQuad feliratBandQuad(float x, int barStart, int slotIndex, int count, FeliratBand entry) {
    const float u = bandAge(x, barStart, slotIndex);
    const float age = 1.3f - 0.1f * u;
    const float i = static_cast<float>(slotIndex + 1);
    const float cy = -1.3f * std::sqrt(age) * 0.25f * (i - 0.5f - static_cast<float>(count) / 2.0f);
    const float hw = 1.2f * entry.fb_width * (1.7f - 0.6f * powf(std::min(u, 1.0f), 0.3f));
    return PictureQuad{0.0f, bandOffset(entry.fb_band), 1.0f, 0.125f, 0.0f, cy, hw, 0.3f * age / 1.6f};
}

float feliratBandGrey(float x, int barStart, int slotIndex) { return 1.0f - 0.1f * bandAge(x, barStart, slotIndex); }

std::string_view feliratCakeName(int beat) { return tortaCycleShort[beat]; }

PictureQuad feliratCakeQuad(float frac1) {
    const float half = 0.8f * (1.0f - 0.3f * frac1);
    return PictureQuad{0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, half, half};
}

float feliratCakeGrey(float frac1) { return 1.1f - 0.5f * frac1; }

void feliratStrip(const PartTime& t) {
    const int beat = t.pt_floor1;
    // Only bars 0 to 2 (beats below 12) run the background pass.
    if (beat < 12) {
        const FeliratBackground background = feliratBackground(beat, t.pt_frac1);
        lightmapPostRender(t, background.fbg_blur, background.fbg_dark);
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const FeliratBar bar = feliratBarOf(beat, t.pt_floor4);
    const std::span<const FeliratBand> bands = feliratBands(bar.fbar_bar);
    const int count = feliratBandCount(bar.fbar_bar, bar.fbar_beatInBar);
    for (int y = 0; y < count; ++y) {
        const float grey = feliratBandGrey(t.pt_x, bar.fbar_start, y);
        glColor4f(grey, grey, grey, 1.0f);
        drawPictureQuad("felirat001.png",
                        feliratBandQuad(t.pt_x, bar.fbar_start, y, count, bands[static_cast<std::size_t>(y)]));
    }
    // Bar 3 has no bands, so it shows neither bands nor cake.
    if (!bands.empty()) {
        const float grey = feliratCakeGrey(t.pt_frac1);
        glColor3f(grey, grey, grey);
        drawPictureQuad(feliratCakeName(beat), feliratCakeQuad(t.pt_frac1));
    }
    glDisable(GL_BLEND);
}
