// The small-shape grids and the filled ellipse through the real GL calls: what they draw lands
// where their streams say, in the cell colours, and the current colour is left at the last cell's.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "LightmapGl.h"
#include "Postprocess/Lightmaps/SmallShapes.h"

using namespace lightmapgl;
using glharness::matrix;
using glharness::Rgba;

TEST_F(ShapeDrawing, GridCellsLandInTheirColumnsAndRows) {
    // 2 x 2 squares over the whole viewport (identity matrices): (0,0) lower left, (1,0) lower right.
    const std::vector<ShapeCell<RgbTriple>> cells = {
        {{1, 0, 0}, 1.0f}, {{0, 1, 0}, 1.0f}, {{0, 0, 1}, 1.0f}, {{1, 1, 0}, 1.0f}};
    renderSmallShapes(RgbColorSpace{}, SmallShape::SmallSquare, ShapeGrid<RgbTriple>({0, 0, 1, 1}, cells));
    EXPECT_EQ(glharness::readPixel(80, 50), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(glharness::readPixel(80, 150), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(glharness::readPixel(240, 50), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(glharness::readPixel(240, 150), (Rgba{255, 255, 0, 255}));
    std::array<GLfloat, 4> current{};
    glGetFloatv(GL_CURRENT_COLOR, current.data());
    EXPECT_EQ(current, (std::array<GLfloat, 4>{1, 1, 0, 1}));

    // Half-size disks leave the cell corners clear.
    glClear(GL_COLOR_BUFFER_BIT);
    const std::vector<ShapeCell<HslColour>> disks(4, {{0.0f, 1.0f, 0.5f}, 0.5f});
    renderSmallShapes(HslColorSpace{}, SmallShape::SmallDisk, ShapeGrid<HslColour>({0, 0, 1, 1}, disks));
    EXPECT_EQ(glharness::readPixel(80, 50), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(glharness::readPixel(2, 2), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(glharness::readPixel(158, 98), (Rgba{0, 0, 0, 255}));
}

TEST_F(ShapeDrawing, ADiskFillsItsEllipseOnly) {
    glColor3f(1, 1, 1);
    renderDisk(0.0f, 0.0f, 0.5f, 0.25f);
    EXPECT_EQ(glharness::readPixel(160, 100), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(glharness::readPixel(160 + 75, 100), (Rgba{255, 255, 255, 255}));  // 0.47 of the half-width
    EXPECT_EQ(glharness::readPixel(160 + 85, 100), (Rgba{0, 0, 0, 255}));        // beyond rx
    EXPECT_EQ(glharness::readPixel(160, 100 + 28), (Rgba{0, 0, 0, 255}));        // beyond ry
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}
