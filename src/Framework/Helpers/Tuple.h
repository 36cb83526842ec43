// Tuple helpers of the helper library: lazy grouping of a sequence into pairs or triples,
// flattening, component access and componentwise maps, zips and folds.
// Pairs are std::pair, triples std::tuple; the readers accept anything std::get works on.
#pragma once

#include <array>
#include <cstddef>
#include <iterator>
#include <ranges>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace helpers {

// The groups of K consecutive elements of a forward sequence, delivered one at a time: a group
// is read only when it is dereferenced, so a caller may take a prefix of the groups of an
// unbounded sequence. Reaching a group of 1 to K-1 leftover elements (by reading it or by
// stepping over it) calls OnIncomplete::fail(), which must not return.
template <std::size_t K, std::ranges::view V, typename OnIncomplete>
requires std::ranges::forward_range<V>
class GroupsView : public std::ranges::view_interface<GroupsView<K, V, OnIncomplete>> {
public:
    using Element = std::ranges::range_value_t<V>;
    using Group = std::array<Element, K>;

    class Iterator {
    public:
        using iterator_concept = std::input_iterator_tag;
        using value_type = Group;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        Iterator(std::ranges::iterator_t<V> cur, std::ranges::sentinel_t<V> end)
            : g_cur(std::move(cur)), g_end(std::move(end)) {}

        Group operator*() const {
            Group group;
            auto it = g_cur;
            for (std::size_t i = 0; i < K; ++i, ++it) {
                if (it == g_end) OnIncomplete::fail();
                group[i] = *it;
            }
            return group;
        }
        Iterator& operator++() {
            for (std::size_t i = 0; i < K; ++i, ++g_cur) {
                if (g_cur == g_end) OnIncomplete::fail();
            }
            return *this;
        }
        void operator++(int) { ++*this; }
        friend bool operator==(const Iterator& it, std::default_sentinel_t) { return it.g_cur == it.g_end; }

    private:
        std::ranges::iterator_t<V> g_cur{};
        std::ranges::sentinel_t<V> g_end{};
    };

    GroupsView() requires std::default_initializable<V>
    = default;
    explicit GroupsView(V base) : g_base(std::move(base)) {}

    Iterator begin() { return Iterator(std::ranges::begin(g_base), std::ranges::end(g_base)); }
    std::default_sentinel_t end() { return std::default_sentinel; }

private:
    V g_base{};
};

// The groups of K consecutive elements of r, failing through OnIncomplete as GroupsView says.
template <std::size_t K, typename OnIncomplete, std::ranges::viewable_range R>
auto groupsOf(R&& r) {
    return GroupsView<K, std::views::all_t<R>, OnIncomplete>(std::views::all(std::forward<R>(r)));
}

// Collects any sequence of groups (or other values) into a vector.
template <std::ranges::input_range R>
auto toVector(R&& r) {
    std::vector<std::ranges::range_value_t<R>> out;
    for (auto&& x : r) out.push_back(x);
    return out;
}

namespace tuple_detail {
struct PairParity {
    [[noreturn]] static void fail();
};
struct TripleParity {
    [[noreturn]] static void fail();
};
}  // namespace tuple_detail

// Pairs of consecutive elements; a leftover element raises DemoError("structPair: parity error")
// when the caller reaches it.
template <std::ranges::viewable_range R>
auto structPair(R&& r) {
    return groupsOf<2, tuple_detail::PairParity>(std::forward<R>(r));
}

// Triples of consecutive elements; one or two leftover elements raise
// DemoError("structTriple: \"3-parity\" error") when the caller reaches them.
template <std::ranges::viewable_range R>
auto structTriple(R&& r) {
    return groupsOf<3, tuple_detail::TripleParity>(std::forward<R>(r));
}

namespace tuple_detail {
template <std::size_t N, typename R>
auto flatten(const R& tuples) {
    using Tup = std::ranges::range_value_t<R>;
    using T = std::decay_t<std::tuple_element_t<0, Tup>>;
    std::vector<T> out;
    for (const Tup& t : tuples) {
        [&]<std::size_t... I>(std::index_sequence<I...>) { (out.push_back(std::get<I>(t)), ...); }
        (std::make_index_sequence<N>{});
    }
    return out;
}
}  // namespace tuple_detail

// The components of each pair, in order: a1, b1, a2, b2, ...
template <std::ranges::input_range R>
auto flattenPairs(const R& pairs) {
    return tuple_detail::flatten<2>(pairs);
}
// The components of each triple, in order: a1, b1, c1, a2, ...
template <std::ranges::input_range R>
auto flattenTriples(const R& triples) {
    return tuple_detail::flatten<3>(triples);
}

// The first, second and third component of a triple.
template <typename Tup>
decltype(auto) fst3(const Tup& t) {
    return std::get<0>(t);
}
template <typename Tup>
decltype(auto) snd3(const Tup& t) {
    return std::get<1>(t);
}
template <typename Tup>
decltype(auto) thd3(const Tup& t) {
    return std::get<2>(t);
}

// f applied to each component of a pair or triple.
template <typename F, typename Tup>
auto mapPair(F f, const Tup& p) {
    return std::pair{f(std::get<0>(p)), f(std::get<1>(p))};
}
template <typename F, typename Tup>
auto mapTriple(F f, const Tup& t) {
    return std::tuple{f(std::get<0>(t)), f(std::get<1>(t)), f(std::get<2>(t))};
}
// mapPair / mapTriple of f on every element.
template <typename F, typename Tup>
auto mapPairs(F f, const std::vector<Tup>& ps) {
    std::vector<decltype(mapPair(f, ps.front()))> out;
    for (const Tup& p : ps) out.push_back(mapPair(f, p));
    return out;
}
template <typename F, typename Tup>
auto mapTriples(F f, const std::vector<Tup>& ts) {
    std::vector<decltype(mapTriple(f, ts.front()))> out;
    for (const Tup& t : ts) out.push_back(mapTriple(f, t));
    return out;
}

// Componentwise f of two pairs or two triples: (f(a1, b1), f(a2, b2), ...).
template <typename F, typename TupA, typename TupB>
auto zipWithPair(F f, const TupA& a, const TupB& b) {
    return std::pair{f(std::get<0>(a), std::get<0>(b)), f(std::get<1>(a), std::get<1>(b))};
}
template <typename F, typename TupA, typename TupB>
auto zipWithTriple(F f, const TupA& a, const TupB& b) {
    return std::tuple{f(std::get<0>(a), std::get<0>(b)), f(std::get<1>(a), std::get<1>(b)),
                      f(std::get<2>(a), std::get<2>(b))};
}
// zipWithPair / zipWithTriple on corresponding elements, as long as the shorter list.
template <typename F, typename TupA, typename TupB>
auto zipWithPairs(F f, const std::vector<TupA>& as, const std::vector<TupB>& bs) {
    std::vector<decltype(zipWithPair(f, as.front(), bs.front()))> out;
    for (std::size_t i = 0; i < as.size() && i < bs.size(); ++i) out.push_back(zipWithPair(f, as[i], bs[i]));
    return out;
}
template <typename F, typename TupA, typename TupB>
auto zipWithTriples(F f, const std::vector<TupA>& as, const std::vector<TupB>& bs) {
    std::vector<decltype(zipWithTriple(f, as.front(), bs.front()))> out;
    for (std::size_t i = 0; i < as.size() && i < bs.size(); ++i) out.push_back(zipWithTriple(f, as[i], bs[i]));
    return out;
}
// For corresponding elements the tuple of component pairs ((a1, b1), (a2, b2), ...).
template <typename TupA, typename TupB>
auto zipPairs(const std::vector<TupA>& as, const std::vector<TupB>& bs) {
    return zipWithPairs([](const auto& x, const auto& y) { return std::pair{x, y}; }, as, bs);
}
template <typename TupA, typename TupB>
auto zipTriples(const std::vector<TupA>& as, const std::vector<TupB>& bs) {
    return zipWithTriples([](const auto& x, const auto& y) { return std::pair{x, y}; }, as, bs);
}

// p holds for every component, tested from the first and stopping at the first false.
template <typename P, typename Tup>
bool allPair(P p, const Tup& t) {
    return p(std::get<0>(t)) && p(std::get<1>(t));
}
template <typename P, typename Tup>
bool allTriple(P p, const Tup& t) {
    return p(std::get<0>(t)) && p(std::get<1>(t)) && p(std::get<2>(t));
}

// f(f(z, a), b) and f(f(f(z, a), b), c).
template <typename F, typename Z, typename Tup>
auto foldPair(F f, const Z& z, const Tup& t) {
    return f(f(z, std::get<0>(t)), std::get<1>(t));
}
template <typename F, typename Z, typename Tup>
auto foldTriple(F f, const Z& z, const Tup& t) {
    return f(f(f(z, std::get<0>(t)), std::get<1>(t)), std::get<2>(t));
}

// (a, b) if a <= b, else (b, a).
template <typename T>
std::pair<T, T> sortPair(const std::pair<T, T>& p) {
    if (p.first <= p.second) return p;
    return {p.second, p.first};
}

}  // namespace helpers
