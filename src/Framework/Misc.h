// The production's small toolbox: fractional parts and floors that turn beats into phases and
// indices, grouping of flat lists into tuples, clamps and the backup time stamp.
#pragma once

#include <array>
#include <charconv>
#include <cstdint>
#include <ctime>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "Framework/Helpers/Numeric.h"
#include "Framework/Helpers/Tuple.h"
#include "base/Slot.h"
#include "base/TimeStamp.h"

// The greatest integer not above x, exact (saturating beyond the 64-bit range).
std::int64_t ifloor(float x);
// The smallest integer not below x, exact (saturating beyond the 64-bit range).
std::int64_t iceiling(float x);
// x - ifloor(x), rounded once to single precision: in [0, 1], so frac(-0.25) = 0.75.
float frac(float x);
// The same value as frac(x).
float fracInt(float x);
// ifloor(x) and iceiling(x) as floats.
float floorF(float x);
float ceilingF(float x);

using helpers::fracDouble;
using helpers::fracOf;

// min(hi, max(lo, x)): hi for every x when lo > hi; lo for NaN.
float clampTo(std::pair<float, float> range, float x);
template <typename T>
T clampToOf(const std::pair<T, T>& range, T x) {
    const T m = range.first <= x ? x : range.first;
    return range.second <= m ? range.second : m;
}
// x limited to [-1, 1]; NaN gives -1.
float clampUnit(float x);
template <typename T>
T clampUnitOf(T x) {
    return clampToOf(std::pair<T, T>{T(-1), T(1)}, x);
}
// x limited to [0, 1]; NaN gives 0.
float saturate(float x);
double saturateDouble(double x);
template <typename T>
T saturateOf(T x) {
    return clampToOf(std::pair<T, T>{T(0), T(1)}, x);
}
// 2x - 1: maps [0, 1] onto [-1, 1].
float toSigned(float x);

// x * x.
template <typename T>
T square(T x) {
    return x * x;
}
template <typename T>
T squared(T x) {
    return x * x;
}
// (b, a).
template <typename A, typename B>
std::pair<B, A> swap(const std::pair<A, B>& p) {
    return helpers::swapPair(p);
}
// (f(a), g(b)).
template <typename F, typename G, typename A, typename B>
auto cross(F f, G g, const std::pair<A, B>& p) {
    return helpers::onBoth(f, g, p);
}
// f(x) == f(y).
template <typename F, typename X>
bool equating(F f, const X& x, const X& y) {
    return helpers::equalOn(f, x, y);
}

// True when the ranges share more than an end point: not (a2 <= b1) and not (b2 <= a1).
template <typename T>
bool rangesOverlap(const std::pair<T, T>& a, const std::pair<T, T>& b) {
    if (a.second <= b.first) return false;
    return !(b.second <= a.first);
}
template <typename T>
bool rangesDisjoint(const std::pair<T, T>& a, const std::pair<T, T>& b) {
    return !rangesOverlap(a, b);
}

// The number that s spells in T's text form after leading white space, when the text is
// consumed whole; nothing for trailing characters (blanks too) or no reading.
template <typename T>
requires std::is_arithmetic_v<T> std::optional<T> maybeRead(std::string_view s) {
    std::size_t start = 0;
    while (start < s.size() && (s[start] == ' ' || (s[start] >= '\t' && s[start] <= '\r'))) ++start;
    const char* first = s.data() + start;
    const char* last = s.data() + s.size();
    T value{};
    const auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec != std::errc{} || ptr != last || first == last) return std::nullopt;
    return value;
}

// Replaces the slot's value v by f(v).
template <typename T, typename F>
void modifySlot(Slot<T>& slot, F f) {
    slot.set(f(slot.get()));
}

// The result of the triple's third component, called with no argument.
template <typename A, typename B, typename G>
auto applyThird(const std::tuple<A, B, G>& t) {
    return std::get<2>(t)();
}

namespace misc_detail {
struct Struct2Failure {
    [[noreturn]] static void fail();
};
struct Struct3Failure {
    [[noreturn]] static void fail();
};
struct Struct4Failure {
    [[noreturn]] static void fail();
};
}  // namespace misc_detail

// Groups of 2, 3 or 4 consecutive elements, delivered one at a time (unbounded sequences are
// fine). Reaching an incomplete last group ends the run with an unrecoverable failure.
template <std::ranges::viewable_range R>
auto struct2(R&& r) {
    return helpers::groupsOf<2, misc_detail::Struct2Failure>(std::forward<R>(r));
}
template <std::ranges::viewable_range R>
auto struct3(R&& r) {
    return helpers::groupsOf<3, misc_detail::Struct3Failure>(std::forward<R>(r));
}
template <std::ranges::viewable_range R>
auto struct4(R&& r) {
    return helpers::groupsOf<4, misc_detail::Struct4Failure>(std::forward<R>(r));
}

// The components of every triple, in order: a1, b1, c1, a2, b2, c2, ...
template <std::ranges::input_range R>
auto flatten3(const R& triples) {
    return helpers::flattenTriples(triples);
}

// formatTimeStamp and timeStamp live in base/TimeStamp.h, below the state layer that uses them.
