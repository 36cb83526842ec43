// Reproducible randomness for the picture generator: a fixed-seed generator and tileable
// gradient noise, so every build draws the same pixels.
#pragma once

#include <cstdint>

namespace picturegen {

// A small fixed-seed generator (SplitMix64): the same seed gives the same sequence everywhere.
struct Rng {
    std::uint64_t r_state;
};

// The next 64 random bits.
std::uint64_t nextBits(Rng& rng);
// A uniform value in [lo, hi).
double uniform(Rng& rng, double lo, double hi);
// A uniform integer in [0, n).
int below(Rng& rng, int n);

// Gradient noise in about [-1, 1] at (x, y), repeating every `period` units on both axes
// (period >= 1); lattice points are the integers.
double gradientNoise(double x, double y, int period, std::uint32_t seed);
// Sum of `octaves` layers of gradient noise, each twice the frequency and half the amplitude of
// the one before, repeating every `period` units; result in about [-1, 1].
double fractalNoise(double x, double y, int period, int octaves, std::uint32_t seed);

}  // namespace picturegen
