// Linux: the post-processing chain runs without completeness checks.
#include "platform/FramebufferCheck.h"

bool checksFramebuffers() { return false; }
