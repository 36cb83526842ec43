// Numeric helpers of the helper library that are not templates.
#include "Framework/Helpers/Numeric.h"

namespace helpers {

double wrapAngle(double x) {
    constexpr double invTwoPi = 0.15915494309189535;
    constexpr double twoPiD = 6.283185307179586;
    const double y = x * invTwoPi;
    // y - floor(y) is exact in double; the product is the one rounding.
    return twoPiD * (y - std::floor(y));
}

double fracDouble(double x) { return fracOf(x); }

float toFloat(double x) { return static_cast<float>(x); }

double toDouble(float x) { return static_cast<double>(x); }

}  // namespace helpers
