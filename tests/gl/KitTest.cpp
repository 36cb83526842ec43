// The drawing kit against a real GL context with the production's own shader programs: the state
// each operation sets and leaves, uniform values read back from the programs, and pixels where
// the kit pins them (overlay colours, a picture's texture window and orientation, the video
// filter's lookup bytes, the sunburst).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "../support/GlobalSlots.h"
#include "Framework/OpenGL/Shader.h"
#include "Framework/OpenGL/Texturing.h"
#include "Framework/OpenGL/Viewport.h"
#include "GlHarness.h"
#include "KitResources.h"
#include "audio/Audio.h"
#include "demo/Rehearsal.h"
#include "demo/Timeline.h"
#include "kit/HueShapes.h"
#include "kit/LightmapPostRender.h"
#include "kit/MeshFigures.h"
#include "kit/Misztikum.h"
#include "kit/NoiseQuad.h"
#include "kit/Overlays.h"
#include "kit/Passes.h"
#include "kit/Picture.h"
#include "kit/Quads.h"
#include "kit/VideoFilter.h"
#include "platform/AudioLibrary.h"
#include "state/GlobalState.h"

namespace {

using glharness::getInt;
using glharness::matrix;
using glharness::Rgba;

using kittest::quadrantPicture;

// Reads the fixed-function current colour (RGBA as floats), which the kit's calls set with glColor
// and leave for the tests to check.
std::array<GLfloat, 4> currentColour() {
    std::array<GLfloat, 4> c{};
    glGetFloatv(GL_CURRENT_COLOR, c.data());
    return c;
}

// Column-major, as glGetFloatv returns matrices, so comparisons run element by element with no
// transposing.
constexpr std::array<GLfloat, 16> identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
// glOrtho(-1, 1, -0.625, 0.625, -1, 1).
constexpr std::array<GLfloat, 16> frame2D = {1, 0, 0, 0, 0, 1.6f, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1};

// Compares all 16 elements within 1e-6 and names the failing index, so one bad entry doesn't hide
// the others.
void expectMatrix(const std::array<GLfloat, 16>& actual, const std::array<GLfloat, 16>& expected, const char* what) {
    for (std::size_t i = 0; i < 16; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-6f) << what << " element " << i;
}

// What the production's frames start from: the 2-D frame with model-view current.
void expect2DFrame() {
    // The mode is checked before the matrices because matrix() reads by query name and does not
    // depend on the current mode; a kit call that leaves projection current would still pass the
    // matrix checks.
    EXPECT_EQ(getInt(GL_MATRIX_MODE), GL_MODELVIEW);
    expectMatrix(matrix(GL_MODELVIEW_MATRIX), identity, "model-view");
    expectMatrix(matrix(GL_PROJECTION_MATRIX), frame2D, "projection");
}

// Only red, green and blue are compared; alpha is left out because every cleared and drawn pixel
// here is expected to read 255.
void expectNear(Rgba pixel, Rgba expected, int tolerance, const std::string& what) {
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(pixel[i], expected[i], tolerance) << what << " channel " << i;
}

// A uniform name the program lacks gives location -1, which GL rejects with an error and leaves
// value at -1; TearDown's error check then fails the test.
GLint uniformInt(const char* program, const char* uniform) {
    const GLuint object = programObject(program);
    GLint value = -1;
    glGetUniformiv(object, glGetUniformLocation(object, uniform), &value);
    return value;
}

// Reads two floats for vec2 uniforms such as blur16's "dv"; for a float uniform only element 0 is
// written and element 1 stays -1.
std::array<GLfloat, 2> uniformFloats(const char* program, const char* uniform) {
    const GLuint object = programObject(program);
    std::array<GLfloat, 2> value{-1.0f, -1.0f};
    glGetUniformfv(object, glGetUniformLocation(object, uniform), value.data());
    return value;
}

// Every test starts from the harness's reset state with the kit's resources present, nothing bound
// as a program, unit 0 active and the window cleared to (0.2, 0.4, 0.6), which reads back as 51,
// 102, 153.
class Kit : public testing::Test {
protected:
    // Loads the pack, shaders and textures once before the suite; the per-test call afterwards is
    // cheap because it only remakes what is missing.
    static void SetUpTestSuite() { kittest::prepareKitResources(); }

    void SetUp() override {
        glharness::resetGlState();
        // Runs again per test because other tests in the same program may empty the global stores
        // between tests.
        kittest::prepareKitResources();
        useNoProgram();
        glActiveTexture(GL_TEXTURE0);
        glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Drains every pending error so one left by setup or an earlier test can't fail this
        // test's TearDown check.
        while (glGetError() != GL_NO_ERROR) {
        }
    }

    void TearDown() override {
        // Any GL error raised by the test body fails the test here, which is how misuse such as an
        // int sampler set as a float is caught.
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        glActiveTexture(GL_TEXTURE0);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    }

    // A pixel a quarter of the way in from the given corner of the window.
    static Rgba quadrant(bool right, bool top) {
        // With the harness window of width W and height H, this samples x = W/4 or 3W/4 and y =
        // H/4 or 3H/4; y counts from the bottom as glReadPixels does, so top = true means 3H/4.
        return glharness::readPixel(right ? glharness::windowWidth * 3 / 4 : glharness::windowWidth / 4,
                                    top ? glharness::windowHeight * 3 / 4 : glharness::windowHeight / 4);
    }
};

TEST_F(Kit, DefaultDrawStateResetsProgramFrameUnitTexturingAndDepthOnly) {
    useProgramByName("blur16");
    glMatrixMode(GL_PROJECTION);
    glScalef(3.0f, 3.0f, 3.0f);
    glActiveTexture(GL_TEXTURE1);
    glActiveTexture(GL_TEXTURE0);
    // Texturing is enabled on unit 0 and then unit 1 is made active, so defaultDrawState must
    // switch back to unit 0 before it disables texturing there.
    glEnable(GL_TEXTURE_2D);
    glActiveTexture(GL_TEXTURE1);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glColor4f(0.1f, 0.2f, 0.3f, 0.4f);

    // Running twice shows the reset gives the same result when it starts from its own output.
    for (int run = 0; run < 2; ++run) {
        defaultDrawState();
        EXPECT_EQ(getInt(GL_CURRENT_PROGRAM), 0);
        EXPECT_FALSE(currentProgramVar.get().has_value());
        expect2DFrame();
        EXPECT_EQ(getInt(GL_ACTIVE_TEXTURE), GL_TEXTURE0);
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
        EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
        EXPECT_EQ(getInt(GL_DEPTH_WRITEMASK), GL_FALSE);
        // Blending, its function and the colour stay the caller's.
        EXPECT_TRUE(glIsEnabled(GL_BLEND));
        // Only the source factor is checked here; with glBlendFunc(GL_ONE, GL_ONE) above it proves
        // the function was not replaced.
        EXPECT_EQ(getInt(GL_BLEND_SRC), GL_ONE);
        EXPECT_FLOAT_EQ(currentColour()[3], 0.4f);
    }
    glDisable(GL_BLEND);
}

TEST_F(Kit, OverlaysCoverTheFrameInTheirColourWhateverTheTransform) {
    const struct {
        const char* what;
        void (*draw)();
        std::array<GLfloat, 4> colour;
        Rgba pixel;
    } cases[] = {
        {"black 0.5", [] { blackOverlay(0.5f); }, {0, 0, 0, 0.5f}, {26, 51, 77, 255}},
        {"black 0", [] { blackOverlay(0.0f); }, {0, 0, 0, 0}, {51, 102, 153, 255}},
        {"white 1", [] { whiteOverlay(1.0f); }, {1, 1, 1, 1}, {255, 255, 255, 255}},
        {"colour a 0.5 k 2 acts as 1",
         [] {
             // An alpha of 2 passes through to the current colour unchanged (see the expected {1,
             // 0, 0.5, 2}), but blending clamps it to 1, so the colour replaces the background:
             // 0.5 gives 128 in blue.
             colourOverlay({1.0f, 0.0f, 0.5f}, 0.5f, 2.0f);
         },
         {1, 0, 0.5f, 2},
         {255, 0, 128, 255}},
        {"colour k 0",
         [] {
             colourOverlay({1.0f, 0.0f, 0.5f}, 0.5f, 0.0f);
         },
         {1, 0, 0.5f, 0},
         {51, 102, 153, 255}},
        {"black squared", [] { blackOverlaySquared(0.5f); }, {0, 0, 0, 0.25f}, {38, 77, 115, 255}},
        {"black inverse", [] { blackOverlayInverse(0.5f); }, {0, 0, 0, 0.75f}, {13, 26, 38, 255}},
        {"white scaled", [] { whiteOverlayScaled(0.5f, 1.0f); }, {1, 1, 1, 0.5f}, {153, 179, 204, 255}},
    };
    // Expected pixels follow source-alpha blending over the cleared 51, 102, 153: black at 0.5
    // gives 25.5, 51, 76.5, read as 26, 51, 77; black squared at alpha 0.25 gives 38, 77, 115;
    // white at 0.5 gives 51 + 0.5 * 204 = 153, then 179 and 204.
    for (const auto& c : cases) {
        // Each case re-runs the fixture set-up so it starts from a cleared window and reset state;
        // TearDown still runs only once, after the last case.
        SetUp();
        glMatrixMode(GL_MODELVIEW);
        // A shrunken, rotated model-view and texturing left on must not affect the overlay, which
        // has to set its own frame and turn texturing off to cover all four sample points.
        glScalef(0.1f, 0.1f, 1.0f);
        glRotatef(30.0f, 0.0f, 0.0f, 1.0f);
        glEnable(GL_TEXTURE_2D);
        c.draw();
        const std::array<GLfloat, 4> colour = currentColour();
        for (std::size_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(colour[i], c.colour[i]) << c.what;
        expect2DFrame();
        EXPECT_FALSE(glIsEnabled(GL_BLEND)) << c.what;
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D)) << c.what;
        // The blend function is left at source-alpha even though blending itself ends disabled.
        EXPECT_EQ(getInt(GL_BLEND_SRC), GL_SRC_ALPHA) << c.what;
        EXPECT_EQ(getInt(GL_BLEND_DST), GL_ONE_MINUS_SRC_ALPHA) << c.what;
        // All four quadrant points are checked, with a tolerance of 2 to cover rounding in the
        // blend.
        for (const bool right : {false, true}) {
            for (const bool top : {false, true}) expectNear(quadrant(right, top), c.pixel, 2, c.what);
        }
    }
}

// The quad spans the whole 2-D frame (half width 1, half height 0.625 at the origin), so each
// quadrant sample point lands on one texel of the 2 x 2 picture.
TEST_F(Kit, PictureQuadShowsTheChosenWindowUpright) {
    const Rgba red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255}, white{255, 255, 255, 255};
    const struct {
        const char* what;
        float ou, ov, su, sv;
        std::array<Rgba, 4> shown;  // top left, top right, bottom left, bottom right of the window
    } cases[] = {
        {"whole", 0, 0, 1, 1, {red, green, blue, white}},
        {"right half", 0.25f, 0, 0.5f, 1, {green, green, white, white}},
        {"top half", 0, -0.25f, 1, 0.5f, {red, green, red, green}},
        {"mirrored left to right", 0, 0, -1, 1, {green, red, white, blue}},
        {"mirrored top to bottom", 0, 0, 1, -1, {blue, white, red, green}},
    };
    // ou, ov shift the texture window and su, sv scale it; a negative scale flips the picture
    // within the window, as the mirrored cases show.
    for (const auto& c : cases) {
        SetUp();
        projection2D();
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        glEnable(GL_TEXTURE_2D);
        // Texturing is enabled before the call, and the check after it shows drawPicture turns it
        // off again but leaves the picture's texture bound.
        drawPicture(quadrantPicture, c.ou, c.ov, c.su, c.sv, 0.0f, 0.0f, 1.0f, 0.625f);
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D)) << c.what;
        EXPECT_EQ(static_cast<GLuint>(getInt(GL_TEXTURE_BINDING_2D)), getTexture(quadrantPicture).tex_object);
        expectNear(quadrant(false, true), c.shown[0], 0, std::string(c.what) + " top left");
        expectNear(quadrant(true, true), c.shown[1], 0, std::string(c.what) + " top right");
        expectNear(quadrant(false, false), c.shown[2], 0, std::string(c.what) + " bottom left");
        expectNear(quadrant(true, false), c.shown[3], 0, std::string(c.what) + " bottom right");
    }
    // A negative half width mirrors the quad itself.
    SetUp();
    projection2D();
    // The texture window is unflipped here; only the negative half width mirrors the quad, so the
    // top left shows green.
    drawPicture(quadrantPicture, 0, 0, 1, 1, 0.0f, 0.0f, -1.0f, 0.625f);
    expectNear(quadrant(false, true), green, 0, "negative half width");
}

// Checks both halves of the filter: the sampler units set on the program, and the 1-D lookup's
// contents compared byte for byte with a CPU-side fill.
TEST_F(Kit, VideoFilterFillsOneTexelPerFittedRowAndSetsItsSamplers) {
    // Leaves unit 0 active even though the lookup is bound on unit 1, matching the "deform"
    // sampler at 1 and "tex" at 0.
    randomVideofilter(37.25f, 0.4f, 2.0f);
    EXPECT_EQ(getInt(GL_ACTIVE_TEXTURE), GL_TEXTURE0);
    EXPECT_EQ(currentProgramVar.get(), std::optional<std::string>("videofilter"));
    EXPECT_EQ(static_cast<GLuint>(getInt(GL_CURRENT_PROGRAM)), programObject("videofilter"));
    EXPECT_EQ(uniformInt("videofilter", "deform"), 1);
    EXPECT_EQ(uniformInt("videofilter", "tex"), 0);

    glActiveTexture(GL_TEXTURE1);
    // The lookup texture is read on unit 1, where the pass binds it, so the unit is switched here
    // and back to 0 afterwards.
    EXPECT_EQ(static_cast<GLuint>(getInt(GL_TEXTURE_BINDING_1D)), deformTextureVar.get());
    const std::int32_t height = fittedSize<std::int32_t>().px_height;
    GLint width = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_1D, 0, GL_TEXTURE_WIDTH, &width);
    // One texel per row of the fitted height, so the lookup's width equals px_height.
    EXPECT_EQ(width, height);
    std::vector<std::uint8_t> uploaded(static_cast<std::size_t>(height) * 4);
    // Packing alignment 1 keeps the read-back tightly packed at 4 bytes per texel, matching the
    // vector's size for any width.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_1D, 0, GL_RGBA, GL_UNSIGNED_BYTE, uploaded.data());
    glActiveTexture(GL_TEXTURE0);

    // Builds the same parameters the filter should have used from the same time and inputs, so the
    // expected bytes come from the same colour function and texel fill.
    const VideofilterDraw draw = videofilterDraw(37.25f, 2.0f);
    const VideofilterParams params{
        0.4f, draw.vd_cubicWeight, 1.0f, 1.0f, 37.25f, draw.vd_sinePhase, draw.vd_cosinePhase};
    std::vector<std::uint8_t> expected(uploaded.size());
    fillDeformTexels([&](float t) { return videofilterColour(params, t); }, height, expected);
    EXPECT_EQ(uploaded, expected);
    int lit = 0;
    // Counts texels with a non-zero blue byte, so an all-zero lookup that would still match a
    // broken CPU fill is rejected.
    for (std::size_t i = 0; i < expected.size(); i += 4) lit += expected[i + 2] != 0 ? 1 : 0;
    EXPECT_GT(lit, 0) << "the ridges put some colour into the lookup";
}

// The scratch buffer must grow to any height: 20000 rows needs at least 80000 bytes, and height 0
// must give zero generator calls with no out-of-range writes.
TEST_F(Kit, VideoFilterScratchFollowsAnyFittedHeight) {
    // Taller than any fixed scratch of 16384 texels, then no rows at all.
    for (const WindowSize window : {WindowSize{32000, 20000}, WindowSize{2560, 1600}, WindowSize{0, 0}}) {
        // Changing the window size changes fittedSize, and with it the row count the pass uses.
        windowSizeVar.set(window);
        int calls = 0;
        videofilterPass([&](float) {
            ++calls;
            return Vec4{0.25f, 0.5f, 0.75f, 1.0f};
        });
        // The generator is called once per row of the window height given.
        EXPECT_EQ(calls, window.px_height);
        EXPECT_GE(deformScratchVar.get().size(), static_cast<std::size_t>(window.px_height) * 4);
        EXPECT_EQ(currentProgramVar.get(), std::optional<std::string>("videofilter"));
        EXPECT_EQ(uniformInt("videofilter", "deform"), 1);
        // GL may refuse a lookup wider than its largest texture; the pass itself stays in bounds.
        while (glGetError() != GL_NO_ERROR) {
        }
    }
}

// The entry point's generator gets texel-centre positions: the first is 0.5 / height and the rest
// step by 1 / height.
TEST_F(Kit, TheDriversVideoFilterEntryRunsThePassWithItsGenerator) {
    std::vector<float> positions;
    videofilterPassEntry([&](float t) {
        positions.push_back(t);
        return Vec4{1.25f, -0.25f, 0.5f, 0.999f};
    });
    const std::int32_t height = fittedSize<std::int32_t>().px_height;
    ASSERT_EQ(positions.size(), static_cast<std::size_t>(height));
    EXPECT_EQ(positions.front(), 0.5f / static_cast<float>(height));
    EXPECT_EQ(currentProgramVar.get(), std::optional<std::string>("videofilter"));
    EXPECT_EQ(uniformInt("videofilter", "deform"), 1);
    EXPECT_EQ(uniformInt("videofilter", "tex"), 0);
    glActiveTexture(GL_TEXTURE1);
    std::vector<std::uint8_t> uploaded(static_cast<std::size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_1D, 0, GL_RGBA, GL_UNSIGNED_BYTE, uploaded.data());
    glActiveTexture(GL_TEXTURE0);
    // The generator's values end up as fractional parts: 1.25 stores 0.25 (64), -0.25 stores 0.75
    // (191), 0.5 stores 128 and 0.999 rounds to 255; the first and last texels both hold this,
    // since the generator returns the same colour for every row.
    const std::vector<std::uint8_t> texel{64, 191, 128, 255};
    EXPECT_EQ(std::vector<std::uint8_t>(uploaded.begin(), uploaded.begin() + 4), texel);
    EXPECT_EQ(std::vector<std::uint8_t>(uploaded.end() - 4, uploaded.end()), texel);
}

// Each pass leaves its program bound and recorded in currentProgramVar, so the caller can draw
// with it; the uniform values are read back from the linked programs.
TEST_F(Kit, ShaderPassesLeaveTheirProgramWithItsUniforms) {
    blur16Pass(1.0f, 0.5f);
    EXPECT_EQ(currentProgramVar.get(), std::optional<std::string>("blur16"));
    EXPECT_EQ(uniformInt("blur16", "tex"), 0);
    EXPECT_NEAR(uniformFloats("blur16", "dv")[0], 0.0069654f, 1e-7f);
    EXPECT_NEAR(uniformFloats("blur16", "dv")[1], 0.0f, 1e-7f);

    glClear(GL_COLOR_BUFFER_BIT);
    hajnaliDesatPass(0.3f, 0.7f);
    EXPECT_EQ(currentProgramVar.get(), std::optional<std::string>("hajnali_desat"));
    EXPECT_EQ(uniformInt("hajnali_desat", "tex"), 0);
    EXPECT_FLOAT_EQ(uniformFloats("hajnali_desat", "desat")[0], 0.3f);
    EXPECT_FLOAT_EQ(uniformFloats("hajnali_desat", "darken")[0], 0.7f);
    // The desaturating pass only sets up the program; the cleared colour must still read back
    // unchanged.
    expectNear(quadrant(false, false), Rgba{51, 102, 153, 255}, 1, "the desaturating pass draws nothing");

    invCopyPass();
    EXPECT_EQ(currentProgramVar.get(), std::optional<std::string>("inv_copy"));
    EXPECT_EQ(static_cast<GLuint>(getInt(GL_CURRENT_PROGRAM)), programObject("inv_copy"));
    EXPECT_EQ(uniformInt("inv_copy", "tex"), 0);

    szinezoPass();
    EXPECT_EQ(currentProgramVar.get(), std::optional<std::string>("szinezo"));
    EXPECT_FLOAT_EQ(uniformFloats("szinezo", "boost_saturation")[0], 1.2f);
    EXPECT_FLOAT_EQ(uniformFloats("szinezo", "hue_offset")[0], 0.5f);
    useNoProgram();
}

// A sampler set with a float call would raise a GL error, so the error check here shows the int
// was set as an int.
TEST_F(Kit, MisztikumSetsItsSamplerAsAnIntegerAndResetsProgramAndTexturing) {
    // Depth test and depth writes are turned on first so the checks below show misztikumPicture
    // turns them off.
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    misztikumPicture(1000.0f, 0.0f);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(uniformInt("misztikum", "tex"), 0);
    EXPECT_NEAR(uniformFloats("misztikum", "strength")[0], 0.68670f, 1e-5f);
    // The time uniform is a value computed from the 1000 passed in; the exact expectation pins
    // that computation.
    EXPECT_FLOAT_EQ(uniformFloats("misztikum", "time")[0], 5.0f);
    EXPECT_EQ(getInt(GL_CURRENT_PROGRAM), 0);
    EXPECT_FALSE(currentProgramVar.get().has_value());
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(getInt(GL_BLEND_SRC), GL_SRC_ALPHA);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(getInt(GL_DEPTH_WRITEMASK), GL_FALSE);
    EXPECT_EQ(static_cast<GLuint>(getInt(GL_TEXTURE_BINDING_2D)), getTexture("sok_busz.jpg").tex_object);
    expect2DFrame();
}

// A program, depth test and depth writes are set first, so the checks show partColor clears each
// of them.
TEST_F(Kit, NoiseQuadAndPartColourLeaveTexturingAndBlendingOff) {
    useProgramByName("blur16");
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    // Time is given in the part's own seconds and paired with the current music clock.
    const PartTime p = partTimeOf(13.75f, readMusicClock());
    partColor(p, 1.0f);
    EXPECT_EQ(getInt(GL_CURRENT_PROGRAM), 0);
    EXPECT_FALSE(currentProgramVar.get().has_value());
    EXPECT_EQ(static_cast<GLuint>(getInt(GL_TEXTURE_BINDING_2D)), noiseTextureVar.get());
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(getInt(GL_DEPTH_WRITEMASK), GL_FALSE);
    const std::array<GLfloat, 4> white = currentColour();
    for (const GLfloat c : white) EXPECT_EQ(c, 1.0f);
    expect2DFrame();
    // The wash tints the frame: some pixel moved off the cleared colour.
    const std::vector<std::uint8_t> pixels =
        glharness::readPixels(0, 0, glharness::windowWidth, glharness::windowHeight);
    int changed = 0;
    // Counts pixels whose red byte moved off the cleared 51; more than half the window must have
    // changed.
    for (std::size_t i = 0; i < pixels.size(); i += 4) changed += pixels[i] != 51 ? 1 : 0;
    EXPECT_GT(changed, glharness::windowWidth * glharness::windowHeight / 2);
}

// A matrix is pushed on the projection stack first so the test can check that blendedShapes pops
// exactly what it pushes and leaves projection current.
TEST_F(Kit, BlendedShapesFlashInTheSecondHalfOfThePhaseAndRestoreMatrices) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1.0, 1.0, -0.625, 0.625, -1.0, 1.0);
    glPushMatrix();
    // Depth is read after the push, so the call under test must leave the stack at this same
    // depth.
    const GLint depth = getInt(GL_PROJECTION_STACK_DEPTH);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    const PartTime p = partTimeOf(0.0f, readMusicClock());
    // At phase 0.25 (first half) nothing may be drawn; only the 0.75 call below draws the wedges.
    blendedShapes(p, 0.25f, 1.0f);
    // One quadrant point must still read the cleared 51, 102, 153.
    expectNear(quadrant(true, true), Rgba{51, 102, 153, 255}, 1, "first half of the phase: nothing shows");
    blendedShapes(p, 0.75f, 1.0f);
    EXPECT_EQ(getInt(GL_MATRIX_MODE), GL_PROJECTION);
    EXPECT_EQ(getInt(GL_PROJECTION_STACK_DEPTH), depth);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    for (const GLfloat c : currentColour()) EXPECT_EQ(c, 1.0f);
    // Full strength: the wedges replace the background with reds and oranges (points inside
    // wedge 0 and wedge 16, away from the black borders).
    for (const Rgba pixel : {glharness::readPixel(224, 106), glharness::readPixel(96, 93)}) {
        // Red above green above or equal to blue, with red over 60, is what reds and oranges
        // share.
        EXPECT_GT(pixel[0], pixel[1]);
        EXPECT_GE(pixel[1], pixel[2]);
        EXPECT_GT(pixel[0], 60);
    }
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

// Checks resetGLState against deliberately wrong program, unit, depth and viewport settings made
// just before it.
TEST_F(Kit, TimelineHandsThePartTheStateItStartsFrom) {
    // The clock held at beat 217 (x = 201), past the schedule: the timeline runs and calls no
    // part, so what is left is the state it hands a part, and the viewport it restores after.
    const AudioLibrary saved = audioLibrary.get();
    AudioLibrary still = saved;
    // The fake audio reports bytes at 4 * 44.1 per millisecond, the same rate as 4 * 44100 bytes
    // for 1000 ms in the lightmap fixture, so this is 101154 ms.
    still.BASS_ChannelGetPosition = [](AudioHandle) -> std::uint64_t { return std::uint64_t{101154} * 441 / 10 * 4; };
    audioLibrary.set(still);
    // Any non-zero handle serves here; the replaced position function ignores it.
    musicStream.set(7);
    useProgramByName("blur16");
    glActiveTexture(GL_TEXTURE1);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glViewport(0, 0, 10, 10);
    // The audio library and stream are put back right after the call so a failing check below
    // can't leave the fake clock for later tests.
    resetGLState();
    audioLibrary.set(saved);
    musicStream.set(0);
    EXPECT_EQ(getInt(GL_CURRENT_PROGRAM), 0);
    EXPECT_FALSE(currentProgramVar.get().has_value());
    EXPECT_EQ(getInt(GL_ACTIVE_TEXTURE), GL_TEXTURE0);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    // Depth writes are left on after the timeline even though they were off before it, unlike the
    // kit's draw calls, which leave them off.
    EXPECT_EQ(getInt(GL_DEPTH_WRITEMASK), GL_TRUE);
    expect2DFrame();
    std::array<GLint, 4> viewport{};
    glGetIntegerv(GL_VIEWPORT, viewport.data());
    // The viewport set to 10 x 10 above must come back as the full harness window.
    EXPECT_EQ(viewport, (std::array<GLint, 4>{0, 0, glharness::windowWidth, glharness::windowHeight}));
}

}  // namespace

namespace {

// The star's tips lie at multiples of 72 degrees starting at 36, so angle 0 lies in a gap until
// the figure is turned by 36 degrees (pi / 5 = 0.6283185).
TEST_F(Kit, MeshFiguresDrawTheStarTurnedScaledAndPlacedAndRestoreTheMatrices) {
    projection2D();
    glMatrixMode(GL_PROJECTION);
    const GLint depth = getInt(GL_PROJECTION_STACK_DEPTH);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    // Unturned: the outer point at 36 degrees lies at radius 1 (0.5 after scaling); the gap
    // between points at 0 degrees shows the background.
    meshObject(0.0f, 0.5f, 0.0f, 0.0f);
    // meshObject must pop what it pushes and leave the projection unchanged, or later overlays
    // would draw in the wrong frame.
    EXPECT_EQ(getInt(GL_MATRIX_MODE), GL_PROJECTION);
    EXPECT_EQ(getInt(GL_PROJECTION_STACK_DEPTH), depth);
    expectMatrix(matrix(GL_PROJECTION_MATRIX), frame2D, "projection");
    // Maps frame coordinates to window pixels: x in [-1, 1] and y in [-0.625, 0.625]; for example,
    // (0, 0) maps to the window's centre pixel.
    const auto pixelAt = [](float x, float y) {
        return glharness::readPixel(static_cast<int>((x + 1.0f) * 0.5f * glharness::windowWidth),
                                    static_cast<int>((y + 0.625f) / 1.25f * glharness::windowHeight));
    };
    // Sampling at 85% of the scaled radius 0.5 keeps the point inside the tip, clear of its edge.
    const float r = 0.5f * 0.85f;
    expectNear(pixelAt(r * std::cos(0.6283185f), r * std::sin(0.6283185f)), Rgba{255, 255, 255, 255}, 0, "tip at 36");
    expectNear(pixelAt(r, 0.0f), Rgba{51, 102, 153, 255}, 0, "gap at 0");
    // Turned by pi / 5, the tip moves onto the x axis.
    SetUp();
    // set-up resets the projection, so the 2-D frame is set again before drawing.
    projection2D();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    // The same scale and place with only the turn changed, so the same gap point must now be
    // covered.
    meshObject(0.6283185f, 0.5f, 0.0f, 0.0f);
    expectNear(pixelAt(r, 0.0f), Rgba{255, 255, 255, 255}, 0, "turned tip at 0");

    // A figure on the centre spot of the whole picture, in its colour at alpha 0.3.
    SetUp();
    projection2D();
    // Centre spot (0.5, 0.5) of the whole-picture rectangle puts the figure at frame (0, 0).
    hueMeshTree(0.0f, Vec2{0.5f, 0.5f}, 0.0f, TexRect{Vec2{0.0f, 0.0f}, Vec2{1.0f, 1.0f}}, 1.0f);
    const std::array<GLfloat, 4> colour = currentColour();
    EXPECT_NEAR(colour[0], 0.88f, 1e-6f);
    EXPECT_NEAR(colour[1], 0.52f, 1e-6f);
    EXPECT_FLOAT_EQ(colour[3], 0.3f);
    EXPECT_EQ(getInt(GL_MATRIX_MODE), GL_MODELVIEW);
    expectMatrix(matrix(GL_MODELVIEW_MATRIX), identity, "model-view");
    // 0.88 * 255 is about 224 and 0.52 * 255 is about 133; the pixel shows the full colour despite
    // alpha 0.3 because blending is not enabled.
    expectNear(pixelAt(0.0f, 0.0f), Rgba{224, 133, 133, 255}, 1, "figure at the centre, unblended");
}

}  // namespace

namespace {

// The post-processing chain's resources at the harness window's fitted size, for one test.
class KitWithChain : public Kit {
protected:
    // The textures and depth buffer are sized from the fitted window size because the chain
    // renders at that size.
    void SetUp() override {
        Kit::SetUp();
        const PixelSize<std::int32_t> fitted = fittedSize<std::int32_t>();
        // Both ping-pong textures are four-channel and start empty.
        for (Slot<GLuint>* slot : {&postTextureAVar, &postTextureBVar}) {
            slot->set(newEmptyTexture(fitted.px_width, fitted.px_height, 4));
        }
        GLuint depth = 0;
        // The depth renderbuffer is unbound after allocation so later draws start with none bound.
        glGenRenderbuffersEXT(1, &depth);
        glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, depth);
        glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, GL_DEPTH_COMPONENT32, fitted.px_width, fitted.px_height);
        glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, 0);
        postDepthBufferVar.set(depth);
        GLuint framebuffer = 0;
        glGenFramebuffersEXT(1, &framebuffer);
        // Only generated here; attaching the textures and depth buffer is left to the chain.
        postFramebufferVar.set(framebuffer);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    // The base TearDown runs first so its error check sees the test body's errors, not any from
    // the deletes below.
    void TearDown() override {
        Kit::TearDown();
        // The framebuffer is unbound before it is deleted, so the window's buffer is current
        // again.
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
        const GLuint framebuffer = postFramebufferVar.get();
        const GLuint depth = postDepthBufferVar.get();
        const GLuint textures[2] = {postTextureAVar.get(), postTextureBVar.get()};
        glDeleteFramebuffersEXT(1, &framebuffer);
        glDeleteRenderbuffersEXT(1, &depth);
        glDeleteTextures(2, textures);
        // Empties the global slots, so the deleted object names are not left in them for later
        // tests.
        resetGlobalSlots();
    }
};

// Sets a program and depth state first, so the checks show the call hands back the overlays' state
// with the default framebuffer bound.
TEST_F(KitWithChain, LightmapPostRenderDrawsTheGridThroughTheChainAndLeavesTheOverlaysState) {
    useProgramByName("blur16");
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    // Strength 0.3 and overlay alpha 0.25; the alpha is the one left in the current colour.
    lightmapPostRender(partTimeOf(3.0f, readMusicClock()), 0.3f, 0.25f);
    EXPECT_EQ(getInt(GL_CURRENT_PROGRAM), 0);
    EXPECT_FALSE(currentProgramVar.get().has_value());
    EXPECT_EQ(getInt(GL_ACTIVE_TEXTURE), GL_TEXTURE0);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(getInt(GL_DEPTH_WRITEMASK), GL_FALSE);
    EXPECT_EQ(getInt(GL_FRAMEBUFFER_BINDING_EXT), 0);
    const std::array<GLfloat, 4> colour = currentColour();
    EXPECT_EQ(colour[0], 0.0f);
    EXPECT_EQ(colour[3], 0.25f);
    expect2DFrame();
    // The grid's squares differ from one another: the screen is not one flat colour.
    const std::vector<std::uint8_t> pixels =
        glharness::readPixels(0, 0, glharness::windowWidth, glharness::windowHeight);
    int differing = 0;
    // Compares each pixel's red with the first pixel's red; more than a quarter of the window must
    // differ.
    for (std::size_t i = 4; i < pixels.size(); i += 4) differing += pixels[i] != pixels[0] ? 1 : 0;
    EXPECT_GT(differing, glharness::windowWidth * glharness::windowHeight / 4);
}

}  // namespace
