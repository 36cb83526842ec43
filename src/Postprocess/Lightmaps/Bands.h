// The lightmap module: the 2-D shape renderers of the procedural layers (grids of small disks,
// triangles or squares, the filled ellipse, the intro's rippling square grid), the band layers
// (stripes, rings, square frames), the sparkle grid, noise and picture planes, and the lightmap pass.
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <ranges>
#include <span>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "Framework/Colour.h"
#include "Framework/Misc.h"
#include "Framework/Noise.h"
#include "Framework/OpenGL/GLHelpers.h"
#include "base/Error.h"
#include "base/Slot.h"
#include "base/Vec.h"
#include "platform/GL.h"

// ---- the one place the shape renderers reach GL through ----

// The immediate-mode calls that carry every primitive, colour and vertex of the shape renderers.
// The slot holds the GL calls; tests put a recorder there to capture the exact stream.
struct ShapeEmitter {
    void (*se_begin)(GLenum mode);
    void (*se_end)();
    void (*se_colour)(GLfloat r, GLfloat g, GLfloat b);
    void (*se_vertex)(GLfloat x, GLfloat y);
    void (*se_colour4)(GLfloat r, GLfloat g, GLfloat b, GLfloat a);
    void (*se_texCoord)(GLfloat s, GLfloat t);
};
// glBegin, glEnd, glColor3f, glVertex2f, glColor4f and glTexCoord2f.
ShapeEmitter glShapeEmitter();
extern Slot<ShapeEmitter> shapeEmitterVar;

// ---- small-shape grids ----

// The shape drawn for every cell of a grid.
enum class SmallShape { SmallDisk, SmallTriangle, SmallSquare };

// One cell: its colour (of the grid's colour type) and its size relative to the cell (1.0 makes a
// square exactly as wide as its cell).
template <typename C>
struct ShapeCell {
    C cell_colour;
    float cell_size;
};

// Inclusive index bounds of a grid: i runs along x (left to right), j along y (bottom to top).
struct GridBounds {
    std::int32_t gb_iLo;
    std::int32_t gb_jLo;
    std::int32_t gb_iHi;
    std::int32_t gb_jHi;
};

// Number of columns (nx) and rows (ny) of the bounds; 0 for an empty range.
std::int64_t gridColumns(const GridBounds& bounds);
std::int64_t gridRows(const GridBounds& bounds);

// An immutable grid of cells with inclusive bounds, the first index varying slowest: cell (i, j)
// is element (i - iLo) * ny + (j - jLo) of the cells it was built from.
template <typename C>
class ShapeGrid {
public:
    // Refuses with DemoError a cell list whose length is not nx * ny of the bounds.
    ShapeGrid(GridBounds bounds, std::vector<ShapeCell<C>> cells) : sg_bounds(bounds), sg_cells(std::move(cells)) {
        const std::int64_t needed = gridColumns(bounds) * gridRows(bounds);
        if (needed != static_cast<std::int64_t>(sg_cells.size())) {
            throw DemoError("shape grid: bounds (" + std::to_string(bounds.gb_iLo) + "," +
                            std::to_string(bounds.gb_jLo) + ")-(" + std::to_string(bounds.gb_iHi) + "," +
                            std::to_string(bounds.gb_jHi) + ") need " + std::to_string(needed) + " cells, given " +
                            std::to_string(sg_cells.size()));
        }
    }

    const GridBounds& bounds() const { return sg_bounds; }
    // All cells in storage order.
    std::span<const ShapeCell<C>> cells() const { return sg_cells; }
    // Cell (i, j); an index outside the bounds raises DemoError.
    const ShapeCell<C>& at(std::int32_t i, std::int32_t j) const {
        const std::int64_t di = std::int64_t{i} - sg_bounds.gb_iLo;
        const std::int64_t dj = std::int64_t{j} - sg_bounds.gb_jLo;
        const std::int64_t nx = gridColumns(sg_bounds);
        const std::int64_t ny = gridRows(sg_bounds);
        if (di < 0 || di >= nx || dj < 0 || dj >= ny) {
            throw DemoError("shape grid: cell (" + std::to_string(i) + "," + std::to_string(j) +
                            ") lies outside the grid");
        }
        return sg_cells[static_cast<std::size_t>(di * ny + dj)];
    }

private:
    GridBounds sg_bounds;
    std::vector<ShapeCell<C>> sg_cells;
};

// The colour interfaces: how a grid's cell colour becomes the (r, g, b) sent with glColor3f.
template <typename S>
concept ColorSpace = requires(const typename S::Colour& colour) {
    { S::toRGB(colour) } -> std::same_as<RgbTriple>;
};
// (r, g, b) cells, passed on unchanged.
struct RgbColorSpace {
    using Colour = RgbTriple;
    static RgbTriple toRGB(const RgbTriple& colour) { return colour; }
};
// (hue, saturation, lightness) cells, hue in turns, converted by hslToRgb without clamping.
struct HslColorSpace {
    using Colour = HslColour;
    static RgbTriple toRGB(const HslColour& colour) { return hslToRgb(colour); }
};

// Draws every cell of the grid as a shape of the kind, tiling the square from -1 to 1 on both
// axes of the current frame, column by column, each column bottom to top; each cell flat in its
// converted colour. Squares and triangles go in one GL_QUADS / GL_TRIANGLES batch (issued also for
// an empty grid), disks as one 34-vertex fan each. Leaves the last cell's colour current and
// changes no other GL state.
void renderSmallShapes(RgbColorSpace colourSpace, SmallShape shape, const ShapeGrid<RgbTriple>& grid);
void renderSmallShapes(HslColorSpace colourSpace, SmallShape shape, const ShapeGrid<HslColour>& grid);

// Issues the four corners of the frame square (-1, -1), (-1, 1), (1, 1), (1, -1) as vertices, in
// the order a square cell is emitted; the caller brackets them in glBegin(GL_QUADS) / glEnd.
void frameSquareVertices();

// ---- filled ellipse ----

// Draws one filled ellipse centred at (cx, cy) with radii rx and ry as a triangle fan: the centre,
// then n + 1 rim vertices counter-clockwise from angle 0, n = ceiling(32 * (1 + rx + ry)). When
// n < 1 the fan holds the centre alone. Sets no colour or other state.
void renderDisk(float cx, float cy, float rx, float ry);
// renderDisk(centre.x, centre.y, radii.first, radii.second).
void renderDisk(Vec2 centre, std::pair<float, float> radii);

// ---- square grid ----

// The module's reproducible random stream from index `start`: element n is the noise table's
// float at (start + n) & 0xffff, for element indices start + n up to 2147483647.
inline auto randomStream(std::int32_t start) {
    return std::views::iota(std::int64_t{start}, std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) |
           std::views::transform([](std::int64_t index) { return randomFloat(static_cast<std::int32_t>(index)); });
}

// Number of squares on each side of the square grid.
inline constexpr std::int32_t squareGridSide = 47;

// The 2209 colour seeds of the square grid: the random stream from 0 grouped into triples, taken
// from the noise table on first use and kept for the process.
const std::vector<std::array<float, 3>>& gridColourSeeds();
extern Slot<std::vector<std::array<float, 3>>> gridColourSeedsVar;

// Draws the 47 x 47 square grid over the frame square: sizes ripple radially from the centre
// (0.6 + 0.4 sin(19/23 * distance + phase)), colours are fixed random variations of baseHue (in
// turns) with their lightness scaled by valueScale.
void renderSquareGrid(float valueScale, float phase, float baseHue);
// renderSquareGrid(1.0, 0.15, baseHue).
void renderSquareGridHue(float baseHue);

// ---- bands ----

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

// ---- scrolled ring and stripe layers ----

// The ring and stripe layers' band lists, cut to the unit range on first use and kept: plain, and
// with every second band black (rings) or at 40 % (stripes).
const std::vector<Band>& ringBands();
const std::vector<Band>& ringBandsAlternating();
const std::vector<Band>& stripeBands();
const std::vector<Band>& stripeBandsAlternating();
extern Slot<std::vector<Band>> ringBandsVar;
extern Slot<std::vector<Band>> ringBandsAlternatingVar;
extern Slot<std::vector<Band>> stripeBandsVar;
extern Slot<std::vector<Band>> stripeBandsAlternatingVar;

// Segment count of a ring from radius sqrt 2 * s to sqrt 2 * e: grows with its mean circumference,
// 16 at the centre.
std::int32_t ringSegments(float s, float e);
// Draws the ring bands scrolled by offset as flat annuli around the origin, the unit range mapped
// onto radii 0 to sqrt 2, each in its colour with the given alpha. Changes only the current colour.
void renderScrolledRings(bool mode, float offset, float alpha);
// Draws each band as a horizontal stripe across x from -1 to 1, y = -1 + 2 v. Changes only the
// current colour.
void renderStripes(std::span<const Band> bands);
// renderStripes of the stripe bands scrolled by offset.
void renderScrolledStripes(bool mode, float offset);

// ---- sparkle grid ----

// Cells of the sparkle grid per side; the cell array holds side * side HSL colours, cell (i, j)
// at 16 i + j.
inline constexpr std::int32_t sparkleSide = 16;
using SparkleCells = std::array<HslColour, std::size_t{sparkleSide} * sparkleSide>;
// The grid's cells, all (0, 0, 0) at first.
extern Slot<SparkleCells> sparkleCellsVar;
// The beat up to which the grid has seeded and faded its cells.
extern Slot<float> sparkleBeatVar;
// The start beat of the last refill on change.
extern Slot<float> sparkleStartVar;
// The most ticks one advance covers: a previous beat further back counts as this many ticks
// before now, since older ticks would have faded below any visible level (e^-40 of their peak).
inline constexpr std::int64_t sparkleTickLimit = 4096;

// Advances the cells from beat prev to beat now: lights one random cell for each tick (1/64 beat)
// from prev to now, both included (prev no further back than sparkleTickLimit ticks), then fades
// every cell by the time elapsed. A clock that moved back seeds nothing and leaves the cells as they are;
// a NaN now changes nothing, and a NaN prev counts as now.
void sparkleAdvance(float prev, float now);
// Advances the grid to the music clock's beat and draws its cells as disks of size 0.97 in their
// HSL colours, in the current GL state.
void sparkleGrid();
// Writes every cell from the noise table at noiseOffset + 3 (i + 16 j): hues near 0.3, lightness
// 0.2 to 1.0.
void sparkleRefill(std::int32_t noiseOffset);
// When startBeat differs from the last refill's start beat (NaN always differs): records it as the
// start and as the grid's beat, then refills.
void sparkleRefillOnChange(std::int32_t noiseOffset, float startBeat);
// The 256 cells (i, j) in refill order, i outer, j inner; computed once.
const std::vector<std::pair<std::int32_t, std::int32_t>>& sparkleCellOrder();
extern Slot<std::vector<std::pair<std::int32_t, std::int32_t>>> sparkleCellOrderVar;

// ---- module constants ----

// The endless random 4-tuples that colour the square-frame pattern: the random stream from index
// 53 grouped by four.
inline auto bandColourTuples() { return struct4(randomStream(53)); }
// The orthographic projection of the cube from -1 to 1, built as glOrtho builds it:
// diag(1, 1, -1, 1), rows as stored (the fourth row holds the translation).
const Mat4& unitOrthoMatrix();

// ---- square band frames ----

// Draws each band as a square frame around the origin, inner radius 1.4142 start + 0.01, outer
// 1.4142 end - 0.01, corners on the diagonals. Changes only the current colour.
void renderSquareBands(std::span<const Band> bands);
// The ten-band frame pattern of width 0.1 each, hues drifting with offset, every second band at
// 0.15 when alternate, scrolled outward by offset.
std::vector<Band> squareBandPatternBands(bool alternate, float offset);
// Draws squareBandPatternBands(alternate, offset).
void squareBandPattern(bool alternate, float offset);

// ---- triangle, pulsing square and disk grids ----

// The first 625 square-grid colours of hue 0.0; computed once.
const std::vector<RgbTriple>& triangleGridColours();
extern Slot<std::vector<RgbTriple>> triangleGridColoursVar;
// The 400 pulse seeds: the random stream from 0 grouped by four; computed once.
const std::vector<std::array<float, 4>>& pulseSeeds();
extern Slot<std::vector<std::array<float, 4>>> pulseSeedsVar;
// The 256 disk colours around hue 0.3; computed once.
const std::vector<RgbTriple>& diskGridColours();
extern Slot<std::vector<RgbTriple>> diskGridColoursVar;

// Draws 25 x 25 triangles of the given size in fixed random colours near red.
void triangleNoiseGrid(float size);
// The 20 x 20 grid of pulsingSquareGrid: colours near hue 0.1, sizes 0.6 + 0.38 cos(3 y4 + phase).
ShapeGrid<RgbTriple> pulsingSquareCells(float phase);
// Draws pulsingSquareCells(phase) as squares.
void pulsingSquareGrid(float phase);
// Draws 16 x 16 disks of the given size in fixed random colours near hue 0.3.
void renderDiskGrid(float size);

// ---- flat colour wash ----

// Covers the frame square with one flat colour, 2-D texturing off.
void colourWash(Vec3 colour);

// ---- crossed stripes ----

// The crossed layer's band lists, cut to the unit range on first use and kept: plain, and with
// every second band at 20 %.
const std::vector<Band>& orangeBands();
const std::vector<Band>& orangeBandsAlternating();
const std::vector<Band>& cyanBands();
const std::vector<Band>& cyanBandsAlternating();
extern Slot<std::vector<Band>> orangeBandsVar;
extern Slot<std::vector<Band>> orangeBandsAlternatingVar;
extern Slot<std::vector<Band>> cyanBandsVar;
extern Slot<std::vector<Band>> cyanBandsAlternatingVar;

// Draws each band as a vertical stripe over the full height, x = -1 + 2 v. Changes only the
// current colour.
void renderVerticalStripes(std::span<const Band> bands);
// Draws the orange bands as horizontal stripes, then adds (blend one, one) the cyan bands as
// vertical stripes turned by angle (radians) and enlarged by sqrt 2, both scrolled by offset.
// Leaves blending off with the function (one, one); the model-view matrix is the caller's again.
void renderCrossedStripes(bool mode, float offset, float angle);
// renderCrossedStripes with the offset read from the first field of the record.
template <typename Record>
void renderCrossedStripesFrom(bool mode, const Record& offsetRecord, float angle) {
    renderCrossedStripes(mode, static_cast<float>(std::get<0>(offsetRecord)), angle);
}

// ---- noise and picture planes ----

// The noise table offsets (r1, r2) of music time t (ms from beat 0): entries nearest(t + 333) and
// nearest(3.7 t + 517), halves to even, masked to the table.
std::pair<float, float> noiseOffsets(float t);
// The picture layer's scroll (u, v) at music time t: frac(t / 10000) and frac(0.3 - 0.00017 t).
std::pair<float, float> pictureScroll(float t);

// Draws the noise texture over the frame square tinted brightness * colour, (1 - zoom) * 4
// repeats across it, at the music clock's random offset; leaves texturing on and blending off.
void renderNoisePlane(Vec3 colour, float zoom, float brightness);
// renderNoisePlane in white.
void renderWhiteNoisePlane(float zoom, float brightness);
// Draws the texture over the frame square shifted by the fractional parts of offset; leaves
// texturing off and the texture bound.
void drawScrolledTexture(GLuint texture, Vec2 offset);
// Draws the cached picture tinted by colour and shifted by offset; a name the cache does not hold
// raises its "texture '<name>' not found!" before anything is drawn.
void drawPicturePlane(Vec3 colour, const std::string& pictureName, Vec2 offset);
// drawPicturePlane in white.
void drawWhitePicturePlane(const std::string& pictureName, Vec2 offset);

// ---- lightmap pass ----

// Side of the square lightmap textures and of the pass's viewport, in pixels.
inline constexpr GLsizei lightmapSide = 1024;

// Creates the two lightmap textures (RGBA8, lightmapSide square, linear filtering) for the slots
// that are still empty; a GL that refuses them raises DemoError.
void ensureLightmapTextures();

// Renders drawContent off-screen into lightmap texture A (or B) through the post-processing
// framebuffer in the unit frame, then adds a noise layer (noiseAmount > 0) and subtracts a
// scrolling picture (when named). Creates the lightmap textures on first use; raises DemoError
// before touching any state when the framebuffer or the noise texture does not exist. Every GL
// state it changes (viewport, framebuffer binding, matrices, depth, culling, blending, texturing,
// colour, program) is the caller's again on return, also when the picture lookup fails.
void renderIntoLightmap(float noiseAmount, bool useLightmapB, const std::optional<std::string>& overlayPicture,
                        const std::function<void()>& drawContent);
