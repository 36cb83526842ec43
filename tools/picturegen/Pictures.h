// The drawing that makes each picture the demo loads. Which pictures those are is the demo's own
// list (src/demo/PictureList.inc); the build names them on the command line.
#pragma once

#include <string>
#include <vector>

namespace picturegen {

struct Picture {
    std::string p_name;                       // file name under "Data/", as the demo loads it
    void (*p_draw)(const std::string& path);  // writes the picture to path
};

// Every picture that can be drawn, by file name.
const std::vector<Picture>& pictureList();

}  // namespace picturegen
