// partIntro: one of its two halves, then the noise layers on top.
#include "parts/Intro.h"

#include "kit/NoiseQuad.h"
#include "parts/FanklubRow.h"
#include "parts/FeliratStrip.h"

void partIntro(const PartTime& p) {
    if (p.pt_x >= 0.0f) {
        feliratStrip(p);
    } else {
        fanklubRow(p);
    }
    partColor(p, 1.0f);
}
