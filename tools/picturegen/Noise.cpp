// Fixed-seed generator and tileable gradient noise of the picture generator.
#include "Noise.h"

#include <cmath>

namespace picturegen {

namespace {

// Mixes the two lattice coordinates and the seed into 32 scrambled bits. Equal inputs always give
// an equal hash, so a corner gets the same gradient in every run.
std::uint32_t hash3(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    std::uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

// A modulo that never goes negative: wrap(-1, 8) gives 7 where -1 % 8 gives -1. Wrapping the
// lattice index is what makes the noise repeat every period.
int wrap(int v, int period) {
    int m = v % period;
    return m < 0 ? m + period : m;
}

// The quintic ease 6t^5 - 15t^4 + 10t^3. It is 0 at t = 0 and 1 at t = 1, and its first and second
// derivatives vanish at both ends, so neighbouring cells join without a visible crease.
double fade(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }

// 256 unit gradient directions, evenly spread around the circle.
struct Gradients {
    double g_x[256];
    double g_y[256];
    Gradients() {
        for (int i = 0; i < 256; ++i) {
            g_x[i] = std::cos(i * (6.283185307179586 / 256.0));
            g_y[i] = std::sin(i * (6.283185307179586 / 256.0));
        }
    }
};

// Returns the dot product of a corner's gradient with the offset from that corner. The low 8 bits
// of the hash pick one of the 256 directions. Because the index is wrapped before hashing, corners
// that lie a period apart share a gradient.
double corner(int ix, int iy, double dx, double dy, int period, std::uint32_t seed) {
    static const Gradients gradients;
    std::uint32_t h =
        hash3(static_cast<std::uint32_t>(wrap(ix, period)), static_cast<std::uint32_t>(wrap(iy, period)), seed) & 0xffu;
    return gradients.g_x[h] * dx + gradients.g_y[h] * dy;
}

}  // namespace

std::uint64_t nextBits(Rng& rng) {
    std::uint64_t z = (rng.r_state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

double uniform(Rng& rng, double lo, double hi) {
    // The top 53 bits times 2^-53 give every double in [0, 1) on an even grid. The result can
    // reach 0 but never 1.
    double unit = static_cast<double>(nextBits(rng) >> 11) * (1.0 / 9007199254740992.0);
    return lo + (hi - lo) * unit;
}

int below(Rng& rng, int n) { return static_cast<int>(nextBits(rng) % static_cast<unsigned>(n)); }

double gradientNoise(double x, double y, int period, std::uint32_t seed) {
    double fx = std::floor(x);
    double fy = std::floor(y);
    int ix = static_cast<int>(fx);
    int iy = static_cast<int>(fy);
    double dx = x - fx;
    double dy = y - fy;
    double n00 = corner(ix, iy, dx, dy, period, seed);
    double n10 = corner(ix + 1, iy, dx - 1, dy, period, seed);
    double n01 = corner(ix, iy + 1, dx, dy - 1, period, seed);
    double n11 = corner(ix + 1, iy + 1, dx - 1, dy - 1, period, seed);
    double u = fade(dx);
    double v = fade(dy);
    double top = n00 + (n10 - n00) * u;
    double bottom = n01 + (n11 - n01) * u;
    // Blends the four corner values, first across x and then across y. At a lattice point all
    // offsets are zero, so the result there is 0.
    return 1.41421356 * (top + (bottom - top) * v);
}

double fractalNoise(double x, double y, int period, int octaves, std::uint32_t seed) {
    double sum = 0.0;
    double amplitude = 1.0;
    double norm = 0.0;
    for (int o = 0; o < octaves; ++o) {
        // Each octave gets its own seed so the layers do not repeat one pattern. The period
        // doubles along with x and y, so every octave repeats over the same input span: period 8
        // over x 0..8 becomes period 16 over the doubled x 0..16.
        sum += amplitude * gradientNoise(x, y, period, seed + 101u * static_cast<std::uint32_t>(o));
        norm += amplitude;
        x *= 2.0;
        y *= 2.0;
        period *= 2;
        amplitude *= 0.5;
    }
    // Dividing by the summed amplitudes (1, 1.5, 1.75 for 1, 2 and 3 octaves) brings the sum back
    // to a single layer's range.
    return sum / norm;
}

}  // namespace picturegen
