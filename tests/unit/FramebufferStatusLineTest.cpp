// The labelled framebuffer status line for every status. The Windows build, whose chain prints it,
// runs this file too.
#include <gtest/gtest.h>

#include "Postprocess/Postprocess.h"

// The line is the label, one space, then the status name. An incomplete status adds its reason as
// a second word, and a complete framebuffer gives an empty line.
TEST(FramebufferStatusLine, LabelSpaceAndTheStatusText) {
    struct Case {
        GLenum status;
        const char* line;
    };
    // The last three statuses are printed as their enum values in decimal: the two named ones and
    // a failed query's 0.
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
    // Every case uses the same label, so only the status part changes between rows.
    for (const Case& c : cases) EXPECT_EQ(framebufferStatusLine("doAllPostprocessing/many", c.status), c.line);
    // The label is copied as given.
    EXPECT_EQ(framebufferStatusLine("renderWithPostprocess1", GL_FRAMEBUFFER_UNSUPPORTED_EXT),
              "renderWithPostprocess1 FramebufferUnsupported");
    // An empty label still keeps the separating space.
    EXPECT_EQ(framebufferStatusLine("", GL_FRAMEBUFFER_UNSUPPORTED_EXT), " FramebufferUnsupported");
}
