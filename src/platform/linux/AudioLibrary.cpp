// On Linux the music player plays through our own SDL2 + Ogg Vorbis library, linked in.
#include "platform/AudioLibrary.h"

#include "platform/sdl/SdlAudio.h"

Slot<AudioLibrary> audioLibrary("audioLibrary", sdlAudioLibrary());

// Nothing to load: the library is part of the program.
void loadAudioLibrary() {}

void unloadAudioLibrary() {}
