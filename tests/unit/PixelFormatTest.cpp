// Pixel formats: channel-count formats, element layouts and the colour encodings.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>

#include "Framework/OpenGL/PixelFormat.h"

// Channel counts 1 to 4 give luminance, luminance-alpha, RGB and RGBA, each with an
// 8-bit-per-channel internal format. The streamed count names the failing case.
TEST(PixelFormat, ChannelCountSelectsEightBitFormats) {
    struct Case {
        int channels;
        GLenum pixel;
        GLenum internal;
    };
    for (const Case c : {Case{1, GL_LUMINANCE, GL_LUMINANCE8}, Case{2, GL_LUMINANCE_ALPHA, GL_LUMINANCE8_ALPHA8},
                         Case{3, GL_RGB, GL_RGB8}, Case{4, GL_RGBA, GL_RGBA8}}) {
        const ChannelFormat f = channelFormat(c.channels);
        EXPECT_EQ(f.cf_pixelFormat, c.pixel) << c.channels;
        EXPECT_EQ(f.cf_internalFormat, c.internal) << c.channels;
    }
}

// Each death check runs its call in a child process. The expected text is a regular expression, so
// its parentheses and pipe are escaped.
TEST(PixelFormatDeathTest, OtherChannelCountsEndTheRun) {
    // Zero, five and a negative count each make channelFormat end the process with exit code 1.
    for (int bad : {0, 5, -1}) {
        EXPECT_EXIT((void)channelFormat(bad), testing::ExitedWithCode(1),
                    "Framework/OpenGL/Texturing:\\(299,2\\)-\\(303,20\\)\\|case")
            << bad;
    }
}

TEST(PixelFormat, ElementSizesAndAlignments) {
    // RGBAF holds four 4-byte floats, so it is 16 bytes aligned to 4. Every 8-bit type aligns to
    // 1, and its size equals its channel count.
    static_assert(pixelSize<PixelRGBAF>() == 16 && pixelAlignment<PixelRGBAF>() == 4);
    static_assert(pixelSize<PixelA8>() == 1 && pixelAlignment<PixelA8>() == 1);
    static_assert(pixelSize<PixelA8S>() == 1 && pixelAlignment<PixelA8S>() == 1);
    static_assert(pixelSize<PixelA16S>() == 2 && pixelAlignment<PixelA16S>() == 2);
    static_assert(pixelSize<PixelRGB8>() == 3 && pixelAlignment<PixelRGB8>() == 1);
    static_assert(pixelSize<PixelRGB8S>() == 3 && pixelAlignment<PixelRGB8S>() == 1);
    static_assert(pixelSize<PixelRGBA8>() == 4 && pixelAlignment<PixelRGBA8>() == 1);
    static_assert(pixelSize<PixelRGBA8S>() == 4 && pixelAlignment<PixelRGBA8S>() == 1);
    // Arrays of elements go to GL as they lie: n RGB elements take exactly 3n bytes.
    static_assert(sizeof(PixelRGB8[5]) == 15 && sizeof(PixelRGBAF[2]) == 32);
    // The signed 16-bit alpha type uploads as GL_ALPHA16, while the float RGBA type reports plain
    // GL_RGBA.
    EXPECT_EQ(PixelA16S::internalFormat, static_cast<GLenum>(GL_ALPHA16));
    EXPECT_EQ(PixelRGBAF::internalFormat, static_cast<GLenum>(GL_RGBA));
}

TEST(PixelFormat, ScalarEncodingsRoundHalvesToEven) {
    struct Case {
        float c;
        int a8;
        int a8s;
        int a16s;
    };
    // In the signed variants, -1 maps to 0, 0 maps to the midpoint (128 or 32768) and 1 maps to
    // the top code. For example, 0.5 lies three quarters of the way from -1 to 1, and 0.75 × 65535
    // = 49151.25 gives the expected 49151.
    for (const Case k : {Case{0.0f, 0, 128, 32768}, Case{1.0f, 255, 255, 65535}, Case{0.5f, 128, 191, 49151},
                         Case{-1.0f, 0, 0, 0}, Case{0.99f, 253, 254, 65207}, Case{0.998f, 255, 255, 65469}}) {
        EXPECT_EQ(PixelA8::encodeColour(k.c).a, k.a8) << k.c;
        EXPECT_EQ(PixelA8S::encodeColour(k.c).a, k.a8s) << k.c;
        EXPECT_EQ(PixelA16S::encodeColour(k.c).a, k.a16s) << k.c;
    }
}

// Inputs above 1 give the top code, and inputs below the range give 0, NaN included, instead of
// wrapping modulo 256 or 65536.
TEST(PixelFormat, OutOfRangeColoursClampInsteadOfWrapping) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(PixelA8::encodeColour(1.002f).a, 255);
    EXPECT_EQ(PixelA8::encodeColour(-0.5f).a, 0);
    EXPECT_EQ(PixelA8::encodeColour(nan).a, 0);
    EXPECT_EQ(PixelA8S::encodeColour(1.5f).a, 255);
    EXPECT_EQ(PixelA16S::encodeColour(1.01f).a, 65535);
    EXPECT_EQ(PixelA16S::encodeColour(-1.01f).a, 0);
}

TEST(PixelFormat, VectorEncodingsPerComponent) {
    // Signed vectors map each component on its own, so the unit normal (0,0,1) becomes
    // (128,128,255).
    const PixelRGB8S up = PixelRGB8S::encodeColour({0, 0, 1});
    EXPECT_EQ((std::array<int, 3>{up.r, up.g, up.b}), (std::array<int, 3>{128, 128, 255}));
    const PixelRGB8S left = PixelRGB8S::encodeColour({-1, 0, 0});
    EXPECT_EQ((std::array<int, 3>{left.r, left.g, left.b}), (std::array<int, 3>{0, 128, 128}));
    const PixelRGBA8 orange = PixelRGBA8::encodeColour({1, 0.5f, 0, 1});
    EXPECT_EQ((std::array<int, 4>{orange.r, orange.g, orange.b, orange.a}), (std::array<int, 4>{255, 128, 0, 255}));
    const PixelRGB8 grey = PixelRGB8::encodeColour({0.5f, 0.5f, 0.5f});
    EXPECT_EQ((std::array<int, 3>{grey.r, grey.g, grey.b}), (std::array<int, 3>{128, 128, 128}));
    const PixelRGBA8S n = PixelRGBA8S::encodeColour({-1, 0, 1, 0});
    EXPECT_EQ((std::array<int, 4>{n.r, n.g, n.b, n.a}), (std::array<int, 4>{0, 128, 255, 128}));
    // The float type passes values outside [0,1] through unchanged.
    const PixelRGBAF f = PixelRGBAF::encodeColour({0.25f, -2.0f, 3.0f, 1.0f});
    EXPECT_EQ((std::array<float, 4>{f.r, f.g, f.b, f.a}), (std::array<float, 4>{0.25f, -2.0f, 3.0f, 1.0f}));
}

TEST(PixelFormat, ElementsAreStoredComponentsBackToBack) {
    std::array<unsigned char, 40> memory{};
    // Element index 2 of 3-byte RGB elements starts at byte 6, so r, g and b land in bytes 6, 7
    // and 8.
    pokePixelElem(memory.data(), 2, PixelRGB8{7, 8, 9});
    EXPECT_EQ(memory[6], 7);
    EXPECT_EQ(memory[7], 8);
    EXPECT_EQ(memory[8], 9);
    const PixelRGB8 back = peekPixelElem<PixelRGB8>(memory.data(), 2);
    EXPECT_EQ((std::array<int, 3>{back.r, back.g, back.b}), (std::array<int, 3>{7, 8, 9}));

    memory.fill(0);
    // The Off variants take a byte offset, here 1, so the four floats fill bytes 1 to 16 with no
    // alignment to 4. memcmp then checks their exact bytes.
    pokePixelOff(memory.data(), 1, PixelRGBAF{0.5f, 1.0f, 0.0f, 1.0f});
    const float expected[4] = {0.5f, 1.0f, 0.0f, 1.0f};
    EXPECT_EQ(std::memcmp(memory.data() + 1, expected, 16), 0);
    const PixelRGBAF f = peekPixelOff<PixelRGBAF>(memory.data(), 1);
    EXPECT_EQ(f.g, 1.0f);

    pokePixel(memory.data() + 20, PixelA16S{0x1234});
    std::uint16_t raw = 0;
    // memcpy reads the 16-bit value back in the machine's own byte order, so the check holds on
    // either endianness.
    std::memcpy(&raw, memory.data() + 20, 2);
    EXPECT_EQ(raw, 0x1234);
    // An RGBA element read at byte 20 covers bytes 20 to 23. Its b is byte 22, still 0 from the
    // fill, because the 16-bit write touched only bytes 20 and 21 and the float write ended at
    // byte 16.
    EXPECT_EQ(peekPixel<PixelRGBA8>(memory.data() + 20).b, 0);
}
