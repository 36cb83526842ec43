// Decoding with the reference Vorbis library (libvorbisfile) over a bounded memory reader: the
// file is untrusted, so every read and seek stays inside the bytes it was given.
#include "platform/sdl/OggDecoder.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <thread>
#include <vector>

namespace ogg {

namespace {

struct MemoryReader {
    std::span<const std::uint8_t> mr_bytes;
    std::uint64_t mr_offset;
};

size_t readMemory(void* into, size_t size, size_t count, void* source) {
    auto* reader = static_cast<MemoryReader*>(source);
    if (size == 0 || count == 0) return 0;
    const std::uint64_t left = reader->mr_bytes.size() - reader->mr_offset;
    const std::uint64_t items = std::min<std::uint64_t>(count, left / size);
    if (items == 0) return 0;
    std::memcpy(into, reader->mr_bytes.data() + reader->mr_offset, items * size);
    reader->mr_offset += items * size;
    return static_cast<size_t>(items);
}

int seekMemory(void* source, ogg_int64_t offset, int whence) {
    auto* reader = static_cast<MemoryReader*>(source);
    const auto size = static_cast<std::int64_t>(reader->mr_bytes.size());
    std::int64_t from = 0;
    if (whence == SEEK_CUR)
        from = static_cast<std::int64_t>(reader->mr_offset);
    else if (whence == SEEK_END)
        from = size;
    else if (whence != SEEK_SET)
        return -1;
    if ((offset < 0 && -offset > from) || (offset > 0 && offset > size - from)) return -1;
    reader->mr_offset = static_cast<std::uint64_t>(from + offset);
    return 0;
}

long tellMemory(void* source) { return static_cast<long>(static_cast<MemoryReader*>(source)->mr_offset); }

DecodeFailure failure(DecodeFault fault, std::string reason) { return {fault, std::move(reason)}; }

const ov_callbacks memoryCallbacks{readMemory, seekMemory, nullptr, tellMemory};
const int bigEndian = std::endian::native == std::endian::big ? 1 : 0;

// A slice shorter than this gains less from its thread than its seek and start-up cost.
constexpr ogg_int64_t minFramesPerWorker = 2 * 44100;

// Decodes frames [begin, end) of a single-stream file into `out`. False whenever the slice is not
// exactly what one pass would give there (a gap, damage, a short count, or frames past `end` for
// the last slice): the caller then decodes in one pass, whose result is the reference.
bool decodeSlice(std::span<const std::uint8_t> bytes, ogg_int64_t begin, ogg_int64_t end, bool last,
                 std::int16_t* out) {
    MemoryReader reader{bytes, 0};
    OggVorbis_File file;
    if (ov_open_callbacks(&reader, &file, nullptr, 0, memoryCallbacks) != 0) return false;
    struct Closer {
        OggVorbis_File* c_file;
        ~Closer() { ov_clear(c_file); }
    } closer{&file};
    if (begin > 0 && ov_pcm_seek(&file, begin) != 0) return false;
    char chunk[16384];
    for (ogg_int64_t at = begin; at < end;) {
        const int wanted = static_cast<int>(std::min<ogg_int64_t>(sizeof chunk, (end - at) * 4));
        int section = 0;
        const long got = ov_read(&file, chunk, wanted, bigEndian, 2, 1, &section);
        if (got <= 0 || got % 4 != 0 || section != 0) return false;
        std::memcpy(out + (at - begin) * 2, chunk, static_cast<std::size_t>(got));
        at += got / 4;
    }
    if (!last) return true;
    int section = 0;
    return ov_read(&file, chunk, sizeof chunk, bigEndian, 2, 1, &section) == 0;
}

// The whole single-stream file in `workers` slices, or nothing when any slice fails.
bool decodeInSlices(std::span<const std::uint8_t> bytes, ogg_int64_t frames, unsigned workers, DecodedMusic& music) {
    music.dm_samples.resize(static_cast<std::size_t>(frames) * 2);
    std::vector<char> sliceOk(workers, 0);
    std::vector<std::thread> threads;
    threads.reserve(workers);
    for (unsigned i = 0; i < workers; ++i) {
        const ogg_int64_t begin = frames * i / workers;
        const ogg_int64_t end = frames * (i + 1) / workers;
        threads.emplace_back([&, i, begin, end] {
            sliceOk[i] = decodeSlice(bytes, begin, end, i + 1 == workers, music.dm_samples.data() + begin * 2);
        });
    }
    for (std::thread& thread : threads) thread.join();
    return std::all_of(sliceOk.begin(), sliceOk.end(), [](char ok) { return ok != 0; });
}

}  // namespace

std::variant<DecodedMusic, DecodeFailure> decodeOggVorbis(std::span<const std::uint8_t> bytes) {
    return decodeOggVorbisOn(bytes, 0);
}

std::variant<DecodedMusic, DecodeFailure> decodeOggVorbisOn(std::span<const std::uint8_t> bytes, unsigned workers) {
    MemoryReader reader{bytes, 0};
    OggVorbis_File file;
    const int opened = ov_open_callbacks(&reader, &file, nullptr, 0, memoryCallbacks);
    if (opened == OV_ENOTVORBIS || opened == OV_EREAD)
        return failure(DecodeFault::notOggVorbis, "not an Ogg Vorbis file");
    if (opened != 0) return failure(DecodeFault::corrupt, "Ogg Vorbis headers are damaged");

    struct Closer {
        OggVorbis_File* c_file;
        ~Closer() { ov_clear(c_file); }
    } closer{&file};

    const long links = ov_streams(&file);
    for (long link = 0; link < links; ++link) {
        const vorbis_info* info = ov_info(&file, static_cast<int>(link));
        if (info == nullptr) return failure(DecodeFault::corrupt, "Ogg Vorbis stream has no format header");
        if (info->rate != 44100 || info->channels != 2) {
            return failure(DecodeFault::wrongFormat, std::to_string(info->rate) + " Hz, " +
                                                         std::to_string(info->channels) +
                                                         " channel(s); only 44100 Hz two-channel music can be played");
        }
    }

    DecodedMusic music;
    const ogg_int64_t declared = ov_pcm_total(&file, -1);
    if (declared > static_cast<ogg_int64_t>(maxMusicFrames)) {
        return failure(DecodeFault::tooLong, "music longer than 30 minutes");
    }
    if (workers == 0) workers = std::max(1u, std::thread::hardware_concurrency());
    const ogg_int64_t slices = declared > 0 ? std::min<ogg_int64_t>(workers, declared / minFramesPerWorker) : 0;
    if (links == 1 && slices > 1 && decodeInSlices(bytes, declared, static_cast<unsigned>(slices), music)) return music;
    music.dm_samples.clear();
    if (declared > 0) music.dm_samples.reserve(static_cast<std::size_t>(declared) * 2);

    char chunk[16384];
    for (;;) {
        int section = 0;
        const long got = ov_read(&file, chunk, sizeof chunk, bigEndian, 2, 1, &section);
        if (got == 0) break;
        if (got == OV_HOLE) continue;  // a gap in the pages: the decoder resynchronises by itself
        if (got < 0) return failure(DecodeFault::corrupt, "Ogg Vorbis audio data is damaged");
        if (got % 4 != 0) return failure(DecodeFault::corrupt, "Ogg Vorbis stream ends inside a frame");
        if (music.dm_samples.size() / 2 + static_cast<std::uint64_t>(got) / 4 > maxMusicFrames) {
            return failure(DecodeFault::tooLong, "music longer than 30 minutes");
        }
        const std::size_t at = music.dm_samples.size();
        music.dm_samples.resize(at + static_cast<std::size_t>(got) / 2);
        std::memcpy(music.dm_samples.data() + at, chunk, static_cast<std::size_t>(got));
    }
    return music;
}

}  // namespace ogg
