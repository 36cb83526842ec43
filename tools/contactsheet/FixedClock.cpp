// The still clock: a stand-in audio library answered from one slot holding the byte position.
#include "FixedClock.h"

#include <cmath>
#include <cstdint>

#include "audio/Audio.h"
#include "audio/BeatClock.h"
#include "base/Slot.h"

namespace {

// Byte position of the still stream (16-bit stereo frames, 4 bytes each).
Slot<std::uint64_t> stillPositionBytes("stillPositionBytes", 0);

constexpr AudioHandle stillStream = 1;

}  // namespace

AudioLibrary fixedClockLibrary() {
    AudioLibrary table{};
    table.BASS_GetVersion = [] { return std::uint32_t{0x02030000}; };
    table.BASS_GetDeviceDescription = [](int device) -> const char* {
        return device == 1 ? "still clock (no sound)" : nullptr;
    };
    table.BASS_Init = [](int, std::uint32_t, std::uint32_t, void*, void*) { return 1; };
    table.BASS_Free = [] { return 1; };
    table.BASS_SetDevice = [](std::uint32_t) { return 1; };
    table.BASS_Start = [] { return 1; };
    table.BASS_Stop = [] { return 1; };
    table.BASS_Pause = [] { return 1; };
    table.BASS_SetConfig = [](std::uint32_t, std::uint32_t) { return 1; };
    // No update period: the clock has no latency lead, so a position is exactly its frames.
    table.BASS_GetConfig = [](std::uint32_t) { return std::uint32_t{0}; };
    table.BASS_ErrorGetCode = [] { return 0; };
    table.BASS_SetVolume = [](std::uint32_t) { return 1; };
    table.BASS_StreamCreateFile = [](int, const void*, std::uint32_t, std::uint32_t, std::uint32_t) {
        return stillStream;
    };
    table.BASS_StreamFree = [](AudioHandle) { return 1; };
    // Four minutes of music.
    table.BASS_ChannelGetLength = [](AudioHandle) { return std::uint64_t{240} * 44100 * 4; };
    table.BASS_ChannelBytes2Seconds = [](AudioHandle, std::uint64_t bytes) {
        return static_cast<float>(static_cast<double>(bytes) / (44100.0 * 4.0));
    };
    table.BASS_ChannelPlay = [](AudioHandle, int) { return 1; };
    table.BASS_ChannelPause = [](AudioHandle) { return 1; };
    table.BASS_ChannelGetPosition = [](AudioHandle) { return stillPositionBytes.get(); };
    table.BASS_ChannelSetPosition = [](AudioHandle, std::uint64_t bytes) {
        stillPositionBytes.set(bytes);
        return 1;
    };
    table.BASS_ChannelGetAttributes = [](AudioHandle, std::uint32_t* frequency, std::uint32_t* volume, int* pan) {
        if (frequency != nullptr) *frequency = 44100;
        if (volume != nullptr) *volume = 100;
        if (pan != nullptr) *pan = 0;
        return 1;
    };
    table.BASS_ChannelSetAttributes = [](AudioHandle, int, int, int) { return 1; };
    table.lastErrorText = nullptr;
    return table;
}

void installFixedClock() { audioLibrary.set(fixedClockLibrary()); }

float setClockToBeat(float beat) {
    const float target = beat - partTimeOffsetBeats;
    const double ms = positionMsOfBeatExact(beat);
    // Start a little early and step one frame at a time: the first frame whose single-precision
    // part time reaches the target is the one the timeline treats as that beat.
    auto frames = static_cast<std::int64_t>(std::floor(ms * 44.1)) - 4;
    if (frames < 0) frames = 0;
    for (;; ++frames) {
        stillPositionBytes.set(static_cast<std::uint64_t>(frames) * 4);
        const float x = readMusicClock().mc_partX;
        if (x >= target) return x;
    }
}
