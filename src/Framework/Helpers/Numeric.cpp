// Numeric helpers of the helper library that are not templates.
#include "Framework/Helpers/Numeric.h"

#include "base/MathConstants.h"

namespace helpers {

double wrapAngle(double x) {
    constexpr double twoPiD = 2.0 * piDouble;
    constexpr double invTwoPi = 1.0 / twoPiD;
    static_assert(twoPiD == 6.283185307179586 && invTwoPi == 0.15915494309189535);
    const double y = x * invTwoPi;
    // y - floor(y) is exact in double; the product is the one rounding.
    return twoPiD * (y - std::floor(y));
}

double fracDouble(double x) { return fracOf(x); }

float toFloat(double x) { return static_cast<float>(x); }

double toDouble(float x) { return static_cast<double>(x); }

}  // namespace helpers
