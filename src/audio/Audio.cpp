// The music player: every library call goes through the table in `audioLibrary`, and every
// position is one library query turned into 44100 Hz stereo frames plus the latency lead.
#include "audio/Audio.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <system_error>

#include "base/Error.h"
#include "base/PrintableName.h"
#include "base/ProcessEnd.h"

#include "audio/BeatClock.h"

Slot<AudioHandle> musicStream("musicStream", 0);
Slot<int> deviceCount("deviceCount", 0);
Slot<int> latencyFrames("latencyFrames", 0);
Slot<int> streamLengthMs("streamLengthMs", 0);
Slot<int> audioErrorCode("audioErrorCode", 0);
Slot<float> bufferMs("bufferMs", 0.0f);
Slot<float> updatePeriodMs("updatePeriodMs", 0.0f);
Slot<float> musicValueVar("musicValueVar", 0.0f);
Slot<std::string> audioFailureReasonVar("audioFailureReasonVar", "");
Slot<bool> audioOutputOpenVar("audioOutputOpen", false);
Slot<std::string> musicSourceVar("musicSource", "");

namespace {

constexpr std::uint32_t expectedVersion = 0x0203;
constexpr double msPerFrame = 0.022675736961451247;      // 1000 / 44100
constexpr double beatsPerFrame = 6.424792139077853e-05;  // 170 / 60 / 44100
constexpr double bytesPerMs = 176.4;                     // 44100 frames × 4 bytes / 1000

const AudioLibrary& library() { return audioLibrary.get(); }

// Truncates toward zero; values an int cannot hold (from a misbehaving library) saturate.
int truncateToInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return std::numeric_limits<int>::max();
    if (value <= -2147483648.0) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

std::string musicFileLabel(std::string_view path) { return "cannot load music file \"" + printableName(path) + "\""; }

// Stores the library's code for a failure and the line that explains it.
void recordFailure(const std::string& what) {
    const int code = library().BASS_ErrorGetCode();
    audioErrorCode.set(code);
    const char* text = library().lastErrorText != nullptr ? library().lastErrorText() : nullptr;
    std::string reason = what + ": error " + std::to_string(code);
    if (text != nullptr && *text != '\0') reason += std::string(" (") + text + ")";
    audioFailureReasonVar.set(std::move(reason));
}

int loadStream(int memory, const void* file, std::uint32_t lengthBytes, const std::string& what) {
    const AudioHandle stream = library().BASS_StreamCreateFile(memory, file, 0, lengthBytes, audioStreamLoop);
    musicStream.set(stream);
    if (stream == 0) {
        recordFailure(what);
        return 0;
    }
    const float seconds = library().BASS_ChannelBytes2Seconds(stream, library().BASS_ChannelGetLength(stream));
    streamLengthMs.set(truncateToInt(seconds * 1000.0f));
    musicSourceVar.set(what);
    return 1;
}

// The output plays on a thread of the library's own: it has to stop before the static
// destructors free the streams it reads.
Slot<bool> shutdownRegisteredVar("audioShutdownRegistered", false);
void shutdownAtProcessEnd() {
    if (audioOutputOpenVar.get()) audioShutdown();
}

// Byte position → frames, plus the lead, in 32-bit arithmetic read as signed (no carry out).
std::int32_t correctedFrames() {
    const std::uint64_t position = library().BASS_ChannelGetPosition(musicStream.get());
    if (position == audioPositionFailed) {
        // The music loaded, but its decode failed later: the same line a failed load gives.
        recordFailure(musicSourceVar.get());
        throw DemoError(audioFailureReason(), FailureKind::data);
    }
    const std::uint32_t frames = static_cast<std::uint32_t>(position) >> 2;
    return static_cast<std::int32_t>(frames + static_cast<std::uint32_t>(latencyFrames.get()));
}

}  // namespace

int audioCheckVersion() {
    loadAudioLibrary();
    if ((library().BASS_GetVersion() >> 16) != expectedVersion) return 0;
    int device = 1;
    while (library().BASS_GetDeviceDescription(device) != nullptr) ++device;
    deviceCount.set(device - 1);
    return 1;
}

int audioDeviceCount() { return deviceCount.get(); }

const char* audioDeviceDescription(int device) {
    const char* description = library().BASS_GetDeviceDescription(device);
    return description != nullptr ? description : "";
}

int audioInit(int device) {
    if (library().BASS_Init(device, 44100, 0, nullptr, nullptr) == 0) {
        recordFailure("cannot open audio device " + std::to_string(device));
        return 0;
    }
    bufferMs.set(static_cast<float>(library().BASS_GetConfig(audioConfigBufferMs)));
    updatePeriodMs.set(static_cast<float>(library().BASS_GetConfig(audioConfigUpdatePeriodMs)));
    const float periodFrames = updatePeriodMs.get() * 44100.0f;
    latencyFrames.set(truncateToInt(static_cast<double>(periodFrames) * 0.0005));
    if (!shutdownRegisteredVar.get()) atProcessEnd(shutdownAtProcessEnd);
    shutdownRegisteredVar.set(true);
    audioOutputOpenVar.set(true);
    return 1;
}

int musicLoadFile(const char* path) { return loadStream(0, path, 0, musicFileLabel(path != nullptr ? path : "")); }

int musicLoadMemory(const void* address, std::uint32_t lengthBytes) {
    return loadStream(1, address, lengthBytes, "cannot load music from memory");
}

int musicPlay() { return library().BASS_ChannelPlay(musicStream.get(), 0); }

int musicPause() { return library().BASS_ChannelPause(musicStream.get()); }

float musicPositionMs() { return static_cast<float>(static_cast<double>(correctedFrames()) * msPerFrame); }

int musicPositionMsInt() { return static_cast<int>(static_cast<double>(correctedFrames()) * msPerFrame); }

float musicPositionSeconds() { return static_cast<float>(correctedFrames() / 44100); }

float musicPositionBeats() { return static_cast<float>(static_cast<double>(correctedFrames()) * beatsPerFrame); }

std::int32_t musicPositionFrames() { return correctedFrames(); }

int musicLengthMs() { return streamLengthMs.get(); }

int musicSetPositionMs(int ms) {
    // Kept in 64 bits: a 32-bit byte count would wrap past 3.4 hours into a wrong position.
    const auto bytes = static_cast<std::int64_t>(static_cast<double>(ms) * bytesPerMs);
    return library().BASS_ChannelSetPosition(musicStream.get(), static_cast<std::uint64_t>(bytes));
}

int musicSetChannelVolume(int volume) {
    std::uint32_t frequency = 0;
    std::uint32_t oldVolume = 0;
    int pan = 0;
    library().BASS_ChannelGetAttributes(musicStream.get(), &frequency, &oldVolume, &pan);
    return library().BASS_ChannelSetAttributes(musicStream.get(), static_cast<int>(frequency), volume, pan);
}

int audioSetMasterVolume(float volume) {
    const float percent = std::roundf(volume * 100.0f);
    std::uint32_t level = 0;
    if (percent > 0.0f) level = percent >= 100.0f ? 100U : static_cast<std::uint32_t>(percent);
    return library().BASS_SetVolume(level);
}

int audioShutdown() {
    if (musicStream.get() != 0) library().BASS_StreamFree(musicStream.get());
    const int result = library().BASS_Free();
    audioOutputOpenVar.set(false);
    unloadAudioLibrary();
    return result;
}

std::string audioFailureReason() { return audioFailureReasonVar.get(); }

std::vector<int> audioDevices() {
    std::vector<int> devices;
    for (int device = 1; device <= deviceCount.get(); ++device) devices.push_back(device);
    return devices;
}

bool loadMusicFile(std::string_view path) { return musicLoadFile(std::string(path).c_str()) != 0; }

bool loadRunMusic(std::string_view path, double endMs) {
    // As with "stuff.dat", only a regular file is handed to the library: a FIFO would block the
    // start-up and a directory would fail for a reason that is not the real one.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(std::string(path), error);
    const char* refusal = nullptr;
    if (status.type() == std::filesystem::file_type::not_found)
        refusal = "file not found";
    else if (error)
        refusal = "the file cannot be examined";
    else if (status.type() == std::filesystem::file_type::directory)
        refusal = "it is a directory";
    else if (status.type() != std::filesystem::file_type::regular)
        refusal = "not a regular file";
    if (refusal != nullptr) {
        audioFailureReasonVar.set(musicFileLabel(path) + ": " + refusal);
        return false;
    }
    if (!loadMusicFile(path)) return false;
    // Looping music that ends before the end point never lets the clock reach it: the run would
    // go on for ever.
    if (musicLengthMs() < endMs) {
        char endText[32];
        std::snprintf(endText, sizeof endText, "%.2f", endMs);
        audioFailureReasonVar.set("music file \"" + printableName(path) + "\" lasts " +
                                  std::to_string(musicLengthMs()) + " ms, shorter than the " + endText +
                                  " ms the production runs");
        return false;
    }
    return true;
}

float musicTime() { return msFromBeatZero(musicPositionMs()); }

int musicTimeInt() { return musicPositionMsInt() - static_cast<int>(beatZeroMs); }

float musicValue() { return musicValueVar.get(); }

int musicValueRounded() { return static_cast<int>(std::nearbyint(musicValueVar.get())); }

float musicValueScaled() { return musicValueVar.get() * 0.001f; }

namespace audio {

bool audioCheckVersion() { return ::audioCheckVersion() != 0; }

bool audioInit(int device) { return ::audioInit(device) != 0; }

bool musicLoadMemory(const void* address, std::uint32_t lengthBytes) {
    return ::musicLoadMemory(address, lengthBytes) != 0;
}

std::string audioDeviceDescription(int device) { return ::audioDeviceDescription(device); }

}  // namespace audio
