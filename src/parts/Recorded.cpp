// A part that finds its recorded values not as it needs them cannot draw its frame at all.
#include "parts/Recorded.h"

#include "base/Error.h"

std::array<float, 2> requirePair(std::span<const float> values, std::string_view message) {
    if (values.size() != 2) unrecoverableFailure(message);
    return {values[0], values[1]};
}
