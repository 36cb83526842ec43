// The seven scheduled parts the timeline calls, one a frame.
#pragma once

#include "parts/Atlas.h"
#include "parts/Cube1.h"
#include "parts/Cube2.h"
#include "parts/Dice.h"
#include "parts/Finale.h"
#include "parts/Grid.h"
#include "parts/Intro.h"
