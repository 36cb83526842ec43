// The band family: coloured bands on the unit range, their scrolling and alternating shades, and
// the endless reproducible band sequences that the band layers are cut from.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <ranges>
#include <span>
#include <utility>
#include <vector>

#include "Framework/OpenGL/GLHelpers.h"
#include "base/Slot.h"

// One coloured band of a layer, covering [band_start, band_end] of the unit range.
struct Band {
    float band_start;
    float band_end;
    RgbTriple band_colour;
    bool operator==(const Band&) const = default;
};

// What a new band brings before it is laid after the previous one.
struct BandSpec {
    float spec_width;
    RgbTriple spec_colour;
};

// Every band moved along the unit range by offset, wrapping at 1.0: a band whose scrolled ends lie
// half the range or more apart is split into (s, 1) and (0, t). Ends are capped at 1.0 before
// scrolling. An empty list ends the run with "Lightmaps:(135,0)-(144,15)|function scrollIt".
std::vector<Band> scrollIt(float offset, std::span<const Band> bands);

// The band with each colour component multiplied by k (the shaded half of flipFlop).
Band shadeBand(float k, const Band& band);

namespace lightmaps_detail {
struct FlipFlopEnd {
    // The input of flipFlop ended after `count` elements and one more was asked for.
    [[noreturn]] static void fail(std::size_t count);
};
}  // namespace lightmaps_detail

// The bands of an endless sequence with every second one (2nd, 4th, ...) shaded by k, produced
// one at a time as the caller reads. Reaching the end of a finite input ends the run with the
// message of the step that asked ("function flip" after an even count, "function flop" after an
// odd one).
template <std::ranges::view V>
requires std::ranges::input_range<V> && std::same_as<std::ranges::range_value_t<V>, Band>
class FlipFlopView : public std::ranges::view_interface<FlipFlopView<V>> {
public:
    class Iterator {
    public:
        using iterator_concept = std::input_iterator_tag;
        using value_type = Band;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        Iterator(std::ranges::iterator_t<V> cur, std::ranges::sentinel_t<V> end, float k)
            : ff_cur(std::move(cur)), ff_end(std::move(end)), ff_k(k) {}

        Band operator*() const {
            const Band band = *ff_cur;
            return ff_index % 2 == 0 ? band : shadeBand(ff_k, band);
        }
        Iterator& operator++() {
            ++ff_cur;
            ++ff_index;
            return *this;
        }
        void operator++(int) { ++*this; }
        friend bool operator==(const Iterator& it, std::default_sentinel_t) {
            if (it.ff_cur == it.ff_end) lightmaps_detail::FlipFlopEnd::fail(it.ff_index);
            return false;
        }

    private:
        std::ranges::iterator_t<V> ff_cur{};
        std::ranges::sentinel_t<V> ff_end{};
        float ff_k = 1.0f;
        std::size_t ff_index = 0;
    };

    FlipFlopView() requires std::default_initializable<V>
    = default;
    FlipFlopView(float k, V base) : ff_base(std::move(base)), ff_k(k) {}

    Iterator begin() { return Iterator(std::ranges::begin(ff_base), std::ranges::end(ff_base), ff_k); }
    std::default_sentinel_t end() { return std::default_sentinel; }

private:
    V ff_base{};
    float ff_k = 1.0f;
};

// flipFlop(k, bands): the view above over bands.
template <std::ranges::viewable_range R>
auto flipFlop(float k, R&& bands) {
    return FlipFlopView<std::views::all_t<R>>(k, std::views::all(std::forward<R>(bands)));
}

// The band that starts where previous ends and is spec_width wide, in the spec's colour.
Band bandStep(const Band& previous, const BandSpec& spec);
// band_start < 1.0 (false for NaN): the test that cuts a band sequence to the unit range.
bool bandStartsBelowOne(const Band& band);

// The spec rules turning one random quadruple into a band: narrow blue stripes, wider orange
// rings, and the crossed layer's orange and cyan stripes.
BandSpec makeStripeBandSpec(float a, float b, float c, float d);
BandSpec makeRingBandSpec(float a, float b, float c, float d);
BandSpec makeOrangeBandSpec(float a, float b, float c, float d);
BandSpec makeCyanBandSpec(float a, float b, float c, float d);

// An endless, reproducible band sequence: band k comes from quadruple k of the random stream from
// `start` through the spec rule, each band starting at the end of the one before (band 0 at 0.0).
// Bands are computed when first read and kept.
class BandSequence {
public:
    using SpecRule = BandSpec (*)(float, float, float, float);

    class Iterator {
    public:
        using iterator_concept = std::forward_iterator_tag;
        using value_type = Band;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        Iterator(BandSequence* sequence, std::size_t index) : bi_sequence(sequence), bi_index(index) {}
        Band operator*() const { return bi_sequence->at(bi_index); }
        Iterator& operator++() {
            ++bi_index;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++bi_index;
            return before;
        }
        bool operator==(const Iterator& other) const = default;

    private:
        BandSequence* bi_sequence = nullptr;
        std::size_t bi_index = 0;
    };

    BandSequence(std::int32_t start, SpecRule rule) : bs_start(start), bs_rule(rule) {}

    // Band k (a copy), computing the bands before it first if they are not yet kept.
    Band at(std::size_t k);
    Iterator begin() { return Iterator(this, 0); }
    std::unreachable_sentinel_t end() const { return std::unreachable_sentinel; }

private:
    std::int32_t bs_start;
    SpecRule bs_rule;
    std::vector<Band> bs_bands;
};

// The four endless sequences, created on first use: stripes and rings from stream index 1, and
// the crossed layer's orange and cyan stripes from the same quadruples.
BandSequence& stripeBandSequence();
BandSequence& ringBandSequence();
BandSequence& orangeBandSequence();
BandSequence& cyanBandSequence();
extern Slot<BandSequence> stripeBandSequenceVar;
extern Slot<BandSequence> ringBandSequenceVar;
extern Slot<BandSequence> orangeBandSequenceVar;
extern Slot<BandSequence> cyanBandSequenceVar;

// The prefix of a band sequence before its first band that does not start below 1.0.
template <std::ranges::input_range R>
std::vector<Band> bandsBelowOne(R&& bands) {
    std::vector<Band> kept;
    for (const Band band : bands | std::views::take_while(bandStartsBelowOne)) kept.push_back(band);
    return kept;
}
