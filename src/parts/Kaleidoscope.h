// A picture drawn as a kaleidoscope: a disc of radius 1.5 cut into an even number of wedges that
// all show one small triangle of the picture, every second wedge mirrored, each wedge tinted.
#pragma once

#include <array>
#include <functional>
#include <span>
#include <string_view>

#include "Framework/OpenGL/GLHelpers.h"
#include "audio/BeatClock.h"
#include "base/Vec.h"

// Everything a kaleidoscope call derives before its first wedge (radians, texture units).
struct KaleidoscopeGeometry {
    int kg_wedges;                   // N = 2 * wedge pair count
    float kg_start;                  // R: the angle at which wedge 0 starts
    float kg_wedgeAngle;             // W = 2 pi / N
    std::array<Vec2, 3> kg_texture;  // T0 (at the centre), T1, T2
};

// The geometry for a wedge pair count, a phase, a texture scale and the recorded breathing d.
KaleidoscopeGeometry kaleidoscopeGeometry(int wedgePairs, float phase, float textureScale, float delta);

// The one recorded value the kaleidoscope reads; any other count of values ends the run.
float kaleidoscopeDelta(std::span<const float> recorded);

// The colour of wedge i of N, given i / N.
using WedgeColour = std::function<RgbTriple(float)>;

// Draws the picture as a kaleidoscope of 2 * wedgePairs wedges (none for a count below 1) in the
// 2-D frame, without blending or program; leaves the picture bound with linear filters, 2-D
// texturing off, depth writes on and the last wedge's colour current.
void kaleidoscope(std::string_view picture, int wedgePairs, float phase, float textureScale, const WedgeColour& colour);
// kaleidoscope with the recorded breathing at the clock's music position.
void kaleidoscopeAt(const MusicClock& clock, std::string_view picture, int wedgePairs, float phase, float textureScale,
                    const WedgeColour& colour);
