// Entry of the production. For now only the start-up that exists runs; the driver grows here.
#include <cstdio>

int main() {
    std::puts("Brimvale: the production is not assembled yet");
    return 0;
}
