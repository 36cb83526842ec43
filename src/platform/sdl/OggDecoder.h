// Ogg Vorbis music decoded whole into 44100 Hz, 16-bit, two-channel frames, the only format the
// music clock counts in; anything else is refused with a reason rather than played at a wrong rate.
#pragma once

#include <cstdint>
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

// Decodes a whole Ogg Vorbis file held in memory; every logical stream must be 44100 Hz stereo.
// A long single-stream file is decoded in slices on every core; the samples and the failures are
// the same as decoding it in one pass.
std::variant<DecodedMusic, DecodeFailure> decodeOggVorbis(std::span<const std::uint8_t> bytes);

// The same on at most `workers` threads (0: one a core; 1: one pass, the reference).
std::variant<DecodedMusic, DecodeFailure> decodeOggVorbisOn(std::span<const std::uint8_t> bytes, unsigned workers);

}  // namespace ogg
