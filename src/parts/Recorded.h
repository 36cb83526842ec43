// The recorded controller values the parts read every frame, without a heap list per frame, and
// the check that a part got exactly the values it asked for.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "audio/BeatClock.h"

// The recorded parameter's value per controller at the clock's music position, in the order given.
template <std::size_t N>
std::array<float, N> recordedValuesOf(const MusicClock& clock, std::string_view name,
                                      const std::array<int, N>& controllers);

// The two values; any other count ends the run with message (a part's own check).
std::array<float, 2> requirePair(std::span<const float> values, std::string_view message);

#include "state/Recording.h"

template <std::size_t N>
std::array<float, N> recordedValuesOf(const MusicClock& clock, std::string_view name,
                                      const std::array<int, N>& controllers) {
    std::array<float, N> values{};
    for (std::size_t i = 0; i < N; ++i) values[i] = recordedValueAtPosition(clock.mc_positionMs, name, controllers[i]);
    return values;
}
