// Ogg Vorbis music decoded into 44100 Hz, 16-bit, two-channel frames, the only format the music
// clock counts in; anything else is refused with a reason rather than played at a wrong rate. Damaged
// pages are refused at open, the length is taken from the stream before any audio is decoded, and
// the decode must end exactly there.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <variant>
#include <vector>

// The music decoder's names are its own: the pack reader has a DecodeFailure of its own too.
namespace ogg {

// Decoded music: interleaved left/right samples in native byte order.
struct DecodedMusic {
    std::vector<std::int16_t> dm_samples;
};

// Why bytes were refused: the kind and one line that says what was wrong.
enum class DecodeFault { notOggVorbis, wrongFormat, corrupt, tooLong };
struct DecodeFailure {
    DecodeFault df_fault;
    std::string df_reason;
};

// The longest music kept in memory, in frames (30 minutes).
inline constexpr std::uint64_t maxMusicFrames = 30ULL * 60 * 44100;

// The open Vorbis decoder over its bounded reader (fields in OggDecoder.cpp).
struct VorbisFile;
struct VorbisFileClose {
    void operator()(VorbisFile* file) const;
};

// An opened file, decoded front to back in steps. The bytes it was opened on must outlive it.
struct OpenedMusic {
    std::unique_ptr<VorbisFile, VorbisFileClose> om_file;
    std::uint64_t om_lengthFrames;   // the length the stream gives, known before decoding
    std::uint64_t om_decodedFrames;  // frames handed out so far
};

// One step's result: the frames written, and whether the stream has now ended at its length.
struct DecodeStep {
    std::uint64_t ds_frames;
    bool ds_ended;
};

// Opens Ogg Vorbis bytes: every page must be whole and in order (findDamagedPage), every logical
// stream 44100 Hz stereo, and the length known, above zero and at most maxMusicFrames.
std::variant<OpenedMusic, DecodeFailure> openOggVorbis(std::span<const std::uint8_t> bytes);

// Decodes the next frames into `into` (never more than it holds, nor past the length). Once the
// length is reached a step confirms the end: ended, or a failure when the stream runs on. Damaged
// data fails, and so does a stream that ends before its length.
std::variant<DecodeStep, DecodeFailure> decodeNext(OpenedMusic& music, std::span<std::int16_t> into);

// Decodes a whole file in one pass: the same samples and failures as the steps give.
std::variant<DecodedMusic, DecodeFailure> decodeOggVorbis(std::span<const std::uint8_t> bytes);

}  // namespace ogg
