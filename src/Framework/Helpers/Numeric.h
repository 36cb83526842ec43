// Numeric and function helpers of the helper library: angle wrapping, fractional parts, clamps,
// float conversions and small combinators over pairs and orderings.
#pragma once

#include <cmath>
#include <compare>
#include <numbers>
#include <utility>

namespace helpers {

// An angle in radians brought into [0, 2pi]; 2pi itself only for tiny negative x.
double wrapAngle(double x);

// 2 * pi in the floating type T.
template <typename T>
constexpr T twoPi() {
    return T{2} * std::numbers::pi_v<T>;
}

// x - floor(x) in the type of x: in [0, 1] for finite x.
template <typename T>
T fracOf(T x) {
    return x - std::floor(x);
}

// x - floor(x) in double precision.
double fracDouble(double x);

// max(lo, min(x, hi)) with lo winning when lo > hi.
template <typename T>
T clampRange(const std::pair<T, T>& range, T x) {
    const T m = x <= range.second ? x : range.second;
    return range.first <= m ? m : range.first;
}

// The nearest 32-bit float to x.
float toFloat(double x);
// The same value as a double.
double toDouble(float x);

// (f(a), b).
template <typename F, typename A, typename B>
auto onFirst(F f, const std::pair<A, B>& p) {
    return std::pair{f(p.first), p.second};
}
// (a, f(b)).
template <typename F, typename A, typename B>
auto onSecond(F f, const std::pair<A, B>& p) {
    return std::pair{p.first, f(p.second)};
}
// (f(a), g(b)).
template <typename F, typename G, typename A, typename B>
auto onBoth(F f, G g, const std::pair<A, B>& p) {
    return std::pair{f(p.first), g(p.second)};
}
// (b, a).
template <typename A, typename B>
std::pair<B, A> swapPair(const std::pair<A, B>& p) {
    return {p.second, p.first};
}
// g(f(x)).
template <typename F, typename G, typename X>
auto andThen(F f, G g, const X& x) {
    return g(f(x));
}
// not g(f(x)).
template <typename F, typename G, typename X>
bool notAfter(F f, G g, const X& x) {
    return !g(f(x));
}
// f(x) == f(y).
template <typename F, typename X>
bool equalOn(F f, const X& x, const X& y) {
    return f(x) == f(y);
}
// The comparison of y with x: sorting by it puts greater values first.
template <typename X>
auto compareDesc(const X& x, const X& y) {
    return y <=> x;
}
// The comparison of f(y) with f(x): sorting by it puts greater keys first.
template <typename F, typename X>
auto comparingDesc(F f, const X& x, const X& y) {
    return f(y) <=> f(x);
}
// less becomes greater, greater becomes less, equal stays equal.
template <typename Ordering>
Ordering invertOrdering(Ordering o) {
    return 0 <=> o;
}

}  // namespace helpers
