// packfiles NAME...: packs the named files (paths relative to the working directory, as readers
// will ask for them: "Data/x.png") into "stuff.dat" beside this program.
#include <string>
#include <vector>

#include "Files/PackWriter.h"

int main(int argc, char** argv) {
    packFiles(std::vector<std::string>(argv + 1, argv + argc));
    return 0;
}
