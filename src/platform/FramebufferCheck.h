// Whether this system's build checks the post-processing framebuffer for completeness: each
// platform answers with its own constant form.
#pragma once

// True when the chain checks the bound framebuffer at its attachment points and prints a
// labelled line for an incomplete one; false where an incomplete framebuffer simply draws nothing.
bool checksFramebuffers();
