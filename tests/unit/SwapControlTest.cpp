// Which GLX swap-control extension sets vertical sync.
#include <gtest/gtest.h>

#include "platform/linux/SwapInterval.h"

namespace {

// Priority decides, not list order: EXT wins even when it is listed last, then MESA, then SGI.
// Only exact names count, so the "_tear" variant alone gives Unavailable, as does an empty list.
TEST(SwapControl, PrefersExtThenMesaThenSgi) {
    EXPECT_EQ(swapControlFor({"GLX_SGI_swap_control", "GLX_MESA_swap_control", "GLX_EXT_swap_control"}),
              SwapControl::Ext);
    EXPECT_EQ(swapControlFor({"GLX_SGI_swap_control", "GLX_MESA_swap_control"}), SwapControl::Mesa);
    EXPECT_EQ(swapControlFor({"GLX_ARB_multisample", "GLX_SGI_swap_control"}), SwapControl::Sgi);
    EXPECT_EQ(swapControlFor({"GLX_EXT_swap_control_tear", "GLX_MESA_query_renderer"}), SwapControl::Unavailable);
    EXPECT_EQ(swapControlFor({}), SwapControl::Unavailable);
}

}  // namespace
