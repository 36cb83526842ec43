// The circle's constants, each written once. The float forms are the values the drawing has
// always used; the asserts keep them to those bits.
#pragma once

#include <numbers>

// pi in double precision.
inline constexpr double piDouble = std::numbers::pi;
// pi, a half turn in radians, in single precision.
inline constexpr float pi = static_cast<float>(piDouble);
// A whole turn in radians.
inline constexpr float twoPi = 2.0f * pi;
// A quarter turn in radians.
inline constexpr float halfPi = 0.5f * pi;
// Degrees in a radian, for the GL calls that turn by degrees.
inline constexpr float degreesPerRadian = static_cast<float>(180.0 / piDouble);

static_assert(pi == 3.1415927f);
static_assert(twoPi == 6.2831855f);
static_assert(halfPi == 1.5707964f);
static_assert(degreesPerRadian == 57.29578f);
