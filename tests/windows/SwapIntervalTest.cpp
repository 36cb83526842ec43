// Vertical sync through WGL: the extension function is called with interval 1 and nothing is
// said; without it, one line and nothing else.
#include <gtest/gtest.h>

#include "platform/windows/SwapInterval.h"

namespace {

struct SwapCalls {
    int sc_calls = 0;
    int sc_interval = -1;
};
SwapCalls swapCalls;

BOOL WINAPI fakeSwapInterval(int interval) {
    ++swapCalls.sc_calls;
    swapCalls.sc_interval = interval;
    return FALSE;  // a refusal is not reported either
}

TEST(SwapInterval, TheExtensionIsAskedForIntervalOneWithoutAWord) {
    swapCalls = {};
    testing::internal::CaptureStdout();
    setSwapIntervalThrough(fakeSwapInterval);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(swapCalls.sc_calls, 1);
    EXPECT_EQ(swapCalls.sc_interval, 1);
}

TEST(SwapInterval, WithoutTheExtensionOneLineSaysSo) {
    testing::internal::CaptureStdout();
    setSwapIntervalThrough(nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "wglSwapInterval not supported :(\n");
}

}  // namespace
