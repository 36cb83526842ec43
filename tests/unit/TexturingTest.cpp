// Picture scaling and the cache look-up, without GL: the bilinear resampler, power-of-two sides
// and the failure for a name the cache lacks.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "../support/GlobalSlots.h"
#include "Framework/OpenGL/Texturing.h"

using Bytes = std::vector<std::uint8_t>;

// Each destination pixel blends the two source columns by fx, so 0 + 0.25 × 255 = 63.75 gives 64
// and 0.75 × 255 = 191.25 gives 191. Both source rows hold the same values, so every destination
// row must equal the first.
TEST(ResampleImage, TwoByTwoToFourByFourInterpolatesEachRow) {
    const Bytes src{0, 255, 0, 255};
    // The buffer is pre-filled with 7, so any byte the resampler fails to write shows up as a 7 in
    // the comparison.
    Bytes dst(16, 7);
    resampleImage(src.data(), 2, 2, dst.data(), 4, 4, 1);
    // fx = 0, 0.25, 0.5, 0.75; 127.5 rounds away from zero.
    const Bytes row{0, 64, 128, 191};
    for (int y = 0; y < 4; ++y) EXPECT_EQ(Bytes(dst.begin() + y * 4, dst.begin() + y * 4 + 4), row) << y;
}

TEST(ResampleImage, ChannelsAreScaledIndependently) {
    // One row of two RGB pixels, red then blue, twice.
    const Bytes src{255, 0, 0, 0, 0, 255, 255, 0, 0, 0, 0, 255};
    Bytes dst(12, 7);
    resampleImage(src.data(), 2, 2, dst.data(), 2, 2, 3);
    // With the same width, the second destination pixel lands halfway between red and blue. Red
    // and blue each get 127.5, rounded to 128, and green stays 0 in both.
    EXPECT_EQ(dst, (Bytes{255, 0, 0, 128, 0, 128, 255, 0, 0, 128, 0, 128}));
}

TEST(ResampleImage, SinglePixelThickSourcesRepeatTheirEdge) {
    // One column of two rows (10 above 50): the second column sample stays inside the source.
    const Bytes column{10, 50};
    Bytes dst(4, 7);
    resampleImage(column.data(), 1, 2, dst.data(), 2, 2, 1);
    // Both rows of the single source column are sampled, at fy = 0 and fy = 0.5, giving 10 and 10
    // + 0.5 × 40 = 30. The lone column is repeated across both destination columns.
    EXPECT_EQ(dst, (Bytes{10, 10, 30, 30}));
    const Bytes row{0, 200};
    Bytes wide(8, 7);
    resampleImage(row.data(), 2, 1, wide.data(), 4, 2, 1);
    // Samples at fx = 0, 0.25, 0.5 and 0.75 of 0..200 give 0, 50, 100 and 150. The single source
    // row is repeated for the second destination row.
    EXPECT_EQ(wide, (Bytes{0, 50, 100, 150, 0, 50, 100, 150}));
    const Bytes single{42};
    Bytes grown(4, 7);
    resampleImage(single.data(), 1, 1, grown.data(), 2, 2, 1);
    // A 1×1 source has nothing to blend with, so it fills every destination pixel.
    EXPECT_EQ(grown, (Bytes{42, 42, 42, 42}));
}

TEST(ResampleImage, EmptyDestinationWritesNothing) {
    const Bytes src{1, 2, 3, 4};
    Bytes dst(4, 7);
    resampleImage(src.data(), 2, 2, dst.data(), 0, 2, 1);
    resampleImage(src.data(), 2, 2, dst.data(), 2, 0, 1);
    resampleImage(src.data(), 2, 2, dst.data(), 2, 2, 0);
    // A zero destination width, a zero height or zero channels each leave all four bytes at 7.
    EXPECT_EQ(dst, (Bytes{7, 7, 7, 7}));
}

TEST(ResampleImage, ScaledPixelsArePackedRows) {
    const Bytes src{0, 255, 0, 255};
    // The result owns its bytes and is tightly packed, with row alignment 1 and no row padding.
    // That makes it 4 bytes per row times 2 rows, each row interpolated as in the first test.
    const PixelBuffer scaled = scaledPixels(src.data(), 2, 2, 1, 4, 2);
    EXPECT_EQ(scaled.pb_width, 4);
    EXPECT_EQ(scaled.pb_height, 2);
    EXPECT_EQ(scaled.pb_rowAlignment, 1);
    EXPECT_EQ(scaled.pb_pixels, (Bytes{0, 64, 128, 191, 0, 64, 128, 191}));
}

TEST(NextPowerOfTwo, SidesOnlyGrow) {
    struct Case {
        int n;
        int p;
    };
    for (const Case c :
         {Case{1, 1}, Case{2, 2}, Case{3, 4}, Case{200, 256}, Case{256, 256}, Case{257, 512}, Case{300, 512},
          Case{640, 1024}, Case{480, 512}, Case{1 << 28, 1 << 28}, Case{(1 << 27) + 1, 1 << 28}, Case{0, 1}}) {
        // Powers of two map to themselves, and anything else rises to the next one, e.g. 300 gives
        // 512 and (1 << 27) + 1 gives 1 << 28. A side of 0 yields 1.
        EXPECT_EQ(nextPowerOfTwo(c.n), c.p) << c.n;
    }
}

TEST(TextureCacheDeathTest, LookUpIsExactAndCaseSensitive) {
    // The lookup of an absent name ends the process with exit code 1 and this message, so it has
    // to run as a death test.
    EXPECT_EXIT((void)getTexture("nebula.jpg"), testing::ExitedWithCode(1), "texture 'nebula.jpg' not found!");
    // The cache is replaced wholesale with one entry: object 7, sized 300 × 200.
    textureCache.set({{"nebula.jpg", Tex{7, TexSize{300, 200}}}});
    EXPECT_EQ(getTexture("nebula.jpg").tex_object, 7u);
    EXPECT_EQ(getTexture("nebula.jpg").tex_size.ts_width, 300);
    // Names are compared exactly: a change of case does not match.
    EXPECT_EXIT((void)getTexture("Nebula.jpg"), testing::ExitedWithCode(1), "texture 'Nebula.jpg' not found!");
    // A directory prefix is not stripped before the lookup, so it does not match either.
    EXPECT_EXIT((void)getTexture("Data/nebula.jpg"), testing::ExitedWithCode(1),
                "texture 'Data/nebula.jpg' not found!");
    // Restores the shared slots so that later tests start with an empty texture cache.
    resetGlobalSlots();
}
