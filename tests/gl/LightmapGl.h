// Test support shared by the lightmap families' tests on a real context: the fixtures, a slot
// holder, flat textures and their bytes, and a recorder that notes the GL state at every glBegin.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "../support/FakeAudioLibrary.h"
#include "Framework/Noise.h"
#include "GlHarness.h"
#include "Postprocess/Lightmaps/Common.h"
#include "Postprocess/Lightmaps/LightmapPass.h"
#include "base/Slot.h"

namespace lightmapgl {

using glharness::matrix;
using glharness::Rgba;

// Gives a slot a value (or empties it) for one test and puts the old content back afterwards.
template <typename T>
class SlotFor {
public:
    SlotFor(Slot<T>& slot, std::optional<T> value) : sf_slot(slot) {
        if (slot.isFilled()) sf_old = slot.get();
        if (value) {
            slot.set(*value);
        } else {
            slot.clearForTest();
        }
    }
    SlotFor(const SlotFor&) = delete;
    SlotFor& operator=(const SlotFor&) = delete;
    ~SlotFor() {
        if (sf_old) {
            sf_slot.set(*sf_old);
        } else {
            sf_slot.clearForTest();
        }
    }

private:
    Slot<T>& sf_slot;
    std::optional<T> sf_old;
};

// A texture of one colour everywhere: a single channel (luminance) or RGBA.
inline GLuint flatTexture(int side, GLenum format, std::array<std::uint8_t, 4> texel) {
    const int channels = format == GL_LUMINANCE ? 1 : 4;
    std::vector<std::uint8_t> pixels(std::size_t(side) * side * channels);
    for (std::size_t k = 0; k < pixels.size(); ++k) pixels[k] = texel[k % std::size_t(channels)];
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, format == GL_LUMINANCE ? GL_LUMINANCE8 : GL_RGBA8, side, side, 0, format,
                 GL_UNSIGNED_BYTE, pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

// The RGBA bytes of a texture's level 0 at texel (x, y).
inline std::vector<std::uint8_t> textureBytes(GLuint texture) {
    std::vector<std::uint8_t> bytes(std::size_t{lightmapSide} * lightmapSide * 4);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return bytes;
}

inline Rgba texel(const std::vector<std::uint8_t>& bytes, int x, int y) {
    const std::size_t at = (std::size_t(y) * lightmapSide + std::size_t(x)) * 4;
    return {bytes[at], bytes[at + 1], bytes[at + 2], bytes[at + 3]};
}

inline void expectNear(const Rgba& got, std::array<int, 3> expected, int tolerance, const char* where) {
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(int(got[c]), expected[c], tolerance) << where << " channel " << c;
}

inline std::array<GLint, 4> viewport() {
    std::array<GLint, 4> v{};
    glGetIntegerv(GL_VIEWPORT, v.data());
    return v;
}

inline std::array<GLfloat, 4> currentColour() {
    std::array<GLfloat, 4> c{};
    glGetFloatv(GL_CURRENT_COLOR, c.data());
    return c;
}

inline bool enabled(GLenum capability) { return glIsEnabled(capability) == GL_TRUE; }

inline constexpr std::array<GLfloat, 16> identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

class LightmapGl : public testing::Test {
protected:
    void SetUp() override {
        if (!noiseFloatTable.isFilled()) initNoiseTables();
        glharness::resetGlState();
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        useFakeAudio();
        fakeAudio().fa_positionBytes = 4 * 44100;  // 1000 ms: music time 0
        while (glGetError() != GL_NO_ERROR) {
        }
    }
    void TearDown() override {
        shapeEmitterVar.set(glShapeEmitter());
        usePlatformAudio();
        glBlendEquation(GL_FUNC_ADD);
        glBlendFunc(GL_ONE, GL_ZERO);
        glDepthFunc(GL_LESS);
        glharness::resetGlState();
    }
};

// ---- a recorder that also notes the GL state at every glBegin ----

struct Emitted {
    char e_kind;  // 'b'egin, 'e'nd, 'c'olour, 'v'ertex, 't'excoord
    float e_a;
    float e_b;
    float e_c;
    std::array<GLfloat, 16> e_modelview;
    bool e_blend;
};
inline std::vector<Emitted> emitted;

inline ShapeEmitter stateRecorder() {
    return {[](GLenum mode) {
                emitted.push_back({'b', float(mode), 0, 0, matrix(GL_MODELVIEW_MATRIX), enabled(GL_BLEND)});
            },
            [] {
                emitted.push_back({'e', 0, 0, 0, {}, false});
            },
            [](GLfloat r, GLfloat g, GLfloat b) {
                emitted.push_back({'c', r, g, b, {}, false});
            },
            [](GLfloat x, GLfloat y) {
                emitted.push_back({'v', x, y, 0, {}, false});
            },
            [](GLfloat r, GLfloat g, GLfloat b, GLfloat) {
                emitted.push_back({'c', r, g, b, {}, false});
            },
            [](GLfloat u, GLfloat v) {
                emitted.push_back({'t', u, v, 0, {}, false});
            }};
}

inline std::vector<std::array<float, 2>> texCoords() {
    std::vector<std::array<float, 2>> out;
    for (const Emitted& e : emitted) {
        if (e.e_kind == 't') out.push_back({e.e_a, e.e_b});
    }
    return out;
}

// A cleared window with the harness's GL state for each test.
class ShapeDrawing : public testing::Test {
protected:
    void SetUp() override {
        glharness::resetGlState();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        while (glGetError() != GL_NO_ERROR) {
        }
    }
    void TearDown() override { glharness::resetGlState(); }
};

}  // namespace lightmapgl
