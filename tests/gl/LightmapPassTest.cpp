// The lightmap module's GL-facing layers on a real context: the lightmap pass renders into its own
// textures and gives the caller's state back, the crossed stripes add a turned set and give the
// matrix back, and the wash, stripe, frame and picture layers land where their streams say.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../support/ErrorText.h"
#include "../unit/FakeAudioLibrary.h"
#include "Framework/Noise.h"
#include "Framework/OpenGL/Shader.h"
#include "Framework/OpenGL/Texturing.h"
#include "GlHarness.h"
#include "Postprocess/Lightmaps/Bands.h"
#include "TextureState.h"
#include "state/GlobalState.h"

namespace {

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
GLuint flatTexture(int side, GLenum format, std::array<std::uint8_t, 4> texel) {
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
std::vector<std::uint8_t> textureBytes(GLuint texture) {
    std::vector<std::uint8_t> bytes(std::size_t{lightmapSide} * lightmapSide * 4);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return bytes;
}

Rgba texel(const std::vector<std::uint8_t>& bytes, int x, int y) {
    const std::size_t at = (std::size_t(y) * lightmapSide + std::size_t(x)) * 4;
    return {bytes[at], bytes[at + 1], bytes[at + 2], bytes[at + 3]};
}

void expectNear(const Rgba& got, std::array<int, 3> expected, int tolerance, const char* where) {
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(int(got[c]), expected[c], tolerance) << where << " channel " << c;
}

std::array<GLint, 4> viewport() {
    std::array<GLint, 4> v{};
    glGetIntegerv(GL_VIEWPORT, v.data());
    return v;
}

std::array<GLfloat, 4> currentColour() {
    std::array<GLfloat, 4> c{};
    glGetFloatv(GL_CURRENT_COLOR, c.data());
    return c;
}

bool enabled(GLenum capability) { return glIsEnabled(capability) == GL_TRUE; }

constexpr std::array<GLfloat, 16> identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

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
std::vector<Emitted> emitted;

ShapeEmitter stateRecorder() {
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

std::vector<std::array<float, 2>> texCoords() {
    std::vector<std::array<float, 2>> out;
    for (const Emitted& e : emitted) {
        if (e.e_kind == 't') out.push_back({e.e_a, e.e_b});
    }
    return out;
}

}  // namespace

// ---- the lightmap pass ----

TEST_F(LightmapGl, ThePassRendersIntoItsOwnTexturesAndGivesTheStateBack) {
    GLuint framebuffer = 0;
    glGenFramebuffersEXT(1, &framebuffer);
    const GLuint noise = flatTexture(256, GL_LUMINANCE, {64, 0, 0, 0});
    const GLuint grey = flatTexture(2, GL_RGBA, {128, 128, 128, 255});
    const GLuint callerTexture = flatTexture(2, GL_RGBA, {255, 255, 255, 255});
    const SlotFor<GLuint> framebufferSlot(postFramebufferVar, framebuffer);
    const SlotFor<GLuint> noiseSlot(noiseTextureVar, noise);
    const SlotFor<GLuint> lightmapA(lightmapTextureAVar, std::nullopt);
    const SlotFor<GLuint> lightmapB(lightmapTextureBVar, std::nullopt);
    const SlotFor<std::map<std::string, Tex>> cache(textureCache,
                                                    std::map<std::string, Tex>{{"grey.png", Tex{grey, {2, 2}}}});
    const SlotFor<std::optional<std::string>> program(currentProgramVar, std::optional<std::string>("caller"));

    // The caller's state, none of it what the pass works in.
    glViewport(10, 20, 100, 50);
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glMatrixMode(GL_PROJECTION);
    glOrtho(-2, 2, -1, 1, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glTranslatef(0.1f, 0.2f, 0.0f);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, callerTexture);
    glColor4f(0.1f, 0.2f, 0.3f, 0.4f);
    const std::array<GLfloat, 16> callerProjection = matrix(GL_PROJECTION_MATRIX);
    const std::array<GLfloat, 16> callerModelview = matrix(GL_MODELVIEW_MATRIX);
    const std::array<GLfloat, 4> callerColour = currentColour();

    struct Seen {
        std::array<GLint, 4> s_viewport;
        GLint s_framebuffer;
        std::array<GLfloat, 16> s_projection;
        std::array<GLfloat, 16> s_modelview;
        bool s_depth;
        bool s_cull;
        GLint s_program;
        std::array<GLfloat, 4> s_colour;
    } seen{};
    // Content: the left half of the unit square in (0.25, 0.5, 0.75), texturing off.
    const auto content = [&] {
        seen = {viewport(),
                texstate::binding(GL_FRAMEBUFFER_BINDING_EXT),
                matrix(GL_PROJECTION_MATRIX),
                matrix(GL_MODELVIEW_MATRIX),
                enabled(GL_DEPTH_TEST),
                enabled(GL_CULL_FACE),
                texstate::binding(GL_CURRENT_PROGRAM),
                currentColour()};
        glDisable(GL_TEXTURE_2D);
        glColor3f(0.25f, 0.5f, 0.75f);
        glRectf(-1.0f, -1.0f, 0.0f, 1.0f);
    };

    renderIntoLightmap(0.25f, false, std::nullopt, content);

    // The content ran in the unit frame on the lightmap, with no depth and no culling.
    EXPECT_EQ(seen.s_viewport, (std::array<GLint, 4>{0, 0, 1024, 1024}));
    EXPECT_EQ(seen.s_framebuffer, GLint(framebuffer));
    EXPECT_EQ(seen.s_projection, (std::array<GLfloat, 16>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1}));
    EXPECT_EQ(seen.s_modelview, identity);
    EXPECT_FALSE(seen.s_depth);
    EXPECT_FALSE(seen.s_cull);
    EXPECT_EQ(seen.s_program, 0);
    EXPECT_EQ(seen.s_colour, (std::array<GLfloat, 4>{1, 1, 1, 1}));

    // Both textures were created at 1024 x 1024, and the pass drew into A.
    ASSERT_TRUE(lightmapTextureAVar.isFilled());
    ASSERT_TRUE(lightmapTextureBVar.isFilled());
    const GLuint textureA = lightmapTextureAVar.get();
    const GLuint textureB = lightmapTextureBVar.get();
    EXPECT_NE(textureA, textureB);
    glBindTexture(GL_TEXTURE_2D, textureB);
    EXPECT_EQ(texstate::level0(GL_TEXTURE_2D, GL_TEXTURE_WIDTH), 1024);
    EXPECT_EQ(texstate::level0(GL_TEXTURE_2D, GL_TEXTURE_HEIGHT), 1024);
    glBindTexture(GL_TEXTURE_2D, callerTexture);

    // The caller's state is back.
    EXPECT_EQ(viewport(), (std::array<GLint, 4>{10, 20, 100, 50}));
    EXPECT_EQ(texstate::binding(GL_FRAMEBUFFER_BINDING_EXT), 0);
    EXPECT_EQ(matrix(GL_PROJECTION_MATRIX), callerProjection);
    EXPECT_EQ(matrix(GL_MODELVIEW_MATRIX), callerModelview);
    EXPECT_EQ(texstate::binding(GL_MATRIX_MODE), GL_MODELVIEW);
    EXPECT_TRUE(enabled(GL_CULL_FACE));
    EXPECT_TRUE(enabled(GL_DEPTH_TEST));
    EXPECT_EQ(texstate::binding(GL_DEPTH_FUNC), GL_LEQUAL);
    EXPECT_TRUE(enabled(GL_BLEND));
    EXPECT_EQ(texstate::binding(GL_BLEND_SRC_RGB), GL_SRC_ALPHA);
    EXPECT_EQ(texstate::binding(GL_BLEND_DST_RGB), GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_TRUE(enabled(GL_TEXTURE_2D));
    EXPECT_EQ(texstate::binding(GL_TEXTURE_BINDING_2D), GLint(callerTexture));
    EXPECT_EQ(currentColour(), callerColour);
    EXPECT_EQ(currentProgramVar.get(), std::optional<std::string>("caller"));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    // Content plus 0.25 of the noise texel (64): about 16 added everywhere.
    const std::vector<std::uint8_t> a = textureBytes(textureA);
    expectNear(texel(a, 100, 500), {64 + 16, 128 + 16, 191 + 16}, 2, "A left");
    expectNear(texel(a, 900, 500), {16, 16, 16}, 2, "A right");

    // Into B with the grey picture and no noise: 0.5 * (1 - 0.5) = 0.25 subtracted. The caller's
    // blend equation comes back too.
    glBlendEquation(GL_MAX);
    renderIntoLightmap(0.0f, true, std::string("grey.png"), content);
    EXPECT_EQ(texstate::binding(GL_BLEND_EQUATION_RGB), GL_MAX);
    const std::vector<std::uint8_t> b = textureBytes(textureB);
    expectNear(texel(b, 100, 500), {0, 128 - 64, 191 - 64}, 2, "B left");
    expectNear(texel(b, 900, 500), {0, 0, 0}, 2, "B right");
    EXPECT_EQ(textureBytes(textureA), a);  // the other lightmap is not touched
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    // The layers' streams at music time 0: white for the content, the noise quad at the table's
    // offsets N[333] and N[517] spanning four units, the picture from (0, 0.3) spanning one.
    shapeEmitterVar.set(stateRecorder());
    emitted.clear();
    renderIntoLightmap(0.5f, false, std::string("grey.png"), [] {});
    shapeEmitterVar.set(glShapeEmitter());
    std::vector<std::array<float, 4>> colours;
    for (const Emitted& e : emitted) {
        if (e.e_kind == 'c') colours.push_back({e.e_a, e.e_b, e.e_c, 0});
    }
    EXPECT_EQ(colours, (std::vector<std::array<float, 4>>{{1, 1, 1, 0}, {0.5f, 0.5f, 0.5f, 0}, {1, 1, 1, 0}}));
    const float r1 = randomFloat(333);
    const float r2 = randomFloat(517);
    const float v = 0.3f;
    EXPECT_EQ(texCoords(),
              (std::vector<std::array<float, 2>>{
                  {r1, r2 + 4}, {r1, r2}, {r1 + 4, r2}, {r1 + 4, r2 + 4}, {0, v + 1}, {0, v}, {1, v}, {1, v + 1}}));

    glDeleteFramebuffersEXT(1, &framebuffer);
    const GLuint created[] = {textureA, textureB, noise, grey, callerTexture};
    glDeleteTextures(5, created);
}

TEST_F(LightmapGl, ThePassStopsWithAMessageWhenItsResourcesAreMissing) {
    const SlotFor<GLuint> noFramebuffer(postFramebufferVar, std::nullopt);
    bool ran = false;
    EXPECT_EQ(errorOf([&] { renderIntoLightmap(0.0f, false, std::nullopt, [&] { ran = true; }); }),
              "renderIntoLightmap: the post-processing framebuffer has not been created");

    GLuint framebuffer = 0;
    glGenFramebuffersEXT(1, &framebuffer);
    const SlotFor<GLuint> someFramebuffer(postFramebufferVar, framebuffer);
    const SlotFor<GLuint> noNoise(noiseTextureVar, std::nullopt);
    EXPECT_EQ(errorOf([&] { renderIntoLightmap(0.5f, false, std::nullopt, [&] { ran = true; }); }),
              "renderIntoLightmap: the noise texture has not been created");
    EXPECT_FALSE(ran);
    EXPECT_EQ(viewport(), (std::array<GLint, 4>{0, 0, glharness::windowWidth, glharness::windowHeight}));
    glDeleteFramebuffersEXT(1, &framebuffer);
}

// ---- crossed stripes ----

TEST_F(LightmapGl, CrossedStripesAddATurnedSetAndGiveTheMatrixBack) {
    shapeEmitterVar.set(stateRecorder());
    emitted.clear();
    const float angle = 0.7853982f;
    renderCrossedStripes(false, 0.3f, angle);
    renderCrossedStripes(false, 0.3f, angle);
    shapeEmitterVar.set(glShapeEmitter());

    const std::size_t orange = scrollIt(0.3f, orangeBands()).size();
    const std::size_t cyan = scrollIt(0.3f, cyanBands()).size();
    std::vector<const Emitted*> begins;
    for (const Emitted& e : emitted) {
        if (e.e_kind == 'b') begins.push_back(&e);
    }
    ASSERT_EQ(begins.size(), 2 * (orange + cyan));
    for (int call = 0; call < 2; ++call) {
        const std::size_t first = std::size_t(call) * (orange + cyan);
        // The horizontal set in the caller's matrix and blend state; the vertical set added
        // and turned by 45 degrees, enlarged by sqrt 2, in both calls alike.
        EXPECT_EQ(begins[first]->e_modelview, identity) << call;
        EXPECT_FALSE(begins[first]->e_blend) << call;
        const Emitted& turned = *begins[first + orange];
        EXPECT_TRUE(turned.e_blend) << call;
        EXPECT_NEAR(turned.e_modelview[0], 1.0f, 1e-5f) << call;  // cos 45 * sqrt 2
        EXPECT_NEAR(turned.e_modelview[1], 1.0f, 1e-5f) << call;  // sin 45 * sqrt 2
        EXPECT_NEAR(turned.e_modelview[4], -1.0f, 1e-5f) << call;
        EXPECT_NEAR(turned.e_modelview[10], 1.4142135f, 1e-5f) << call;
    }
    EXPECT_EQ(matrix(GL_MODELVIEW_MATRIX), identity);
    EXPECT_FALSE(enabled(GL_BLEND));
    EXPECT_EQ(texstate::binding(GL_BLEND_SRC_RGB), GL_ONE);
    EXPECT_EQ(texstate::binding(GL_BLEND_DST_RGB), GL_ONE);

    // The record form reads the offset from its first field alone.
    const auto stream = [](auto draw) {
        shapeEmitterVar.set(stateRecorder());
        emitted.clear();
        draw();
        shapeEmitterVar.set(glShapeEmitter());
        std::vector<std::array<float, 3>> values;
        for (const Emitted& e : emitted) values.push_back({e.e_a, e.e_b, e.e_c});
        return values;
    };
    EXPECT_EQ(stream([] {
                  renderCrossedStripesFrom(true, std::pair{0.6f, 99}, 0.2f);
              }),
              stream([] { renderCrossedStripes(true, 0.6f, 0.2f); }));

    // On screen, unturned: a pixel shows its orange stripe plus its (enlarged) cyan stripe.
    glClear(GL_COLOR_BUFFER_BIT);
    renderCrossedStripes(false, 0.0f, 0.0f);
    const auto bandAt = [](const std::vector<Band>& bands, float v) {
        for (const Band& band : bands) {
            if (band.band_start <= v && v < band.band_end) return band;
        }
        return Band{};
    };
    for (const std::array<int, 2> pixel : {std::array<int, 2>{37, 61}, std::array<int, 2>{250, 143}}) {
        const float x = -1.0f + 2.0f * (float(pixel[0]) + 0.5f) / float(glharness::windowWidth);
        const float y = -1.0f + 2.0f * (float(pixel[1]) + 0.5f) / float(glharness::windowHeight);
        const Band across = bandAt(orangeBands(), (y + 1.0f) / 2.0f);
        const Band down = bandAt(cyanBands(), (x / 1.4142135f + 1.0f) / 2.0f);
        std::array<int, 3> expected{};
        for (int c = 0; c < 3; ++c) {
            expected[c] = std::min(255, int(std::lround((across.band_colour[c] + down.band_colour[c]) * 255.0f)));
        }
        expectNear(glharness::readPixel(pixel[0], pixel[1]), expected, 2, "crossed");
    }
}

// ---- wash, stripes and frames on screen ----

TEST_F(LightmapGl, WashStripesAndFramesLandWhereTheirStreamsSay) {
    const GLuint texture = flatTexture(2, GL_RGBA, {0, 0, 0, 255});
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    colourWash({0.2f, 0.4f, 0.6f});
    EXPECT_FALSE(enabled(GL_TEXTURE_2D));
    EXPECT_EQ(currentColour(), (std::array<GLfloat, 4>{0.2f, 0.4f, 0.6f, 1.0f}));
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{319, 199}, std::pair{160, 100}}) {
        expectNear(glharness::readPixel(x, y), {51, 102, 153}, 1, "wash");
    }

    // A stripe (0.25, 0.5) spans y from -0.5 to 0: rows 50 to 99 of 200.
    glClear(GL_COLOR_BUFFER_BIT);
    const Band stripe[] = {{0.25f, 0.5f, {1.0f, 0.0f, 0.0f}}};
    renderStripes(stripe);
    EXPECT_EQ(glharness::readPixel(160, 75), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(glharness::readPixel(160, 40), (Rgba{0, 0, 0, 0}));
    EXPECT_EQ(glharness::readPixel(160, 110), (Rgba{0, 0, 0, 0}));
    renderVerticalStripes(stripe);
    EXPECT_EQ(glharness::readPixel(100, 20), (Rgba{255, 0, 0, 255}));  // x from -0.5 to 0: columns 80 to 159

    // A frame from 0 to 0.5 leaves its centre hole open and reaches to about 0.49 on each axis.
    glClear(GL_COLOR_BUFFER_BIT);
    const Band frame[] = {{0.0f, 0.5f, {0.0f, 1.0f, 0.0f}}};
    renderSquareBands(frame);
    EXPECT_EQ(glharness::readPixel(160, 100), (Rgba{0, 0, 0, 0}));
    EXPECT_EQ(glharness::readPixel(160 + 64, 100), (Rgba{0, 255, 0, 255}));  // x = 0.4
    EXPECT_EQ(glharness::readPixel(160 + 64, 100 + 40), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(glharness::readPixel(160 + 85, 100), (Rgba{0, 0, 0, 0}));  // x = 0.53
    glDeleteTextures(1, &texture);
}

// ---- noise and picture planes ----

TEST_F(LightmapGl, NoiseAndPicturePlanesSpanTheirTextures) {
    const GLuint noise = flatTexture(4, GL_LUMINANCE, {200, 0, 0, 0});
    const SlotFor<GLuint> noiseSlot(noiseTextureVar, noise);
    shapeEmitterVar.set(stateRecorder());

    const float r1 = randomFloat(333);
    const float r2 = randomFloat(517);
    const struct {
        float zoom;
        float span;
    } zooms[] = {{0.0f, 4.0f}, {0.75f, 1.0f}, {1.0f, 0.0f}, {1.5f, -2.0f}};
    for (const auto& z : zooms) {
        emitted.clear();
        glEnable(GL_BLEND);
        renderNoisePlane({1.0f, 0.5f, 0.25f}, z.zoom, 2.0f);
        EXPECT_EQ(texCoords(), (std::vector<std::array<float, 2>>{
                                   {r1, r2 + z.span}, {r1, r2}, {r1 + z.span, r2}, {r1 + z.span, r2 + z.span}}))
            << z.zoom;
        EXPECT_EQ(emitted.front().e_kind, 'c');
        EXPECT_EQ((std::array<float, 3>{emitted.front().e_a, emitted.front().e_b, emitted.front().e_c}),
                  (std::array<float, 3>{2.0f, 1.0f, 0.5f}));
        EXPECT_TRUE(enabled(GL_TEXTURE_2D));
        EXPECT_FALSE(enabled(GL_BLEND));
        EXPECT_EQ(texstate::binding(GL_TEXTURE_BINDING_2D), GLint(noise));
    }
    emitted.clear();
    renderWhiteNoisePlane(0.0f, 0.5f);
    EXPECT_EQ(emitted.front().e_a, 0.5f);
    EXPECT_EQ(emitted.front().e_c, 0.5f);

    // The picture's coordinates span one unit from the fractional offset; the top edge gets fy.
    const GLuint picture = flatTexture(2, GL_RGBA, {255, 255, 255, 255});
    emitted.clear();
    drawScrolledTexture(picture, {1.25f, -0.25f});
    EXPECT_EQ(texCoords(),
              (std::vector<std::array<float, 2>>{{0.25f, 1.75f}, {0.25f, 0.75f}, {1.25f, 0.75f}, {1.25f, 1.75f}}));
    EXPECT_FALSE(enabled(GL_TEXTURE_2D));
    EXPECT_EQ(texstate::binding(GL_TEXTURE_BINDING_2D), GLint(picture));

    const SlotFor<std::map<std::string, Tex>> cache(textureCache,
                                                    std::map<std::string, Tex>{{"p.png", Tex{picture, {2, 2}}}});
    emitted.clear();
    drawPicturePlane({0.3f, 0.6f, 0.9f}, "p.png", {0.3f, 0.6f});
    const std::vector<std::array<float, 2>> near = texCoords();
    EXPECT_EQ(emitted.front().e_a, 0.3f);
    emitted.clear();
    drawWhitePicturePlane("p.png", {2.3f, -1.4f});
    EXPECT_EQ(emitted.front().e_a, 1.0f);
    const std::vector<std::array<float, 2>> far = texCoords();
    ASSERT_EQ(far.size(), near.size());
    for (std::size_t k = 0; k < far.size(); ++k) {
        EXPECT_NEAR(far[k][0], near[k][0], 1e-5f);
        EXPECT_NEAR(far[k][1], near[k][1], 1e-5f);
    }
    shapeEmitterVar.set(glShapeEmitter());

    // On screen: the picture's top row of texels at the top of the frame square.
    std::vector<std::uint8_t> quarters = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 0, 255};
    glBindTexture(GL_TEXTURE_2D, picture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, quarters.data());
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    drawPicturePlane({1.0f, 1.0f, 1.0f}, "p.png", {0.0f, 0.0f});
    // Texel row 0 (red, green) along the top, row 1 (blue, yellow) along the bottom.
    EXPECT_EQ(glharness::readPixel(80, 150), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(glharness::readPixel(240, 150), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(glharness::readPixel(80, 50), (Rgba{0, 0, 255, 255}));
    // Half a texture to the right: green comes to the left.
    drawPicturePlane({1.0f, 1.0f, 1.0f}, "p.png", {0.5f, 0.0f});
    EXPECT_EQ(glharness::readPixel(80, 150), (Rgba{0, 255, 0, 255}));
    const GLuint created[] = {noise, picture};
    glDeleteTextures(2, created);
}
