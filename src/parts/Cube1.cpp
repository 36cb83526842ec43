// partCube1: its layers are not assembled yet, so a frame of it draws nothing.
#include "parts/Cube1.h"

void partCube1(const PartTime&) {}
