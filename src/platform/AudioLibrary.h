// The audio library the music player calls, as one table of entry points: the platform fills it
// (our SDL2 + Ogg Vorbis library here, a run-time loaded library elsewhere) and tests put a fake in.
#pragma once

#include <cstdint>

#include "base/Slot.h"

// The library's own calling convention where the platform has more than one.
#if defined(_WIN32)
#define AUDIO_LIBRARY_CALL __stdcall
#else
#define AUDIO_LIBRARY_CALL
#endif

// A stream handle of the library; 0 is no stream.
using AudioHandle = std::uint32_t;

// Configuration options of GetConfig/SetConfig: values in ms.
inline constexpr std::uint32_t audioConfigBufferMs = 0;
inline constexpr std::uint32_t audioConfigUpdatePeriodMs = 1;
// Stream flag: play the stream in a loop.
inline constexpr std::uint32_t audioStreamLoop = 4;
// What BASS_ChannelGetPosition answers (BASS's -1) when the stream cannot play on: its music
// failed to decode part way.
inline constexpr std::uint64_t audioPositionFailed = ~std::uint64_t{0};

// The library's entry points. Functions answering int answer non-zero on success; after a failure
// BASS_ErrorGetCode gives the reason's code. Byte counts are of 16-bit stereo frames (4 bytes).
struct AudioLibrary {
    // Version word: high 16 bits 0x0203.
    std::uint32_t(AUDIO_LIBRARY_CALL* BASS_GetVersion)();
    // Description of output device 1, 2, ...; null past the last device.
    const char*(AUDIO_LIBRARY_CALL* BASS_GetDeviceDescription)(int device);
    // Opens an output device at the given rate (Hz); window and clsid have no meaning here.
    int(AUDIO_LIBRARY_CALL* BASS_Init)(int device, std::uint32_t frequency, std::uint32_t flags, void* window,
                                       void* clsid);
    // Closes the output device and frees every stream.
    int(AUDIO_LIBRARY_CALL* BASS_Free)();
    // Makes an opened device current.
    int(AUDIO_LIBRARY_CALL* BASS_SetDevice)(std::uint32_t device);
    // Resumes, stops (pauses) and pauses the whole output.
    int(AUDIO_LIBRARY_CALL* BASS_Start)();
    int(AUDIO_LIBRARY_CALL* BASS_Stop)();
    int(AUDIO_LIBRARY_CALL* BASS_Pause)();
    // Sets and reads a configuration option (ms).
    int(AUDIO_LIBRARY_CALL* BASS_SetConfig)(std::uint32_t option, std::uint32_t value);
    std::uint32_t(AUDIO_LIBRARY_CALL* BASS_GetConfig)(std::uint32_t option);
    // Code of the last call's error (0: none).
    int(AUDIO_LIBRARY_CALL* BASS_ErrorGetCode)();
    // Output volume 0..100.
    int(AUDIO_LIBRARY_CALL* BASS_SetVolume)(std::uint32_t volume);
    // A stream from a file (memory 0: file is a path) or a memory block (memory 1: file is its
    // address; length must be given); offset and length in bytes, 0 length = to the end.
    AudioHandle(AUDIO_LIBRARY_CALL* BASS_StreamCreateFile)(int memory, const void* file, std::uint32_t offset,
                                                           std::uint32_t length, std::uint32_t flags);
    int(AUDIO_LIBRARY_CALL* BASS_StreamFree)(AudioHandle handle);
    // Stream length in bytes, and a byte count in seconds.
    std::uint64_t(AUDIO_LIBRARY_CALL* BASS_ChannelGetLength)(AudioHandle handle);
    float(AUDIO_LIBRARY_CALL* BASS_ChannelBytes2Seconds)(AudioHandle handle, std::uint64_t bytes);
    // Starts or resumes a stream (restart non-zero: from the start); pauses it keeping its position.
    int(AUDIO_LIBRARY_CALL* BASS_ChannelPlay)(AudioHandle handle, int restart);
    int(AUDIO_LIBRARY_CALL* BASS_ChannelPause)(AudioHandle handle);
    // Playback position in bytes of the decoded stream (audioPositionFailed, with the error set,
    // once its music failed to decode part way); moving it.
    std::uint64_t(AUDIO_LIBRARY_CALL* BASS_ChannelGetPosition)(AudioHandle handle);
    int(AUDIO_LIBRARY_CALL* BASS_ChannelSetPosition)(AudioHandle handle, std::uint64_t bytes);
    // Frequency (Hz), volume 0..100 and pan -100..100 of a stream; null out-pointers are skipped.
    int(AUDIO_LIBRARY_CALL* BASS_ChannelGetAttributes)(AudioHandle handle, std::uint32_t* frequency,
                                                       std::uint32_t* volume, int* pan);
    int(AUDIO_LIBRARY_CALL* BASS_ChannelSetAttributes)(AudioHandle handle, int frequency, int volume, int pan);
    // Our addition, not one of the library's own names: a readable line for the last error, or
    // null when the library offers none (a table filled from another library leaves it null).
    const char*(AUDIO_LIBRARY_CALL* lastErrorText)();
};

// Hands each of the library's 22 entry points to visit(name, field) in the order a run-time
// loader binds them; lastErrorText, our own addition, is not among them.
template <typename Visit>
void forEachAudioEntryPoint(AudioLibrary& library, Visit&& visit) {
    visit("BASS_SetDevice", library.BASS_SetDevice);
    visit("BASS_Free", library.BASS_Free);
    visit("BASS_Start", library.BASS_Start);
    visit("BASS_Stop", library.BASS_Stop);
    visit("BASS_Pause", library.BASS_Pause);
    visit("BASS_SetConfig", library.BASS_SetConfig);
    visit("BASS_GetConfig", library.BASS_GetConfig);
    visit("BASS_GetVersion", library.BASS_GetVersion);
    visit("BASS_GetDeviceDescription", library.BASS_GetDeviceDescription);
    visit("BASS_Init", library.BASS_Init);
    visit("BASS_StreamCreateFile", library.BASS_StreamCreateFile);
    visit("BASS_StreamFree", library.BASS_StreamFree);
    visit("BASS_ChannelBytes2Seconds", library.BASS_ChannelBytes2Seconds);
    visit("BASS_ChannelGetLength", library.BASS_ChannelGetLength);
    visit("BASS_ChannelSetPosition", library.BASS_ChannelSetPosition);
    visit("BASS_ChannelGetPosition", library.BASS_ChannelGetPosition);
    visit("BASS_ChannelPlay", library.BASS_ChannelPlay);
    visit("BASS_ChannelPause", library.BASS_ChannelPause);
    visit("BASS_ErrorGetCode", library.BASS_ErrorGetCode);
    visit("BASS_SetVolume", library.BASS_SetVolume);
    visit("BASS_ChannelSetAttributes", library.BASS_ChannelSetAttributes);
    visit("BASS_ChannelGetAttributes", library.BASS_ChannelGetAttributes);
}

// The table the music player calls through: the platform's library from program start; tests
// replace it whole with `audioLibrary.set(fake)`.
extern Slot<AudioLibrary> audioLibrary;

// Makes the platform's library ready before its first use: the first step of audioCheckVersion.
void loadAudioLibrary();
// Lets the platform's library go after audioShutdown has freed the device.
void unloadAudioLibrary();
