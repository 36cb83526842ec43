// The video filter: a one-dimensional lookup with one RGBA8 texel per pixel row of the fitted
// viewport, refilled each run from a generator t -> colour, read by "videofilter" as "deform" on
// texture unit 1 beside the frame image "tex" on unit 0; and its random driver.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "base/Slot.h"
#include "base/Vec.h"
#include "platform/GL.h"

// The byte of one channel value: frac(c) * 255 to the nearest whole number, halves to even, so
// values wrap modulo 1 (1.0 -> 0, 1.25 -> 64, -0.25 -> 191, 0.999 -> 255). Not-a-number gives 0.
std::uint8_t encodeDeformChannel(float c);

// The seven numbers of the driver's generator.
struct VideofilterParams {
    float vf_gain;          // g
    float vf_cubicWeight;   // wc
    float vf_sineWeight;    // ws
    float vf_cosineWeight;  // wk
    float vf_time;          // T
    float vf_sinePhase;     // ps
    float vf_cosinePhase;   // pk
};
// The driver's colour at t: two drifting ridges and a cubic ramp, alpha 0.
Vec4 videofilterColour(const VideofilterParams& params, float t);
// The table entries the random driver reads at time T and rate r: k = floor((T * r / 250) * 590)
// and the entries k, k + 3, k + 4 masked to 16 bits.
struct VideofilterDraw {
    std::int32_t vd_k;
    float vd_cubicWeight;  // entry k
    float vd_sinePhase;    // entry k + 3
    float vd_cosinePhase;  // entry k + 4
};
VideofilterDraw videofilterDraw(float time, float rate);

// Scratch bytes for the lookup's image, kept for the whole run and grown only when the fitted
// height outgrows them (so a frame allocates nothing).
extern Slot<std::vector<std::uint8_t>> deformScratchVar;
// Makes the lookup texture (a 1-D RGBA8 texture of `height` texels, linear, no contents),
// stores it in deformTextureVar and sizes the scratch for that height.
void initDeformTexture(std::int32_t height);
// Writes texel i = encoding of generator((i + 0.5) / h) for i = 0 .. h-1 into texels (4 bytes a
// texel; the caller gives at least 4h bytes).
template <typename Generator>
void fillDeformTexels(const Generator& generator, std::int32_t h, std::span<std::uint8_t> texels) {
    const float height = static_cast<float>(h);
    for (std::int32_t i = 0; i < h; ++i) {
        const Vec4 c = generator((static_cast<float>(i) + 0.5f) / height);
        std::uint8_t* texel = texels.data() + static_cast<std::size_t>(i) * 4;
        texel[0] = encodeDeformChannel(c.x);
        texel[1] = encodeDeformChannel(c.y);
        texel[2] = encodeDeformChannel(c.z);
        texel[3] = encodeDeformChannel(c.w);
    }
}

namespace videofilter_detail {
// Unit 1 active, the lookup bound to its GL_TEXTURE_1D, the fitted height read; answers the height
// (0 or more) and scratch of at least 4 * height bytes.
std::span<std::uint8_t> beginDeform(std::int32_t& height);
// Uploads height texels of the scratch, makes unit 0 active again, makes `program` current and
// sets its samplers in the given order ("deform" = 1 then "tex" = 0, or "tex" first).
void finishDeform(std::int32_t height, const char* program, bool texFirst);
}  // namespace videofilter_detail

// PostProcess action: fills the lookup from the generator, makes "videofilter" current with
// "deform" = 1 and "tex" = 0. Leaves unit 0 active and the lookup bound on unit 1.
template <typename Generator>
void videofilterPass(const Generator& generator) {
    std::int32_t height = 0;
    const std::span<std::uint8_t> scratch = videofilter_detail::beginDeform(height);
    fillDeformTexels(generator, height, scratch);
    videofilter_detail::finishDeform(height, "videofilter", false);
}
// videofilterPass with the driver's generator of these seven numbers.
void videofilterDriver(float g, float wc, float ws, float wk, float time, float ps, float pk);
// videofilterDriver(g, entry k, 1, 1, T, entry k + 3, entry k + 4) of videofilterDraw(T, r); the
// grid and dice parts run it with (x, 0.4, 2.0).
void randomVideofilter(float time, float g, float r);

// As videofilterPass with program "vhs1" ("tex" then "deform"), nearest filtering set on the
// lookup for good, texel i from colour i while both exist (texels past the list are zero).
void vhs1Pass(std::span<const Vec4> colours);
// videofilterPass with every component of the generator's colour times s.
template <typename Generator>
void videofilterScaledPass(const Generator& generator, float s) {
    videofilterPass([&](float t) {
        const Vec4 c = generator(t);
        return Vec4{s * c.x, s * c.y, s * c.z, s * c.w};
    });
}
// videofilterPass with t -> (0.3 m, 0.6 m, m, 0), m = v t^3.
void videofilterRampPass(float v);
// videofilterPass with the three-sine tint of K = c * a and m = b t^3.
void videofilterTintPass(float a, float b, float c);
// Clears the colour and depth buffers together.
void clearColourAndDepth();
