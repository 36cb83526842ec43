// partIntro: its layers are not assembled yet, so a frame of it draws nothing.
#include "parts/Intro.h"

void partIntro(const PartTime&) {}
