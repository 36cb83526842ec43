// Slots: created once, filled once; a read before the fill or a second fill stops the run.
#include <gtest/gtest.h>

#include <string>

#include "base/Slot.h"

TEST(Slot, InitialValueIsReadUntilReplacedWhole) {
    Slot<std::string> dir("dir", "./");
    EXPECT_EQ(dir.get(), "./");
    dir.set("/a/b/");
    EXPECT_EQ(dir.get(), "/a/b/");
}

TEST(SlotDeathTest, EmptySlotMustBeFilledExactlyOnce) {
    Slot<int> counter("counter");
    EXPECT_FALSE(counter.isFilled());
    EXPECT_EXIT((void)counter.get(), testing::ExitedWithCode(1), "slot 'counter': read before it was filled");
    counter.fill(3);
    EXPECT_EQ(counter.get(), 3);
    EXPECT_EXIT(counter.fill(4), testing::ExitedWithCode(1), "slot 'counter': filled twice");
}
