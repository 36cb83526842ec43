// Names and enumeration of the rendering styles.
#include "Mesh/RenderingStyle.h"

#include <array>
#include <string>

#include "base/Error.h"

namespace {

// Names in ordinal order. The at() call in showRenderingStyle throws std::out_of_range for a value
// outside 0..5 instead of reading past the table.
constexpr std::array<std::string_view, 6> styleNames = {"Wireframe", "Flatshading", "CameraLight",
                                                        "Textured",  "WithShadows", "FullDemoStyle"};
// The ordinal of FullDemoStyle; it bounds toEnum and succ and is the upward limit for
// renderingStylesFromThen.
constexpr std::int32_t lastOrdinal = 5;

// Example report: "Prelude.Enum.RenderingStyle.succ: bad argument".
[[noreturn]] void badArgument(const char* operation) {
    std::string report = "Prelude.Enum.RenderingStyle.";
    report += operation;
    report += ": bad argument";
    unrecoverableFailure(report);
}

// Ordinals from `from` in steps of `step` up to (or down to) the bound `to`.
std::vector<RenderingStyle> stepped(std::int32_t from, std::int32_t step, std::int32_t to) {
    std::vector<RenderingStyle> styles;
    // A step of 0 would repeat `from` without end: it is given once.
    if (step == 0) {
        // A step of 0 gives from only when from <= to; renderingStylesFromThen with then equal to
        // from always passes this test.
        if (from <= to) styles.push_back(RenderingStyle{from});
        return styles;
    }
    // The step's sign picks the direction. From 0 by 2 to 5 gives 0, 2, 4; from 5 by -2 to 0 gives
    // 5, 3, 1. A positive step with from > to gives an empty list.
    for (std::int32_t k = from; step > 0 ? k <= to : k >= to; k += step) styles.push_back(RenderingStyle{k});
    return styles;
}

}  // namespace

std::string_view showRenderingStyle(RenderingStyle style) {
    return styleNames.at(static_cast<std::size_t>(renderingStyleOrdinal(style)));
}

std::int32_t renderingStyleOrdinal(RenderingStyle style) { return static_cast<std::int32_t>(style); }

// The range is checked before the cast, so this never builds a style outside the table.
RenderingStyle renderingStyleFromOrdinal(std::int32_t ordinal) {
    if (ordinal < 0 || ordinal > lastOrdinal) badArgument("toEnum");
    return RenderingStyle{ordinal};
}

RenderingStyle succRenderingStyle(RenderingStyle style) {
    if (renderingStyleOrdinal(style) == lastOrdinal) badArgument("succ");
    return RenderingStyle{renderingStyleOrdinal(style) + 1};
}

RenderingStyle predRenderingStyle(RenderingStyle style) {
    if (renderingStyleOrdinal(style) == 0) badArgument("pred");
    return RenderingStyle{renderingStyleOrdinal(style) - 1};
}

// Example: from Textured gives Textured, WithShadows, FullDemoStyle.
std::vector<RenderingStyle> renderingStylesFrom(RenderingStyle from) {
    return renderingStylesFromTo(from, RenderingStyle::FullDemoStyle);
}

std::vector<RenderingStyle> renderingStylesFromTo(RenderingStyle from, RenderingStyle to) {
    return stepped(renderingStyleOrdinal(from), 1, renderingStyleOrdinal(to));
}

std::vector<RenderingStyle> renderingStylesFromThen(RenderingStyle from, RenderingStyle then) {
    const std::int32_t step = renderingStyleOrdinal(then) - renderingStyleOrdinal(from);
    // Example: CameraLight then Flatshading gives a step of -1, runs down to 0 and yields
    // CameraLight, Flatshading, Wireframe.
    return stepped(renderingStyleOrdinal(from), step, step >= 0 ? lastOrdinal : 0);
}

std::vector<RenderingStyle> renderingStylesFromThenTo(RenderingStyle from, RenderingStyle then, RenderingStyle to) {
    const std::int32_t step = renderingStyleOrdinal(then) - renderingStyleOrdinal(from);
    // Example: Wireframe, Textured, FullDemoStyle gives a step of 3, yielding Wireframe and
    // Textured, because ordinal 6 passes 5.
    return stepped(renderingStyleOrdinal(from), step, renderingStyleOrdinal(to));
}
