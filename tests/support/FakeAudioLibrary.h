// A stand-in audio library for tests: every call is logged as one line ("BASS_Init(1,44100,0,0,0)")
// and answered from the fields of `fakeAudio()`. `useFakeAudio()` puts it under the music player
// and sets the player's state back to program start; set fa_positionBytes to drive the clock;
// `usePlatformAudio()` puts the platform's library back.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "audio/Audio.h"
#include "platform/AudioLibrary.h"

// The answers the fake's calls give and the log of those calls; useFakeAudio replaces the whole
// struct, so each test starts from these defaults and an empty log.
struct FakeAudio {
    // One entry per call in call order: the function name followed by its comma-joined arguments
    // in parentheses.
    std::vector<std::string> fa_calls;
    std::uint32_t fa_version = 0x02030000;
    std::map<int, std::string> fa_descriptions;  // devices without an entry have no description
    int fa_initResult = 1;
    std::uint32_t fa_bufferMs = 500;
    std::uint32_t fa_updatePeriodMs = 100;
    int fa_errorCode = 0;
    const char* fa_errorText = nullptr;
    AudioHandle fa_stream = 7;  // what StreamCreateFile answers
    std::uint64_t fa_lengthBytes = 0;
    // Returned by every position query; a test moves the music clock by setting this.
    std::uint64_t fa_positionBytes = 0;
    std::uint32_t fa_frequency = 44100;
    std::uint32_t fa_volume = 100;
    int fa_pan = 0;
    int fa_result = 1;  // answer of every other int call
};

// A single shared instance: the table's entries are function pointers, so they are captureless
// lambdas, and they can reach the answers only through this accessor.
inline FakeAudio& fakeAudio() {
    static FakeAudio fake;
    return fake;
}

namespace fake_audio_detail {
inline void log(std::string call) { fakeAudio().fa_calls.push_back(std::move(call)); }
// Joins the values with commas inside parentheses: {"1","44100"} gives "(1,44100)" and an empty
// list gives "()".
inline std::string args(std::initializer_list<std::string> values) {
    std::string joined;
    for (const auto& value : values) joined += (joined.empty() ? "" : ",") + value;
    return "(" + joined + ")";
}
using std::to_string;
// A pointer is logged as "0" or "ptr", never as an address, so logs compare equal from run to run.
inline std::string to_string(const void* pointer) { return pointer == nullptr ? "0" : "ptr"; }
}  // namespace fake_audio_detail

inline AudioLibrary fakeAudioLibrary() {
    using namespace fake_audio_detail;
    AudioLibrary table{};
    table.BASS_GetVersion = [] {
        log("BASS_GetVersion()");
        return fakeAudio().fa_version;
    };
    table.BASS_GetDeviceDescription = [](int device) -> const char* {
        log("BASS_GetDeviceDescription" + args({to_string(device)}));
        const auto found = fakeAudio().fa_descriptions.find(device);
        return found == fakeAudio().fa_descriptions.end() ? nullptr : found->second.c_str();
    };
    table.BASS_Init = [](int device, std::uint32_t frequency, std::uint32_t flags, void* window, void* clsid) {
        log("BASS_Init" +
            args({to_string(device), to_string(frequency), to_string(flags), to_string(window), to_string(clsid)}));
        return fakeAudio().fa_initResult;
    };
    table.BASS_Free = [] {
        log("BASS_Free()");
        return fakeAudio().fa_result;
    };
    table.BASS_SetDevice = [](std::uint32_t device) {
        log("BASS_SetDevice" + args({to_string(device)}));
        return fakeAudio().fa_result;
    };
    table.BASS_Start = [] {
        log("BASS_Start()");
        return fakeAudio().fa_result;
    };
    table.BASS_Stop = [] {
        log("BASS_Stop()");
        return fakeAudio().fa_result;
    };
    table.BASS_Pause = [] {
        log("BASS_Pause()");
        return fakeAudio().fa_result;
    };
    table.BASS_SetConfig = [](std::uint32_t option, std::uint32_t value) {
        log("BASS_SetConfig" + args({to_string(option), to_string(value)}));
        return fakeAudio().fa_result;
    };
    table.BASS_GetConfig = [](std::uint32_t option) {
        log("BASS_GetConfig" + args({to_string(option)}));
        // Option 0 answers the buffer length; any other option answers the update period.
        return option == 0 ? fakeAudio().fa_bufferMs : fakeAudio().fa_updatePeriodMs;
    };
    table.BASS_ErrorGetCode = [] {
        log("BASS_ErrorGetCode()");
        return fakeAudio().fa_errorCode;
    };
    table.BASS_SetVolume = [](std::uint32_t volume) {
        log("BASS_SetVolume" + args({to_string(volume)}));
        return fakeAudio().fa_result;
    };
    table.BASS_StreamCreateFile = [](int memory, const void* file, std::uint32_t offset, std::uint32_t length,
                                     std::uint32_t flags) {
        // With memory nonzero the file argument is logged as a pointer ("ptr" or "0"); otherwise
        // it is read as a path string and logged as text.
        const std::string source = memory != 0 ? to_string(file) : static_cast<const char*>(file);
        log("BASS_StreamCreateFile" +
            args({to_string(memory), source, to_string(offset), to_string(length), to_string(flags)}));
        return fakeAudio().fa_stream;
    };
    table.BASS_StreamFree = [](AudioHandle handle) {
        log("BASS_StreamFree" + args({to_string(handle)}));
        return fakeAudio().fa_result;
    };
    table.BASS_ChannelGetLength = [](AudioHandle handle) {
        log("BASS_ChannelGetLength" + args({to_string(handle)}));
        return fakeAudio().fa_lengthBytes;
    };
    table.BASS_ChannelBytes2Seconds = [](AudioHandle handle, std::uint64_t bytes) {
        log("BASS_ChannelBytes2Seconds" + args({to_string(handle), to_string(bytes)}));
        // The answer does not depend on the handle: bytes are divided by the fixed 176400, so
        // 352800 bytes give 2.0 seconds.
        return static_cast<float>(static_cast<double>(bytes) / 176400.0);
    };
    table.BASS_ChannelPlay = [](AudioHandle handle, int restart) {
        log("BASS_ChannelPlay" + args({to_string(handle), to_string(restart)}));
        return fakeAudio().fa_result;
    };
    table.BASS_ChannelPause = [](AudioHandle handle) {
        log("BASS_ChannelPause" + args({to_string(handle)}));
        return fakeAudio().fa_result;
    };
    table.BASS_ChannelGetPosition = [](AudioHandle handle) {
        log("BASS_ChannelGetPosition" + args({to_string(handle)}));
        return fakeAudio().fa_positionBytes;
    };
    table.BASS_ChannelSetPosition = [](AudioHandle handle, std::uint64_t bytes) {
        log("BASS_ChannelSetPosition" + args({to_string(handle), to_string(bytes)}));
        return fakeAudio().fa_result;
    };
    table.BASS_ChannelGetAttributes = [](AudioHandle handle, std::uint32_t* frequency, std::uint32_t* volume,
                                         int* pan) {
        // All three out pointers are written without a check, so a caller must pass three valid
        // pointers.
        log("BASS_ChannelGetAttributes" + args({to_string(handle)}));
        *frequency = fakeAudio().fa_frequency;
        *volume = fakeAudio().fa_volume;
        *pan = fakeAudio().fa_pan;
        return fakeAudio().fa_result;
    };
    table.BASS_ChannelSetAttributes = [](AudioHandle handle, int frequency, int volume, int pan) {
        log("BASS_ChannelSetAttributes" +
            args({to_string(handle), to_string(frequency), to_string(volume), to_string(pan)}));
        return fakeAudio().fa_result;
    };
    table.lastErrorText = [] {
        log("lastErrorText()");
        return fakeAudio().fa_errorText;
    };
    return table;
}

// The music player's state as at program start (every value 0, no failure recorded).
inline void resetAudioState() {
    // Resets every player value that the fake or the platform library could have changed, so no
    // test sees a stream, error or failure reason left by an earlier one.
    musicStream.set(0);
    deviceCount.set(0);
    latencyFrames.set(0);
    streamLengthMs.set(0);
    audioErrorCode.set(0);
    bufferMs.set(0.0f);
    updatePeriodMs.set(0.0f);
    musicValueVar.set(0.0f);
    audioFailureReasonVar.set("");
    audioOutputOpenVar.set(false);
    musicSourceVar.set("");
}

// The table that was in place before the first fake: the platform's own library.
inline const AudioLibrary& platformAudioTable() {
    // Initialized on the first call only, with whatever table audioLibrary holds at that moment;
    // later calls return that same saved copy.
    static const AudioLibrary saved = audioLibrary.get();
    return saved;
}

// A fresh fake under a freshly reset music player.
inline void useFakeAudio() {
    // Called before the fake is installed, so the saved table is the platform's; saving it after
    // the set would record the fake as the platform library.
    platformAudioTable();
    fakeAudio() = FakeAudio{};
    audioLibrary.set(fakeAudioLibrary());
    resetAudioState();
}

// The platform's library back under a freshly reset music player.
inline void usePlatformAudio() {
    // Restores the table saved by platformAudioTable; if no fake was ever used, this saves the
    // current table and sets it back unchanged.
    audioLibrary.set(platformAudioTable());
    resetAudioState();
}
