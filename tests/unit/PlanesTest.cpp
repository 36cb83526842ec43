// The noise and picture planes without a display: the clock's noise offsets and picture scroll,
// and the unknown picture that ends the run before anything is drawn.
#include <gtest/gtest.h>

#include <cstdint>

#include "../support/LightmapFixtures.h"
#include "../support/ShapeCalls.h"
#include "Postprocess/Lightmaps/Planes.h"

using namespace shapecalls;
using namespace lightmapfixtures;

// ---- noise and picture offsets ----

TEST_F(LightmapLayers, NoiseOffsetsAndPictureScrollFollowTheClock) {
    const struct {
        float t;
        std::int32_t first;
        std::int32_t second;
    } cases[] = {
        {0.0f, 333, 517},         {-1000.0f, 64869, 62353},  // nearest(-667) and nearest(-3183), masked
        {0.5f, 334, 519},                                    // 333.5 goes to the even 334; 3.7 * 0.5 + 517 = 518.85
        {1.5f, 334, 523},                                    // 334.5 goes to the even 334 too
        {10000.0f, 10333, 37517},
    };
    for (const auto& c : cases) {
        const auto [r1, r2] = noiseOffsets(c.t);
        EXPECT_EQ(r1, n(c.first)) << c.t;
        EXPECT_EQ(r2, n(c.second)) << c.t;
    }
    const auto [u, v] = pictureScroll(5000.0f);
    EXPECT_NEAR(u, 0.5f, 1e-6f);
    EXPECT_NEAR(v, 0.45f, 1e-6f);
    EXPECT_NEAR(pictureScroll(0.0f).second, 0.3f, 1e-7f);
    EXPECT_NEAR(pictureScroll(-2500.0f).first, 0.75f, 1e-6f);
}

TEST(LightmapLayersDeathTest, AnUnknownPictureEndsTheRunBeforeDrawing) {
    shapeEmitterVar.set(recorder());
    // The colour is set, then the lookup of an unknown picture ends the run.
    EXPECT_EXIT(drawPicturePlane({0.5f, 0.5f, 0.5f}, "no-such-picture.png", {0.0f, 0.0f}), testing::ExitedWithCode(1),
                "texture 'no-such-picture.png' not found!");
    shapeEmitterVar.set(glShapeEmitter());
}
