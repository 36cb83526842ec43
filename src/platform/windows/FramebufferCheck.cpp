// Windows: drivers there have refused framebuffer set-ups the others accept, so the chain
// reports an incomplete framebuffer with the label of the point that found it.
#include "platform/FramebufferCheck.h"

bool checksFramebuffers() { return true; }
