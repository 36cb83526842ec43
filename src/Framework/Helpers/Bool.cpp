// Boolean conversions; the strict inverse refuses anything but 0 and 1.
#include "Framework/Helpers/Bool.h"

#include "base/Error.h"

namespace helpers {

int boolToInt(bool b) { return b ? 1 : 0; }

bool intToBool(int n) {
    if (n == 0) return false;
    if (n == 1) return true;
    throw DemoError("intToBool");
}

}  // namespace helpers
