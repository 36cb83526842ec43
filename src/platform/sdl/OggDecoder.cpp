// Decoding with the reference Vorbis library (libvorbisfile) over a bounded memory reader: the
// file is untrusted, so every read and seek stays inside the bytes it was given, and what it
// says of its own length is held against what it decodes to.
#include "platform/sdl/OggDecoder.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/sdl/OggPages.h"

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

// Bytes asked of one read: a few Vorbis blocks' worth.
constexpr std::uint64_t stepBytes = 16384;

}  // namespace

struct VorbisFile {
    MemoryReader vf_reader;
    OggVorbis_File vf_file;
};

void VorbisFileClose::operator()(VorbisFile* file) const {
    ov_clear(&file->vf_file);
    delete file;
}

std::variant<OpenedMusic, DecodeFailure> openOggVorbis(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 4 || std::memcmp(bytes.data(), "OggS", 4) != 0)
        return failure(DecodeFault::notOggVorbis, "not an Ogg Vorbis file");
    // The decoder's library skips a damaged page and plays on: damage is found here, before any
    // of the music plays, or the music after it would play early.
    if (auto damaged = findDamagedPage(bytes)) return failure(DecodeFault::corrupt, std::move(*damaged));
    auto* file = new VorbisFile{{bytes, 0}, {}};
    const int opened = ov_open_callbacks(&file->vf_reader, &file->vf_file, nullptr, 0, memoryCallbacks);
    if (opened != 0) {
        // A failed open has released what it took.
        delete file;
        if (opened == OV_ENOTVORBIS || opened == OV_EREAD)
            return failure(DecodeFault::notOggVorbis, "not an Ogg Vorbis file");
        return failure(DecodeFault::corrupt, "Ogg Vorbis headers are damaged");
    }
    OpenedMusic music{std::unique_ptr<VorbisFile, VorbisFileClose>(file), 0, 0};

    const long links = ov_streams(&file->vf_file);
    for (long link = 0; link < links; ++link) {
        const vorbis_info* info = ov_info(&file->vf_file, static_cast<int>(link));
        if (info == nullptr) return failure(DecodeFault::corrupt, "Ogg Vorbis stream has no format header");
        if (info->rate != 44100 || info->channels != 2) {
            return failure(DecodeFault::wrongFormat, std::to_string(info->rate) + " Hz, " +
                                                         std::to_string(info->channels) +
                                                         " channel(s); only 44100 Hz two-channel music can be played");
        }
    }
    // The length comes from the last page's position: known now, checked when the decode ends.
    const ogg_int64_t declared = ov_pcm_total(&file->vf_file, -1);
    if (declared < 0) return failure(DecodeFault::corrupt, "Ogg Vorbis stream does not give its length");
    if (declared == 0) return failure(DecodeFault::corrupt, "Ogg Vorbis file holds no audio");
    if (static_cast<std::uint64_t>(declared) > maxMusicFrames) {
        return failure(DecodeFault::tooLong, "music longer than 30 minutes");
    }
    music.om_lengthFrames = static_cast<std::uint64_t>(declared);
    return music;
}

std::variant<DecodeStep, DecodeFailure> decodeNext(OpenedMusic& music, std::span<std::int16_t> into) {
    OggVorbis_File* file = &music.om_file->vf_file;
    const std::uint64_t left = music.om_lengthFrames - music.om_decodedFrames;
    // At the length only the end may follow: a frame more is a stream longer than it said.
    char past[4];
    char* target = left == 0 ? past : reinterpret_cast<char*>(into.data());
    const std::uint64_t wantedFrames = left == 0 ? 1 : std::min<std::uint64_t>({left, into.size() / 2, stepBytes / 4});
    if (wantedFrames == 0) return DecodeStep{0, false};
    int section = 0;
    const long got = ov_read(file, target, static_cast<int>(wantedFrames * 4), bigEndian, 2, 1, &section);
    // A gap in the pages (OV_HOLE) is damage like any other: skipping it would play the rest early.
    if (got < 0) return failure(DecodeFault::corrupt, "Ogg Vorbis audio data is damaged");
    if (got == 0) {
        if (left == 0) return DecodeStep{0, true};
        return failure(DecodeFault::corrupt, "Ogg Vorbis stream ends after " + std::to_string(music.om_decodedFrames) +
                                                 " frames of the " + std::to_string(music.om_lengthFrames) +
                                                 " it gives as its length");
    }
    if (left == 0) {
        return failure(DecodeFault::corrupt, "Ogg Vorbis stream runs past the " +
                                                 std::to_string(music.om_lengthFrames) +
                                                 " frames it gives as its length");
    }
    if (got % 4 != 0) return failure(DecodeFault::corrupt, "Ogg Vorbis stream ends inside a frame");
    const auto frames = static_cast<std::uint64_t>(got) / 4;
    music.om_decodedFrames += frames;
    return DecodeStep{frames, false};
}

std::variant<DecodedMusic, DecodeFailure> decodeOggVorbis(std::span<const std::uint8_t> bytes) {
    auto opened = openOggVorbis(bytes);
    if (auto* refused = std::get_if<DecodeFailure>(&opened)) return std::move(*refused);
    OpenedMusic& music = std::get<OpenedMusic>(opened);
    DecodedMusic decoded;
    decoded.dm_samples.resize(static_cast<std::size_t>(music.om_lengthFrames) * 2);
    for (;;) {
        const std::span<std::int16_t> rest(decoded.dm_samples.data() + music.om_decodedFrames * 2,
                                           decoded.dm_samples.size() - music.om_decodedFrames * 2);
        auto step = decodeNext(music, rest);
        if (auto* failed = std::get_if<DecodeFailure>(&step)) return std::move(*failed);
        if (std::get<DecodeStep>(step).ds_ended) return decoded;
    }
}

}  // namespace ogg
