// Boolean to integer conversion of the helper library, with the strict inverse.
#pragma once

namespace helpers {

// 0 for false, 1 for true.
int boolToInt(bool b);
// false for 0, true for 1; any other value raises DemoError("intToBool").
bool intToBool(int n);

}  // namespace helpers
