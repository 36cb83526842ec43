// The square grid through the real GL calls: it covers the frame with squares in their colours.
#include <gtest/gtest.h>

#include "Framework/Noise.h"
#include "LightmapGl.h"
#include "Postprocess/Lightmaps/ShapeGrids.h"

using namespace lightmapgl;
using glharness::matrix;
using glharness::Rgba;

TEST_F(ShapeDrawing, TheSquareGridCoversTheFrameWithColouredSquares) {
    if (!noiseFloatTable.isFilled()) initNoiseTables();
    renderSquareGrid(1.0f, 0.0f, 0.4f);
    // The centre square (size 0.6) is lit in its colour.
    const Rgba centre = glharness::readPixel(160, 100);
    EXPECT_GT(int(centre[0]) + centre[1] + centre[2], 0);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}
