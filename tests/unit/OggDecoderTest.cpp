// Music decoded in slices on several threads is the music decoded in one pass, sample for sample,
// and damaged music fails or plays the same way on any number of threads.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <variant>
#include <vector>

#include "OggTestFiles.h"
#include "platform/sdl/OggDecoder.h"

namespace {

std::vector<std::uint8_t> readBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Decodes on every worker count of the table and expects each outcome to equal the one-pass one.
void expectSameOnAnyThreadCount(const std::vector<std::uint8_t>& bytes) {
    const auto reference = ogg::decodeOggVorbisOn(bytes, 1);
    for (const unsigned workers : {2u, 3u, 8u, 0u}) {
        SCOPED_TRACE("workers " + std::to_string(workers));
        const auto decoded = ogg::decodeOggVorbisOn(bytes, workers);
        ASSERT_EQ(decoded.index(), reference.index());
        if (const auto* music = std::get_if<ogg::DecodedMusic>(&reference)) {
            const auto& samples = std::get<ogg::DecodedMusic>(decoded).dm_samples;
            ASSERT_EQ(samples.size(), music->dm_samples.size());
            EXPECT_TRUE(samples == music->dm_samples);
        } else {
            EXPECT_EQ(std::get<ogg::DecodeFailure>(decoded).df_reason,
                      std::get<ogg::DecodeFailure>(reference).df_reason);
        }
    }
}

TEST(OggDecoder, TheProductionsMusicDecodesTheSameInSlices) {
    const std::vector<std::uint8_t> bytes = readBytes(std::string(BRIMVALE_BIN_DIR) + "/zene.ogg");
    ASSERT_GT(bytes.size(), 1000u);
    expectSameOnAnyThreadCount(bytes);
}

TEST(OggDecoder, DamagedOrCutMusicFailsOrPlaysAsOnePassWould) {
    // Eight seconds: long enough to be cut into slices.
    const std::vector<std::uint8_t> music =
        ogg_test::encodeOggVorbis(ogg_test::toneSequence({220.0, 330.0, 440.0, 550.0}, 2 * 44100, 2, 44100), 2, 44100);
    std::vector<std::uint8_t> damaged = music;
    for (std::size_t i = damaged.size() / 2; i < damaged.size() / 2 + 64; ++i) damaged[i] ^= 0x5a;
    const std::vector<std::uint8_t> cut(music.begin(),
                                        music.begin() + static_cast<std::ptrdiff_t>(music.size() * 3 / 4));
    const struct {
        const char* what;
        const std::vector<std::uint8_t>& bytes;
    } cases[] = {{"whole", music}, {"damaged in the middle", damaged}, {"cut at three quarters", cut}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        expectSameOnAnyThreadCount(c.bytes);
    }
}

}  // namespace
