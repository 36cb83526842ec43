// The harness itself: a context is current and the back buffer reads back what was drawn.
#include <gtest/gtest.h>

#include "GlHarness.h"

TEST(GlHarness, ClearColourReadsBackFromTheBackBuffer) {
    glharness::resetGlState();
    GLint alphaBits = 0;
    glGetIntegerv(GL_ALPHA_BITS, &alphaBits);
    EXPECT_GE(alphaBits, 8) << "the harness needs an alpha visual (24-bit Xvfb screen)";
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(glharness::readPixel(0, 0), (glharness::Rgba{255, 0, 0, 255}));
    EXPECT_EQ(glharness::readPixel(glharness::windowWidth - 1, glharness::windowHeight - 1),
              (glharness::Rgba{255, 0, 0, 255}));
}
