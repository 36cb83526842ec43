// Our own audio library: Ogg Vorbis music played through SDL2's audio output while it is decoded
// a few seconds ahead of it, offering the entry points the music player calls (see
// platform/AudioLibrary.h).
#pragma once

#include <cstdint>

#include "platform/AudioLibrary.h"

// Version word of this library: 2.3 in the high 16 bits, our own revision below.
inline constexpr std::uint32_t sdlAudioVersion = 0x02030001;

// What BASS_ErrorGetCode answers after a failed call (ok after a successful one).
enum class AudioError : int {
    ok = 0,
    noOutput = 1,            // SDL's audio output cannot start at all
    deviceInvalid = 2,       // no output device of that number
    deviceOpen = 3,          // SDL could not open the device
    notInitialized = 4,      // no device is open
    alreadyInitialized = 5,  // a device is open already
    illegalParameter = 6,    // an argument out of range or not supported here
    fileOpen = 7,            // the file cannot be opened or read
    fileFormat = 8,          // not Ogg Vorbis, or damaged
    sampleFormat = 9,        // Ogg Vorbis, but not 44100 Hz two-channel
    tooLong = 10,            // more music than the library keeps in memory
    handleInvalid = 11,      // no stream of that handle
    positionInvalid = 12,    // a position past the stream's end
    notPlaying = 13,         // pausing a stream that does not play
    notAvailable = 14,       // an option this library cannot honour
    outOfMemory = 15,        // memory ran out inside the call
    threadRefused = 16,      // the system refused the stream's decoder thread
    unknown = -1,            // anything else that went wrong inside the call
};

// The table of this library's entry points, lastErrorText included.
AudioLibrary sdlAudioLibrary();

// Stops every stream's decoding before this frame until it is called again (the output then
// meets music not decoded yet); the largest value, the default, holds nothing back.
void sdlHoldDecoding(std::uint64_t frame);

// Decodes the stream's music to its end now, however far ahead of the output, and answers how
// that ended: ok, the failure every later request on the stream answers, or handleInvalid for no
// stream. A hold before the end waits for ever.
AudioError sdlDecodeWhole(AudioHandle handle);
