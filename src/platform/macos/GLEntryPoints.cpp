// The system's GL library exports every entry point the production uses: nothing to resolve.
#include "platform/GLEntryPoints.h"

std::string loadGlEntryPoints() { return {}; }
