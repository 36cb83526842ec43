// Floors and fractional parts of floats, clamps, the grouping failures and the time stamp.
#include "Framework/Misc.h"

#include <cmath>
#include <limits>

#include "base/Error.h"

namespace {

// A floored or ceiled float as a 64-bit integer; floats beyond the range saturate.
std::int64_t toInt64(float whole) {
    constexpr float limit = 9223372036854775808.0f;  // 2^63, exactly representable
    if (whole >= limit) return std::numeric_limits<std::int64_t>::max();
    if (whole < -limit) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(whole);
}

}  // namespace

std::int64_t ifloor(float x) { return toInt64(std::floor(x)); }

std::int64_t iceiling(float x) { return toInt64(std::ceil(x)); }

float frac(float x) {
    const float n = static_cast<float>(ifloor(x));
    // One IEEE subtraction: the exact difference rounded once.
    return x - n;
}

float fracInt(float x) { return frac(x); }

float floorF(float x) { return static_cast<float>(ifloor(x)); }

float ceilingF(float x) { return static_cast<float>(iceiling(x)); }

float clampTo(std::pair<float, float> range, float x) { return clampToOf(range, x); }

float clampUnit(float x) {
    if (!(-1.0f <= x)) return -1.0f;
    if (1.0f <= x) return 1.0f;
    return x;
}

float saturate(float x) {
    if (!(0.0f <= x)) return 0.0f;
    if (1.0f <= x) return 1.0f;
    return x;
}

double saturateDouble(double x) {
    if (!(0.0 <= x)) return 0.0;
    if (1.0 <= x) return 1.0;
    return x;
}

float toSigned(float x) { return 2.0f * x - 1.0f; }

namespace misc_detail {

void Struct2Failure::fail() { unrecoverableFailure("Misc:(126,0)-(127,14)|function struct2"); }
void Struct3Failure::fail() { unrecoverableFailure("Misc:(121,0)-(122,14)|function struct3"); }
void Struct4Failure::fail() { unrecoverableFailure("Misc:(116,0)-(117,14)|function struct4"); }

}  // namespace misc_detail
