// The lightmap pass: content drawn off-screen into one of the two lightmap textures, with a noise
// layer added and a scrolling picture subtracted, and every GL state it changes given back.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/GL.h"

// Side of the square lightmap textures and of the pass's viewport, in pixels.
inline constexpr GLsizei lightmapSide = 1024;

// Creates the two lightmap textures (RGBA8, lightmapSide square, linear filtering) for the slots
// that are still empty; a GL that refuses them raises DemoError.
void ensureLightmapTextures();

// Renders drawContent off-screen into lightmap texture A (or B) through the post-processing
// framebuffer in the unit frame, then adds a noise layer (noiseAmount > 0) and subtracts a
// scrolling picture (when named). Creates the lightmap textures on first use; raises DemoError
// before touching any state when the framebuffer or the noise texture does not exist. Every GL
// state it changes (viewport, framebuffer binding, matrices, depth, culling, blending, texturing,
// colour, program) is the caller's again on return, also when the picture lookup fails.
void renderIntoLightmap(float noiseAmount, bool useLightmapB, const std::optional<std::string>& overlayPicture,
                        const std::function<void()>& drawContent);
