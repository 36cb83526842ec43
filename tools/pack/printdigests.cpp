// printdigests NAME...: prints the digest the pack writer would store for each named file.
#include <string>
#include <vector>

#include "Files/PackWriter.h"

int main(int argc, char** argv) {
    printDigests(std::vector<std::string>(argv + 1, argv + argc));
    return 0;
}
