// The 2-D and 3-D frames, the colour setters and the clock-driven values.
#include "Framework/OpenGL/GLHelpers.h"

#include <cmath>

#include "Framework/Noise.h"
#include "Framework/OpenGL/Projection.h"
#include "audio/Audio.h"
#include "audio/BeatClock.h"
#include "platform/GL.h"

namespace {

constexpr float defaultNearPlane = 0.1f;
constexpr float defaultFarPlane = 20.0f;
constexpr float defaultFovDegrees = 35.0f;

// Wraps a whole number held in a double onto the 32-bit two's-complement range.
std::int32_t wrapToInt32(double whole) {
    if (!std::isfinite(whole)) return 0;
    const double span = 4294967296.0;
    double wrapped = std::fmod(whole, span);
    if (wrapped < 0) wrapped += span;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(wrapped));
}

}  // namespace

void projection2D() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    withProjection(ortho2D);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDepthMask(GL_FALSE);
    glDisable(GL_DEPTH_TEST);
}

void projection3D(float fovDegrees) { projection3DRange(fovDegrees, defaultNearPlane, defaultFarPlane); }

void projection3DRange(float fovDegrees, float nearPlane, float farPlane) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    perspective(fovDegrees, nearPlane, farPlane);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
}

void projection3DPair(float fovDegrees, std::pair<float, float> nearFar) {
    projection3DRange(fovDegrees, nearFar.first, nearFar.second);
}

void projection3DDefault() { projection3D(defaultFovDegrees); }

void colorRGB(RgbTriple rgb) { glColor3f(rgb[0], rgb[1], rgb[2]); }

void colorRGBA(RgbTriple rgb, float alpha) { glColor4f(rgb[0], rgb[1], rgb[2], alpha); }

std::int32_t clockNoiseIndex(float positionMs, float rate) {
    const float product =
        static_cast<float>((static_cast<double>(positionMs) - beatZeroMs) * static_cast<double>(rate));
    return wrapToInt32(std::ceil(static_cast<double>(product)));
}

namespace {
constexpr float clockNoiseRate = 77.3f;
}  // namespace

float clockNoise() { return clockNoiseAt(clockNoiseRate); }

float clockNoiseAt(float rate) { return randomFloat(clockNoiseIndex(musicPositionMs(), rate)); }

std::vector<float> clockNoiseList(int n) {
    // Only the low 16 bits select an entry, so the first index is taken from them: k + 1 cannot
    // overflow that way.
    const std::int32_t k = clockNoiseIndex(musicPositionMs(), clockNoiseRate);
    return randomFloats((k & 0xffff) + 1, n);
}
