// Channel-count formats and the colour encodings of the stored pixel element types.
#include "Framework/OpenGL/PixelFormat.h"

#include <cmath>
#include <string>

#include "base/Error.h"
#include "base/PathRules.h"

std::string texturingSource() {
    const char sep = pathSeparator();
    return std::string("Framework") + sep + "OpenGL" + sep + "Texturing";
}

ChannelFormat channelFormat(int channels) {
    switch (channels) {
        case 1:
            return {GL_LUMINANCE, GL_LUMINANCE8};
        case 2:
            return {GL_LUMINANCE_ALPHA, GL_LUMINANCE8_ALPHA8};
        case 3:
            return {GL_RGB, GL_RGB8};
        case 4:
            return {GL_RGBA, GL_RGBA8};
        default:
            break;
    }
    unrecoverableFailure(texturingSource() + ":(299,2)-(303,20)|case");
}

namespace {

// v rounded to the nearest integer (halves to even) and kept inside [0, top]; NaN gives 0.
// Wrapping out-of-range values modulo the width would turn a slight overshoot of 1.0 into black.
std::uint32_t roundClamped(float v, std::uint32_t top) {
    const float r = std::nearbyint(v);
    if (!(r >= 0.0f)) return 0;
    if (r >= static_cast<float>(top)) return top;
    return static_cast<std::uint32_t>(r);
}

}  // namespace

std::uint8_t encodeUnitByte(float c) { return static_cast<std::uint8_t>(roundClamped(c * 255.45f, 255)); }

std::uint8_t encodeSignedByte(float c) { return static_cast<std::uint8_t>(roundClamped(127.5f + 127.4f * c, 255)); }

std::uint16_t encodeSignedShort(float c) {
    return static_cast<std::uint16_t>(roundClamped(32767.5f + 32767.45f * c, 65535));
}
