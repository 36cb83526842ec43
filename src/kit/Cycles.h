// The driver's two endless cake cycles, kept where the parts can read them: the driver's tables
// name them too, and the pictures they name are among those loaded at start-up.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

// An endless sequence that repeats a short list of names; element i is name (i mod length).
struct Cycle {
    std::span<const std::string_view> cy_names;
    // The name at position i of the endless sequence (floor modulo, so any i is valid).
    std::string_view operator[](std::int64_t i) const;
};

// The eight cakes, endlessly repeated.
extern const Cycle tortaCycle;
// Four of the cakes, endlessly repeated.
extern const Cycle tortaCycleShort;
