// The 8:5 fitting rule and the centred viewport, without GL.
#include <gtest/gtest.h>

#include "Framework/OpenGL/Viewport.h"

namespace {

struct FitCase {
    WindowSize window;
    WindowSize fitted;
    ViewportBox centred;
};

void PrintTo(const FitCase& c, std::ostream* os) { *os << c.window.px_width << "x" << c.window.px_height; }

class FittedSizeTable : public testing::TestWithParam<FitCase> {};

TEST_P(FittedSizeTable, FitsTheLargest8to5RectangleAndCentresIt) {
    const FitCase& c = GetParam();
    EXPECT_EQ(fittedSizeOf(c.window), c.fitted);
    EXPECT_EQ(centredViewportOf(c.window), c.centred);
}

INSTANTIATE_TEST_SUITE_P(Windows, FittedSizeTable,
                         testing::Values(
                             // Exactly 8:5: the whole window.
                             FitCase{{1680, 1050}, {1680, 1050}, {0, 0, 1680, 1050}},
                             // Wider: bars of 96 pixels left and right.
                             FitCase{{1920, 1080}, {1728, 1080}, {96, 0, 1728, 1080}},
                             // 768 x 1.6 = 1228.8; the odd leftover puts 68 pixels left and 69 right.
                             FitCase{{1366, 768}, {1229, 768}, {68, 0, 1229, 768}},
                             // Taller: bars of 112 pixels at the bottom and the top.
                             FitCase{{1280, 1024}, {1280, 800}, {0, 112, 1280, 800}},
                             FitCase{{1024, 768}, {1024, 640}, {0, 64, 1024, 640}},
                             // W / 1.6 ties at k + 0.5 when W leaves 4 modulo 8: rounded to the even neighbour.
                             FitCase{{1292, 2000}, {1292, 808}, {0, 596, 1292, 808}},
                             FitCase{{1284, 2000}, {1284, 802}, {0, 599, 1284, 802}},
                             FitCase{{12, 100}, {12, 8}, {0, 46, 12, 8}}, FitCase{{20, 100}, {20, 12}, {0, 44, 20, 12}},
                             // No area: an empty viewport, whichever side is zero.
                             FitCase{{0, 0}, {0, 0}, {0, 0, 0, 0}}, FitCase{{0, 600}, {0, 0}, {0, 300, 0, 0}},
                             FitCase{{800, 0}, {0, 0}, {400, 0, 0, 0}}));

TEST(FittedSize, ReadsTheWindowSlotOnEveryCallInTheCallersNumberType) {
    windowSizeVar.set({1920, 1080});
    EXPECT_EQ(fittedSize(), (WindowSize{1728, 1080}));
    EXPECT_EQ(fittedSize<float>(), (PixelSize<float>{1728.0f, 1080.0f}));
    EXPECT_EQ(windowSizeAs<double>(), (PixelSize<double>{1920.0, 1080.0}));
    // A reshape between two frames: the very next call sees the new size.
    windowSizeVar.set({1280, 1024});
    EXPECT_EQ(fittedSize(), (WindowSize{1280, 800}));
    const auto [size, aspect] = fittedSizeWithAspect<long, float>();
    EXPECT_EQ(size, (PixelSize<long>{1280, 800}));
    EXPECT_EQ(aspect, 1.6f);
    EXPECT_EQ(aspectRatioAs<double>(), 1.6);
}

}  // namespace
