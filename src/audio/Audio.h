// The music player and the program's one clock: a thin layer over the audio library's table
// (platform/AudioLibrary.h) that opens the output, plays the looping music and answers its position.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/Slot.h"
#include "platform/AudioLibrary.h"

// ---- process-wide state (0 at program start; only the operations below write it) ----
extern Slot<AudioHandle> musicStream;            // the music stream; 0 until a load stores its result
extern Slot<int> deviceCount;                    // output devices counted by audioCheckVersion
extern Slot<int> latencyFrames;                  // half the update period in 44100 Hz frames, added to positions
extern Slot<int> streamLengthMs;                 // length of the loaded music, whole ms
extern Slot<int> audioErrorCode;                 // the library's code after the last failed init or load
extern Slot<float> bufferMs;                     // the library's playback buffer, ms
extern Slot<float> updatePeriodMs;               // the library's update period, ms
extern Slot<float> musicValueVar;                // holds 0.0; nothing writes it
extern Slot<std::string> audioFailureReasonVar;  // why the last init or load failed ("" until one does)
extern Slot<bool> audioOutputOpenVar;            // true from a successful audioInit until audioShutdown
extern Slot<std::string> musicSourceVar;         // how a failure names the loaded music ("" before a load)

// ---- the layer: int results are 1 on success, 0 on failure ----

// Checks for library version 2.3 and counts the output devices; 0 (no count) on another version.
int audioCheckVersion();
// Output devices counted by audioCheckVersion (0 before it).
int audioDeviceCount();
// Description of an output device (1 = the system default); "" when the library has none.
const char* audioDeviceDescription(int device);
// Opens an output device at 44100 Hz and takes half its update period as the clock's lead. From
// then on, however the process ends, audioShutdown runs before anything the output uses is freed.
int audioInit(int device);
// Loads the music stream from a file, looping.
int musicLoadFile(const char* path);
// Loads the music stream from an Ogg Vorbis file held in memory (lengthBytes > 0), looping.
int musicLoadMemory(const void* address, std::uint32_t lengthBytes);
// Starts the music, or resumes it after a pause; the library's result.
int musicPlay();
// Pauses the music, keeping its position; the library's result.
int musicPause();
// The clock: milliseconds from the start of the music, latency lead included. Music that fails to
// decode part way (the library decodes ahead of the output) ends the run here: every position
// query raises the failure, worded as a failed load, as a data error.
float musicPositionMs();
// The clock truncated to whole milliseconds.
int musicPositionMsInt();
// Whole seconds of the music position.
float musicPositionSeconds();
// The position in beats at 170 beats per minute from the start of the music.
float musicPositionBeats();
// The position in 44100 Hz frames, latency lead included.
std::int32_t musicPositionFrames();
// Length of the loaded music in whole milliseconds.
int musicLengthMs();
// Moves playback to a millisecond of the music (no latency correction); the library's result.
int musicSetPositionMs(int ms);
// Sets the music's volume 0..100, keeping its frequency and pan; the library's result.
int musicSetChannelVolume(int volume);
// Sets the output volume from 0..1 (clamped, rounded to whole percent); the library's result.
int audioSetMasterVolume(float volume);
// Frees the music stream (when one was loaded) and the output device; BASS_Free's result.
int audioShutdown();

// Why the last failed audioInit, musicLoadFile or musicLoadMemory failed, as one line naming the
// device or file, the library's error code and its text; "" while none has failed.
std::string audioFailureReason();

// ---- program-side forms ----

// Device numbers 1 .. audioDeviceCount() (empty when there are none).
std::vector<int> audioDevices();
// Loads the music stream from a path given as text; true when the stream was created.
bool loadMusicFile(std::string_view path);
// Loads the music a run plays until endMs (ms of music): false, with audioFailureReason() saying
// why in one line, when the path is not a regular file (nothing is opened then), the library
// refuses it, or the music ends before endMs.
bool loadRunMusic(std::string_view path, double endMs);
// Milliseconds from beat 0 (music position 1000 ms); negative before it.
float musicTime();
// Whole milliseconds from beat 0.
int musicTimeInt();
// The content of musicValueVar.
float musicValue();
// musicValue rounded to the nearest whole number, halves to even.
int musicValueRounded();
// musicValue times 0.001.
float musicValueScaled();

// The layer's operations whose results the program reads as booleans or text.
namespace audio {
// audioCheckVersion's result as a boolean.
bool audioCheckVersion();
// audioInit's result as a boolean.
bool audioInit(int device);
// musicLoadMemory's result as a boolean.
bool musicLoadMemory(const void* address, std::uint32_t lengthBytes);
// The device's description as text ("" when it has none).
std::string audioDeviceDescription(int device);
}  // namespace audio
