// The band layers on a real context: the crossed stripes add a turned set and give the matrix
// back, and stripes and square frames land where their streams say.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "LightmapGl.h"
#include "Postprocess/Lightmaps/RingsAndStripes.h"
#include "TextureState.h"

using namespace lightmapgl;
using glharness::matrix;
using glharness::Rgba;

// ---- crossed stripes ----

TEST_F(LightmapGl, CrossedStripesAddATurnedSetAndGiveTheMatrixBack) {
    shapeEmitterVar.set(stateRecorder());
    emitted.clear();
    const float angle = 0.7853982f;
    renderCrossedStripes(false, 0.3f, angle);
    renderCrossedStripes(false, 0.3f, angle);
    shapeEmitterVar.set(glShapeEmitter());

    const std::size_t orange = scrollIt(0.3f, orangeBands()).size();
    const std::size_t cyan = scrollIt(0.3f, cyanBands()).size();
    std::vector<const Emitted*> begins;
    for (const Emitted& e : emitted) {
        if (e.e_kind == 'b') begins.push_back(&e);
    }
    ASSERT_EQ(begins.size(), 2 * (orange + cyan));
    for (int call = 0; call < 2; ++call) {
        const std::size_t first = std::size_t(call) * (orange + cyan);
        // The horizontal set in the caller's matrix and blend state; the vertical set added
        // and turned by 45 degrees, enlarged by sqrt 2, in both calls alike.
        EXPECT_EQ(begins[first]->e_modelview, identity) << call;
        EXPECT_FALSE(begins[first]->e_blend) << call;
        const Emitted& turned = *begins[first + orange];
        EXPECT_TRUE(turned.e_blend) << call;
        EXPECT_NEAR(turned.e_modelview[0], 1.0f, 1e-5f) << call;  // cos 45 * sqrt 2
        EXPECT_NEAR(turned.e_modelview[1], 1.0f, 1e-5f) << call;  // sin 45 * sqrt 2
        EXPECT_NEAR(turned.e_modelview[4], -1.0f, 1e-5f) << call;
        EXPECT_NEAR(turned.e_modelview[10], 1.4142135f, 1e-5f) << call;
    }
    EXPECT_EQ(matrix(GL_MODELVIEW_MATRIX), identity);
    EXPECT_FALSE(enabled(GL_BLEND));
    EXPECT_EQ(texstate::binding(GL_BLEND_SRC_RGB), GL_ONE);
    EXPECT_EQ(texstate::binding(GL_BLEND_DST_RGB), GL_ONE);

    // The record form reads the offset from its first field alone.
    const auto stream = [](auto draw) {
        shapeEmitterVar.set(stateRecorder());
        emitted.clear();
        draw();
        shapeEmitterVar.set(glShapeEmitter());
        std::vector<std::array<float, 3>> values;
        for (const Emitted& e : emitted) values.push_back({e.e_a, e.e_b, e.e_c});
        return values;
    };
    EXPECT_EQ(stream([] {
                  renderCrossedStripesFrom(true, std::pair{0.6f, 99}, 0.2f);
              }),
              stream([] { renderCrossedStripes(true, 0.6f, 0.2f); }));

    // On screen, unturned: a pixel shows its orange stripe plus its (enlarged) cyan stripe.
    glClear(GL_COLOR_BUFFER_BIT);
    renderCrossedStripes(false, 0.0f, 0.0f);
    const auto bandAt = [](const std::vector<Band>& bands, float v) {
        for (const Band& band : bands) {
            if (band.band_start <= v && v < band.band_end) return band;
        }
        return Band{};
    };
    for (const std::array<int, 2> pixel : {std::array<int, 2>{37, 61}, std::array<int, 2>{250, 143}}) {
        const float x = -1.0f + 2.0f * (float(pixel[0]) + 0.5f) / float(glharness::windowWidth);
        const float y = -1.0f + 2.0f * (float(pixel[1]) + 0.5f) / float(glharness::windowHeight);
        const Band across = bandAt(orangeBands(), (y + 1.0f) / 2.0f);
        const Band down = bandAt(cyanBands(), (x / 1.4142135f + 1.0f) / 2.0f);
        std::array<int, 3> expected{};
        for (int c = 0; c < 3; ++c) {
            expected[c] = std::min(255, int(std::lround((across.band_colour[c] + down.band_colour[c]) * 255.0f)));
        }
        expectNear(glharness::readPixel(pixel[0], pixel[1]), expected, 2, "crossed");
    }
}

// ---- stripes and frames on screen ----

TEST_F(LightmapGl, StripesAndFramesLandWhereTheirStreamsSay) {
    // A stripe (0.25, 0.5) spans y from -0.5 to 0: rows 50 to 99 of 200.
    glClear(GL_COLOR_BUFFER_BIT);
    const Band stripe[] = {{0.25f, 0.5f, {1.0f, 0.0f, 0.0f}}};
    renderStripes(stripe);
    EXPECT_EQ(glharness::readPixel(160, 75), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(glharness::readPixel(160, 40), (Rgba{0, 0, 0, 0}));
    EXPECT_EQ(glharness::readPixel(160, 110), (Rgba{0, 0, 0, 0}));
    renderVerticalStripes(stripe);
    EXPECT_EQ(glharness::readPixel(100, 20), (Rgba{255, 0, 0, 255}));  // x from -0.5 to 0: columns 80 to 159

    // A frame from 0 to 0.5 leaves its centre hole open and reaches to about 0.49 on each axis.
    glClear(GL_COLOR_BUFFER_BIT);
    const Band frame[] = {{0.0f, 0.5f, {0.0f, 1.0f, 0.0f}}};
    renderSquareBands(frame);
    EXPECT_EQ(glharness::readPixel(160, 100), (Rgba{0, 0, 0, 0}));
    EXPECT_EQ(glharness::readPixel(160 + 64, 100), (Rgba{0, 255, 0, 255}));  // x = 0.4
    EXPECT_EQ(glharness::readPixel(160 + 64, 100 + 40), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(glharness::readPixel(160 + 85, 100), (Rgba{0, 0, 0, 0}));  // x = 0.53
}
