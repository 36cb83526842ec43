// The random tables and their generator: L'Ecuyer's two multiplicative congruential sequences
// combined through a Bays-Durham shuffle of 32 entries.
#include "Framework/Noise.h"

#include <cmath>

#include "Framework/Misc.h"

Slot<Ran2State> noiseGeneratorState("noiseGeneratorState", Ran2State{});
Slot<std::vector<float>> noiseFloatTable("noiseFloatTable");
Slot<std::vector<std::uint8_t>> noiseByteTable("noiseByteTable");

namespace {

constexpr std::int32_t IM1 = 2147483563;
constexpr std::int32_t IM2 = 2147483399;
constexpr std::int32_t IA1 = 40014;
constexpr std::int32_t IA2 = 40692;
constexpr std::int32_t IQ1 = 53668;
constexpr std::int32_t IQ2 = 52774;
constexpr std::int32_t IR1 = 12211;
constexpr std::int32_t IR2 = 3791;
constexpr std::int32_t NTAB = 32;
constexpr std::int32_t NDIV = 1 + (IM1 - 1) / NTAB;
constexpr double AM = 1.0 / IM1;
constexpr double RNMX = 1.0 - 1.2e-7;

// One step of a congruential sequence by Schrage's method: a * s mod m without overflow.
std::int32_t schrage(std::int32_t s, std::int32_t a, std::int32_t q, std::int32_t r, std::int32_t m) {
    const std::int32_t k = s / q;
    s = a * (s - k * q) - k * r;
    if (s < 0) s += m;
    return s;
}

std::size_t tableIndex(std::int64_t i) { return static_cast<std::size_t>(i & 0xffff); }

}  // namespace

// Seeds on the first call or when r2_idum is 0 or less, then advances both sequences and returns
// the shuffle-table entry picked by the previous output, refilling that entry from the first
// sequence.
float ran2(Ran2State& st) {
    if (st.r2_idum <= 0) {
        // The seed is the negated r2_idum, with 0 raised to 1 because a zero state would stay zero
        // for ever.
        st.r2_idum = (-st.r2_idum < 1) ? 1 : -st.r2_idum;
        st.r2_idum2 = st.r2_idum;
        // Eight warm-up steps (j = 39 down to 32) are discarded, then iv[31] down to iv[0] are
        // filled.
        for (std::int32_t j = NTAB + 7; j >= 0; --j) {
            st.r2_idum = schrage(st.r2_idum, IA1, IQ1, IR1, IM1);
            if (j < NTAB) st.r2_iv[static_cast<std::size_t>(j)] = st.r2_idum;
        }
        st.r2_iy = st.r2_iv[0];
    }
    st.r2_idum = schrage(st.r2_idum, IA1, IQ1, IR1, IM1);
    st.r2_idum2 = schrage(st.r2_idum2, IA2, IQ2, IR2, IM2);
    // r2_iy stays in 1 .. IM1-1, so dividing by NDIV always picks an entry from 0 to 31.
    const std::size_t j = static_cast<std::size_t>(st.r2_iy / NDIV);
    st.r2_iy = st.r2_iv[j] - st.r2_idum2;
    st.r2_iv[j] = st.r2_idum;
    // Keeps r2_iy in 1 .. IM1-1, which keeps the result above 0.
    if (st.r2_iy < 1) st.r2_iy += IM1 - 1;
    const float temp = static_cast<float>(AM * st.r2_iy);
    // Caps the float at RNMX, so a product that rounds up to 1.0 still returns a value below 1.
    if (static_cast<double>(temp) > RNMX) return static_cast<float>(RNMX);
    return temp;
}

void initNoiseTables() {
    // The same state feeds nextNoise, so the draws after start-up continue from where the tables
    // stopped.
    Ran2State& state = noiseGeneratorState.getMut();
    std::vector<float> floats(noiseTableSize);
    for (float& f : floats) f = ran2(state);
    std::vector<std::uint8_t> bytes(noiseTableSize);
    for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(std::trunc(ran2(state) * 255.0f));
    noiseFloatTable.set(std::move(floats));
    noiseByteTable.set(std::move(bytes));
}

const float* noiseFloats() { return noiseFloatTable.isFilled() ? noiseFloatTable.get().data() : nullptr; }

const std::uint8_t* noiseBytes() { return noiseByteTable.isFilled() ? noiseByteTable.get().data() : nullptr; }

float randomFloat(std::int32_t i) { return noiseFloatTable.get()[tableIndex(i)]; }

std::vector<float> randomFloats(std::int32_t s, std::int32_t c) {
    std::vector<float> out;
    if (c < 1) return out;
    out.reserve(static_cast<std::size_t>(c));
    // s + k is computed in 64 bits, so a start near the int32 limit wraps through the mask rather
    // than overflowing.
    for (std::int64_t k = 0; k < c; ++k) out.push_back(noiseFloatTable.get()[tableIndex(s + k)]);
    return out;
}

float randomFloatAt(std::int32_t k, float x, float y) {
    const float p = x * y;
    // Only the low 16 bits select the entry, so the sum may wrap as 32-bit arithmetic would.
    return noiseFloatTable.get()[tableIndex(k + ifloor(p))];
}

std::uint8_t randomByteAt(std::int32_t i) { return noiseByteTable.get()[tableIndex(i)]; }

std::int32_t randomIntBelow(std::int32_t n, std::int32_t i) {
    const float t = randomFloat(i);
    // For n = 4 and t = 0.99999988, the product is about 3.9999995 and the result is 3; for t near
    // 0 the result is 0.
    return static_cast<std::int32_t>(ifloor(t * (static_cast<float>(n) - 0.0000001f)));
}

float randomSignedAt(std::int32_t i) { return 2.0f * randomFloat(i) - 1.0f; }

float nextNoise() { return ran2(noiseGeneratorState.getMut()); }

float nextSignedNoise() { return 2.0f * nextNoise() - 1.0f; }
