// The chain's texts that need no GL: the labelled framebuffer status line for every status, the
// float form of the margins line, this system's check switch and the refusal of an empty list.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Postprocess/Postprocess.h"
#include "platform/FramebufferCheck.h"

TEST(FramebufferStatusLine, LabelSpaceAndTheStatusText) {
    struct Case {
        GLenum status;
        const char* line;
    };
    const Case cases[] = {
        {GL_FRAMEBUFFER_COMPLETE_EXT, ""},
        {GL_FRAMEBUFFER_UNSUPPORTED_EXT, "doAllPostprocessing/many FramebufferUnsupported"},
        {GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT_EXT,
         "doAllPostprocessing/many FramebufferIncomplete IncompleteAttachment"},
        {GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT_EXT,
         "doAllPostprocessing/many FramebufferIncomplete IncompleteMissingAttachment"},
        {GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS_EXT,
         "doAllPostprocessing/many FramebufferIncomplete IncompleteDimensions"},
        {GL_FRAMEBUFFER_INCOMPLETE_FORMATS_EXT, "doAllPostprocessing/many FramebufferIncomplete IncompleteFormats"},
        {GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER_EXT,
         "doAllPostprocessing/many FramebufferIncomplete IncompleteDrawBuffer"},
        {GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER_EXT,
         "doAllPostprocessing/many FramebufferIncomplete IncompleteReadBuffer"},
        // Statuses outside that list, and the 0 of a failed query, are written as their number.
        {GL_FRAMEBUFFER_INCOMPLETE_MULTISAMPLE, "doAllPostprocessing/many 36182"},
        {GL_FRAMEBUFFER_UNDEFINED, "doAllPostprocessing/many 33305"},
        {0, "doAllPostprocessing/many 0"},
    };
    for (const Case& c : cases) EXPECT_EQ(framebufferStatusLine("doAllPostprocessing/many", c.status), c.line);
    EXPECT_EQ(framebufferStatusLine("renderWithPostprocess1", GL_FRAMEBUFFER_UNSUPPORTED_EXT),
              "renderWithPostprocess1 FramebufferUnsupported");
    EXPECT_EQ(framebufferStatusLine("", GL_FRAMEBUFFER_UNSUPPORTED_EXT), " FramebufferUnsupported");
}

TEST(FramebufferStatusLine, ThisSystemRunsTheChainWithoutChecks) { EXPECT_FALSE(checksFramebuffers()); }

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
    EXPECT_EXIT(doAllPostprocessingPrime(1, 2, {}), testing::ExitedWithCode(1),
                "Postprocess:\\(274,0\\)-\\(345,61\\)\\|function doAllPostprocessing'");
    EXPECT_EXIT(doAllPostprocessing({1, 2}, {}), testing::ExitedWithCode(1), "function doAllPostprocessing'");
}
