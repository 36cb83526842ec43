// Fuzz target: arbitrary bytes as a record file. The reader must answer a value or a refusal,
// and whatever it accepts must be written back to a text that reads as the same value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "state/TextForm.h"

namespace {

bool sameEvents(const std::vector<ParamEvent>& a, const std::vector<ParamEvent>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Values may be NaN, which compares unequal to itself: compare the written forms.
        if (showParamEvents({a[i]}) != showParamEvents({b[i]})) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto events = readParamEvents(text);
    if (const auto* read = std::get_if<std::vector<ParamEvent>>(&events)) {
        const auto again = readParamEvents(showParamEvents(*read));
        if (!std::holds_alternative<std::vector<ParamEvent>>(again) ||
            !sameEvents(*read, std::get<std::vector<ParamEvent>>(again)))
            std::abort();
    }
    const auto scenes = readSceneMap(text);
    if (const auto* read = std::get_if<SceneMap>(&scenes)) {
        const std::string written = showSceneMap(*read);
        const auto again = readSceneMap(written);
        if (!std::holds_alternative<SceneMap>(again) || showSceneMap(std::get<SceneMap>(again)) != written)
            std::abort();
    }
    return 0;
}
