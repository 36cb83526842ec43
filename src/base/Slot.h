// The one kind of process-wide cell: every global of the production (data directory, pack
// directory, framework state, GL resources) is a Slot, touched only from the GL thread.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "base/Error.h"

namespace slot_detail {
// A slot used out of order is a programming fault, not a data error: report it and stop.
[[noreturn]] inline void slotFault(const char* name, const char* what) {
    endRun(FailureKind::fault, std::string("slot '") + name + "': " + what);
}
}  // namespace slot_detail

template <typename T>
class Slot {
public:
    // An empty slot: it must be filled once (fill) before anything reads it.
    explicit Slot(const char* name) : slot_name(name) {}
    // A slot created with a value: readers see it until a writer replaces it whole.
    Slot(const char* name, T initial) : slot_name(name), slot_value(std::move(initial)) {}

    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;

    // The current value; reading a slot that was never filled is a fault.
    const T& get() const {
        if (!slot_value) slot_detail::slotFault(slot_name, "read before it was filled");
        return *slot_value;
    }
    // Mutable access for values that are edited in place on the GL thread (tables, caches).
    T& getMut() {
        if (!slot_value) slot_detail::slotFault(slot_name, "read before it was filled");
        return *slot_value;
    }
    // Fills an empty slot; filling it a second time is a fault.
    void fill(T value) {
        if (slot_value) slot_detail::slotFault(slot_name, "filled twice");
        slot_value = std::move(value);
    }
    // Replaces the value whole (slots whose value changes during the run).
    void set(T value) { slot_value = std::move(value); }
    bool isFilled() const { return slot_value.has_value(); }
    const char* name() const { return slot_name; }
    // Empties the slot again; only test fixtures do this, to start from a fresh process state.
    void clearForTest() { slot_value.reset(); }

private:
    const char* slot_name;
    std::optional<T> slot_value;
};
