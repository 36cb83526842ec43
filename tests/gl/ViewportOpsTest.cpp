// The viewport operations on the GL context: viewport and scissor state for given window sizes.
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "Framework/OpenGL/Viewport.h"
#include "GlHarness.h"

namespace {

// One case: the window size to publish, the operation to run, the viewport it must leave, and
// whether the scissor test must end up enabled.
struct ViewportCase {
    const char* name;
    WindowSize window;
    std::function<void()> operation;
    std::array<GLint, 4> viewport;
    bool scissor;
    std::array<GLint, 4> scissorBox;  // checked when the scissor test is on
};

// gtest calls this to describe a failing parameter by name and window size instead of dumping its
// bytes.
void PrintTo(const ViewportCase& c, std::ostream* os) {
    *os << c.name << " in " << c.window.px_width << "x" << c.window.px_height;
}

class ViewportOps : public testing::TestWithParam<ViewportCase> {};

// Scissor starts enabled with a 1 x 1 box, so an operation that should disable it, or set a box,
// is seen doing so.
TEST_P(ViewportOps, SetViewportAndScissorState) {
    const ViewportCase& c = GetParam();
    glharness::resetGlState();
    windowSizeVar.set(c.window);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
    c.operation();
    std::array<GLint, 4> viewport{};
    glGetIntegerv(GL_VIEWPORT, viewport.data());
    EXPECT_EQ(viewport, c.viewport);
    EXPECT_EQ(glIsEnabled(GL_SCISSOR_TEST), c.scissor ? GL_TRUE : GL_FALSE);
    if (c.scissor) {
        std::array<GLint, 4> box{};
        glGetIntegerv(GL_SCISSOR_BOX, box.data());
        EXPECT_EQ(box, c.scissorBox);
    }
    glDisable(GL_SCISSOR_TEST);
    // Restores the default state so later parameters and suites do not inherit this case's
    // viewport.
    glharness::resetGlState();
}

// The expected boxes follow a 16:10 fit. 1080 * 1.6 = 1728 wide, centred at (1920 - 1728) / 2 =
// 96. 768 * 1.6 = 1228.8 rounds to 1229, and the 137 px left over gives x = 68. 1280 / 1.6 = 800
// tall, leaving y = 112.
INSTANTIATE_TEST_SUITE_P(
    Operations, ViewportOps,
    testing::Values(
        ViewportCase{"CentredWide",
                     {1920, 1080},
                     [] {
                         setViewportCentered({1920, 1080});
                     },
                     {96, 0, 1728, 1080},
                     false,
                     {}},
        ViewportCase{"ResetOddLeftover", {1366, 768}, resetViewport, {68, 0, 1229, 768}, false, {}},
        ViewportCase{"ResetTall", {1280, 1024}, resetViewport, {0, 112, 1280, 800}, false, {}},
        ViewportCase{"FittedAtOrigin", {1920, 1080}, setViewportFitted, {0, 0, 1728, 1080}, false, {}},
        ViewportCase{"Full", {1366, 768}, setViewportFull, {0, 0, 1366, 768}, false, {}},
        ViewportCase{
            "ScissorLetterbox", {1280, 1024}, setScissorLetterbox, {0, 0, 1280, 1024}, true, {0, 112, 1280, 800}},
        ViewportCase{
            "ScissorLetterboxWide", {1366, 768}, setScissorLetterbox, {0, 0, 1366, 768}, true, {68, 0, 1229, 768}}),
    [](const testing::TestParamInfo<ViewportCase>& info) { return info.param.name; });

}  // namespace
