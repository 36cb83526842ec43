// What the parts hand to the kit and to GL in whole frames at chosen beats, compared with the
// values their designs give: the kaleidoscope's wedges, the recorded blur's direction, the grid's
// tinted tile, spinning cake and cube, the video filter's lookup, the cube part's grade and the
// dice part's misztikum pass and cake ghosts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "FrameLoop.h"
#include "Framework/Colour.h"
#include "Framework/Noise.h"
#include "Framework/OpenGL/Viewport.h"
#include "GlCalls.h"
#include "platform/GL.h"

using glcalls::GlCall;

namespace {

constexpr float pi = 3.1415927f;
// The built-in recording's controller 21 of "blur", from early in the music on.
constexpr float recordedDirection = 50.0f / 127.0f;

float fracOf(float y) { return y - std::floor(y); }

// One frame drawn at a beat: the part time the timeline saw and the calls it made.
struct Frame {
    float f_x;
    std::vector<GlCall> f_calls;
};

Frame frameAt(float beat) {
    glcalls::startRecording();
    const StillFrame still = drawStillFrame(beat);
    return Frame{still.sfr_x, glcalls::stopRecording()};
}

// Index of the first call of fn (and name, when given) at or after `from`; calls.size() if none.
std::size_t find(const std::vector<GlCall>& calls, std::string_view fn, std::size_t from = 0,
                 std::optional<std::string_view> name = std::nullopt) {
    for (std::size_t i = from; i < calls.size(); ++i) {
        if (calls[i].gc_fn == fn && (!name || calls[i].gc_name == *name)) return i;
    }
    return calls.size();
}

// Index of the last call of fn with that name; calls.size() if none.
std::size_t findLast(const std::vector<GlCall>& calls, std::string_view fn, std::string_view name) {
    for (std::size_t i = calls.size(); i-- > 0;) {
        if (calls[i].gc_fn == fn && calls[i].gc_name == name) return i;
    }
    return calls.size();
}

// The arguments of the last write of a uniform ("program.uniform").
std::vector<double> lastUniform(const std::vector<GlCall>& calls, std::string_view fn, std::string_view uniform) {
    const std::size_t i = findLast(calls, fn, uniform);
    return i < calls.size() ? calls[i].gc_args : std::vector<double>{};
}

void expectArgs(const GlCall& call, std::string_view fn, const std::vector<double>& args, double tolerance,
                const std::string& where) {
    EXPECT_EQ(call.gc_fn, fn) << where;
    ASSERT_EQ(call.gc_args.size(), args.size()) << where << " " << fn;
    for (std::size_t k = 0; k < args.size(); ++k)
        EXPECT_NEAR(call.gc_args[k], args[k], tolerance) << where << " " << fn << " #" << k;
}

// The blur pass's direction vector for strength s and direction parameter theta.
std::vector<double> blurVector(float s, float theta) {
    const float rho = 0.008f * powf(0.95f * s, 2.7f);
    const float phi = -(((0.65f * (theta - 0.5f)) * 2.0f) * pi);
    return {rho * std::cos(phi), rho * std::sin(phi)};
}

// The channel byte of the video filter's lookup: frac(c) * 255 to the nearest, halves to even.
std::uint8_t channelByte(float c) { return static_cast<std::uint8_t>(std::nearbyint((c - std::floor(c)) * 255.0f)); }

// The lookup the grid and dice parts' video filter uploads at time x: gain 0.4 and rate 2, so the
// three table entries at k = floor(x * 2 / 250 * 590) drive the ridges and the ramp.
std::vector<double> videofilterTexels(float x, std::int32_t height) {
    const float s = x * 2.0f / 250.0f;
    const auto k = static_cast<std::int32_t>(std::floor(s * 590.0f));
    const float u0 = randomFloat(k & 0xffff);
    const float u3 = randomFloat((k + 3) & 0xffff);
    const float u4 = randomFloat((k + 4) & 0xffff);
    const float g = 0.4f;
    std::vector<double> texels;
    for (std::int32_t i = 0; i < height; ++i) {
        const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(height);
        const float ridgeX = 1.0f - std::fabs(std::sin(3.5f * t + 1.3f - 0.5f * x + (u3 - 0.5f)));
        const float ridgeY = 1.0f - std::fabs(std::cos(5.0f * t + 0.9f + 0.33f * x + (u4 - 0.5f)));
        const float p = (t + 0.5f) * t * 1.0f * std::pow(ridgeY, 6.0f);
        const float q = (t + 0.5f) * 1.0f * std::pow(ridgeX, 8.0f);
        const float ramp = u0 * t * t * t;
        for (const float c :
             {(0.3f * p + 0.4f * q + 0.3f * ramp) * 0.43f * g, (0.5f * p + 0.8f * q + 0.6f * ramp) * 0.43f * g,
              (0.7f * p + q + ramp) * 0.43f * g, 0.0f}) {
            texels.push_back(channelByte(c));
        }
    }
    return texels;
}

void expectVideofilter(const Frame& frame, const std::string& where) {
    const std::size_t upload = find(frame.f_calls, "glTexImage1D");
    ASSERT_LT(upload, frame.f_calls.size()) << where;
    const std::vector<double> expected = videofilterTexels(frame.f_x, fittedSize<std::int32_t>().px_height);
    const std::vector<double>& got = frame.f_calls[upload].gc_args;
    ASSERT_EQ(got.size(), expected.size()) << where;
    int lit = 0;
    for (std::size_t i = 0; i < got.size(); ++i) {
        // A channel may round the other way where the ridges' powers differ in their last bit.
        EXPECT_NEAR(got[i], expected[i], 1.0) << where << " byte " << i;
        lit += expected[i] > 1.0 ? 1 : 0;
    }
    EXPECT_GT(lit, 0) << where;
    EXPECT_EQ(lastUniform(frame.f_calls, "glUniform1i", "videofilter.deform"), std::vector<double>{1}) << where;
    EXPECT_EQ(lastUniform(frame.f_calls, "glUniform1i", "videofilter.tex"), std::vector<double>{0}) << where;
}

// The calls of the first glBegin(mode) at or after `from` up to its glEnd, colours, texture
// coordinates and vertices only.
std::vector<GlCall> primitive(const std::vector<GlCall>& calls, GLenum mode, std::size_t from) {
    std::vector<GlCall> inside;
    for (std::size_t i = from; i < calls.size(); ++i) {
        if (calls[i].gc_fn != "glBegin" || calls[i].gc_args[0] != mode) continue;
        for (std::size_t j = i + 1; j < calls.size() && calls[j].gc_fn != "glEnd"; ++j) {
            if (calls[j].gc_fn == "glColor3f" || calls[j].gc_fn == "glTexCoord2f" || calls[j].gc_fn == "glVertex2f") {
                inside.push_back(calls[j]);
            }
        }
        break;
    }
    return inside;
}

std::vector<double> rgb(float h, float s, float l) {
    const RgbTriple c = hslToRgb(h, s, l);
    return {c[0], c[1], c[2]};
}

}  // namespace

TEST(PartCalls, AtlasCutsTheBusIntoMirroredWedgesAndBlursAlongTheRecordedDirection) {
    // Beats 32 (first frame: 10 wedges), 41.3 (14 wedges) and 47.7 (32 wedges at the phrase's end).
    for (const float beat : {32.0f, 41.3f, 47.7f}) {
        const Frame frame = frameAt(beat);
        const float x = frame.f_x;
        const std::string where = "x " + std::to_string(x);
        const int n = static_cast<int>(std::floor(x));
        const int q = ((n % 16) + 16) % 16;
        const int pairs = 5 + (((static_cast<int>(std::floor(x * 0.5f)) % 8) + 8) % 8) + (q >= 12 ? q - 11 : 0);
        const int wedges = 2 * pairs;
        const float phase = 5.0f * x - 100.0f + 13.0f * static_cast<float>(n);
        const float tau = phase * 0.001f;
        const float start = -(8.0f * (3.23f * tau + 1.69f));
        const float wedge = 6.2831855f / static_cast<float>(wedges);
        const float s = (10.3f + fracOf(x)) * 0.5f;
        const float turn = 7.0f * tau;
        const float u = 7.0f * (1.23f * tau + 0.29f);
        const float wx = 0.25f * std::cos(u / 3.17f);
        const float wy = 0.25f * std::sin(u / 2.39f);
        std::vector<std::vector<double>> corners;  // T0, T1, T2 (no "delta" recording: k = 1)
        for (const auto& [px, py] : {std::pair{0.0f, 0.6f}, std::pair{0.15f, -0.35f}, std::pair{-0.15f, -0.35f}}) {
            const float rx = px * std::cos(turn) - py * std::sin(turn) + wx;
            const float ry = px * std::sin(turn) + py * std::cos(turn) + wy;
            corners.push_back({s * (0.5f * rx + 0.5f), s * (0.5f * ry + 0.5f)});
        }

        // The frame loop clears first; the chain's scene step clears again before the kaleidoscope.
        const std::size_t clear = find(frame.f_calls, "glClear", find(frame.f_calls, "glClear") + 1);
        ASSERT_LT(clear, frame.f_calls.size()) << where;
        EXPECT_EQ(frame.f_calls[clear].gc_args[0], GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT) << where;
        const std::size_t bus = find(frame.f_calls, "glBindTexture", clear, "sok_busz.jpg");
        const std::vector<GlCall> disc = primitive(frame.f_calls, GL_TRIANGLES, bus);
        ASSERT_EQ(disc.size(), static_cast<std::size_t>(7 * wedges)) << where;
        for (int i = 0; i < wedges; ++i) {
            const std::string at = where + " wedge " + std::to_string(i);
            const GlCall* w = &disc[static_cast<std::size_t>(7 * i)];
            const float mirror = static_cast<float>(i) / static_cast<float>(wedges);
            const float tri = mirror > 0.5f ? 1.0f - mirror : mirror;
            expectArgs(w[0], "glColor3f", rgb(fracOf(fracOf(x * 0.125f) + 0.7f * tri), 0.7f, 1.0f - fracOf(x)), 1e-5,
                       at);
            const float theta = start + wedge * static_cast<float>(i);
            const bool even = i % 2 == 0;
            expectArgs(w[1], "glTexCoord2f", corners[0], 1e-4, at);
            expectArgs(w[2], "glVertex2f", {0.0, 0.0}, 0.0, at);
            expectArgs(w[3], "glTexCoord2f", corners[even ? 1 : 2], 1e-4, at);
            expectArgs(w[4], "glVertex2f", {1.5f * std::cos(theta), 1.5f * std::sin(theta)}, 1e-4, at);
            expectArgs(w[5], "glTexCoord2f", corners[even ? 2 : 1], 1e-4, at);
            expectArgs(w[6], "glVertex2f", {1.5f * std::cos(theta + wedge), 1.5f * std::sin(theta + wedge)}, 1e-4, at);
        }
        // The chain's last step blurs along b + 2 pi x / 16, with the strength of controller 1.
        const std::vector<double> dv = lastUniform(frame.f_calls, "glUniform2f", "blur16.dv");
        ASSERT_EQ(dv.size(), 2u) << where;
        const float theta = recordedDirection + 2.0f * pi * x / 16.0f;
        const double rho = std::hypot(dv[0], dv[1]);
        if (rho > 0.0) {
            const float phi = -(((0.65f * (theta - 0.5f)) * 2.0f) * pi);
            EXPECT_NEAR(dv[0] / rho, std::cos(phi), 1e-4) << where;
            EXPECT_NEAR(dv[1] / rho, std::sin(phi), 1e-4) << where;
        }
    }
}

TEST(PartCalls, GridTintsItsTileSpinsTheCakeAndFiltersTheBackdrop) {
    struct Case {
        float beat;
        int tile;
    };
    // Beats 48 (tile 0, first cake place), 49.4 (tile 1, odd beat), 57.7 (tile 1 again, torta12),
    // 144 (tile 0, cube and flash), 145.6 (tile 1, odd beat: the large cube).
    for (const Case c : {Case{48.0f, 0}, Case{49.4f, 1}, Case{57.7f, 1}, Case{144.0f, 0}, Case{145.6f, 1}}) {
        const Frame frame = frameAt(c.beat);
        const float x = frame.f_x;
        const std::string where = "x " + std::to_string(x);
        const int n = static_cast<int>(std::floor(x));
        expectVideofilter(frame, where);
        const float theta = recordedDirection + 2.0f * pi * x / 16.0f;
        const std::vector<double> dv = lastUniform(frame.f_calls, "glUniform2f", "blur16.dv");
        ASSERT_EQ(dv.size(), 2u) << where;
        if (std::hypot(dv[0], dv[1]) > 0.0) {
            const std::vector<double> unit = blurVector(1.0f, theta);
            const double ratio = std::hypot(dv[0], dv[1]) / std::hypot(unit[0], unit[1]);
            EXPECT_NEAR(dv[0], unit[0] * ratio, 1e-6) << where;
            EXPECT_NEAR(dv[1], unit[1] * ratio, 1e-6) << where;
        }

        // The tile on the screen: tinted with hue frac(x/4), enlarged by 1.25 + 0.1 frac x.
        const std::size_t tile = findLast(frame.f_calls, "glBindTexture", "busz_sutik.jpg");
        ASSERT_LT(tile, frame.f_calls.size()) << where;
        const std::vector<GlCall> quad = primitive(frame.f_calls, GL_QUADS, tile);
        ASSERT_EQ(quad.size(), 8u) << where;
        const std::size_t tint = find(frame.f_calls, "glColor3f", tile);
        expectArgs(frame.f_calls[tint], "glColor3f", rgb(fracOf(x * 0.25f), 0.6f, 0.6f), 1e-6, where);
        const float ua = 0.333f * static_cast<float>(c.tile % 3);
        const float ub = ua + 0.3333f;
        const float va = 0.5f * static_cast<float>(c.tile / 3);
        const float vb = 0.5f + va;
        const float grow = 1.25f + 0.1f * fracOf(x);
        const auto px = [&](float tu) { return 2.0f * ((tu - 0.5f * (ua + ub)) * grow + 0.5f * (ua + ub)) - 1.0f; };
        const auto py = [&](float tv) {
            return 0.625f * (2.0f * ((tv - 0.5f * (va + vb)) * grow + 0.5f * (va + vb)) - 1.0f);
        };
        expectArgs(quad[0], "glTexCoord2f", {ua, vb}, 1e-6, where);
        expectArgs(quad[1], "glVertex2f", {px(ua), py(va)}, 1e-5, where);
        expectArgs(quad[4], "glTexCoord2f", {ub, va}, 1e-6, where);
        expectArgs(quad[5], "glVertex2f", {px(ub), py(vb)}, 1e-5, where);

        if (x < 64.0f) {
            // The cake turns about its own centre: the hop, then the tilt, then its shadow disc.
            const float half = (x - 32.0f) / 2.0f;
            const float p = half - std::floor(half);
            const float r = 0.515f - 0.206f * p;
            const float tilt = 0.55f * std::sin(x / 2.5f + 0.2f * static_cast<float>(n)) * (n % 2 == 1 ? -1.0f : 1.0f);
            const float grey = 0.9f * powf(1.0f - p, 0.9f) + 0.2f + 0.1f * std::sin(pi * x);
            const std::size_t push = find(frame.f_calls, "glPushMatrix", tile);
            ASSERT_LT(push + 4, frame.f_calls.size()) << where;
            expectArgs(frame.f_calls[push + 1], "glTranslatef", {0.55f * (static_cast<float>(n % 4) - 1.5f), 0.0, 0.0},
                       1e-6, where);
            expectArgs(frame.f_calls[push + 2], "glRotatef", {tilt * 57.29578f, 0.0, 0.0, 1.0}, 2e-3, where);
            const std::size_t shadow = find(frame.f_calls, "glColor4f", push);
            expectArgs(frame.f_calls[shadow], "glColor4f", {0.0, 0.0, 0.0, 0.75}, 0.0, where);
            const std::vector<GlCall> fan = primitive(frame.f_calls, GL_TRIANGLE_FAN, shadow);
            const auto segments = static_cast<std::size_t>(std::ceil(32.0f * (1.0f + 2.0f * r)));
            ASSERT_EQ(fan.size(), segments + 2) << where;
            expectArgs(fan[0], "glVertex2f", {0.0, 0.0}, 0.0, where);
            expectArgs(fan[1], "glVertex2f", {r, 0.0}, 1e-6, where);
            const std::size_t cake = find(frame.f_calls, "glColor4f", shadow + 1);
            expectArgs(frame.f_calls[cake], "glColor4f", {grey, grey, grey, 1.0}, 1e-4, where);
            const char* cakes[] = {"torta10.png", "torta11.png", "torta12.png", "torta13.png"};
            EXPECT_EQ(find(frame.f_calls, "glBindTexture", cake, cakes[(n / 4) % 4]),
                      find(frame.f_calls, "glBindTexture", cake))
                << where;
        } else {
            // The cube sits at the centre of the tile opposite, small on even beats.
            const bool even = n % 2 == 0;
            const float a1 = even ? 2.1f : 1.95f;
            const float a2 = even ? 1.55f : 1.42f;
            const int opposite = 5 - c.tile;
            const float m = static_cast<float>(opposite % 3);
            const float d = static_cast<float>(opposite / 3);
            const std::vector<double> offset{(2.0f * ((0.333f * m + (0.333f * m + 0.3333f)) * 0.5f) - 1.0f) * a1,
                                             (2.0f * ((0.5f * d + (0.5f * d + 0.5f)) * 0.5f) - 1.0f) * a2, 0.0};
            const std::size_t move = find(frame.f_calls, "glTranslatef", tile);
            ASSERT_LT(move, frame.f_calls.size()) << where;
            expectArgs(frame.f_calls[move], "glTranslatef", offset, 1e-6, where);
            const float scale = even ? 0.6f : 1.15f;
            EXPECT_LT(find(frame.f_calls, "glScalef", move), frame.f_calls.size()) << where;
            const std::size_t scaled = find(frame.f_calls, "glScalef", find(frame.f_calls, "glScalef", move) + 1);
            ASSERT_LT(scaled, frame.f_calls.size()) << where;
            expectArgs(frame.f_calls[scaled], "glScalef", {scale, scale, scale}, 1e-7, where);
            // The flash over the first three and a half beats of the appearance.
            const float v = 1.0f - (x - 128.0f) / 3.5f;
            const std::size_t last = findLast(frame.f_calls, "glColor4f", "");
            expectArgs(frame.f_calls[last], "glColor4f", {1.0, 1.0, 1.0, v * (0.999f * v)}, 1e-6, where);
        }
    }
}

TEST(PartCalls, SecondCubePartGradesWithTheEnvelopeAndBlursEachFourBeats) {
    for (const float beat : {112.0f, 117.3f, 126.6f, 143.5f}) {
        const Frame frame = frameAt(beat);
        const float x = frame.f_x;
        const std::string where = "x " + std::to_string(x);
        const float f4 = fracOf(x * 0.25f);
        const float e = powf(f4, 1.75f) * powf((x - 96.0f) / 32.0f, 1.75f);
        const std::size_t clear = find(frame.f_calls, "glClear", find(frame.f_calls, "glClear") + 1);
        ASSERT_LT(clear, frame.f_calls.size()) << where;
        EXPECT_EQ(frame.f_calls[clear].gc_args[0], GL_COLOR_BUFFER_BIT) << where;
        EXPECT_EQ(lastUniform(frame.f_calls, "glUniform1i", "hajnali_desat.tex"), std::vector<double>{0}) << where;
        const std::vector<double> desat = lastUniform(frame.f_calls, "glUniform1f", "hajnali_desat.desat");
        const std::vector<double> darken = lastUniform(frame.f_calls, "glUniform1f", "hajnali_desat.darken");
        ASSERT_EQ(desat.size(), 1u) << where;
        ASSERT_EQ(darken.size(), 1u) << where;
        EXPECT_NEAR(desat[0], std::min(1.0f, 0.75f * e), 1e-6) << where;
        EXPECT_NEAR(darken[0], std::min(1.0f, 0.4f * e), 1e-6) << where;
        // No controller 0 in the recording: the strength is the envelope alone.
        const float q = 1.0f - 1.5f * f4;
        const float s = std::min(1.0f, q >= 0.0f ? powf(q, 1.3f) : 0.0f);
        const float theta = recordedDirection + (fracOf(x * 0.125f) * 2.0f) * pi;
        const std::vector<double> dv = lastUniform(frame.f_calls, "glUniform2f", "blur16.dv");
        ASSERT_EQ(dv.size(), 2u) << where;
        const std::vector<double> expected = blurVector(s, theta);
        EXPECT_NEAR(dv[0], expected[0], 1e-7) << where;
        EXPECT_NEAR(dv[1], expected[1], 1e-7) << where;
    }
}

TEST(PartCalls, DicePartFiltersBlursRunsMisztikumAndFliesItsCakes) {
    struct Case {
        float beat;
        const char* cake;
    };
    for (const Case c : {Case{176.0f, "torta01b.png"}, Case{181.3f, "torta03.png"}, Case{187.9f, "torta04b.png"},
                         Case{189.2f, "torta05b.png"}}) {
        const Frame frame = frameAt(c.beat);
        const float x = frame.f_x;
        const std::string where = "x " + std::to_string(x);
        expectVideofilter(frame, where);
        const float f4 = fracOf(x * 0.25f);
        const float s = std::min(1.0f, powf(std::max(0.0f, 0.8f - f4), 1.3f));
        const float theta = recordedDirection + (fracOf(x * 0.125f) * 2.0f) * pi;
        const std::vector<double> dv = lastUniform(frame.f_calls, "glUniform2f", "blur16.dv");
        const std::vector<double> expected = blurVector(s, theta);
        ASSERT_EQ(dv.size(), 2u) << where;
        EXPECT_NEAR(dv[0], expected[0], 1e-7) << where;
        EXPECT_NEAR(dv[1], expected[1], 1e-7) << where;

        // The misztikum pass: time from the beat, strength from frac(x/4) with k = 2.55, and its
        // texture window turned by 0.001 time and scaled by 3.05 frac(x/4)^2.25 + 0.44.
        const float time = ((((x * 60.0f) / 130.0f) * 1000.0f) / 1.45f) + 1200.0f;
        const float p = f4;
        const float strength = ((((p + 0.4f) * (p + 0.4f) * (1.0f - p)) * (1.0f - p)) * (1.0f - p)) / 0.233f * 2.55f;
        // The sampler takes unit 0 as an integer: GL refuses a float write to a sampler.
        EXPECT_EQ(lastUniform(frame.f_calls, "glUniform1i", "misztikum.tex"), std::vector<double>{0}) << where;
        const std::vector<double> gotStrength = lastUniform(frame.f_calls, "glUniform1f", "misztikum.strength");
        const std::vector<double> gotTime = lastUniform(frame.f_calls, "glUniform1f", "misztikum.time");
        ASSERT_EQ(gotStrength.size(), 1u) << where;
        ASSERT_EQ(gotTime.size(), 1u) << where;
        EXPECT_NEAR(gotStrength[0], strength, 1e-5) << where;
        EXPECT_NEAR(gotTime[0], 0.005f * time, 1e-4) << where;
        const float r = powf(f4, 2.25f) * 3.05f + 0.44f;
        const float th = 0.001f * time;
        const double ax = 0.99f * r * std::cos(th);
        const double ay = 0.99f * r * std::sin(th);
        const double bx = 0.61875f * r * std::cos(th + 1.5707964f);
        const double by = 0.61875f * r * std::sin(th + 1.5707964f);
        const std::size_t pass = findLast(frame.f_calls, "glUseProgram", "misztikum");
        const std::vector<GlCall> window = primitive(frame.f_calls, GL_QUADS, pass);
        ASSERT_EQ(window.size(), 8u) << where;
        expectArgs(window[0], "glTexCoord2f", {0.5 - ax - bx, 0.5 - ay - by}, 1e-4, where);
        expectArgs(window[1], "glVertex2f", {-1.0, -1.0}, 0.0, where);
        expectArgs(window[4], "glTexCoord2f", {0.5 + ax + bx, 0.5 + ay + by}, 1e-4, where);
        expectArgs(window[5], "glVertex2f", {1.0, 1.0}, 0.0, where);

        // Three ghosts of the frame's cake, each moved along the flight and turned.
        const int n = static_cast<int>(std::floor(x));
        const float u = (f4 - 0.47f) / 0.53f;
        const float sx = (n / 4) % 2 == 0 ? 1.5f : -1.5f;
        const float sy = (n / 8) % 2 == 0 ? 1.0f : -1.0f;
        std::size_t at = pass;
        for (const float d : {-0.11f, 0.0f, 0.11f}) {
            const float q = u + d;
            at = find(frame.f_calls, "glPushMatrix", at + 1);
            ASSERT_LT(at + 3, frame.f_calls.size()) << where;
            expectArgs(frame.f_calls[at + 1], "glTranslatef",
                       {2.68f * (0.5f - q) * sx, -(2.68f * (0.5f - q)) * sy, 0.0}, 1e-4, where);
            expectArgs(frame.f_calls[at + 2], "glRotatef", {(1.9f * x + 8.0f * d) * 57.29578f, 0.0, 0.0, 1.0}, 0.05,
                       where);
            EXPECT_EQ(frame.f_calls[at + 3].gc_name, c.cake) << where;
        }
    }
}
