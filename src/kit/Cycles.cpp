// The cake cycles' names.
#include "kit/Cycles.h"

namespace {

// Each array has static storage and holds views of string literals, so the span that a cycle keeps
// from it stays valid for the whole run.
constexpr std::array<std::string_view, 8> tortaNames = {"torta01b.png", "torta09b.png", "torta03.png",  "torta02b.png",
                                                        "torta04b.png", "torta08.png",  "torta07b.png", "torta05b.png"};
constexpr std::array<std::string_view, 4> tortaShortNames = {"torta01b.png", "torta03.png", "torta04b.png",
                                                             "torta05b.png"};

}  // namespace

std::string_view Cycle::operator[](std::int64_t i) const {
    const auto length = static_cast<std::int64_t>(cy_names.size());
    // The C++ remainder keeps the sign of i, so adding length and taking the remainder again maps
    // any i into [0, length). For example, i = -1 with length 8 gives -1, then 7, which is
    // "torta05b.png".
    const std::int64_t index = ((i % length) + length) % length;
    return cy_names[static_cast<std::size_t>(index)];
}

const Cycle tortaCycle{tortaNames};
const Cycle tortaCycleShort{tortaShortNames};
