// The chain's texts that need no GL: the float form of the margins line, this system's check
// switch and the refusal of an empty list (the status line is FramebufferStatusLineTest.cpp's).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Postprocess/Postprocess.h"
#include "platform/FramebufferCheck.h"

// Framebuffer checks are switched off on this system.
TEST(FramebufferStatusLine, ThisSystemRunsTheChainWithoutChecks) { EXPECT_FALSE(checksFramebuffers()); }

// Going by the cases, values from 0.1 up to just below 1e7 print in plain form and all others in
// e-notation. Each keeps a digit after the point and uses the fewest digits that read back as the
// same float. So 0.05 becomes 5.0e-2, while 0.1 stays 0.1.
TEST(ShowFloat, ShortestRoundTripInPlainOrScientificForm) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {0.0f, "0.0"},
        {-0.0f, "-0.0"},
        {0.25f, "0.25"},
        {0.1f, "0.1"},
        {1.0f, "1.0"},
        {123.5f, "123.5"},
        {9999999.0f, "9999999.0"},
        {1.0e7f, "1.0e7"},
        {1.5e10f, "1.5e10"},
        {0.05f, "5.0e-2"},
        {0.099999994f, "9.9999994e-2"},
        {1.0f / 12.0f, "8.3333336e-2"},
        {-0.5f, "-0.5"},
        {-0.001f, "-1.0e-3"},
        {std::numeric_limits<float>::denorm_min(), "1.0e-45"},
        {std::numeric_limits<float>::max(), "3.4028235e38"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
        {std::nanf(""), "NaN"},
    };
    for (const Case& c : cases) EXPECT_EQ(showFloat(c.value), c.text) << c.text;
}

TEST(PostprocessingSteps, AnEmptyListEndsTheProcessWithTheFailureReport) {
    // An empty step list makes both entry points end the process with exit code 1.
    EXPECT_EXIT(doAllPostprocessingPrime(1, 2, {}), testing::ExitedWithCode(1),
                "Postprocess:\\(274,0\\)-\\(345,61\\)\\|function doAllPostprocessing'");
    // This second check matches only the tail of the message.
    EXPECT_EXIT(doAllPostprocessing({1, 2}, {}), testing::ExitedWithCode(1), "function doAllPostprocessing'");
}
