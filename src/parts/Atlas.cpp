// partAtlas: its layers are not assembled yet, so a frame of it draws nothing.
#include "parts/Atlas.h"

void partAtlas(const PartTime&) {}
