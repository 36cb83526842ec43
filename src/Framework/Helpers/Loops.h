// Loops over actions of the helper library: iteration while a test holds, accumulating maps
// (eager, and deferred until an element is used) and left folds, each step after the previous.
#pragma once

#include <cstddef>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace helpers {

// While p(x) holds, x becomes f(x); then the final x.
template <typename P, typename F, typename X>
X iterateWhileM(P p, F f, X x) {
    while (p(x)) x = f(std::move(x));
    return x;
}

// Runs p(x); true ends with x, otherwise x becomes f(x) and the test runs again.
template <typename P, typename F, typename X>
X untilM(P p, F f, X x) {
    while (!p(x)) x = f(std::move(x));
    return x;
}

// Runs f(a, x) for each x in order, each giving (new a, y): (final a, the ys in order).
template <typename F, typename A, typename X>
auto mapAccumM(F f, A a, const std::vector<X>& xs) {
    using Y = typename std::invoke_result_t<F, A, const X&>::second_type;
    std::vector<Y> ys;
    ys.reserve(xs.size());
    for (const X& x : xs) {
        auto [next, y] = f(std::move(a), x);
        a = std::move(next);
        ys.push_back(std::move(y));
    }
    return std::pair<A, std::vector<Y>>{std::move(a), std::move(ys)};
}

// mapAccumM with the arguments in the order accumulator, list, step.
template <typename A, typename X, typename F>
auto mapAccumMFrom(A a, const std::vector<X>& xs, F f) {
    return mapAccumM(f, std::move(a), xs);
}

// The result of mapAccumM whose steps run only when needed: reading element i runs the steps
// up to i that have not run yet; reading the final accumulator runs all of them.
template <typename F, typename A, typename X>
class DeferredAccumulation {
public:
    using Y = typename std::invoke_result_t<F, A, const X&>::second_type;

    DeferredAccumulation(F f, A a, std::vector<X> xs)
        : da_step(std::move(f)), da_acc(std::move(a)), da_inputs(std::move(xs)) {}

    // Number of result elements (one per input; runs nothing).
    std::size_t size() const { return da_inputs.size(); }
    // Element i of the result; i must be below size().
    const Y& at(std::size_t i) {
        runThrough(i + 1);
        return da_outputs[i];
    }
    // The accumulator after every step.
    const A& finalAccumulator() {
        runThrough(da_inputs.size());
        return da_acc;
    }

private:
    void runThrough(std::size_t n) {
        while (da_outputs.size() < n) {
            auto [next, y] = da_step(std::move(da_acc), da_inputs[da_outputs.size()]);
            da_acc = std::move(next);
            da_outputs.push_back(std::move(y));
        }
    }

    F da_step;
    A da_acc;
    std::vector<X> da_inputs;
    std::vector<Y> da_outputs;
};

// mapAccumM whose steps run only when an element they produce, or a later one, is first used.
template <typename F, typename A, typename X>
DeferredAccumulation<F, A, X> mapAccumDeferred(F f, A a, std::vector<X> xs) {
    return {std::move(f), std::move(a), std::move(xs)};
}
// mapAccumDeferred with the arguments in the order accumulator, list, step.
template <typename A, typename X, typename F>
DeferredAccumulation<F, A, X> mapAccumDeferredFrom(A a, std::vector<X> xs, F f) {
    return {std::move(f), std::move(a), std::move(xs)};
}

// The left fold f(... f(f(z, x1), x2) ...), the steps run in list order.
template <typename Z, typename X, typename F>
Z foldMFrom(Z z, const std::vector<X>& xs, F f) {
    for (const X& x : xs) z = f(std::move(z), x);
    return z;
}
// foldMFrom for its steps alone: the result is discarded.
template <typename Z, typename X, typename F>
void foldMFrom_(Z z, const std::vector<X>& xs, F f) {
    (void)foldMFrom(std::move(z), xs, f);
}

// The action that does nothing.
inline void returnUnit() {}

}  // namespace helpers
