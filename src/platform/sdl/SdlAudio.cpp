// The library behind the music player on SDL2: device list and output from SDL, and streams that
// play as soon as their beginning is decoded while a thread of their own keeps the decode a few
// seconds ahead of the output; the output thread only copies decoded frames and stamps how far it
// got.
#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "base/Error.h"
#include "base/ThreadStart.h"

#include "platform/sdl/OggDecoder.h"
#include "platform/sdl/PlaybackClock.h"

namespace {

constexpr std::uint64_t bytesPerFrame = 4;
// Files larger than this are refused before they are read whole (bytes).
constexpr std::uint64_t maxFileBytes = 256ULL << 20;
// Output buffer of one update, in frames, until BASS_SetConfig asks for another period.
constexpr std::uint32_t defaultUpdateFrames = 1024;
constexpr int unityGain = 100 * 100 * 100;  // channel volume × output volume × pan share
// Frames decoded before a stream is handed out: its first buffers never wait, and damage at the
// very start is refused at creation.
constexpr std::uint64_t leadInFrames = 4410;
// How far the decoder runs ahead of the output (frames): far enough that a busy machine never lets
// the output catch up, near enough that decoding takes next to nothing from the start-up beside it.
constexpr std::uint64_t decodeAheadFrames = 10 * playbackRate;
// How often a decoder that is far enough ahead looks at the output's position again.
constexpr auto decodeAheadPoll = std::chrono::milliseconds(50);
constexpr std::uint64_t noHold = std::numeric_limits<std::uint64_t>::max();

// One stream. Its decoder thread writes the samples past s_decodedFrames and then moves that
// mark on; the output reads only below it, so the samples need no lock.
struct Stream {
    AudioHandle s_handle = 0;
    std::uint64_t s_lengthFrames = 0;  // as the file gives it; the decode must end exactly there
    bool s_loop = false;
    std::vector<std::uint8_t> s_fileBytes;      // what the decoder reads, never changed while it runs
    std::unique_ptr<std::int16_t[]> s_samples;  // interleaved left/right, s_lengthFrames of them
    std::atomic<std::uint64_t> s_decodedFrames{0};
    // Set by the decoder when the music cannot be decoded on; s_decodeFailure is written before.
    std::atomic<int> s_decodeError{0};
    std::string s_decodeFailure;
    bool s_decodeEnded = false;                   // under the library's decode mutex
    bool s_stopDecoding = false;                  // under the library's decode mutex
    bool s_decodeAll = false;                     // under the library's decode mutex: on to the end, never waiting
    std::atomic<std::uint64_t> s_outputFrame{0};  // s_readFrame, for the decoder to pace itself by
    std::optional<ogg::OpenedMusic> s_music;      // the decoder thread's alone once it runs
    std::thread s_decoder;
    // Changed only with the output locked, or by the output thread itself.
    std::uint64_t s_readFrame = 0;  // next frame handed to the output
    bool s_playing = false;
    int s_volume = 100;
    int s_pan = 0;
    PlaybackClock s_clock;  // read by anyone without the lock

    Stream() = default;
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;
    ~Stream();
};

struct Device {
    std::string d_description;
    std::string d_sdlName;  // "" opens SDL's default output
};

// The library's inner state. Not a slot: the SDL output thread shares it, under SDL's device lock
// for the stream list and attributes and through each stream's clock for the position. Every
// entry point is called from one thread (the program's GL thread).
struct Library {
    bool l_sdlStarted = false;
    std::string l_sdlFailure;  // why SDL's audio output did not start
    bool l_listed = false;
    std::vector<Device> l_devices;
    SDL_AudioDeviceID l_output = 0;
    int l_deviceNumber = 0;
    std::uint32_t l_updateFrames = defaultUpdateFrames;  // asked for at BASS_Init
    std::uint32_t l_openedFrames = 0;                    // what SDL gave
    int l_masterVolume = 100;
    std::vector<std::unique_ptr<Stream>> l_streams;
    std::vector<std::int32_t> l_mix;
    AudioHandle l_nextHandle = 1;
    std::atomic<int> l_errorCode{0};
    std::string l_errorText;
    // Decoder threads wait here while held or far enough ahead and are woken to stop; the mutex
    // guards each stream's s_decodeEnded, s_stopDecoding and s_decodeAll, and l_decodeHoldFrame.
    std::mutex l_decodeMutex;
    std::condition_variable l_decodeChanged;
    std::uint64_t l_decodeHoldFrame = noHold;

    Library() = default;
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    // A device still open at exit (its owner never freed it) is closed before the members the
    // output thread reads are destroyed: closing waits for that thread to stop.
    ~Library() {
        if (l_output != 0) SDL_CloseAudioDevice(l_output);
        // The streams' decoders stop on the decode mutex, which is destroyed before the list.
        l_streams.clear();
    }
};

Library library;

Stream::~Stream() {
    if (!s_decoder.joinable()) return;
    {
        const std::lock_guard lock(library.l_decodeMutex);
        s_stopDecoding = true;
    }
    library.l_decodeChanged.notify_all();
    s_decoder.join();
}

int succeed(int result = 1) {
    library.l_errorCode.store(0, std::memory_order_relaxed);
    library.l_errorText.clear();
    return result;
}

int fail(AudioError error, std::string text) {
    library.l_errorCode.store(static_cast<int>(error), std::memory_order_relaxed);
    library.l_errorText = std::move(text);
    return 0;
}

// A failure that came as an exception: its error and reason.
struct CaughtFailure {
    AudioError cf_error;
    std::string cf_reason;
};

// What the exception being handled means to the library's caller. Called inside a handler; never
// raises, even when memory is short.
CaughtFailure caughtFailure() noexcept {
    try {
        try {
            throw;
        } catch (const std::bad_alloc& failure) {
            return {AudioError::outOfMemory, failureLine(failure)};
        } catch (const std::exception& failure) {
            return {AudioError::unknown, failureLine(failure)};
        }
    } catch (...) {
        // Not a std::exception, or no memory left to copy its message.
    }
    return {AudioError::unknown, "unknown failure"};
}

// Runs one entry point so that nothing unwinds out of the library (its callers may be C, or
// another module of the process): an exception inside it, memory running out the likely one,
// becomes a failed call with its reason, answering `failed`.
template <auto entry, auto failed>
struct GuardedEntry;
template <typename Result, typename... Arguments, Result(AUDIO_LIBRARY_CALL* entry)(Arguments...), auto failed>
struct GuardedEntry<entry, failed> {
    static Result AUDIO_LIBRARY_CALL call(Arguments... arguments) noexcept {
        try {
            return entry(arguments...);
        } catch (...) {
            CaughtFailure failure = caughtFailure();
            library.l_errorCode.store(static_cast<int>(failure.cf_error), std::memory_order_relaxed);
            library.l_errorText = std::move(failure.cf_reason);
            return static_cast<Result>(failed);
        }
    }
};
template <auto entry, auto failed = 0>
constexpr auto guarded = &GuardedEntry<entry, failed>::call;

std::uint32_t framesToMs(std::uint32_t frames) {
    return static_cast<std::uint32_t>((std::uint64_t{frames} * 1000 + playbackRate / 2) / playbackRate);
}

class OutputLock {
public:
    OutputLock() {
        if (library.l_output != 0) SDL_LockAudioDevice(library.l_output);
    }
    ~OutputLock() {
        if (library.l_output != 0) SDL_UnlockAudioDevice(library.l_output);
    }
    OutputLock(const OutputLock&) = delete;
    OutputLock& operator=(const OutputLock&) = delete;
};

bool startSdl() {
    if (library.l_sdlStarted) return true;
    // SDL would otherwise turn Ctrl+C into an event nobody reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        library.l_sdlFailure = SDL_GetError();
        if (SDL_WasInit(0) == 0) SDL_Quit();  // what SDL set up around the failed start goes too
        return false;
    }
    library.l_sdlStarted = true;
    return true;
}

// Device 1 is the system's default output, the further numbers SDL's list in its order. A
// driver that lists one output and cannot name a default (dummy, disk) has just that one.
void listDevices() {
    if (library.l_listed) return;
    library.l_listed = true;
    library.l_devices.clear();
    if (!startSdl()) return;
    const int listed = SDL_GetNumAudioDevices(0);
    if (listed == 0) return;
    std::string defaultName;
    char* name = nullptr;
    SDL_AudioSpec spec;
    const bool named = SDL_GetDefaultAudioInfo(&name, &spec, 0) == 0 && name != nullptr;
    if (named) defaultName = name;
    SDL_free(name);
    if (!named && listed == 1) {
        const char* only = SDL_GetAudioDeviceName(0, 0);
        library.l_devices.push_back({only != nullptr ? only : "", ""});
        return;
    }
    if (!named) {
        const char* driver = SDL_GetCurrentAudioDriver();
        defaultName = std::string("default output (") + (driver != nullptr ? driver : "") + ")";
    }
    library.l_devices.push_back({defaultName, ""});
    for (int i = 0; i < listed; ++i) {
        const char* entry = SDL_GetAudioDeviceName(i, 0);
        library.l_devices.push_back({entry != nullptr ? entry : "", entry != nullptr ? entry : ""});
    }
}

Stream* findStream(AudioHandle handle) {
    for (const auto& stream : library.l_streams) {
        if (stream->s_handle == handle) return stream.get();
    }
    return nullptr;
}

int failNoStream(AudioHandle handle) {
    return fail(AudioError::handleInvalid, "no stream of handle " + std::to_string(handle));
}

// Adds one stream's next frames into the mix and stamps the hand-over on its clock. Music not yet
// decoded is waited for, never skipped: the stream stands, silent, until its decoder gets there.
void mixStream(Stream& stream, std::int32_t* mix, std::uint64_t frames, int masterVolume, std::uint64_t nowNs) {
    const std::uint64_t length = stream.s_lengthFrames;
    const std::uint64_t decoded = stream.s_decodedFrames.load(std::memory_order_acquire);
    std::uint64_t available = 0;
    if (decoded == length)
        available = stream.s_loop ? frames : std::min(frames, length - stream.s_readFrame);
    else if (stream.s_readFrame < decoded)
        available = std::min(frames, decoded - stream.s_readFrame);
    stream.s_clock.publish({stream.s_readFrame, nowNs, available});
    const int leftGain = stream.s_volume * masterVolume * (stream.s_pan > 0 ? 100 - stream.s_pan : 100);
    const int rightGain = stream.s_volume * masterVolume * (stream.s_pan < 0 ? 100 + stream.s_pan : 100);
    std::uint64_t frame = stream.s_readFrame;
    for (std::uint64_t i = 0; i < available; ++i) {
        const std::int16_t* source = stream.s_samples.get() + frame * 2;
        mix[i * 2] += static_cast<std::int32_t>(std::int64_t{source[0]} * leftGain / unityGain);
        mix[i * 2 + 1] += static_cast<std::int32_t>(std::int64_t{source[1]} * rightGain / unityGain);
        if (++frame == length && stream.s_loop) frame = 0;
    }
    stream.s_readFrame = frame;
    stream.s_outputFrame.store(frame, std::memory_order_relaxed);
    if (!stream.s_loop && frame == length) stream.s_playing = false;
}

// SDL's output callback; SDL holds the device lock while it runs.
void fillOutput(void*, Uint8* bytes, int length) {
    auto* out = reinterpret_cast<std::int16_t*>(bytes);
    std::uint64_t frames = static_cast<std::uint64_t>(std::max(length, 0)) / bytesPerFrame;
    const std::uint64_t chunkFrames = library.l_mix.size() / 2;
    if (chunkFrames == 0) {
        std::fill(out, out + frames * 2, std::int16_t{0});
        return;
    }
    while (frames > 0) {
        const std::uint64_t chunk = std::min(frames, chunkFrames);
        std::int32_t* mix = library.l_mix.data();
        std::fill(mix, mix + chunk * 2, 0);
        const std::uint64_t nowNs = monotonicNowNs();
        for (const auto& stream : library.l_streams) {
            if (stream->s_playing) mixStream(*stream, mix, chunk, library.l_masterVolume, nowNs);
        }
        for (std::uint64_t i = 0; i < chunk * 2; ++i) {
            out[i] = static_cast<std::int16_t>(std::clamp<std::int32_t>(mix[i], -32768, 32767));
        }
        out += chunk * 2;
        frames -= chunk;
    }
}

// Holds every stream where the output has got to: nothing more is handed over until it resumes.
void freezeClocks() {
    const std::uint64_t nowNs = monotonicNowNs();
    for (const auto& stream : library.l_streams) stream->s_clock.publish({stream->s_readFrame, nowNs, 0});
}

AudioError decodeError(const ogg::DecodeFailure& failure) {
    switch (failure.df_fault) {
        case ogg::DecodeFault::wrongFormat:
            return AudioError::sampleFormat;
        case ogg::DecodeFault::tooLong:
            return AudioError::tooLong;
        case ogg::DecodeFault::notOggVorbis:
        case ogg::DecodeFault::corrupt:
            break;
    }
    return AudioError::fileFormat;
}

// Decodes the stream's next frames, none at or past holdFrame, and makes them the output's.
std::variant<ogg::DecodeStep, ogg::DecodeFailure> decodeStep(Stream& stream, ogg::OpenedMusic& music,
                                                             std::uint64_t holdFrame) {
    const std::uint64_t decoded = music.om_decodedFrames;
    const std::uint64_t room = decoded < holdFrame ? std::min(holdFrame, stream.s_lengthFrames) - decoded : 0;
    auto step = ogg::decodeNext(music, {stream.s_samples.get() + decoded * 2, static_cast<std::size_t>(room * 2)});
    if (std::holds_alternative<ogg::DecodeStep>(step)) {
        stream.s_decodedFrames.store(music.om_decodedFrames, std::memory_order_release);
    }
    return step;
}

// Whether a stream's decoder has work now; called with the decode mutex held.
bool decoderMayGoOn(const Stream& stream, std::uint64_t decoded) {
    if (stream.s_stopDecoding || decoded == stream.s_lengthFrames) return true;
    if (decoded >= library.l_decodeHoldFrame) return false;
    return stream.s_decodeAll || decoded < stream.s_outputFrame.load(std::memory_order_relaxed) + decodeAheadFrames;
}

// Leaves the stream's failure for its queries to answer and ends its decoding.
void endDecoding(Stream& stream, AudioError error, std::string reason) {
    if (error != AudioError::ok) {
        stream.s_decodeFailure = std::move(reason);
        stream.s_decodeError.store(static_cast<int>(error), std::memory_order_release);
    }
    {
        const std::lock_guard lock(library.l_decodeMutex);
        stream.s_decodeEnded = true;
    }
    library.l_decodeChanged.notify_all();
}

// Decodes the stream's music on to the end, waiting while it is far enough ahead of the output or
// a hold stops it, and ends the decoding with the failure when the music cannot be decoded on. The
// output never wakes it (the output thread takes no locks): it looks at the output's position
// again every poll.
void decodeOn(Stream* stream) {
    ogg::OpenedMusic& music = *stream->s_music;
    for (;;) {
        std::uint64_t holdFrame = noHold;
        {
            std::unique_lock lock(library.l_decodeMutex);
            while (!decoderMayGoOn(*stream, music.om_decodedFrames))
                library.l_decodeChanged.wait_for(lock, decodeAheadPoll);
            if (stream->s_stopDecoding) return;
            holdFrame = library.l_decodeHoldFrame;
        }
        auto step = decodeStep(*stream, music, holdFrame);
        if (auto* failure = std::get_if<ogg::DecodeFailure>(&step)) {
            endDecoding(*stream, decodeError(*failure), std::move(failure->df_reason));
            return;
        }
        if (std::get<ogg::DecodeStep>(step).ds_ended) {
            endDecoding(*stream, AudioError::ok, {});
            return;
        }
    }
}

// The stream's decoder thread. Nothing may leave a thread's body: what it meets (memory running
// out) is the stream's failure, answered by its next query as a failed decode is.
void decodeAhead(Stream* stream) noexcept {
    try {
        decodeOn(stream);
    } catch (...) {
        CaughtFailure failure = caughtFailure();
        endDecoding(*stream, failure.cf_error, std::move(failure.cf_reason));
    }
}

// A stream whose music failed to decode part way answers every further request with that failure.
bool failedDecoding(const Stream& stream) {
    const int error = stream.s_decodeError.load(std::memory_order_acquire);
    if (error == 0) return false;
    fail(static_cast<AudioError>(error), stream.s_decodeFailure);
    return true;
}

bool refuse(AudioError error, std::string text) {
    fail(error, std::move(text));
    return false;
}

#if defined(_WIN32)
// Windows (this library as "bass.dll"): no FIFO to wait on and no descriptor flags to clear; the
// file must open in binary mode.
constexpr int openFlags = O_RDONLY | O_BINARY;
bool clearNonBlocking(int) { return true; }
#else
constexpr int openFlags = O_RDONLY | O_NONBLOCK | O_CLOEXEC;
bool clearNonBlocking(int descriptor) { return fcntl(descriptor, F_SETFL, 0) == 0; }
#endif

// Opens a file for reading only when it is a regular file. Opening without waiting and asking the
// open descriptor leaves no gap in which a FIFO or a device could take the path's place.
std::FILE* openRegularFile(const char* path) {
    const int descriptor = open(path, openFlags);
    if (descriptor < 0) {
        refuse(AudioError::fileOpen, std::string("cannot open: ") + std::strerror(errno));
        return nullptr;
    }
    struct stat status {};
    const char* refusal = nullptr;
    if (fstat(descriptor, &status) != 0)
        refusal = "cannot open: the file cannot be examined";
    else if (S_ISDIR(status.st_mode))
        refusal = "cannot open: it is a directory";
    else if (!S_ISREG(status.st_mode))
        refusal = "cannot open: not a regular file";
    std::FILE* file = refusal == nullptr && clearNonBlocking(descriptor) ? fdopen(descriptor, "rb") : nullptr;
    if (file == nullptr) {
        close(descriptor);
        refuse(AudioError::fileOpen,
               refusal != nullptr ? refusal : std::string("cannot open: ") + std::strerror(errno));
    }
    return file;
}

// Reads bytes [offset, offset + length) of a file (length 0: to its end) into bytes.
bool readFileRange(const char* path, std::uint64_t offset, std::uint64_t length, std::vector<std::uint8_t>& bytes) {
    std::FILE* file = openRegularFile(path);
    if (file == nullptr) return false;
    struct Closer {
        std::FILE* c_file;
        ~Closer() { std::fclose(c_file); }
    } closer{file};
    const off_t end = fseeko(file, 0, SEEK_END) == 0 ? ftello(file) : -1;
    if (end < 0) return refuse(AudioError::fileOpen, "cannot find the file's size");
    const auto size = static_cast<std::uint64_t>(end);
    if (offset > size) return refuse(AudioError::illegalParameter, "offset past the end of the file");
    if (length == 0) length = size - offset;
    if (length > size - offset) return refuse(AudioError::illegalParameter, "range past the end of the file");
    if (length > maxFileBytes) return refuse(AudioError::tooLong, "file larger than 256 MiB");
    if (fseeko(file, static_cast<off_t>(offset), SEEK_SET) != 0)
        return refuse(AudioError::fileOpen, "cannot seek in the file");
    bytes.resize(static_cast<std::size_t>(length));
    if (length > 0 && std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
        return refuse(AudioError::fileOpen, "cannot read the file");
    }
    return true;
}

// ---- entry points ----

std::uint32_t AUDIO_LIBRARY_CALL getVersion() { return sdlAudioVersion; }

const char* AUDIO_LIBRARY_CALL getDeviceDescription(int device) {
    listDevices();
    if (device < 1 || static_cast<std::size_t>(device) > library.l_devices.size()) {
        fail(AudioError::deviceInvalid, "no output device " + std::to_string(device));
        return nullptr;
    }
    succeed();
    return library.l_devices[static_cast<std::size_t>(device - 1)].d_description.c_str();
}

int AUDIO_LIBRARY_CALL init(int device, std::uint32_t frequency, std::uint32_t, void*, void*) {
    if (library.l_output != 0) return fail(AudioError::alreadyInitialized, "an output device is open already");
    if (frequency != playbackRate) return fail(AudioError::illegalParameter, "output plays at 44100 Hz only");
    listDevices();
    if (!library.l_sdlStarted) return fail(AudioError::noOutput, "no audio output: " + library.l_sdlFailure);
    if (device < 1 || static_cast<std::size_t>(device) > library.l_devices.size()) {
        return fail(AudioError::deviceInvalid, "no output device " + std::to_string(device) + " (" +
                                                   std::to_string(library.l_devices.size()) + " found)");
    }
    const Device& chosen = library.l_devices[static_cast<std::size_t>(device - 1)];
    SDL_AudioSpec wanted{};
    wanted.freq = static_cast<int>(playbackRate);
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = static_cast<Uint16>(library.l_updateFrames);
    wanted.callback = fillOutput;
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts for the hardware, our callback always sees this format.
    const SDL_AudioDeviceID output =
        SDL_OpenAudioDevice(chosen.d_sdlName.empty() ? nullptr : chosen.d_sdlName.c_str(), 0, &wanted, &obtained, 0);
    if (output == 0) {
        return fail(AudioError::deviceOpen, "cannot open \"" + chosen.d_description + "\": " + SDL_GetError());
    }
    library.l_openedFrames = obtained.samples > 0 ? obtained.samples : library.l_updateFrames;
    library.l_mix.assign(std::size_t{library.l_openedFrames} * 2, 0);
    library.l_masterVolume = 100;
    library.l_deviceNumber = device;
    library.l_output = output;
    SDL_PauseAudioDevice(output, 0);
    return succeed();
}

int AUDIO_LIBRARY_CALL freeLibrary() {
    const bool wasOpen = library.l_output != 0;
    if (wasOpen) SDL_CloseAudioDevice(library.l_output);  // waits for the output thread to stop
    library.l_output = 0;
    library.l_deviceNumber = 0;
    library.l_streams.clear();
    library.l_mix.clear();
    library.l_devices.clear();
    library.l_listed = false;
    if (library.l_sdlStarted) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        // SDL keeps its own connections (D-Bus among them) until SDL_Quit: when audio was the last
        // part of SDL in use, let those go too. A later init starts SDL afresh.
        if (SDL_WasInit(0) == 0) SDL_Quit();
    }
    library.l_sdlStarted = false;
    return wasOpen ? succeed() : fail(AudioError::notInitialized, "no output device is open");
}

int AUDIO_LIBRARY_CALL setDevice(std::uint32_t device) {
    if (library.l_output == 0) return fail(AudioError::notInitialized, "no output device is open");
    if (device != static_cast<std::uint32_t>(library.l_deviceNumber)) {
        return fail(AudioError::deviceInvalid, "output device " + std::to_string(device) + " is not open");
    }
    return succeed();
}

int AUDIO_LIBRARY_CALL startOutput() {
    if (library.l_output == 0) return fail(AudioError::notInitialized, "no output device is open");
    SDL_PauseAudioDevice(library.l_output, 0);
    return succeed();
}

int AUDIO_LIBRARY_CALL pauseOutput() {
    if (library.l_output == 0) return fail(AudioError::notInitialized, "no output device is open");
    SDL_PauseAudioDevice(library.l_output, 1);
    OutputLock lock;
    freezeClocks();
    return succeed();
}

int AUDIO_LIBRARY_CALL setConfig(std::uint32_t option, std::uint32_t value) {
    if (option == audioConfigUpdatePeriodMs) {
        if (value < 1 || value > 1000) return fail(AudioError::illegalParameter, "update period must be 1 to 1000 ms");
        // SDL wants a power of two that fits its 16-bit count; take the first that covers the period.
        const auto frames = static_cast<std::uint32_t>(std::uint64_t{value} * playbackRate / 1000);
        std::uint32_t power = 64;
        while (power < frames && power < 32768) power *= 2;
        library.l_updateFrames = power;
        return succeed();
    }
    if (option == audioConfigBufferMs) {
        return fail(AudioError::notAvailable, "the buffer is one update period; set that instead");
    }
    return fail(AudioError::illegalParameter, "no configuration option " + std::to_string(option));
}

std::uint32_t AUDIO_LIBRARY_CALL getConfig(std::uint32_t option) {
    if (option != audioConfigBufferMs && option != audioConfigUpdatePeriodMs) {
        fail(AudioError::illegalParameter, "no configuration option " + std::to_string(option));
        return std::numeric_limits<std::uint32_t>::max();
    }
    // SDL hands the device one buffer per update: the buffer and the period are the same length.
    succeed();
    return framesToMs(library.l_output != 0 ? library.l_openedFrames : library.l_updateFrames);
}

int AUDIO_LIBRARY_CALL errorGetCode() { return library.l_errorCode.load(std::memory_order_relaxed); }

const char* AUDIO_LIBRARY_CALL lastErrorText() { return library.l_errorText.c_str(); }

int AUDIO_LIBRARY_CALL setVolume(std::uint32_t volume) {
    if (library.l_output == 0) return fail(AudioError::notInitialized, "no output device is open");
    if (volume > 100) return fail(AudioError::illegalParameter, "volume must be 0 to 100");
    OutputLock lock;
    library.l_masterVolume = static_cast<int>(volume);
    return succeed();
}

AudioHandle AUDIO_LIBRARY_CALL streamCreateFile(int memory, const void* file, std::uint32_t offset,
                                                std::uint32_t length, std::uint32_t flags) {
    if (library.l_output == 0) return fail(AudioError::notInitialized, "no output device is open");
    if ((flags & ~audioStreamLoop) != 0) {
        return fail(AudioError::illegalParameter, "unsupported stream flags " + std::to_string(flags));
    }
    if (file == nullptr) return fail(AudioError::illegalParameter, "no file given");
    auto stream = std::make_unique<Stream>();
    if (memory != 0) {
        // Without a length the block's end is unknown: reading on would run past it.
        if (length == 0) return fail(AudioError::illegalParameter, "a memory stream needs its length");
        // The decoder reads on after this call returns: it keeps a copy the caller cannot free.
        const auto* block = static_cast<const std::uint8_t*>(file) + offset;
        stream->s_fileBytes.assign(block, block + length);
    } else if (!readFileRange(static_cast<const char*>(file), offset, length, stream->s_fileBytes)) {
        return 0;
    }
    auto opened = ogg::openOggVorbis(stream->s_fileBytes);
    if (const auto* failure = std::get_if<ogg::DecodeFailure>(&opened)) {
        return fail(decodeError(*failure), failure->df_reason);
    }
    ogg::OpenedMusic& music = std::get<ogg::OpenedMusic>(opened);
    stream->s_lengthFrames = music.om_lengthFrames;
    stream->s_samples = std::make_unique_for_overwrite<std::int16_t[]>(music.om_lengthFrames * 2);
    stream->s_loop = (flags & audioStreamLoop) != 0;
    std::uint64_t leadIn = leadInFrames;
    {
        const std::lock_guard lock(library.l_decodeMutex);
        leadIn = std::min(leadIn, library.l_decodeHoldFrame);
    }
    // Music short enough to be decoded here is confirmed to end at its length here, too.
    bool ended = false;
    while (!ended && (music.om_decodedFrames < std::min(leadIn, music.om_lengthFrames) ||
                      music.om_decodedFrames == music.om_lengthFrames)) {
        const auto step = decodeStep(*stream, music, leadIn);
        if (const auto* failure = std::get_if<ogg::DecodeFailure>(&step)) {
            return fail(decodeError(*failure), failure->df_reason);
        }
        ended = std::get<ogg::DecodeStep>(step).ds_ended;
    }
    if (ended) {
        stream->s_decodeEnded = true;
    } else {
        stream->s_music = std::move(music);
        try {
            stream->s_decoder = startThread([decoded = stream.get()] { decodeAhead(decoded); });
        } catch (const DemoError& refusal) {
            return fail(AudioError::threadRefused, refusal.what());
        }
    }
    while (library.l_nextHandle == 0 || findStream(library.l_nextHandle) != nullptr) ++library.l_nextHandle;
    stream->s_handle = library.l_nextHandle++;
    stream->s_clock.publish({0, monotonicNowNs(), 0});
    const AudioHandle handle = stream->s_handle;
    {
        OutputLock lock;
        library.l_streams.push_back(std::move(stream));
    }
    succeed();
    return handle;
}

int AUDIO_LIBRARY_CALL streamFree(AudioHandle handle) {
    if (findStream(handle) == nullptr) return failNoStream(handle);
    std::unique_ptr<Stream> freed;
    {
        OutputLock lock;
        const auto found = std::find_if(library.l_streams.begin(), library.l_streams.end(),
                                        [handle](const auto& stream) { return stream->s_handle == handle; });
        freed = std::move(*found);
        library.l_streams.erase(found);
    }
    // Its decoder is stopped outside the output lock: the output never waits for a decode step.
    freed.reset();
    return succeed();
}

std::uint64_t AUDIO_LIBRARY_CALL channelGetLength(AudioHandle handle) {
    const Stream* stream = findStream(handle);
    if (stream == nullptr) return failNoStream(handle);
    succeed();
    return stream->s_lengthFrames * bytesPerFrame;
}

float AUDIO_LIBRARY_CALL channelBytes2Seconds(AudioHandle handle, std::uint64_t bytes) {
    if (findStream(handle) == nullptr) return static_cast<float>(failNoStream(handle));
    succeed();
    return static_cast<float>(static_cast<double>(bytes) / static_cast<double>(playbackRate * bytesPerFrame));
}

int AUDIO_LIBRARY_CALL channelPlay(AudioHandle handle, int restart) {
    Stream* stream = findStream(handle);
    if (stream == nullptr) return failNoStream(handle);
    if (failedDecoding(*stream)) return 0;
    OutputLock lock;
    // A stream that has played to its end starts again from the start.
    if (restart != 0 || stream->s_readFrame >= stream->s_lengthFrames) {
        stream->s_readFrame = 0;
        stream->s_outputFrame.store(0, std::memory_order_relaxed);
    }
    stream->s_playing = true;
    stream->s_clock.publish({stream->s_readFrame, monotonicNowNs(), 0});
    return succeed();
}

int AUDIO_LIBRARY_CALL channelPause(AudioHandle handle) {
    Stream* stream = findStream(handle);
    if (stream == nullptr) return failNoStream(handle);
    OutputLock lock;
    if (!stream->s_playing) return fail(AudioError::notPlaying, "stream " + std::to_string(handle) + " is not playing");
    stream->s_playing = false;
    // What the output was handed it still plays: the position stands where that ends.
    stream->s_clock.publish({stream->s_readFrame, monotonicNowNs(), 0});
    return succeed();
}

std::uint64_t AUDIO_LIBRARY_CALL channelGetPosition(AudioHandle handle) {
    const Stream* stream = findStream(handle);
    if (stream == nullptr) return failNoStream(handle);
    if (failedDecoding(*stream)) return audioPositionFailed;
    const ClockReading reading = stream->s_clock.read();
    succeed();
    return consumedFrames(reading, monotonicNowNs(), stream->s_lengthFrames, stream->s_loop) * bytesPerFrame;
}

int AUDIO_LIBRARY_CALL channelSetPosition(AudioHandle handle, std::uint64_t bytes) {
    Stream* stream = findStream(handle);
    if (stream == nullptr) return failNoStream(handle);
    if (failedDecoding(*stream)) return 0;
    // A position not decoded yet is taken at once: the output waits there for the decoder.
    const std::uint64_t frame = bytes / bytesPerFrame;
    if (frame >= stream->s_lengthFrames) {
        return fail(AudioError::positionInvalid, "byte position " + std::to_string(bytes) + " past the end (" +
                                                     std::to_string(stream->s_lengthFrames * bytesPerFrame) + ")");
    }
    OutputLock lock;
    stream->s_readFrame = frame;
    stream->s_outputFrame.store(frame, std::memory_order_relaxed);
    stream->s_clock.publish({frame, monotonicNowNs(), 0});
    return succeed();
}

int AUDIO_LIBRARY_CALL channelGetAttributes(AudioHandle handle, std::uint32_t* frequency, std::uint32_t* volume,
                                            int* pan) {
    const Stream* stream = findStream(handle);
    if (stream == nullptr) return failNoStream(handle);
    if (frequency != nullptr) *frequency = static_cast<std::uint32_t>(playbackRate);
    if (volume != nullptr) *volume = static_cast<std::uint32_t>(stream->s_volume);
    if (pan != nullptr) *pan = stream->s_pan;
    return succeed();
}

int AUDIO_LIBRARY_CALL channelSetAttributes(AudioHandle handle, int frequency, int volume, int pan) {
    Stream* stream = findStream(handle);
    if (stream == nullptr) return failNoStream(handle);
    if (frequency != 0 && frequency != static_cast<int>(playbackRate)) {
        return fail(AudioError::illegalParameter, "streams play at 44100 Hz only");
    }
    if (volume < 0 || volume > 100) return fail(AudioError::illegalParameter, "volume must be 0 to 100");
    if (pan < -100 || pan > 100) return fail(AudioError::illegalParameter, "pan must be -100 to 100");
    OutputLock lock;
    stream->s_volume = volume;
    stream->s_pan = pan;
    return succeed();
}

}  // namespace

void sdlHoldDecoding(std::uint64_t frame) {
    {
        const std::lock_guard lock(library.l_decodeMutex);
        library.l_decodeHoldFrame = frame;
    }
    library.l_decodeChanged.notify_all();
}

AudioError sdlDecodeWhole(AudioHandle handle) {
    Stream* stream = findStream(handle);
    if (stream == nullptr) return AudioError::handleInvalid;
    std::unique_lock lock(library.l_decodeMutex);
    stream->s_decodeAll = true;
    library.l_decodeChanged.notify_all();
    library.l_decodeChanged.wait(lock, [stream] { return stream->s_decodeEnded; });
    return static_cast<AudioError>(stream->s_decodeError.load(std::memory_order_acquire));
}

AudioLibrary sdlAudioLibrary() {
    return AudioLibrary{
        .BASS_GetVersion = guarded<getVersion>,
        .BASS_GetDeviceDescription = guarded<getDeviceDescription, nullptr>,
        .BASS_Init = guarded<init>,
        .BASS_Free = guarded<freeLibrary>,
        .BASS_SetDevice = guarded<setDevice>,
        .BASS_Start = guarded<startOutput>,
        .BASS_Stop = guarded<pauseOutput>,
        .BASS_Pause = guarded<pauseOutput>,
        .BASS_SetConfig = guarded<setConfig>,
        .BASS_GetConfig = guarded<getConfig, std::numeric_limits<std::uint32_t>::max()>,
        .BASS_ErrorGetCode = guarded<errorGetCode>,
        .BASS_SetVolume = guarded<setVolume>,
        .BASS_StreamCreateFile = guarded<streamCreateFile>,
        .BASS_StreamFree = guarded<streamFree>,
        .BASS_ChannelGetLength = guarded<channelGetLength>,
        .BASS_ChannelBytes2Seconds = guarded<channelBytes2Seconds>,
        .BASS_ChannelPlay = guarded<channelPlay>,
        .BASS_ChannelPause = guarded<channelPause>,
        .BASS_ChannelGetPosition = guarded<channelGetPosition, audioPositionFailed>,
        .BASS_ChannelSetPosition = guarded<channelSetPosition>,
        .BASS_ChannelGetAttributes = guarded<channelGetAttributes>,
        .BASS_ChannelSetAttributes = guarded<channelSetAttributes>,
        .lastErrorText = lastErrorText,
    };
}
