// List helpers of the helper library: extremes, merges, safe tail and init, unfolds and grouping
// by key. Lists are std::vector; every operation builds its result at once.
#pragma once

#include <algorithm>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/Error.h"

namespace helpers {

// (smallest, largest) of a non-empty list; the earlier of equal elements is kept.
// An empty list raises DemoError("minMax: empty list").
template <typename T>
std::pair<T, T> minMax(const std::vector<T>& xs) {
    if (xs.empty()) throw DemoError("minMax: empty list");
    T lo = xs.front();
    T hi = xs.front();
    for (std::size_t i = 1; i < xs.size(); ++i) {
        const T& y = xs[i];
        if (y < lo) {
            lo = y;
        } else if (hi < y) {
            hi = y;
        }
    }
    return {lo, hi};
}

// Merges two lists: the head y of ys is taken when p(x, y) holds for the head x of xs, else x;
// when one list runs out the rest of the other follows.
template <typename T, typename P>
std::vector<T> mergeBy(P p, const std::vector<T>& xs, const std::vector<T>& ys) {
    std::vector<T> out;
    out.reserve(xs.size() + ys.size());
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < xs.size() && j < ys.size()) {
        if (p(xs[i], ys[j])) {
            out.push_back(ys[j++]);
        } else {
            out.push_back(xs[i++]);
        }
    }
    out.insert(out.end(), xs.begin() + static_cast<std::ptrdiff_t>(i), xs.end());
    out.insert(out.end(), ys.begin() + static_cast<std::ptrdiff_t>(j), ys.end());
    return out;
}

// Merges two ascending lists into one; of equal heads the second list's comes first.
template <typename T>
std::vector<T> mergeSorted(const std::vector<T>& xs, const std::vector<T>& ys) {
    return mergeBy([](const T& x, const T& y) { return y <= x; }, xs, ys);
}

// The list without its first element; empty for an empty list.
template <typename T>
std::vector<T> tailOrEmpty(const std::vector<T>& xs) {
    if (xs.empty()) return {};
    return std::vector<T>(xs.begin() + 1, xs.end());
}

// The list without its last element; empty for an empty list.
template <typename T>
std::vector<T> initOrEmpty(const std::vector<T>& xs) {
    if (xs.empty()) return {};
    return std::vector<T>(xs.begin(), xs.end() - 1);
}

// f applied to every element, in order (the list comes first).
template <typename T, typename F>
auto mapOver(const std::vector<T>& xs, F f) {
    std::vector<std::decay_t<std::invoke_result_t<F, const T&>>> out;
    out.reserve(xs.size());
    for (const T& x : xs) out.push_back(f(x));
    return out;
}

// a1, a2, ... where f(x) = (a1, next): the list ends after the element whose next is absent.
template <typename F, typename X>
auto unfoldSteps(F f, X x) {
    using Step = std::invoke_result_t<F, const X&>;
    std::vector<typename Step::first_type> out;
    std::optional<X> cur = std::move(x);
    while (cur) {
        Step step = f(*cur);
        out.push_back(std::move(step.first));
        cur = std::move(step.second);
    }
    return out;
}

// x, f(x), f(f(x)), ... while f gives a value: ends after the last value that f answers with
// nothing. A step function that never answers nothing never ends.
template <typename F, typename X>
std::vector<X> iterateMaybe(F f, X x) {
    std::vector<X> out;
    std::optional<X> cur = std::move(x);
    while (cur) {
        out.push_back(*cur);
        cur = f(out.back());
    }
    return out;
}

// The elements sorted by key k (stable, ascending) and cut into runs of equal keys.
template <typename K, typename T>
std::vector<std::vector<T>> groupOn(K k, std::vector<T> xs) {
    std::stable_sort(xs.begin(), xs.end(), [&](const T& a, const T& b) { return k(a) < k(b); });
    std::vector<std::vector<T>> runs;
    for (T& x : xs) {
        if (runs.empty() || !(k(runs.back().front()) == k(x))) runs.emplace_back();
        runs.back().push_back(std::move(x));
    }
    return runs;
}

// For each run of groupOn(k): (k of its first element, the run mapped by v, in order).
template <typename K, typename V, typename T>
auto groupByKey(K k, V v, const std::vector<T>& xs) {
    using Key = std::decay_t<std::invoke_result_t<K, const T&>>;
    using Val = std::decay_t<std::invoke_result_t<V, const T&>>;
    std::vector<std::pair<Key, std::vector<Val>>> out;
    for (const std::vector<T>& run : groupOn(k, xs)) {
        out.emplace_back(k(run.front()), mapOver(run, v));
    }
    return out;
}

}  // namespace helpers
