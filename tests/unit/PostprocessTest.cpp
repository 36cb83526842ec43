// The chain's texts that need no GL: this system's check switch and the refusal of an empty list
// (the status line is FramebufferStatusLineTest.cpp's; the margins line's float form is
// showFloatAt's, TextFormTest.cpp's).
#include <gtest/gtest.h>

#include "Postprocess/Postprocess.h"
#include "platform/FramebufferCheck.h"

TEST(FramebufferStatusLine, ThisSystemRunsTheChainWithoutChecks) { EXPECT_FALSE(checksFramebuffers()); }

TEST(PostprocessingSteps, AnEmptyListEndsTheProcessWithTheFailureReport) {
    EXPECT_EXIT(doAllPostprocessingPrime(1, 2, {}), testing::ExitedWithCode(1),
                "Postprocess:\\(274,0\\)-\\(345,61\\)\\|function doAllPostprocessing'");
    EXPECT_EXIT(doAllPostprocessing({1, 2}, {}), testing::ExitedWithCode(1), "function doAllPostprocessing'");
}
