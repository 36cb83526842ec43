// Entry of the production: the packed data is found and verified before anything else runs; the
// driver grows here as the other subsystems arrive.
#include <cstdio>

#include "Files/Packed.h"

int main() {
    initPack();
    std::puts("Brimvale: the rest of the production is not assembled yet");
    std::fflush(stdout);
    return 0;
}
