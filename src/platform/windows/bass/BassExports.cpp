// "bass.dll": our SDL2 + Ogg Vorbis audio library (platform/sdl) offered under the 22 names the
// Windows build binds at run time, in the library's calling convention, plus its error text.
#include <cstdint>

#include "platform/sdl/SdlAudio.h"

// extern "C" keeps each name below unmangled, and dllexport puts it in the library's export table.
// That way the plain names that loadBass looks up one by one resolve to these functions.
#define BASS_EXPORT extern "C" __declspec(dllexport)

namespace {

// The library's table; building it only copies function addresses.
AudioLibrary library() { return sdlAudioLibrary(); }

}  // namespace

// Each export rebuilds the table through library() on every call and forwards its arguments and
// result unchanged. AUDIO_LIBRARY_CALL has to match the calling convention of the table the loader
// fills, because the loader casts each looked-up address to that table's function type.
BASS_EXPORT int AUDIO_LIBRARY_CALL BASS_SetDevice(std::uint32_t device) { return library().BASS_SetDevice(device); }
BASS_EXPORT int AUDIO_LIBRARY_CALL BASS_Free() { return library().BASS_Free(); }
BASS_EXPORT int AUDIO_LIBRARY_CALL BASS_Start() { return library().BASS_Start(); }
BASS_EXPORT int AUDIO_LIBRARY_CALL BASS_Stop() { return library().BASS_Stop(); }
BASS_EXPORT int AUDIO_LIBRARY_CALL BASS_Pause() { return library().BASS_Pause(); }
BASS_EXPORT int AUDIO_LIBRARY_CALL BASS_SetConfig(std::uint32_t option, std::uint32_t value) {
    return library().BASS_SetConfig(option, value);
}
BASS_EXPORT std::uint32_t AUDIO_LIBRARY_CALL BASS_GetConfig(std::uint32_t option) {
    return library().BASS_GetConfig(option);
}
BASS_EXPORT std::uint32_t AUDIO_LIBRARY_CALL BASS_GetVersion() { return library().BASS_GetVersion(); }
BASS_EXPORT const char* AUDIO_LIBRARY_CALL BASS_GetDeviceDescription(int device) {
    return library().BASS_GetDeviceDescription(device);
}
// The window and clsid pointers are not read here; what they mean is left to the SDL
// implementation behind the table.
BASS_EXPORT int AUDIO_LIBRARY_CALL BASS_Init(int device, std::uint32_t frequency, std::uint32_t flags, void* window,
                                             void* clsid) {
    return library().BASS_Init(device, frequency, flags, window, clsid);
}
// Offset and length are 32-bit here, while the channel lengths and positions below are 64-bit byte
// counts.
BASS_EXPORT AudioHandle AUDIO_LIBRARY_CALL BASS_StreamCreateFile(int memory, const void* file, std::uint32_t offset,
                                                                 std::uint32_t length, std::uint32_t flags) {
    return library().BASS_StreamCreateFile(memory, file, offset, length, flags);
}
BASS_EXPORT int AUDIO_LIBRARY_CALL BASS_StreamFree(AudioHandle handle) { return library().BASS_StreamFree(handle); }
// bytes is a 64-bit count, so a channel position past 4 GiB reaches the conversion without being
// cut short.
BASS_EXPORT float AUDIO_LIBRARY_CALL BASS_ChannelBytes2Seconds(AudioHandle handle, std::uint64_t bytes) {
    return library().BASS_ChannelBytes2Seconds(handle, bytes);
}
BASS_EXPORT std::uint64_t AUDIO_LIBRARY_CALL BASS_ChannelGetLength(AudioHandle handle) {
    return library().BASS_ChannelGetLength(handle);
}
BASS_EXPORT int AUDIO_LIBRARY_CALL BASS_ChannelSetPosition(AudioHandle handle, std::uint64_t bytes) {
    return library().BASS_ChannelSetPosition(handle, bytes);
}
BASS_EXPORT std::uint64_t AUDIO_LIBRARY_CALL BASS_ChannelGetPosition(AudioHandle handle) {
    return library().BASS_ChannelGetPosition(handle);
}
BASS_EXPORT int AUDIO_LIBRARY_CALL BASS_ChannelPlay(AudioHandle handle, int restart) {
    return library().BASS_ChannelPlay(handle, restart);
}
BASS_EXPORT int AUDIO_LIBRARY_CALL BASS_ChannelPause(AudioHandle handle) { return library().BASS_ChannelPause(handle); }
BASS_EXPORT int AUDIO_LIBRARY_CALL BASS_ErrorGetCode() { return library().BASS_ErrorGetCode(); }
BASS_EXPORT int AUDIO_LIBRARY_CALL BASS_SetVolume(std::uint32_t volume) { return library().BASS_SetVolume(volume); }
// Frequency and volume are signed on set but come back through unsigned pointers on get; neither
// direction converts anything here.
BASS_EXPORT int AUDIO_LIBRARY_CALL BASS_ChannelSetAttributes(AudioHandle handle, int frequency, int volume, int pan) {
    return library().BASS_ChannelSetAttributes(handle, frequency, volume, pan);
}
BASS_EXPORT int AUDIO_LIBRARY_CALL BASS_ChannelGetAttributes(AudioHandle handle, std::uint32_t* frequency,
                                                             std::uint32_t* volume, int* pan) {
    return library().BASS_ChannelGetAttributes(handle, frequency, volume, pan);
}
// This name must stay equal to bassLastErrorTextExport in BassLoader.h, which the loader looks up
// apart from the 22 required entry points.
BASS_EXPORT const char* AUDIO_LIBRARY_CALL BrimvaleAudio_LastErrorText() { return library().lastErrorText(); }
