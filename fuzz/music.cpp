// Arbitrary bytes as the music file "zene.ogg", through our audio library's stream creation (the
// SDL output on its dummy driver): the bytes are refused with a code and a reason, or they give a
// stream that plays, reports a length of whole frames and can be positioned inside it while its
// thread decodes the rest. Once that decode ends, the stream either still plays or answers every
// request with the failure, code and reason.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/AudioLibrary.h"
#include "platform/sdl/SdlAudio.h"

namespace {

AudioLibrary library;
std::string musicPath;

void removeFuzzDir() {
    library.BASS_Free();
    std::error_code error;
    std::filesystem::remove_all(std::filesystem::path(musicPath).parent_path(), error);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    library = sdlAudioLibrary();
    if (library.BASS_Init(1, 44100, 0, nullptr, nullptr) == 0) {
        std::fprintf(stderr, "no dummy audio output: %s\n", library.lastErrorText());
        std::abort();
    }
    const auto dir = std::filesystem::temp_directory_path() / ("brimvale-fuzz-music-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    musicPath = (dir / "zene.ogg").string();
    std::atexit(removeFuzzDir);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(musicPath.c_str(), "wb");
    if (file == nullptr || (size > 0 && std::fwrite(data, 1, size, file) != size) || std::fclose(file) != 0)
        std::abort();

    const AudioHandle stream = library.BASS_StreamCreateFile(0, musicPath.c_str(), 0, 0, audioStreamLoop);
    if (stream == 0) {
        // A refusal names its reason.
        if (library.BASS_ErrorGetCode() == 0 || std::strlen(library.lastErrorText()) == 0) std::abort();
        return 0;
    }
    const std::uint64_t lengthBytes = library.BASS_ChannelGetLength(stream);
    if (lengthBytes == 0 || lengthBytes % 4 != 0) std::abort();
    // Positioned while the decoder may still be at work: far ahead of it, then back at the start.
    const std::uint64_t position = library.BASS_ChannelGetPosition(stream);
    if (position != audioPositionFailed && position >= lengthBytes) std::abort();
    if (library.BASS_ChannelSetPosition(stream, lengthBytes - 4) == 0 && library.BASS_ErrorGetCode() == 0) std::abort();
    if (library.BASS_ChannelPlay(stream, 1) == 0 && library.BASS_ErrorGetCode() == 0) std::abort();

    const AudioError decoded = sdlDecodeWhole(stream);
    if (decoded == AudioError::ok) {
        if (library.BASS_ChannelGetPosition(stream) >= lengthBytes) std::abort();
        if (library.BASS_ChannelSetPosition(stream, lengthBytes - 4) == 0) std::abort();
        if (library.BASS_ChannelSetPosition(stream, lengthBytes) != 0) std::abort();
    } else {
        if (library.BASS_ChannelGetPosition(stream) != audioPositionFailed) std::abort();
        if (library.BASS_ErrorGetCode() != static_cast<int>(decoded) || std::strlen(library.lastErrorText()) == 0)
            std::abort();
        if (library.BASS_ChannelPlay(stream, 0) != 0) std::abort();
    }
    if (library.BASS_StreamFree(stream) == 0) std::abort();
    return 0;
}
