// Dice pictures: the six die faces that tile the cube, and a group of dice.
#pragma once

#include <string>

namespace picturegen {

// A 3 x 2 atlas of die faces, 1 to 6 in reading order, each cell a self-contained tile with a
// transparent margin; cells of `cell` pixels (RGBA PNG, 3 * cell by 2 * cell).
void dieFaceAtlas(const std::string& path, int cell);
// Three tumbling dice on transparent, 856 x 612 (RGBA PNG).
void diceGroup(const std::string& path);

}  // namespace picturegen
