// Raw-memory storage of pairs, triples and quadruples: components back to back with no padding,
// each read and written on its own. Pixel element types store their channels through it.
#pragma once

#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <tuple>
#include <type_traits>
#include <utility>

namespace helpers {

// A plain fixed-size value that can be copied to and from raw memory byte for byte.
template <typename T>
concept Storable = std::is_trivially_copyable_v<T>;

namespace tuple_detail {
template <typename Tup, typename = std::make_index_sequence<std::tuple_size_v<Tup>>>
struct AllStorable;
template <typename Tup, std::size_t... I>
struct AllStorable<Tup, std::index_sequence<I...>>
    : std::bool_constant<(Storable<std::tuple_element_t<I, Tup>> && ...)> {};
}  // namespace tuple_detail

// A pair, triple or quadruple (std::pair, std::tuple, std::array) of storable components.
template <typename Tup>
concept StorableTuple = requires {
    std::tuple_size<Tup>::value;
}
&&std::tuple_size_v<Tup> >= 2 && std::tuple_size_v<Tup> <= 4 && tuple_detail::AllStorable<Tup>::value;

// The smallest of n and every alignment in the list; n when the list is empty.
constexpr std::size_t smallestAlignment(std::size_t n, std::initializer_list<std::size_t> alignments) {
    std::size_t current = n;
    for (std::size_t a : alignments) {
        if (a < current) current = a;
    }
    return current;
}

namespace tuple_detail {
template <typename Tup, std::size_t... I>
constexpr std::size_t sizeOf(std::index_sequence<I...>) {
    return (std::size_t{0} + ... + sizeof(std::tuple_element_t<I, Tup>));
}
template <typename Tup, std::size_t First, std::size_t... Rest>
constexpr std::size_t alignmentOf(std::index_sequence<First, Rest...>) {
    return smallestAlignment(alignof(std::tuple_element_t<First, Tup>), {alignof(std::tuple_element_t<Rest, Tup>)...});
}
}  // namespace tuple_detail

// Size in bytes of the stored tuple: the sum of its component sizes.
template <StorableTuple Tup>
constexpr std::size_t tupleSize() {
    return tuple_detail::sizeOf<Tup>(std::make_index_sequence<std::tuple_size_v<Tup>>{});
}

// Alignment in bytes of the stored tuple: the smallest component alignment.
template <StorableTuple Tup>
constexpr std::size_t tupleAlignment() {
    return tuple_detail::alignmentOf<Tup>(std::make_index_sequence<std::tuple_size_v<Tup>>{});
}

// Byte offset of component k (counted from 0): the sizes of the components before it.
template <StorableTuple Tup, std::size_t K>
constexpr std::size_t componentOffset() {
    return tuple_detail::sizeOf<Tup>(std::make_index_sequence<K>{});
}

namespace tuple_detail {
template <typename T>
T readComponent(const std::byte* p) {
    T value;
    std::memcpy(&value, p, sizeof(T));
    return value;
}
template <typename Tup, std::size_t... I>
Tup readAll(const std::byte* p, std::index_sequence<I...>) {
    // A braced list evaluates its elements in order: component 1 is read first.
    return Tup{readComponent<std::tuple_element_t<I, Tup>>(p + componentOffset<Tup, I>())...};
}
template <typename Tup, std::size_t... I>
void writeAll(std::byte* p, const Tup& t, std::index_sequence<I...>) {
    (std::memcpy(p + componentOffset<Tup, I>(), &std::get<I>(t), sizeof(std::tuple_element_t<I, Tup>)), ...);
}
}  // namespace tuple_detail

// Reads the tuple stored at p, component by component in order; p needs no alignment.
template <StorableTuple Tup>
Tup readTuple(const void* p) {
    return tuple_detail::readAll<Tup>(static_cast<const std::byte*>(p),
                                      std::make_index_sequence<std::tuple_size_v<Tup>>{});
}

// Writes t at p, component by component in order; p needs no alignment.
template <StorableTuple Tup>
void writeTuple(void* p, const Tup& t) {
    tuple_detail::writeAll(static_cast<std::byte*>(p), t, std::make_index_sequence<std::tuple_size_v<Tup>>{});
}

// Element i of an array of stored tuples starting at p.
template <StorableTuple Tup>
Tup readTupleElem(const void* p, std::size_t i) {
    return readTuple<Tup>(static_cast<const std::byte*>(p) + i * tupleSize<Tup>());
}
template <StorableTuple Tup>
void writeTupleElem(void* p, std::size_t i, const Tup& t) {
    writeTuple(static_cast<std::byte*>(p) + i * tupleSize<Tup>(), t);
}

// The tuple stored at byte offset o from p.
template <StorableTuple Tup>
Tup readTupleOff(const void* p, std::size_t o) {
    return readTuple<Tup>(static_cast<const std::byte*>(p) + o);
}
template <StorableTuple Tup>
void writeTupleOff(void* p, std::size_t o, const Tup& t) {
    writeTuple(static_cast<std::byte*>(p) + o, t);
}

}  // namespace helpers
