// Pictures decoded from the pack's entries: their size, rows and channel counts, and the one line a
// picture that does not decode ends the run with; a decoder short of memory says so instead.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <variant>

#include "../support/AddressLimit.h"
#include "Files/Packed.h"
#include "Files/PackedImage.h"
#include "PackTestSupport.h"

namespace {

using packtest::Bytes;
using packtest::bytesOf;
using packtest::pngOf;

class PackedImage : public packtest::PackOnDisk {};

TEST_F(PackedImage, PicturesDecodeWithTheirOwnOrTheAskedChannelCount) {
    const Bytes rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30, 40, 50, 60, 70, 80, 90};
    const Bytes greyAlpha = {0, 255, 128, 64};
    usePack({{"Data/rgb.png", pngOf(3, 2, 3, rgb), 1},
             {"Data/ga.png", pngOf(2, 1, 2, greyAlpha), 0},
             {"Data/bad.png", bytesOf("\x89PNG not really"), 1}});

    const DecodedImage image = loadPackedImage("Data/rgb.png");
    EXPECT_EQ(image.di_width, 3);
    EXPECT_EQ(image.di_height, 2);
    EXPECT_EQ(image.di_channels, 3);
    EXPECT_EQ(image.di_pixels, rgb) << "row 0 is the top row of the file";

    const DecodedImage rgba = loadPackedImageWith("Data/rgb.png", 4);
    EXPECT_EQ(rgba.di_channels, 4);
    EXPECT_EQ(Bytes(rgba.di_pixels.begin(), rgba.di_pixels.begin() + 8), (Bytes{255, 0, 0, 255, 0, 255, 0, 255}));

    const DecodedImage ga = loadPackedImage("Data/ga.png");
    EXPECT_EQ(ga.di_channels, 2);
    EXPECT_EQ(ga.di_pixels, greyAlpha);

    EXPECT_TRUE(std::holds_alternative<DecodeFailure>(decodeImage(readPacked("Data/bad.png"), 0)));
    EXPECT_TRUE(std::holds_alternative<DecodeFailure>(decodeImage(Bytes{}, 0)));
    EXPECT_EXIT(loadPackedImage("Data\\bad.png"), ::testing::ExitedWithCode(1),
                "^demo: Files/Packed:283:0-22\\|function fromRight: cannot decode the picture Data/bad.png\n$");
}

#if !defined(__SANITIZE_ADDRESS__)
// Decodes a JPEG whose frame header asks for 16384 x 16384 pixels in three components (256 MiB
// each, taken before any scan is read) with the address space held to what the process has now
// and 64 MiB more, and ends the process: status 0 when the decoder's want of memory is raised as
// std::bad_alloc, 2 when it passes for a picture that does not decode.
[[noreturn]] void decodeUnderAddressLimit() {
    const Bytes hugeFrame = {0xff, 0xd8, 0xff, 0xc0, 0x00, 0x11, 0x08, 0x40, 0x00, 0x40, 0x00, 0x03,
                             0x01, 0x11, 0x00, 0x02, 0x11, 0x00, 0x03, 0x11, 0x00, 0xff, 0xd9};
    if (!limitAddressSpaceTo(rlim_t{64} << 20)) std::_Exit(3);
    try {
        (void)decodeImage(hugeFrame, 0);
    } catch (const std::bad_alloc&) {
        std::_Exit(0);
    }
    std::_Exit(2);
}
#endif

// Memory running out inside the decoder is no fault of the picture: it must not end the run with
// the line that blames the picture.
TEST(PictureDecoding, TheDecoderRunningOutOfMemoryRaisesBadAlloc) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer needs more address space than the limit leaves";
#else
    EXPECT_EXIT(decodeUnderAddressLimit(), testing::ExitedWithCode(0), "");
#endif
}

}  // namespace
