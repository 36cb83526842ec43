// The object renderer's ways of drawing, from a bare wireframe to the full production look, with
// their names and the enumeration operations (ordinals, successors, ranges) in table order.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

enum class RenderingStyle : std::int32_t {
    Wireframe,
    Flatshading,
    CameraLight,
    Textured,
    WithShadows,
    FullDemoStyle,
};

// The style's name as written in the enumeration ("CameraLight").
std::string_view showRenderingStyle(RenderingStyle style);
// The ordinal, 0 (Wireframe) to 5 (FullDemoStyle).
std::int32_t renderingStyleOrdinal(RenderingStyle style);
// The style of an ordinal; outside 0..5 ends the run naming the enumeration and "toEnum".
RenderingStyle renderingStyleFromOrdinal(std::int32_t ordinal);
// The next style; after FullDemoStyle ends the run naming "succ".
RenderingStyle succRenderingStyle(RenderingStyle style);
// The previous style; before Wireframe ends the run naming "pred".
RenderingStyle predRenderingStyle(RenderingStyle style);
// from, from + 1, .. FullDemoStyle.
std::vector<RenderingStyle> renderingStylesFrom(RenderingStyle from);
// from .. to in table order; empty when to comes before from.
std::vector<RenderingStyle> renderingStylesFromTo(RenderingStyle from, RenderingStyle to);
// from, then, .. stepping by the ordinal distance of then from from, up to the last style (or
// down to the first); a step of 0 gives from alone.
std::vector<RenderingStyle> renderingStylesFromThen(RenderingStyle from, RenderingStyle then);
// The same, stopping at to.
std::vector<RenderingStyle> renderingStylesFromThenTo(RenderingStyle from, RenderingStyle then, RenderingStyle to);
