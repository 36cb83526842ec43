// macOS: the BASS library linked from the executable's directory. Not built yet: the table stays
// empty and the first audio call says so instead of failing silently.
#include "platform/AudioLibrary.h"

#include "base/Error.h"

Slot<AudioLibrary> audioLibrary("audioLibrary");

void loadAudioLibrary() {
    if (!audioLibrary.isFilled()) throw DemoError("audio library: linking BASS on macOS is not built yet");
}

void unloadAudioLibrary() {}
