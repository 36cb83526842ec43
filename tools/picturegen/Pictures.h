// The production's picture list: every file the demo loads, with the drawing that makes it.
#pragma once

#include <string>
#include <vector>

namespace picturegen {

struct Picture {
  std::string p_name;                       // file name under "Data/", as the demo loads it
  void (*p_draw)(const std::string& path);  // writes the picture to path
};

// The 26 pictures, in the order the demo loads them.
const std::vector<Picture>& pictureList();

}  // namespace picturegen
