// The fan-club row: step table, band geometry and the fade to black.
#include "parts/FanklubRow.h"

#include "kit/Overlays.h"
#include "parts/PictureDraw.h"
#include "platform/GL.h"

#include <array>
#include <cmath>

#include "Framework/Misc.h"
#include "base/Error.h"

namespace {

// Each later table adds one band; the last one reorders the row to 2, 1, 3, 4, 5.
constexpr std::array<int, 1> bands0{0};
constexpr std::array<int, 2> bands1{0, 3};
constexpr std::array<int, 3> bands2{0, 3, 4};
constexpr std::array<int, 4> bands3{0, 3, 4, 5};
constexpr std::array<int, 5> bands4{2, 1, 3, 4, 5};

}  // namespace

float fanklubSpacing() {
    // Computed once, at about 0.228.
    static const float spacing = 0.8f * std::sqrt(1.3f) * 0.25f;
    return spacing;
}

// Band 0 gives -0.4375 and band 7 gives 0.4375, in steps of 0.125.
float bandOffset(int band) { return 0.125f * (static_cast<float>(band) - 3.5f); }

float slotCentre(int count, int slot, float spacing) {
    // For count 3 the slots sit at s, 0 and -s; for count 4 they sit at 1.5s, 0.5s, -0.5s and
    // -1.5s.
    return spacing * (static_cast<float>(count + 1) / 2.0f - static_cast<float>(slot));
}

int fanklubStep(float x) {
    const float sum = x + 16.0f;
    const auto step = static_cast<int>(ifloor(sum));
    // Just below the switch to the caption the sum can round to 16 while x is still negative;
    // that frame belongs to the last step, not to a missing row of the table.
    if (x < 0.0f && step >= 16) return 15;
    // x from -16 up to 0 gives steps 0 to 15. An x below -16 gives a negative step, which
    // fanklubBands treats as the first group.
    return step;
}

// Steps 0 to 3 show one band, 4 to 7 two, 8 to 11 three, 12 to 14 four and step 15 five.
std::span<const int> fanklubBands(int step) {
    if (step < 4) return bands0;
    if (step < 8) return bands1;
    if (step < 12) return bands2;
    if (step < 15) return bands3;
    if (step < 16) return bands4;
    unrecoverableFailure("demo:(2029,6)-(2035,33)|function what");
}

PictureQuad fanklubBandQuad(float x, int band, int slotIndex, int count) {
    // The 0.7-per-slot phase makes the slots breathe out of step. Widths run 1.68 to 1.92, and
    // heights about 0.131 to 0.153.
    const float s = std::sin(2.0f * x + 0.7f * static_cast<float>(slotIndex));
    return PictureQuad{0.0f,
                       bandOffset(band),
                       1.0f,
                       0.125f,
                       0.0f,
                       slotCentre(count, slotIndex + 1, fanklubSpacing()),
                       1.2f * (1.5f + 0.1f * s),
                       0.175f * (1.3f + 0.1f * s) / 1.6f};
}

// floor4 counts four-beat windows, not beats. At x = -16 the grey is 1.96, at x = -4 it is 1.24,
// and over the last beat it falls from 1 to 0.92.
float fanklubGrey(float x, int floor4) { return 1.0f - 0.08f * (x - static_cast<float>(floor4)); }

float fanklubFade(float x) {
    const float t = x + 1.0f;
    // At x = -0.5 the opacity is 0.5^2.8 ≈ 0.14; at x = 0 it reaches 1.
    return t >= 0.0f ? powf(t, 2.8f) : 0.0f;
}

void fanklubRow(const PartTime& t) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const std::span<const int> bands = fanklubBands(fanklubStep(t.pt_x));
    const int count = static_cast<int>(bands.size());
    const float grey = fanklubGrey(t.pt_x, t.pt_floor4);
    for (int y = 0; y < count; ++y) {
        glColor4f(grey, grey, grey, 1.0f);
        drawPictureQuad("fanklub01.png", fanklubBandQuad(t.pt_x, bands[static_cast<std::size_t>(y)], y, count));
    }
    glDisable(GL_BLEND);
    blackOverlay(fanklubFade(t.pt_x));
}
