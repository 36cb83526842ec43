// Music decoded step by step, in steps of any size, is libvorbisfile's own decode of the file
// sample for sample, and its length is known before the first step; a damaged page is refused
// before any of it is decoded; music that does not decode to the length it gives fails when the
// decode gets there, with every frame before that intact.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <string>
#include <variant>
#include <vector>

#include "../support/FileText.h"
#include "OggTestFiles.h"
#include "platform/sdl/OggDecoder.h"
#include "platform/sdl/OggPages.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Samples = std::vector<std::int16_t>;

// What the steps gave: the samples up to the end or the failure, and the failure's line ("" at the end).
struct Stepped {
    Samples st_samples;
    std::string st_failure;
};

// Opens the bytes and decodes them in steps of stepFrames into a buffer of the given length.
Stepped decodeInSteps(const Bytes& bytes, std::size_t stepFrames) {
    auto opened = ogg::openOggVorbis(bytes);
    if (const auto* refused = std::get_if<ogg::DecodeFailure>(&opened)) return {{}, refused->df_reason};
    ogg::OpenedMusic& music = std::get<ogg::OpenedMusic>(opened);
    EXPECT_EQ(music.om_decodedFrames, 0u);
    Stepped stepped{Samples(music.om_lengthFrames * 2), ""};
    for (;;) {
        const std::size_t at = music.om_decodedFrames * 2;
        const std::size_t room = std::min(stepFrames * 2, stepped.st_samples.size() - at);
        const auto step = ogg::decodeNext(music, {stepped.st_samples.data() + at, room});
        if (const auto* failure = std::get_if<ogg::DecodeFailure>(&step)) {
            EXPECT_EQ(failure->df_fault, ogg::DecodeFault::corrupt);
            stepped.st_samples.resize(music.om_decodedFrames * 2);
            stepped.st_failure = failure->df_reason;
            return stepped;
        }
        EXPECT_LE(std::get<ogg::DecodeStep>(step).ds_frames, stepFrames);
        if (std::get<ogg::DecodeStep>(step).ds_ended) return stepped;
    }
}

class OggDecoder : public testing::Test {
protected:
    // The bytes as a file, and libvorbisfile's decode of that file.
    Samples referenceOf(const Bytes& bytes) {
        ogg_test::writeFile(path, bytes);
        return ogg_test::referenceDecode(path);
    }
    void TearDown() override { std::remove(path.c_str()); }
    const std::string path = testing::TempDir() + "brimvale_ogg_" + std::to_string(getpid()) + ".ogg";
};

TEST_F(OggDecoder, StepsOfAnySizeGiveTheReferenceDecodeOfTheProductionsMusic) {
    const std::string file = fileText(std::string(BRIMVALE_BIN_DIR) + "/zene.ogg");
    const Bytes bytes(file.begin(), file.end());
    ASSERT_GT(bytes.size(), 1000u);
    const Samples reference = referenceOf(bytes);
    ASSERT_GT(reference.size(), 2u * 44100 * 100);
    for (const std::size_t stepFrames : {std::size_t{1} << 20, std::size_t{4410}, std::size_t{1001}}) {
        SCOPED_TRACE("steps of " + std::to_string(stepFrames));
        const Stepped stepped = decodeInSteps(bytes, stepFrames);
        EXPECT_EQ(stepped.st_failure, "");
        ASSERT_EQ(stepped.st_samples.size(), reference.size());
        EXPECT_TRUE(stepped.st_samples == reference);
    }
    const auto whole = ogg::decodeOggVorbis(bytes);
    ASSERT_TRUE(std::holds_alternative<ogg::DecodedMusic>(whole));
    EXPECT_TRUE(std::get<ogg::DecodedMusic>(whole).dm_samples == reference);
}

TEST_F(OggDecoder, MusicThatMissesItsLengthFailsWhereTheDecodeFindsIt) {
    // Four seconds of tones.
    const Bytes music =
        ogg_test::encodeOggVorbis(ogg_test::toneSequence({220.0, 330.0, 440.0, 550.0}, 44100, 2, 44100), 2, 44100);
    // Cut between pages: the last page left gives the length.
    const std::vector<std::size_t> starts = ogg_test::pageStarts(music);
    const Bytes cut(music.begin(), music.begin() + static_cast<std::ptrdiff_t>(starts[starts.size() * 3 / 4]));
    Bytes longer = music;  // says it runs 20000 frames longer than it does
    ogg_test::shiftLastGranule(longer, 20000);
    Bytes shorter = music;  // says it ends 20000 frames before it does
    ogg_test::shiftLastGranule(shorter, -20000);

    const struct {
        const char* what;
        const Bytes& bytes;
        bool fails;
    } cases[] = {{"whole", music, false},
                 {"cut between pages at three quarters", cut, false},
                 {"says it is longer", longer, true},
                 {"says it is shorter", shorter, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Samples reference = referenceOf(c.bytes);
        const std::int64_t declared = ogg_test::declaredFrames(path);
        const auto decodedFrames = static_cast<std::int64_t>(reference.size() / 2);
        const std::string failure = ogg_test::lengthMismatch(path);
        EXPECT_EQ(failure.empty(), !c.fails) << decodedFrames << " frames decoded, " << declared << " given";
        const Samples kept(reference.begin(),
                           reference.begin() + static_cast<std::ptrdiff_t>(std::min(decodedFrames, declared) * 2));
        for (const std::size_t stepFrames : {std::size_t{1} << 20, std::size_t{4410}, std::size_t{77}}) {
            SCOPED_TRACE("steps of " + std::to_string(stepFrames));
            const Stepped stepped = decodeInSteps(c.bytes, stepFrames);
            EXPECT_EQ(stepped.st_failure, failure);
            EXPECT_TRUE(stepped.st_samples == kept)
                << stepped.st_samples.size() << " samples, " << kept.size() << " expected";
        }
        const auto whole = ogg::decodeOggVorbis(c.bytes);
        if (failure.empty()) {
            ASSERT_TRUE(std::holds_alternative<ogg::DecodedMusic>(whole));
            EXPECT_TRUE(std::get<ogg::DecodedMusic>(whole).dm_samples == reference);
        } else {
            ASSERT_TRUE(std::holds_alternative<ogg::DecodeFailure>(whole));
            EXPECT_EQ(std::get<ogg::DecodeFailure>(whole).df_reason, failure);
        }
    }
}

// One changed byte anywhere in a page, a page cut short, lost or out of order, and bytes after the
// last page are refused at open with the page, counted from 0, and the byte it starts at; clean
// pages pass, also two streams' pages interleaved.
TEST_F(OggDecoder, DamagedPagesAreRefusedAtOpenWithThePageAndItsByte) {
    const Bytes music =
        ogg_test::encodeOggVorbis(ogg_test::toneSequence({220.0, 330.0, 440.0, 550.0}, 44100, 2, 44100), 2, 44100);
    const std::vector<std::size_t> starts = ogg_test::pageStarts(music);
    ASSERT_GE(starts.size(), 6u);
    const std::size_t at = starts[3];  // an audio page in the middle
    const std::size_t last = starts.back();
    const auto damaged = [](std::size_t page, std::size_t byte, const std::string& why) {
        return "Ogg page " + std::to_string(page) + " at byte " + std::to_string(byte) + " is damaged (" + why + ")";
    };
    const auto flipped = [&music](std::size_t byte) {
        Bytes bytes = music;
        bytes[byte] ^= 0x20;
        return bytes;
    };
    const auto cut = [&music](std::size_t size) { return Bytes(music.begin(), music.begin() + std::ptrdiff_t(size)); };
    const auto followedBy = [&music](const std::string& tail) {
        Bytes bytes = music;
        bytes.insert(bytes.end(), tail.begin(), tail.end());
        return bytes;
    };
    Bytes renumbered = music;  // page 3 numbered as if page 4
    renumbered[at + 18] += 1;
    ogg_test::resealPage(renumbered, at);
    Bytes dropped = music;  // page 3 lost whole
    dropped.erase(dropped.begin() + std::ptrdiff_t(at), dropped.begin() + std::ptrdiff_t(starts[4]));
    // Two streams in one file, their pages taking turns, each stream's numbers running on.
    const Bytes other = ogg_test::encodeOggVorbis(ogg_test::toneSequence({660.0, 770.0}, 44100, 2, 44100), 2, 44100, 7);
    const std::vector<std::size_t> otherStarts = ogg_test::pageStarts(other);
    Bytes interleaved;
    for (std::size_t i = 0; i < std::max(starts.size(), otherStarts.size()); ++i) {
        for (const auto& [bytes, pages] : {std::pair{&music, &starts}, std::pair{&other, &otherStarts}}) {
            if (i >= pages->size()) continue;
            const std::size_t end = i + 1 < pages->size() ? (*pages)[i + 1] : bytes->size();
            interleaved.insert(interleaved.end(), bytes->begin() + std::ptrdiff_t((*pages)[i]),
                               bytes->begin() + std::ptrdiff_t(end));
        }
    }

    const struct {
        const char* what;
        Bytes bytes;
        std::string line;  // "" for bytes that pass
    } cases[] = {
        {"clean", music, ""},
        {"two streams interleaved", interleaved, ""},
        {"a flipped byte in the header", flipped(at + 10), damaged(3, at, "checksum mismatch")},
        {"a flipped byte in the body", flipped(starts[4] - 10), damaged(3, at, "checksum mismatch")},
        {"a flipped byte in the checksum", flipped(at + 23), damaged(3, at, "checksum mismatch")},
        {"a flipped capture pattern", flipped(at + 1), damaged(3, at, "no capture pattern")},
        {"a flipped version", flipped(at + 4), damaged(3, at, "version 32")},
        {"the last page cut short", cut(music.size() - 1), damaged(starts.size() - 1, last, "cut short")},
        {"cut inside a header", cut(at + 20), damaged(3, at, "cut short")},
        {"cut inside a segment table", cut(at + 28), damaged(3, at, "cut short")},
        {"a tag after the last page", followedBy("TAG" + std::string(125, ' ')),
         damaged(starts.size(), music.size(), "no capture pattern")},
        {"a capture pattern alone after the last page", followedBy("OggS"),
         damaged(starts.size(), music.size(), "cut short")},
        {"a page numbered out of order", renumbered, damaged(3, at, "sequence number 4, expected 3")},
        {"a page lost", dropped, damaged(3, at, "sequence number 4, expected 3")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ogg::findDamagedPage(c.bytes).value_or(""), c.line);
        if (c.line.empty()) continue;
        // What the music player is told: the same line, and not a sample decoded.
        const auto opened = ogg::openOggVorbis(c.bytes);
        ASSERT_TRUE(std::holds_alternative<ogg::DecodeFailure>(opened));
        EXPECT_EQ(std::get<ogg::DecodeFailure>(opened).df_fault, ogg::DecodeFault::corrupt);
        EXPECT_EQ(std::get<ogg::DecodeFailure>(opened).df_reason, c.line);
    }
}

}  // namespace
