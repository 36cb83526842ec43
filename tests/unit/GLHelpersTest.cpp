// The clock's random-table index at given music positions, and the table entries it picks.
#include <gtest/gtest.h>

#include "../support/FakeAudioLibrary.h"
#include "Framework/Noise.h"
#include "Framework/OpenGL/GLHelpers.h"

namespace {

// The music clock at a whole number of 44100 Hz frames (4 bytes each) into the music.
void musicAtFrames(std::uint64_t frames) { fakeAudio().fa_positionBytes = frames * 4; }

struct NoiseCase {
    float positionMs;
    float rate;
    std::int32_t index;
};

void PrintTo(const NoiseCase& c, std::ostream* os) { *os << c.positionMs << " ms at rate " << c.rate; }

class ClockNoiseTable : public testing::TestWithParam<NoiseCase> {};

TEST_P(ClockNoiseTable, TakesTheCeilingOfTheSinglePrecisionProduct) {
    const NoiseCase& c = GetParam();
    EXPECT_EQ(clockNoiseIndex(c.positionMs, c.rate), c.index);
}

INSTANTIATE_TEST_SUITE_P(Positions, ClockNoiseTable,
                         testing::Values(NoiseCase{1000.0f, 77.3f, 0},
                                         // -10 x 77.3f = -773.0000305..., which rounds to -773 in single precision;
                                         // entry -773 AND 0xffff = 64763.
                                         NoiseCase{990.0f, 77.3f, -773}, NoiseCase{1000.5f, 77.3f, 39},
                                         NoiseCase{1001.0f, 0.25f, 1}, NoiseCase{999.0f, 0.25f, 0},
                                         // Products beyond 32 bits wrap as two's complement instead of overflowing.
                                         NoiseCase{1001.0f, 8589935616.0f, 1024},
                                         NoiseCase{999.0f, 8589935616.0f, -1024}));

TEST(Clock, ClockNoiseReadsTheTableEntriesTheClockPicks) {
    initNoiseTables();
    useFakeAudio();
    musicAtFrames(44100);  // 1000 ms: entry 0, and the list starts after it
    EXPECT_EQ(clockNoise(), randomFloat(0));
    EXPECT_EQ(clockNoiseAt(0.25f), randomFloat(0));
    EXPECT_EQ(clockNoiseList(3), (std::vector<float>{randomFloat(1), randomFloat(2), randomFloat(3)}));
    EXPECT_TRUE(clockNoiseList(0).empty());
    EXPECT_TRUE(clockNoiseList(-2).empty());
    musicAtFrames(43659);  // 990 ms: k = -773, entry 64763
    EXPECT_EQ(clockNoise(), noiseFloats()[64763]);
    EXPECT_EQ(clockNoiseList(1), std::vector<float>{noiseFloats()[64764]});
    usePlatformAudio();
}

}  // namespace
