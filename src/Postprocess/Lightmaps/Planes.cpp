// The wash is one flat quad; the planes are one textured quad each, placed by the music clock or
// by the caller's offset.
#include "Postprocess/Lightmaps/Planes.h"

#include <cmath>
#include <cstdint>

#include "Framework/Misc.h"
#include "Framework/OpenGL/Texturing.h"
#include "Postprocess/Lightmaps/Common.h"
#include "audio/Audio.h"
#include "audio/BeatClock.h"
#include "state/GlobalState.h"

using lightmaps_detail::int32Least;
using lightmaps_detail::int32Most;
using lightmaps_detail::noiseAt;
using lightmaps_detail::texturedFrameSquare;

// ---- flat colour wash ----

void colourWash(Vec3 colour) {
    // Texturing is switched off first, so a texture still bound from an earlier layer cannot
    // modulate the flat colour.
    const ShapeEmitter emit = shapeEmitterVar.get();
    glDisable(GL_TEXTURE_2D);
    emit.se_colour(colour.x, colour.y, colour.z);
    emit.se_begin(GL_QUADS);
    frameSquareVertices();
    emit.se_end();
}

// ---- noise and picture planes ----

namespace {

// The noise table entry at the 32-bit integer nearest x (halves to even).
float noiseNearest(float x) {
    // NaN maps to entry 0. Values at or beyond plus or minus 2^31 are clamped to the 32-bit limits
    // before noiseAt masks them. Under the default rounding mode, 2.5 rounds to 2 and 3.5 rounds
    // to 4.
    if (std::isnan(x)) return noiseAt(0);
    const float whole = std::nearbyint(x);
    const std::int64_t index = whole >= 2147483648.0f   ? int32Most
                               : whole < -2147483648.0f ? int32Least
                                                        : static_cast<std::int64_t>(whole);
    return noiseAt(index);
}

}  // namespace

// At t = 0 the offsets are the entries at 333 and 517; the second index moves 3.7 times as fast as
// the first.
std::pair<float, float> noiseOffsets(float t) { return {noiseNearest(t + 333.0f), noiseNearest(3.7f * t + 517.0f)}; }

// Worked case: at t = 1000 the scroll is (0.1, 0.13).
std::pair<float, float> pictureScroll(float t) { return {frac(t * 0.0001f), frac(0.3f - 0.00017f * t)}; }

// The zoom sets the repeat count d = (1 - zoom) * 4. Zoom 0 gives 4 repeats, zoom 0.5 gives 2, and
// zoom 1 gives 0, so every corner samples the same texel. Blending ends up off, whatever the
// caller had.
void renderNoisePlane(Vec3 colour, float zoom, float brightness) {
    const ShapeEmitter emit = shapeEmitterVar.get();
    const float t = msFromBeatZero(musicPositionMs());
    const GLuint noiseTexture = noiseTextureVar.get();
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, noiseTexture);
    emit.se_colour(brightness * colour.x, brightness * colour.y, brightness * colour.z);
    const auto [r1, r2] = noiseOffsets(t);
    const float d = (1.0f - zoom) * 4.0f;
    texturedFrameSquare(r1, r2, d, d);
    glDisable(GL_BLEND);
}

void renderWhiteNoisePlane(float zoom, float brightness) { renderNoisePlane({1.0f, 1.0f, 1.0f}, zoom, brightness); }

void drawScrolledTexture(GLuint texture, Vec2 offset) {
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Only the fractional parts reach the quad, so offsets that differ by whole numbers draw the
    // same picture.
    texturedFrameSquare(frac(offset.x), frac(offset.y), 1.0f, 1.0f);
    glDisable(GL_TEXTURE_2D);
}

void drawPicturePlane(Vec3 colour, const std::string& pictureName, Vec2 offset) {
    // The tint is whatever the current colour is when the textured quad is drawn; it is set here,
    // before the lookup.
    shapeEmitterVar.get().se_colour(colour.x, colour.y, colour.z);
    const Tex& picture = getTexture(pictureName);
    drawScrolledTexture(picture.tex_object, offset);
}

void drawWhitePicturePlane(const std::string& pictureName, Vec2 offset) {
    drawPicturePlane({1.0f, 1.0f, 1.0f}, pictureName, offset);
}
