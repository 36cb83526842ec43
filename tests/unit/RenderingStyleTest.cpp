// The rendering styles: names, ordinals and ranges in table order, and the refused steps past
// either end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Mesh/RenderingStyle.h"

namespace {

using enum RenderingStyle;

// Each style is mapped through showRenderingStyle, so ranges compare as strings and a failing case
// prints readable names rather than enum values.
std::vector<std::string> names(const std::vector<RenderingStyle>& styles) {
    std::vector<std::string> result;
    for (const RenderingStyle s : styles) result.emplace_back(showRenderingStyle(s));
    return result;
}

// The expected names double as the table: renderingStylesFrom(Wireframe) must list all six in
// order, and for each ordinal 0 to 5, converting to a style and back must return the same number
// and that entry's name.
TEST(RenderingStyle, NamesAndOrdinalsInTableOrder) {
    const std::vector<std::string> expected = {"Wireframe", "Flatshading", "CameraLight",
                                               "Textured",  "WithShadows", "FullDemoStyle"};
    EXPECT_EQ(names(renderingStylesFrom(Wireframe)), expected);
    for (std::int32_t k = 0; k < 6; ++k) {
        EXPECT_EQ(renderingStyleOrdinal(renderingStyleFromOrdinal(k)), k);
        EXPECT_EQ(showRenderingStyle(renderingStyleFromOrdinal(k)), expected[static_cast<std::size_t>(k)]);
    }
    EXPECT_EQ(renderingStyleFromOrdinal(4), WithShadows);
    EXPECT_EQ(succRenderingStyle(Textured), WithShadows);
    EXPECT_EQ(predRenderingStyle(Flatshading), Wireframe);
}

// The ranges follow from, then, to stepping over ordinals. For example, FullDemoStyle (5) then
// Textured (3) steps by -2 and gives 5, 3, 1, stopping before -1. Wireframe (0) then CameraLight
// (2) gives 0, 2, 4, stopping before 6. A step of 0 yields its one style once. With an end below
// it, it yields nothing, like a forward range whose end comes first.
TEST(RenderingStyle, Ranges) {
    struct Case {
        const char* name;
        std::vector<RenderingStyle> range;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"from CameraLight",
         renderingStylesFrom(CameraLight),
         {"CameraLight", "Textured", "WithShadows", "FullDemoStyle"}},
        {"Textured to Flatshading", renderingStylesFromTo(Textured, Flatshading), {}},
        {"Flatshading to Textured",
         renderingStylesFromTo(Flatshading, Textured),
         {"Flatshading", "CameraLight", "Textured"}},
        {"FullDemoStyle then Textured",
         renderingStylesFromThen(FullDemoStyle, Textured),
         {"FullDemoStyle", "Textured", "Flatshading"}},
        {"Wireframe then CameraLight",
         renderingStylesFromThen(Wireframe, CameraLight),
         {"Wireframe", "CameraLight", "WithShadows"}},
        {"Wireframe then Flatshading to Textured",
         renderingStylesFromThenTo(Wireframe, Flatshading, Textured),
         {"Wireframe", "Flatshading", "CameraLight", "Textured"}},
        {"FullDemoStyle then WithShadows to CameraLight",
         renderingStylesFromThenTo(FullDemoStyle, WithShadows, CameraLight),
         {"FullDemoStyle", "WithShadows", "Textured", "CameraLight"}},
        {"step of 0", renderingStylesFromThen(Textured, Textured), {"Textured"}},
        {"step of 0 past its end", renderingStylesFromThenTo(Textured, Textured, Wireframe), {}},
    };
    // The case name is streamed so a failure says which range went wrong.
    for (const Case& c : cases) EXPECT_EQ(names(c.range), c.expected) << c.name;
}

// Each call runs in a child process that must exit with code 1 and print the given text to stderr.
// 6 and -1 lie just outside the ordinals. The last style has no successor and the first no
// predecessor.
TEST(RenderingStyleDeathTest, StepsPastEitherEndAreRefused) {
    EXPECT_EXIT(renderingStyleFromOrdinal(6), testing::ExitedWithCode(1), "RenderingStyle.toEnum: bad argument");
    EXPECT_EXIT(renderingStyleFromOrdinal(-1), testing::ExitedWithCode(1), "RenderingStyle.toEnum: bad argument");
    EXPECT_EXIT(succRenderingStyle(FullDemoStyle), testing::ExitedWithCode(1), "RenderingStyle.succ: bad argument");
    EXPECT_EXIT(predRenderingStyle(Wireframe), testing::ExitedWithCode(1), "RenderingStyle.pred: bad argument");
}

}  // namespace
