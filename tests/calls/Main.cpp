// The part-call tests run inside the production's real start-up, with the music clock held still:
// each test moves the clock to its beats and draws whole frames there.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "FrameLoop.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    enterDataDirectory();
    runAfterStartUp(WindowSize{320, 200}, 16.0f, [] {
        const int failed = RUN_ALL_TESTS();
        std::fflush(stdout);
        std::exit(failed);
    });
}
