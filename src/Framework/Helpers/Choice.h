// Two-way choices of the helper library: a std::variant<L, R> holds a left or a right value
// (told apart by index, so L and R may be the same type).
#pragma once

#include <variant>

#include "base/Error.h"

namespace helpers {

// The left value; a right value raises DemoError("fromLeft: Right").
template <typename L, typename R>
L fromLeft(const std::variant<L, R>& c) {
    if (c.index() != 0) throw DemoError("fromLeft: Right");
    return std::get<0>(c);
}

// The right value; a left value raises DemoError("fromRight: Left").
template <typename L, typename R>
R fromRight(const std::variant<L, R>& c) {
    if (c.index() != 1) throw DemoError("fromRight: Left");
    return std::get<1>(c);
}

// True for a right value, false for a left value.
template <typename L, typename R>
bool isRight(const std::variant<L, R>& c) {
    return c.index() == 1;
}

}  // namespace helpers
