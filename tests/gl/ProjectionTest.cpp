// The projections and the 2-D and 3-D frames, read back as matrices, state and pixels.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "Framework/OpenGL/Base.h"
#include "Framework/OpenGL/GLHelpers.h"
#include "Framework/OpenGL/Projection.h"
#include "GlHarness.h"
#include "TestProgram.h"

namespace {

using glharness::getInt;

using Matrix = std::array<double, 16>;  // column-major, as GL returns it

// Column-major identity, the expected modelview wherever a frame or wrapper has loaded the
// identity.
constexpr Matrix identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Reads the float matrix from GL and widens each element to double, so it can be compared element
// by element with the double reference matrices below.
Matrix glMatrix(GLenum which) {
    const std::array<GLfloat, 16> m = glharness::matrix(which);
    Matrix result{};
    for (std::size_t i = 0; i < 16; ++i) result[i] = m[i];
    return result;
}

// The matrix glOrtho multiplies on, in column-major order; for ortho2D's box (-1, 1, -0.625,
// 0.625, -1, 1) the diagonal is 1, 1.6, -1 and the translation column is all zero.
Matrix orthoMatrix(double l, double r, double b, double t, double n, double f) {
    return {2 / (r - l),
            0,
            0,
            0,
            0,
            2 / (t - b),
            0,
            0,
            0,
            0,
            -2 / (f - n),
            0,
            -(r + l) / (r - l),
            -(t + b) / (t - b),
            -(f + n) / (f - n),
            1};
}

// The matrix glFrustum multiplies on; element 11 is -1 so that w becomes -z. For (-0.1, 0.1,
// -0.0625, 0.0625, 0.1, 20), element 0 is 0.2 / 0.2 = 1 and element 5 is 0.2 / 0.125 = 1.6.
Matrix frustumMatrix(double l, double r, double b, double t, double n, double f) {
    return {2 * n / (r - l),
            0,
            0,
            0,
            0,
            2 * n / (t - b),
            0,
            0,
            (r + l) / (r - l),
            (t + b) / (t - b),
            -(f + n) / (f - n),
            -1,
            0,
            0,
            -2 * f * n / (f - n),
            0};
}

// Models a glScalef(s, s, s) already on the stack before the projection multiplies onto it; the w
// row is left alone, so the clip w stays unscaled.
Matrix scaled(Matrix m, double s) {
    // S x M: rows 0-2 scaled (column-major: element i is row i % 4).
    for (std::size_t i = 0; i < 16; ++i) {
        if (i % 4 < 3) m[i] *= s;
    }
    return m;
}

// The frustum of a horizontal field of view on the 8:5 picture.
Matrix horizontalFrustum(double fovDegrees, double n, double f) {
    // w is the half-width at the near plane and w / 1.6 the half-height; for fov 90 and n 0.1, tan
    // 45 = 1 gives the frustum (-0.1, 0.1, -0.0625, 0.0625).
    const double w = n * std::tan(fovDegrees * M_PI / 360.0);
    return frustumMatrix(-w, w, -w / 1.6, w / 1.6, n, f);
}

// The tolerance is 1e-6 absolute for elements up to 1 and relative above that, since GL stores
// floats while the references are doubles.
void expectMatrixNear(const Matrix& got, const Matrix& want) {
    for (std::size_t i = 0; i < 16; ++i) {
        EXPECT_NEAR(got[i], want[i], 1e-6 * std::max(1.0, std::abs(want[i]))) << "element " << i;
    }
}

// The depth function is only checked when the test is expected on; with the test off, its function
// does not affect drawing.
void expectDepth(bool test, bool mask) {
    EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST), test ? GL_TRUE : GL_FALSE);
    if (test) {
        EXPECT_EQ(getInt(GL_DEPTH_FUNC), GL_LESS);
    }
    EXPECT_EQ(getInt(GL_DEPTH_WRITEMASK), mask ? GL_TRUE : GL_FALSE);
}

// Leaves the projection current, both matrices scaled, the depth test in the opposite state.
void clutter(bool depthOn) {
    // Starts from the harness's reset state, so only the scalings and depth settings below differ
    // from it.
    glharness::resetGlState();
    // Both matrices are scaled by 2, so a function that multiplies instead of loading shows a
    // factor 2, and one that touches the wrong matrix shows up too.
    glMatrixMode(GL_MODELVIEW);
    glScalef(2, 2, 2);
    glMatrixMode(GL_PROJECTION);
    glScalef(2, 2, 2);
    if (depthOn)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    // GL_ALWAYS differs from the GL_LESS the frames must set, so a frame that forgets the function
    // fails the check.
    glDepthFunc(GL_ALWAYS);
    glDepthMask(depthOn ? GL_TRUE : GL_FALSE);
}

TEST(Projection, OrthoAndPerspectiveMultiplyOntoTheCurrentMatrix) {
    struct Case {
        const char* name;
        void (*apply)();
        Matrix matrix;
        bool depthTest;
    };
    // The vertical variants take 90 degrees as the vertical angle: half-height 0.1 at the near
    // plane and half-width 0.1 * 1.6 = 0.16.
    const Case cases[] = {
        {"ortho2D", ortho2D, orthoMatrix(-1, 1, -0.625, 0.625, -1, 1), false},
        {"orthoWide", orthoWide, orthoMatrix(-1.6, 1.6, -1, 1, -1, 1), false},
        // fov 90: the frustum (-0.1, 0.1, -0.0625, 0.0625, 0.1, 20).
        {"perspective", [] { perspective(90, 0.1f, 20); }, frustumMatrix(-0.1, 0.1, -0.0625, 0.0625, 0.1f, 20), true},
        {"perspectivePair",
         [] {
             perspectivePair(90, {0.1f, 20});
         },
         frustumMatrix(-0.1, 0.1, -0.0625, 0.0625, 0.1f, 20), true},
        {"perspectiveVertical", [] { perspectiveVertical(90, 0.1f, 20); },
         frustumMatrix(-0.16, 0.16, -0.1, 0.1, 0.1f, 20), true},
        {"perspectiveVerticalPair",
         [] {
             perspectiveVerticalPair(90, {0.1f, 20});
         },
         frustumMatrix(-0.16, 0.16, -0.1, 0.1, 0.1f, 20), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The depth test starts in the opposite state from the expected one, so each case must
        // actively switch it.
        clutter(!c.depthTest);
        c.apply();
        EXPECT_EQ(getInt(GL_MATRIX_MODE), GL_PROJECTION);
        // A result of twice the projection shows these functions multiply onto the current matrix
        // rather than replacing it.
        expectMatrixNear(glMatrix(GL_PROJECTION_MATRIX), scaled(c.matrix, 2));
        EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST), c.depthTest ? GL_TRUE : GL_FALSE);
        if (c.depthTest) {
            EXPECT_EQ(getInt(GL_DEPTH_FUNC), GL_LESS);
        }
    }
    glharness::resetGlState();
}

TEST(Projection, WrappersLoadTheIdentityFirstAndChooseTheMatrixLeftCurrent) {
    struct Case {
        const char* name;
        void (*apply)();
        Matrix projection;
        bool keep;
    };
    const Case cases[] = {
        {"withOrtho2D", withOrtho2D, orthoMatrix(-1, 1, -0.625, 0.625, -1, 1), false},
        {"withOrthoWide", withOrthoWide, orthoMatrix(-1.6, 1.6, -1, 1, -1, 1), false},
        {"withOrtho2DKeep", withOrtho2DKeep, orthoMatrix(-1, 1, -0.625, 0.625, -1, 1), true},
        {"withOrthoWideKeep", withOrthoWideKeep, orthoMatrix(-1.6, 1.6, -1, 1, -1, 1), true},
        {"withProjection", [] { withProjection([] { perspective(90, 0.1f, 20); }); }, horizontalFrustum(90, 0.1f, 20),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clutter(true);
        // With the modelview current before the call, a "Keep" wrapper can only pass the mode
        // check by leaving the projection current itself.
        glMatrixMode(GL_MODELVIEW);
        c.apply();
        expectMatrixNear(glMatrix(GL_PROJECTION_MATRIX), c.projection);
        EXPECT_EQ(getInt(GL_MATRIX_MODE), c.keep ? GL_PROJECTION : GL_MODELVIEW);
        // The non-keep wrappers also load the identity into the modelview, while the keep ones
        // leave its scale of 2 in place.
        expectMatrixNear(glMatrix(GL_MODELVIEW_MATRIX), c.keep ? scaled(identity, 2) : identity);
    }
    glharness::resetGlState();
}

TEST(Frames, Projection2DSetsTheFlatFrameWhateverCameBeforeAndTwiceEqualsOnce) {
    // A second call on an already set frame must give the same matrices, which holds only if the
    // frame loads rather than multiplies.
    for (int calls : {1, 2}) {
        SCOPED_TRACE(calls);
        clutter(true);
        for (int i = 0; i < calls; ++i) projection2D();
        expectMatrixNear(glMatrix(GL_PROJECTION_MATRIX), orthoMatrix(-1, 1, -0.625, 0.625, -1, 1));
        expectMatrixNear(glMatrix(GL_MODELVIEW_MATRIX), identity);
        EXPECT_EQ(getInt(GL_MATRIX_MODE), GL_MODELVIEW);
        expectDepth(false, false);
    }
    glharness::resetGlState();
}

TEST(Frames, Projection3DSetsThePerspectiveFrame) {
    struct Case {
        const char* name;
        void (*apply)();
        Matrix projection;
    };
    const Case cases[] = {
        {"projection3D 45", [] { projection3D(45); }, horizontalFrustum(45, 0.1f, 20)},
        {"projection3DDefault", projection3DDefault, horizontalFrustum(35, 0.1f, 20)},
        {"projection3DRange", [] { projection3DRange(60, 1, 100); }, horizontalFrustum(60, 1, 100)},
        {"projection3DPair",
         [] {
             projection3DPair(60, {1, 100});
         },
         horizontalFrustum(60, 1, 100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // clutter(false) leaves the test off, the mask off and the function at GL_ALWAYS, so every
        // part of expectDepth(true, true) needs the frame's own work.
        clutter(false);
        c.apply();
        expectMatrixNear(glMatrix(GL_PROJECTION_MATRIX), c.projection);
        expectMatrixNear(glMatrix(GL_MODELVIEW_MATRIX), identity);
        EXPECT_EQ(getInt(GL_MATRIX_MODE), GL_MODELVIEW);
        expectDepth(true, true);
    }
    glharness::resetGlState();
}

TEST(Frames, FramesLeaveViewportColourBlendingTexturesAndProgramAlone) {
    glharness::resetGlState();
    glViewport(3, 4, 50, 60);
    glColor4f(0.25f, 0.5f, 0.75f, 1.0f);
    glEnable(GL_BLEND);
    glActiveTexture(GL_TEXTURE1);
    glEnable(GL_TEXTURE_2D);
    const GLuint program = glharness::linkPlainProgram();
    glUseProgram(program);
    // The unary plus turns the captureless lambda into a plain function pointer, so both elements
    // of the list have one type.
    for (void (*frame)() : {projection2D, +[] { projection3D(45); }}) {
        frame();
        std::array<GLint, 4> viewport{};
        glGetIntegerv(GL_VIEWPORT, viewport.data());
        EXPECT_EQ(viewport, (std::array<GLint, 4>{3, 4, 50, 60}));
        std::array<float, 4> colour{};
        glGetFloatv(GL_CURRENT_COLOR, colour.data());
        EXPECT_EQ(colour, (std::array<float, 4>{0.25f, 0.5f, 0.75f, 1.0f}));
        EXPECT_EQ(glIsEnabled(GL_BLEND), GL_TRUE);
        EXPECT_EQ(getInt(GL_ACTIVE_TEXTURE), GL_TEXTURE1);
        EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D), GL_TRUE);
        EXPECT_EQ(getInt(GL_CURRENT_PROGRAM), static_cast<GLint>(program));
    }
    glDisable(GL_TEXTURE_2D);
    glActiveTexture(GL_TEXTURE0);
    glDeleteProgram(program);
    glharness::resetGlState();
}

// Fills the rectangle (x0, y0)-(x1, y1) at depth z in the current frame.
void fillRect(float x0, float y0, float x1, float y1, float z) {
    glBegin(GL_QUADS);
    glVertex3f(x0, y0, z);
    glVertex3f(x1, y0, z);
    glVertex3f(x1, y1, z);
    glVertex3f(x0, y1, z);
    glEnd();
}

TEST(Frames, TheFlatFrameMapsItsCornerToTheViewportCornerAndClipsBeyondDepthOne) {
    glharness::resetGlState();
    // 160 by 100 is the 8:5 shape of the flat frame, so one pixel covers 2 / 160 = 0.0125 frame
    // units on both axes.
    glViewport(10, 20, 160, 100);
    projection2D();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(1, 0, 0);
    // The rectangle maps to window x 10 + 160 * 1.99 / 2 = 169.2 up to 170 and y 20 + 100 * (1 +
    // 0.615 / 0.625) / 2 = 119.2 up to 120, so pixel (169, 119) is lit while column 170 and row
    // 120 lie past the viewport.
    fillRect(0.99f, 0.615f, 1.0f, 0.625f, 0.0f);
    EXPECT_EQ(glharness::readPixel(169, 119), (glharness::Rgba{255, 0, 0, 255}));
    EXPECT_EQ(glharness::readPixel(170, 119), (glharness::Rgba{0, 0, 0, 255}));
    EXPECT_EQ(glharness::readPixel(169, 120), (glharness::Rgba{0, 0, 0, 255}));

    // The flat frame's near and far planes are -1 and 1, so depths of magnitude above 1 are
    // clipped; pixel (90, 70) is the viewport's centre.
    for (float z : {0.0f, 1.0f, -1.0f, 1.5f, -1.5f}) {
        glClear(GL_COLOR_BUFFER_BIT);
        fillRect(-1, -0.625f, 1, 0.625f, z);
        const bool inside = std::abs(z) <= 1.0f;
        EXPECT_EQ(glharness::readPixel(90, 70),
                  (inside ? glharness::Rgba{255, 0, 0, 255} : glharness::Rgba{0, 0, 0, 255}))
            << "z = " << z;
    }
    glharness::resetGlState();
}

// A colour value of the kind colorOf accepts: anything with a toRGB found next to its type.
struct Grey {
    float level;
};
// Found by argument-dependent lookup, being declared in the same namespace as Grey.
RgbTriple toRGB(const Grey& grey) { return {grey.level, grey.level, grey.level}; }

TEST(Colours, SetTheCurrentColour) {
    glharness::resetGlState();
    auto current = [] {
        std::array<float, 4> colour{};
        glGetFloatv(GL_CURRENT_COLOR, colour.data());
        return colour;
    };
    // The three-component setters run while alpha is 1: Mesa 22 keeps a previously read alpha
    // through glColor3f.
    glColor4f(0, 0, 0, 1);
    colorRGB({0.5f, 0.25f, 1.0f});
    EXPECT_EQ(current(), (std::array<float, 4>{0.5f, 0.25f, 1.0f, 1.0f}));
    colorOf(Grey{0.5f});
    EXPECT_EQ(current(), (std::array<float, 4>{0.5f, 0.5f, 0.5f, 1.0f}));
    colorRGBA({0.5f, 0.25f, 1.0f}, 0.75f);
    EXPECT_EQ(current(), (std::array<float, 4>{0.5f, 0.25f, 1.0f, 0.75f}));
    colorOfAlpha(Grey{0.25f}, 0.5f);
    EXPECT_EQ(current(), (std::array<float, 4>{0.25f, 0.25f, 0.25f, 0.5f}));
    // doNothing takes the same colour argument but must leave the current colour as it was.
    doNothing(Grey{1.0f});
    EXPECT_EQ(current(), (std::array<float, 4>{0.25f, 0.25f, 0.25f, 0.5f}));
    glharness::resetGlState();
}

}  // namespace
