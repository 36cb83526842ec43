// The video filter's lookup, its generators and its random driver.
#include "kit/VideoFilter.h"

#include <algorithm>
#include <cmath>

#include "Framework/Noise.h"
#include "Framework/OpenGL/Shader.h"
#include "Framework/OpenGL/Texturing.h"
#include "Framework/OpenGL/Viewport.h"
#include "kit/Helpers.h"
#include "kit/Uniforms.h"
#include "state/GlobalState.h"

// The buffer starts empty and scratchFor only ever grows it, so its size is set by the tallest
// height seen so far.
Slot<std::vector<std::uint8_t>> deformScratchVar("deformScratchVar", {});

namespace {

// x^2, x^3, x^6 and x^8 by repeated squaring, as the integer powers of the filter are formed.
float pow3(float x) { return (x * x) * x; }
float pow6(float x) {
    const float x2 = x * x;
    return x2 * (x2 * x2);
}
float pow8(float x) {
    const float x2 = x * x;
    const float x4 = x2 * x2;
    return x4 * x4;
}

// Room for `height` texels; grows only when a taller viewport needs it.
std::span<std::uint8_t> scratchFor(std::int32_t height) {
    std::vector<std::uint8_t>& scratch = deformScratchVar.getMut();
    // A negative height counts as 0 and gives an empty span. At 4 bytes per RGBA8 texel, height
    // 1080 needs 4320 bytes.
    const std::size_t bytes = static_cast<std::size_t>(height > 0 ? height : 0) * 4;
    if (scratch.size() < bytes) scratch.resize(bytes);
    // The span covers exactly the requested bytes, not the whole vector. It points into the
    // vector, so a later growth would leave older spans dangling.
    return {scratch.data(), bytes};
}

}  // namespace

std::uint8_t encodeDeformChannel(float c) {
    float f = c - std::floor(c);
    // frac of a value a hair below an integer rounds to 1.0, which still encodes to 255.
    if (!(f >= 0.0f && f <= 1.0f)) f = 0.0f;
    // With the default rounding mode, halves round to even. For example, 0.5 * 255 = 127.5 becomes
    // 128.
    return static_cast<std::uint8_t>(std::nearbyint(f * 255.0f));
}

Vec4 videofilterColour(const VideofilterParams& params, float t) {
    const float a = 0.33f * params.vf_time;
    const float b = params.vf_cosinePhase - 0.5f;
    const float c = 0.5f * params.vf_time;
    const float d = params.vf_sinePhase - 0.5f;
    // x and y are 1 at the zeros of their sine and cosine and 0 at the peaks. Raised to the 8th
    // and 6th powers, they become narrow ridges that drift with vf_time.
    const float x = 1.0f - std::fabs(std::sin(3.5f * t + 1.3f - c + d));
    const float y = 1.0f - std::fabs(std::cos(5.0f * t + 0.9f + a + b));
    // The cosine ridge is also weighted by (t + 0.5) t, so it fades towards the top rows (t near
    // 0) and reaches 1.5 times its weight at t = 1.
    const float p = (t + 0.5f) * t * params.vf_cosineWeight * pow6(y);
    const float q = (t + 0.5f) * params.vf_sineWeight * pow8(x);
    const float s = params.vf_cubicWeight * pow3(t);
    const float g = params.vf_gain;
    // Blue takes each term at full weight and red the least. For p = q = s = g = 1 the result is
    // (0.43, 0.817, 1.29), and the blue 1.29 wraps to 0.29 when encoded.
    return Vec4{(0.3f * p + 0.4f * q + 0.3f * s) * 0.43f * g, (0.5f * p + 0.8f * q + 0.6f * s) * 0.43f * g,
                (0.7f * p + q + s) * 0.43f * g, 0.0f};
}

VideofilterDraw videofilterDraw(float time, float rate) {
    // Example: T = 250 and r = 1 give s = 1, so scaled = 590 and k = 590.
    const float s = time * rate / 250.0f;
    const float scaled = s * 590.0f;
    return VideofilterDraw{static_cast<std::int32_t>(std::floor(scaled)), randomFloatAt(0, s, 590.0f),
                           randomFloatAt(3, s, 590.0f), randomFloatAt(4, s, 590.0f)};
}

void initDeformTexture(std::int32_t height) {
    // beginDeform binds the texture stored here, so this must run before any video-filter pass.
    deformTextureVar.fill(newTexture1D(height, 4));
    // Sizing the scratch here keeps that allocation out of the per-frame passes for this height.
    scratchFor(height);
}

namespace videofilter_detail {

std::span<std::uint8_t> beginDeform(std::int32_t& height) {
    // Unit 1 is made active before the bind, so the lookup lands on the unit that "deform" is
    // later set to.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_1D, deformTextureVar.get());
    // The height is read again on every run, so a resized viewport changes how many texels are
    // filled.
    height = fittedSize<std::int32_t>().px_height;
    return scratchFor(height);
}

void finishDeform(std::int32_t height, const char* program, bool texFirst) {
    const std::span<std::uint8_t> scratch = scratchFor(height);
    // The whole image is specified again at this height on every run, so the texture's size
    // follows the viewport.
    glTexImage1D(GL_TEXTURE_1D, 0, GL_RGBA8, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, scratch.data());
    // Unit 0 is made active again, so that later binds of the frame image land on "tex"'s unit.
    glActiveTexture(GL_TEXTURE0);
    useProgramByName(program);
    // Callers differ only in the order of the two sampler writes; the values written are the same.
    if (texFirst) {
        setUniformInt(program, "tex", 0);
        setUniformInt(program, "deform", 1);
    } else {
        setUniformInt(program, "deform", 1);
        setUniformInt(program, "tex", 0);
    }
}

}  // namespace videofilter_detail

void videofilterDriver(float g, float wc, float ws, float wk, float time, float ps, float pk) {
    const VideofilterParams params{g, wc, ws, wk, time, ps, pk};
    // params is captured by reference. This holds because videofilterPass calls the generator
    // inside fillDeformTexels before it returns.
    videofilterPass([&params](float t) { return videofilterColour(params, t); });
}

void randomVideofilter(float time, float g, float r) {
    const VideofilterDraw draw = videofilterDraw(time, r);
    // The sine and cosine weights are fixed at 1. vd_k is computed but not passed on.
    videofilterDriver(g, draw.vd_cubicWeight, 1.0f, 1.0f, time, draw.vd_sinePhase, draw.vd_cosinePhase);
}

void vhs1Pass(std::span<const Vec4> colours) {
    std::int32_t height = 0;
    const std::span<std::uint8_t> scratch = videofilter_detail::beginDeform(height);
    // These parameters belong to the bound lookup texture, so later "videofilter" passes also
    // sample it with nearest filtering.
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Colours beyond the row count are dropped. Unlike fillDeformTexels, texel i takes colour i
    // directly, with no (i + 0.5) / h sampling.
    const std::size_t written = std::min(colours.size(), static_cast<std::size_t>(height));
    // scratch.size() / 4 equals height, so every texel is written.
    for (std::size_t i = 0; i < scratch.size() / 4; ++i) {
        std::uint8_t* texel = scratch.data() + i * 4;
        const Vec4 c = i < written ? colours[i] : Vec4{0.0f, 0.0f, 0.0f, 0.0f};
        texel[0] = encodeDeformChannel(c.x);
        texel[1] = encodeDeformChannel(c.y);
        texel[2] = encodeDeformChannel(c.z);
        texel[3] = encodeDeformChannel(c.w);
    }
    videofilter_detail::finishDeform(height, "vhs1", true);
}

void videofilterRampPass(float v) {
    videofilterPass([v](float t) {
        // Example: v = 1 at t = 0.5 gives m = 0.125 and the colour (0.0375, 0.075, 0.125, 0).
        const float m = v * pow3(t);
        return Vec4{0.3f * m, 0.6f * m, m, 0.0f};
    });
}

void videofilterTintPass(float a, float b, float c) {
    // Only the product c * a matters. It shifts the phases of all three sines, while b scales the
    // ramp.
    const float k = c * a;
    videofilterPass([k, b](float t) {
        const float m = b * pow3(t);
        return Vec4{0.15f * m * (std::sin(1.0f + 5.0f * t + 1.7f * k) + 1.0f),
                    0.1f * m * (std::cos(2.0f + 6.0f * t + 1.3f * k) + 1.0f),
                    0.07f * m * (std::sin(3.0f + 4.0f * t - 1.6f * k) + 1.0f), 0.0f};
    });
}

void clearColourAndDepth() { glClear(colorDepthClear); }
