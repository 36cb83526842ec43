// A record file's content that is read from its text when it is first used, not when the text
// arrives: loading swaps the old content out at once, and a text that does not read fails where
// the content is needed.
#pragma once

#include <functional>
#include <optional>
#include <utility>

template <typename T>
class Deferred {
public:
    // An empty value of T.
    Deferred() : d_value(T{}) {}
    // A value that is already there.
    Deferred(T value) : d_value(std::move(value)) {}
    // A value still to be read: `read` runs once, at the first use, and may end the run.
    static Deferred later(std::function<T()> read) {
        Deferred deferred;
        deferred.d_value.reset();
        deferred.d_read = std::move(read);
        return deferred;
    }

    // The value, read first when that is still to be done.
    const T& value() const {
        if (!d_value) {
            d_value = d_read();
            d_read = nullptr;
        }
        return *d_value;
    }
    // The value for editing in place, read first when that is still to be done.
    T& valueMut() {
        value();
        return *d_value;
    }
    // True while the reading is still to be done.
    bool isPending() const { return !d_value.has_value(); }

private:
    mutable std::optional<T> d_value;
    mutable std::function<T()> d_read;
};
