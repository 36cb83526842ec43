// Test support shared by both test programs: the message of the DemoError an action raises.
#pragma once

#include <string>

#include "base/Error.h"

// The what() of the DemoError that f raises, or "no error".
template <typename F>
std::string errorOf(F f) {
    try {
        f();
    } catch (const DemoError& e) {
        return e.what();
    }
    return "no error";
}
