// The HSL to RGB conversion, hue in turns: primaries, greys, the wrap of the hue and values
// outside the nominal ranges.
#include <gtest/gtest.h>

#include "Framework/Colour.h"

TEST(HslToRgb, ConvertsHueInTurnsWithoutClamping) {
    struct Case {
        float h, s, l;
        RgbTriple rgb;
    };
    const Case cases[] = {
        {0.0f, 1.0f, 0.5f, {1.0f, 0.0f, 0.0f}},
        {1.0f / 6.0f, 1.0f, 0.5f, {1.0f, 1.0f, 0.0f}},
        {1.0f / 3.0f, 1.0f, 0.5f, {0.0f, 1.0f, 0.0f}},
        {0.5f, 1.0f, 0.5f, {0.0f, 1.0f, 1.0f}},
        {2.0f / 3.0f, 1.0f, 0.5f, {0.0f, 0.0f, 1.0f}},
        {0.5f, 1.0f, 0.25f, {0.0f, 0.5f, 0.5f}},        // darker: q = l (1 + s)
        {0.0f, 0.5f, 0.75f, {0.875f, 0.625f, 0.625f}},  // lighter: q = l + s - l s
        {0.3f, 0.0f, 0.4f, {0.4f, 0.4f, 0.4f}},         // no saturation: grey
        {0.7f, 0.8f, 1.0f, {1.0f, 1.0f, 1.0f}},
        {0.05f, 1.0f, 0.5f, {1.0f, 0.3f, 0.0f}},
        {1.05f, 1.0f, 0.5f, {1.0f, 0.3f, 0.0f}},   // whole turns drop out
        {-0.25f, 1.0f, 0.5f, {0.5f, 0.0f, 1.0f}},  // as 0.75
        {0.0f, 1.0f, 1.05f, {1.0f, 1.1f, 1.1f}},   // beyond the nominal ranges: no clamping
        {0.0f, 1.5f, 0.5f, {1.25f, -0.25f, -0.25f}},
    };
    for (const Case& c : cases) {
        const RgbTriple rgb = hslToRgb(c.h, c.s, c.l);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(rgb[k], c.rgb[k], 2e-6f) << c.h << " " << c.s << " " << c.l << " " << k;
        EXPECT_EQ(hslToRgb(HslColour{c.h, c.s, c.l}), rgb);
    }
}
