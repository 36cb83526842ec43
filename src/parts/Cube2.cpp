// partCube2: its layers are not assembled yet, so a frame of it draws nothing.
#include "parts/Cube2.h"

void partCube2(const PartTime&) {}
