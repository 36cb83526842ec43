// Windows: the C runtime marks a standard stream the process was started without as open (with
// no handle behind it, so writes to it are dropped), and a file opened later never takes its
// number: there is nothing to stand in for.
#include "platform/StandardStreams.h"

void openMissingStandardStreams() {}

// Windows has no signal for a lost reader: the write fails by itself.
void ignoreLostReaders() {}
