// Decoding with the reference Vorbis library (libvorbisfile) over a bounded memory reader: the
// file is untrusted, so every read and seek stays inside the bytes it was given.
#include "platform/sdl/OggDecoder.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <bit>
#include <cstring>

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

}  // namespace

std::variant<DecodedMusic, DecodeFailure> decodeOggVorbis(std::span<const std::uint8_t> bytes) {
    MemoryReader reader{bytes, 0};
    OggVorbis_File file;
    const ov_callbacks callbacks{readMemory, seekMemory, nullptr, tellMemory};
    const int opened = ov_open_callbacks(&reader, &file, nullptr, 0, callbacks);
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
    if (declared > 0) music.dm_samples.reserve(static_cast<std::size_t>(declared) * 2);

    const int bigEndian = std::endian::native == std::endian::big ? 1 : 0;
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
