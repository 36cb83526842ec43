// Index-ranged arrays of the flat and spatial triangle meshes: elements indexed from a lower bound
// to an inclusive upper bound, looked up with a range check, and the triangle index triple.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "base/Error.h"

// Three vertex indices in drawing order.
using Triangle = std::array<std::int32_t, 3>;

namespace mesh_array_detail {
// A lookup outside the index range ends the run, as an array index error does.
[[noreturn]] inline void indexOutOfRange(std::int64_t index, std::int64_t lo, std::int64_t hi) {
    std::string report = "array index (";
    report += std::to_string(index);
    report += ") out of range ((";
    report += std::to_string(lo);
    report += ",";
    report += std::to_string(hi);
    report += "))";
    unrecoverableFailure(report);
}
}  // namespace mesh_array_detail

// Elements at indices ma_lo .. ma_lo + size - 1 in storage order; an upper bound below the lower
// one means no element. Every array the system builds starts at 0.
template <typename T>
struct MeshArray {
    std::int32_t ma_lo = 0;
    std::vector<T> ma_elems;

    MeshArray() = default;
    MeshArray(std::initializer_list<T> elems) : ma_elems(elems) {}
    explicit MeshArray(std::vector<T> elems, std::int32_t lo = 0) : ma_lo(lo), ma_elems(std::move(elems)) {}

    // The inclusive upper index: lower bound + element count - 1.
    std::int32_t upperBound() const {
        return static_cast<std::int32_t>(static_cast<std::int64_t>(ma_lo) + static_cast<std::int64_t>(ma_elems.size()) -
                                         1);
    }
    std::size_t size() const { return ma_elems.size(); }
    bool empty() const { return ma_elems.empty(); }
    // The element at index i (not storage position); outside the range ends the run.
    const T& at(std::int64_t i) const {
        const std::int64_t position = i - ma_lo;
        if (position < 0 || position >= static_cast<std::int64_t>(ma_elems.size())) {
            mesh_array_detail::indexOutOfRange(i, ma_lo, upperBound());
        }
        return ma_elems[static_cast<std::size_t>(position)];
    }
    auto begin() const { return ma_elems.begin(); }
    auto end() const { return ma_elems.end(); }

    bool operator==(const MeshArray&) const = default;
};
