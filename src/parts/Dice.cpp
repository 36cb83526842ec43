// partDice: its layers are not assembled yet, so a frame of it draws nothing.
#include "parts/Dice.h"

void partDice(const PartTime&) {}
