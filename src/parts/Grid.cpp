// partGrid: its layers are not assembled yet, so a frame of it draws nothing.
#include "parts/Grid.h"

void partGrid(const PartTime&) {}
