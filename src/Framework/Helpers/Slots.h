// Slot helpers of the helper library: read, put, clear and update a process-wide slot without
// caring whether it is filled. All run on the GL thread and never wait.
#pragma once

#include <optional>
#include <utility>

#include "base/Slot.h"

namespace helpers {

// The slot's value if it holds one, left in place; nothing if it is empty.
template <typename T>
std::optional<T> tryReadSlot(const Slot<T>& slot) {
    if (!slot.isFilled()) return std::nullopt;
    return slot.get();
}

// Empties the slot if it holds a value.
template <typename T>
void clearSlot(Slot<T>& slot) {
    // Emptying a slot is otherwise reserved for test fixtures; these helpers are its one other user.
    slot.clearForTest();
}

// Puts x into the slot, replacing any value it held.
template <typename T>
void setSlot(Slot<T>& slot, T x) {
    slot.set(std::move(x));
}

// Puts x into the slot if one is given; otherwise leaves the slot empty.
template <typename T>
void setSlotMaybe(Slot<T>& slot, std::optional<T> x) {
    if (x) {
        slot.set(std::move(*x));
    } else {
        clearSlot(slot);
    }
}

// Replaces the slot's value v by f(v). On the one thread an empty slot would never be filled
// while waiting, so an empty slot stops the run as a read before the fill does.
template <typename T, typename F>
void modifySlotWith(Slot<T>& slot, F f) {
    slot.set(f(slot.get()));
}

}  // namespace helpers
