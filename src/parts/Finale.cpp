// partFinale: its layers are not assembled yet, so a frame of it draws nothing.
#include "parts/Finale.h"

void partFinale(const PartTime&) {}
