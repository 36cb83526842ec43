// The helper library in one include: numeric, boolean, list, tuple, choice, slot and loop helpers
// and the raw-memory storage of tuples.
#pragma once

#include "Framework/Helpers/Bool.h"
#include "Framework/Helpers/Choice.h"
#include "Framework/Helpers/List.h"
#include "Framework/Helpers/Loops.h"
#include "Framework/Helpers/Numeric.h"
#include "Framework/Helpers/Slots.h"
#include "Framework/Helpers/Tuple.h"
#include "Framework/Helpers/TupleStorage.h"
