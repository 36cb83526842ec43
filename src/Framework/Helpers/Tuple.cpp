// The parity failures of the lazy pair and triple grouping.
#include "Framework/Helpers/Tuple.h"

#include "base/Error.h"

namespace helpers::tuple_detail {

void PairParity::fail() { throw DemoError("structPair: parity error"); }

void TripleParity::fail() { throw DemoError("structTriple: \"3-parity\" error"); }

}  // namespace helpers::tuple_detail
