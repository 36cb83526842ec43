// The lightmap module: every primitive, colour and texture coordinate goes through the emitter
// slot, so the exact stream is what a recorder sees and what GL receives; state changes (blending,
// texturing, matrices, framebuffers) are plain GL calls.
#include "Postprocess/Lightmaps/Bands.h"

#include <algorithm>
#include <cmath>

#include "Framework/Misc.h"
#include "Framework/OpenGL/Shader.h"
#include "Framework/OpenGL/Texturing.h"
#include "Postprocess/Postprocess.h"
#include "audio/Audio.h"
#include "audio/BeatClock.h"
#include "base/MathConstants.h"
#include "state/GlobalState.h"

namespace {

// A sixteenth of a half turn.
constexpr float diskAngleStep = pi / 16.0f;
static_assert(diskAngleStep == 0.19634955f);
constexpr int diskRimVertices = 33;

// The centre column and row of the square grid, and 19/23 rounded to single precision.
constexpr float squareGridMiddle = 23.0f;
constexpr float rippleFrequency = 0.82608694f;
constexpr std::size_t squareGridCells = std::size_t{squareGridSide} * squareGridSide;

// Draws the cells of a grid of the given bounds (nx * ny of them, the first index varying slowest).
template <ColorSpace Space>
void drawShapes(SmallShape shape, const GridBounds& bounds, std::span<const ShapeCell<typename Space::Colour>> cells) {
    const ShapeEmitter emit = shapeEmitterVar.get();
    const std::int64_t nx = gridColumns(bounds);
    const std::int64_t ny = gridRows(bounds);
    const bool batched = shape != SmallShape::SmallDisk;
    if (batched) emit.se_begin(shape == SmallShape::SmallSquare ? GL_QUADS : GL_TRIANGLES);
    if (nx > 0 && ny > 0) {
        const float cellX = 2.0f / static_cast<float>(nx);
        const float cellY = 2.0f / static_cast<float>(ny);
        const float halfX = 0.5f * cellX;
        const float halfY = 0.5f * cellY;
        // The rim directions are the same for every disk of the grid.
        std::array<float, diskRimVertices> rimCos{};
        std::array<float, diskRimVertices> rimSin{};
        if (!batched) {
            for (int k = 0; k < diskRimVertices; ++k) {
                const float a = static_cast<float>(k) * diskAngleStep;
                rimCos[k] = std::cos(a);
                rimSin[k] = std::sin(a);
            }
        }
        std::size_t index = 0;
        for (std::int64_t i = 0; i < nx; ++i) {
            const float x = -1.0f + cellX * (0.5f + static_cast<float>(i));
            for (std::int64_t j = 0; j < ny; ++j, ++index) {
                const ShapeCell<typename Space::Colour>& cell = cells[index];
                const float y = -1.0f + cellY * (0.5f + static_cast<float>(j));
                const RgbTriple rgb = Space::toRGB(cell.cell_colour);
                emit.se_colour(rgb[0], rgb[1], rgb[2]);
                const float s = cell.cell_size;
                switch (shape) {
                    case SmallShape::SmallSquare: {
                        const float h = s * halfX;
                        emit.se_vertex(x - h, y - h);
                        emit.se_vertex(x - h, y + h);
                        emit.se_vertex(x + h, y + h);
                        emit.se_vertex(x + h, y - h);
                        break;
                    }
                    case SmallShape::SmallTriangle: {
                        const float h = s * halfX;
                        emit.se_vertex(x - h, y - h);
                        emit.se_vertex(x - h, y + h);
                        emit.se_vertex(x + h, y - h);
                        break;
                    }
                    case SmallShape::SmallDisk: {
                        const float rx = s * halfX;
                        const float ry = s * halfY;
                        emit.se_begin(GL_TRIANGLE_FAN);
                        emit.se_vertex(x, y);
                        for (int k = 0; k < diskRimVertices; ++k) {
                            emit.se_vertex(x + rx * rimCos[k], y + ry * rimSin[k]);
                        }
                        emit.se_end();
                        break;
                    }
                }
            }
        }
    }
    if (batched) emit.se_end();
}

// The segment count of a disk, saturated to the 32-bit range; a product that is not a number
// counts as no segment at all.
std::int64_t diskSegments(float rx, float ry) {
    const float product = 32.0f * ((1.0f + rx) + ry);
    if (std::isnan(product)) return 0;
    constexpr std::int64_t most = std::numeric_limits<std::int32_t>::max();
    constexpr std::int64_t least = std::numeric_limits<std::int32_t>::min();
    const std::int64_t n = iceiling(product);
    return n > most ? most : (n < least ? least : n);
}

}  // namespace

ShapeEmitter glShapeEmitter() {
    return {[](GLenum mode) { glBegin(mode); },
            [] { glEnd(); },
            [](GLfloat r, GLfloat g, GLfloat b) { glColor3f(r, g, b); },
            [](GLfloat x, GLfloat y) { glVertex2f(x, y); },
            [](GLfloat r, GLfloat g, GLfloat b, GLfloat a) { glColor4f(r, g, b, a); },
            [](GLfloat u, GLfloat v) { glTexCoord2f(u, v); }};
}

Slot<ShapeEmitter> shapeEmitterVar("shapeEmitter", glShapeEmitter());

std::int64_t gridColumns(const GridBounds& bounds) {
    const std::int64_t n = std::int64_t{bounds.gb_iHi} - bounds.gb_iLo + 1;
    return n > 0 ? n : 0;
}

std::int64_t gridRows(const GridBounds& bounds) {
    const std::int64_t n = std::int64_t{bounds.gb_jHi} - bounds.gb_jLo + 1;
    return n > 0 ? n : 0;
}

void renderSmallShapes(RgbColorSpace, SmallShape shape, const ShapeGrid<RgbTriple>& grid) {
    drawShapes<RgbColorSpace>(shape, grid.bounds(), grid.cells());
}

void renderSmallShapes(HslColorSpace, SmallShape shape, const ShapeGrid<HslColour>& grid) {
    drawShapes<HslColorSpace>(shape, grid.bounds(), grid.cells());
}

void frameSquareVertices() {
    const ShapeEmitter emit = shapeEmitterVar.get();
    emit.se_vertex(-1.0f, -1.0f);
    emit.se_vertex(-1.0f, 1.0f);
    emit.se_vertex(1.0f, 1.0f);
    emit.se_vertex(1.0f, -1.0f);
}

void renderDisk(float cx, float cy, float rx, float ry) {
    const ShapeEmitter emit = shapeEmitterVar.get();
    emit.se_begin(GL_TRIANGLE_FAN);
    emit.se_vertex(cx, cy);
    const std::int64_t n = diskSegments(rx, ry);
    // With no segment the step 2 pi / n is undefined: the fan keeps its centre alone, as for n < 0.
    if (n >= 1) {
        const float step = twoPi / static_cast<float>(n);
        for (std::int64_t i = 0; i <= n; ++i) {
            const float a = step * static_cast<float>(i);
            emit.se_vertex(cx + rx * std::cos(a), cy + ry * std::sin(a));
        }
    }
    emit.se_end();
}

void renderDisk(Vec2 centre, std::pair<float, float> radii) {
    renderDisk(centre.x, centre.y, radii.first, radii.second);
}

Slot<std::vector<std::array<float, 3>>> gridColourSeedsVar("gridColourSeeds");

const std::vector<std::array<float, 3>>& gridColourSeeds() {
    if (!gridColourSeedsVar.isFilled()) {
        std::vector<std::array<float, 3>> seeds;
        seeds.reserve(squareGridCells);
        for (const std::array<float, 3>& triple : struct3(randomStream(0))) {
            seeds.push_back(triple);
            if (seeds.size() == squareGridCells) break;
        }
        gridColourSeedsVar.fill(std::move(seeds));
    }
    return gridColourSeedsVar.get();
}

namespace {

// The square grid's cells, rebuilt every frame in storage that stays from frame to frame.
Slot<std::vector<ShapeCell<RgbTriple>>> squareGridCellsVar("squareGridCells", {});

}  // namespace

void renderSquareGrid(float valueScale, float phase, float baseHue) {
    const std::vector<std::array<float, 3>>& seeds = gridColourSeeds();
    std::vector<ShapeCell<RgbTriple>>& cells = squareGridCellsVar.getMut();
    cells.clear();
    cells.reserve(squareGridCells);
    std::size_t k = 0;
    for (std::int32_t i = 0; i < squareGridSide; ++i) {
        const float di = static_cast<float>(i) - squareGridMiddle;
        const float di2 = di * di;
        for (std::int32_t j = 0; j < squareGridSide; ++j, ++k) {
            const float dj = static_cast<float>(j) - squareGridMiddle;
            const float size = 0.6f + 0.4f * std::sin(rippleFrequency * std::sqrt(dj * dj + di2) + phase);
            const auto [x1, x2, x3] = seeds[k];
            const float hue = frac(baseHue + (x1 - 0.5f) * 0.2f);
            const float saturation = 0.4f + 0.6f * x2;
            const float lightness = valueScale * (0.1f + 0.8f * x3);
            cells.push_back({hslToRgb(hue, saturation, lightness), size});
        }
    }
    const GridBounds bounds{0, 0, squareGridSide - 1, squareGridSide - 1};
    drawShapes<RgbColorSpace>(SmallShape::SmallSquare, bounds, std::span<const ShapeCell<RgbTriple>>(cells));
}

void renderSquareGridHue(float baseHue) { renderSquareGrid(1.0f, 0.15f, baseHue); }

// ---- bands ----

namespace {

constexpr std::int64_t int32Least = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t int32Most = std::numeric_limits<std::int32_t>::max();

std::int64_t toInt32Range(std::int64_t n) { return std::clamp(n, int32Least, int32Most); }

// The noise table entry of a 64-bit index, masked as its 32-bit two's-complement value would be.
float noiseAt(std::int64_t index) { return randomFloat(static_cast<std::int32_t>(index & 0xffff)); }

BandSpec bandSpec(float width, float hue, float saturation, float lightness) {
    return {width, hslToRgb(hue, saturation, lightness)};
}

template <typename Make>
const std::vector<Band>& keptBands(Slot<std::vector<Band>>& slot, Make make) {
    if (!slot.isFilled()) slot.fill(make());
    return slot.get();
}

BandSequence& keptSequence(Slot<BandSequence>& slot, BandSequence::SpecRule rule) {
    // Every layer's bands come from the quadruples of the random stream that starts at index 1.
    if (!slot.isFilled()) slot.fill(BandSequence(1, rule));
    return slot.getMut();
}

}  // namespace

void lightmaps_detail::FlipFlopEnd::fail(std::size_t count) {
    unrecoverableFailure(count % 2 == 0 ? "Lightmaps:131:2-30|function flip" : "Lightmaps:132:2-79|function flop");
}

std::vector<Band> scrollIt(float offset, std::span<const Band> bands) {
    if (bands.empty()) unrecoverableFailure("Lightmaps:(135,0)-(144,15)|function scrollIt");
    std::vector<Band> scrolled;
    scrolled.reserve(bands.size() + 1);
    for (const Band& band : bands) {
        const float s = frac(band.band_start + offset);
        const float e = band.band_end >= 1.0f ? 1.0f : band.band_end;
        const float t = frac(e + offset);
        const float d = s - t;
        if (std::fabs(d) < 0.5f) {
            scrolled.push_back({s, t, band.band_colour});
        } else {
            scrolled.push_back({s, 1.0f, band.band_colour});
            scrolled.push_back({0.0f, t, band.band_colour});
        }
    }
    return scrolled;
}

Band shadeBand(float k, const Band& band) {
    const auto [r, g, b] = band.band_colour;
    return {band.band_start, band.band_end, {r * k, g * k, b * k}};
}

Band bandStep(const Band& previous, const BandSpec& spec) {
    return {previous.band_end, previous.band_end + spec.spec_width, spec.spec_colour};
}

bool bandStartsBelowOne(const Band& band) { return band.band_start < 1.0f; }

BandSpec makeStripeBandSpec(float a, float b, float c, float d) {
    return bandSpec(0.007f + 0.03f * a, frac(0.6f + (b - 0.5f) * 0.2f), 0.6f + 0.4f * c, 0.8f * d);
}

BandSpec makeRingBandSpec(float a, float b, float c, float d) {
    return bandSpec(0.01f + 0.05f * a, frac(0.1f + (b - 0.5f) * 0.2f), 0.6f + 0.4f * c, 0.8f * d);
}

BandSpec makeOrangeBandSpec(float a, float b, float c, float d) {
    return bandSpec(0.01f + 0.04f * a, frac(0.1f + (b - 0.5f) * 0.2f), 0.6f + 0.4f * c, 0.6f * d);
}

BandSpec makeCyanBandSpec(float a, float b, float c, float d) {
    return bandSpec(0.01f + 0.04f * a, frac(0.5f + (b - 0.5f) * 0.2f), 0.6f + 0.4f * c, 0.6f * d);
}

Band BandSequence::at(std::size_t k) {
    while (bs_bands.size() <= k) {
        // Quadruple n holds stream elements 4n .. 4n + 3.
        const std::int64_t first = std::int64_t{bs_start} + 4 * static_cast<std::int64_t>(bs_bands.size());
        const BandSpec spec = bs_rule(noiseAt(first), noiseAt(first + 1), noiseAt(first + 2), noiseAt(first + 3));
        const Band previous = bs_bands.empty() ? Band{0.0f, 0.0f, {}} : bs_bands.back();
        bs_bands.push_back(bandStep(previous, spec));
    }
    return bs_bands[k];
}

Slot<BandSequence> stripeBandSequenceVar("stripeBandSequence");
Slot<BandSequence> ringBandSequenceVar("ringBandSequence");
Slot<BandSequence> orangeBandSequenceVar("orangeBandSequence");
Slot<BandSequence> cyanBandSequenceVar("cyanBandSequence");

BandSequence& stripeBandSequence() { return keptSequence(stripeBandSequenceVar, makeStripeBandSpec); }
BandSequence& ringBandSequence() { return keptSequence(ringBandSequenceVar, makeRingBandSpec); }
BandSequence& orangeBandSequence() { return keptSequence(orangeBandSequenceVar, makeOrangeBandSpec); }
BandSequence& cyanBandSequence() { return keptSequence(cyanBandSequenceVar, makeCyanBandSpec); }

// ---- scrolled ring and stripe layers ----

Slot<std::vector<Band>> ringBandsVar("ringBands");
Slot<std::vector<Band>> ringBandsAlternatingVar("ringBandsAlternating");
Slot<std::vector<Band>> stripeBandsVar("stripeBands");
Slot<std::vector<Band>> stripeBandsAlternatingVar("stripeBandsAlternating");

const std::vector<Band>& ringBands() {
    return keptBands(ringBandsVar, [] { return bandsBelowOne(ringBandSequence()); });
}
const std::vector<Band>& ringBandsAlternating() {
    return keptBands(ringBandsAlternatingVar, [] { return bandsBelowOne(flipFlop(0.0f, ringBandSequence())); });
}
const std::vector<Band>& stripeBands() {
    return keptBands(stripeBandsVar, [] { return bandsBelowOne(stripeBandSequence()); });
}
const std::vector<Band>& stripeBandsAlternating() {
    return keptBands(stripeBandsAlternatingVar, [] { return bandsBelowOne(flipFlop(0.4f, stripeBandSequence())); });
}

std::int32_t ringSegments(float s, float e) {
    const float circumference = ((1608.4955f * (s + e)) * 1.4142135f) / 25.0f;
    if (std::isnan(circumference)) return 0;
    return static_cast<std::int32_t>(toInt32Range(toInt32Range(ifloor(circumference)) + 16));
}

void renderScrolledRings(bool mode, float offset, float alpha) {
    const ShapeEmitter emit = shapeEmitterVar.get();
    for (const Band& band : scrollIt(offset, mode ? ringBandsAlternating() : ringBands())) {
        const auto [r, g, b] = band.band_colour;
        emit.se_colour4(r, g, b, alpha);
        const std::int32_t n = ringSegments(band.band_start, band.band_end);
        const float rs = 1.4142135f * band.band_start;
        const float re = 1.4142135f * band.band_end;
        const float count = static_cast<float>(n);
        emit.se_begin(GL_QUADS);
        for (std::int32_t i = 0; i < n; ++i) {
            const float a = (twoPi * static_cast<float>(i)) / count;
            const float a2 = (twoPi * static_cast<float>(i + 1)) / count;
            emit.se_vertex(rs * std::cos(a), rs * std::sin(a));
            emit.se_vertex(rs * std::cos(a2), rs * std::sin(a2));
            emit.se_vertex(re * std::cos(a2), re * std::sin(a2));
            emit.se_vertex(re * std::cos(a), re * std::sin(a));
        }
        emit.se_end();
    }
}

void renderStripes(std::span<const Band> bands) {
    const ShapeEmitter emit = shapeEmitterVar.get();
    for (const Band& band : bands) {
        const auto [r, g, b] = band.band_colour;
        const float y0 = -1.0f + 2.0f * band.band_start;
        const float y1 = -1.0f + 2.0f * band.band_end;
        emit.se_colour(r, g, b);
        emit.se_begin(GL_QUADS);
        emit.se_vertex(-1.0f, y0);
        emit.se_vertex(1.0f, y0);
        emit.se_vertex(1.0f, y1);
        emit.se_vertex(-1.0f, y1);
        emit.se_end();
    }
}

void renderScrolledStripes(bool mode, float offset) {
    renderStripes(scrollIt(offset, mode ? stripeBandsAlternating() : stripeBands()));
}

// ---- sparkle grid ----

Slot<SparkleCells> sparkleCellsVar("sparkleCells", SparkleCells{});
Slot<float> sparkleBeatVar("sparkleBeatVar", 0.0f);
Slot<float> sparkleStartVar("sparkleStartVar", 0.0f);
Slot<std::vector<std::pair<std::int32_t, std::int32_t>>> sparkleCellOrderVar("sparkleCellOrder");

void sparkleAdvance(float prev, float now) {
    // A beat that is not a number names no tick and no elapsed time: without a clock nothing
    // moves, and a NaN start (a refill may store one) restarts the grid at the clock's beat.
    if (std::isnan(now)) return;
    if (std::isnan(prev)) prev = now;
    SparkleCells& cells = sparkleCellsVar.getMut();
    const float nowTicks = 64.0f * now;
    const std::int64_t last = toInt32Range(ifloor(nowTicks));
    // A long pause (or a first call late in the music) would seed every tick since, and the peak
    // of a tick long after prev overflows (e^88 and more) before the fade takes it back to
    // infinity times 0. Ticks that old fade to nothing anyway: the call starts no earlier than
    // the tick limit before now.
    const float prevTicks = std::max(64.0f * prev, static_cast<float>(last - sparkleTickLimit + 1));
    const std::int64_t first = toInt32Range(iceiling(prevTicks));
    for (std::int64_t i = first; i <= last; ++i) {
        const float r0 = noiseAt(5 * i);
        const float r1 = noiseAt(5 * i + 1);
        const float r2 = noiseAt(5 * i + 2);
        const float r3 = noiseAt(5 * i + 3);
        const auto x = static_cast<std::size_t>(ifloor(16.0f * r0));
        const auto y = static_cast<std::size_t>(ifloor(16.0f * r1));
        const float hue = frac(0.3f + (r2 - 0.5f) * 0.2f);
        const float saturation = 0.4f + 0.6f * r3;
        const float lightness = 1.05f * std::exp(-(prevTicks - static_cast<float>(i)) * 0.01f);
        cells.at(x * sparkleSide + y) = {hue, saturation, lightness};
    }
    // A clock that moved back would brighten every cell instead of fading it.
    const float fade = std::min(1.0f, std::exp(-(nowTicks - prevTicks) * 0.01f));
    for (HslColour& cell : cells) cell.hsl_lightness *= fade;
}

void sparkleGrid() {
    const float prev = sparkleBeatVar.get();
    const float now = readMusicClock().mc_beat;
    sparkleBeatVar.set(now);
    sparkleAdvance(prev, now);
    const SparkleCells& cells = sparkleCellsVar.get();
    std::vector<ShapeCell<HslColour>> shapes;
    shapes.reserve(cells.size());
    for (const HslColour& cell : cells) shapes.push_back({cell, 0.97f});
    const GridBounds bounds{0, 0, sparkleSide - 1, sparkleSide - 1};
    renderSmallShapes(HslColorSpace{}, SmallShape::SmallDisk, ShapeGrid<HslColour>(bounds, std::move(shapes)));
}

const std::vector<std::pair<std::int32_t, std::int32_t>>& sparkleCellOrder() {
    if (!sparkleCellOrderVar.isFilled()) {
        std::vector<std::pair<std::int32_t, std::int32_t>> order;
        order.reserve(std::size_t{sparkleSide} * sparkleSide);
        for (std::int32_t i = 0; i < sparkleSide; ++i) {
            for (std::int32_t j = 0; j < sparkleSide; ++j) order.emplace_back(i, j);
        }
        sparkleCellOrderVar.fill(std::move(order));
    }
    return sparkleCellOrderVar.get();
}

void sparkleRefill(std::int32_t noiseOffset) {
    SparkleCells& cells = sparkleCellsVar.getMut();
    for (const auto& [i, j] : sparkleCellOrder()) {
        // The offset wraps in 32 bits; the table index is its low 16 bits either way.
        const std::int64_t b = std::int64_t{noiseOffset} + 3 * (std::int64_t{i} + 16 * std::int64_t{j});
        const float e2 = noiseAt(b + 2);
        const float e3 = noiseAt(b + 3);
        const float e4 = noiseAt(b + 4);
        cells.at(static_cast<std::size_t>(i * sparkleSide + j)) = {frac(0.3f + (e2 - 0.5f) * 0.2f), 0.4f + 0.6f * e3,
                                                                   0.2f + 0.8f * e4};
    }
}

void sparkleRefillOnChange(std::int32_t noiseOffset, float startBeat) {
    if (sparkleStartVar.get() == startBeat) return;
    sparkleStartVar.set(startBeat);
    sparkleBeatVar.set(startBeat);
    sparkleRefill(noiseOffset);
}

// ---- module constants ----

namespace {

Mat4 orthoMatrix(float left, float right, float bottom, float top, float nearPlane, float farPlane) {
    Mat4 m{};
    m.m[0][0] = 2.0f / (right - left);
    m.m[1][1] = 2.0f / (top - bottom);
    m.m[2][2] = -2.0f / (farPlane - nearPlane);
    m.m[3][0] = -(right + left) / (right - left);
    m.m[3][1] = -(top + bottom) / (top - bottom);
    m.m[3][2] = -(farPlane + nearPlane) / (farPlane - nearPlane);
    m.m[3][3] = 1.0f;
    return m;
}

}  // namespace

const Mat4& unitOrthoMatrix() {
    static const Mat4 matrix = orthoMatrix(-1.0f, 1.0f, -1.0f, 1.0f, -1.0f, 1.0f);
    return matrix;
}

// ---- square band frames ----

void renderSquareBands(std::span<const Band> bands) {
    const ShapeEmitter emit = shapeEmitterVar.get();
    for (const Band& band : bands) {
        const auto [r, g, b] = band.band_colour;
        emit.se_colour(r, g, b);
        const float rIn = 1.4142f * band.band_start + 0.01f;
        const float rOut = 1.4142f * band.band_end - 0.01f;
        emit.se_begin(GL_QUADS);
        for (int k = 0; k < 4; ++k) {
            const float a = twoPi * (0.125f + static_cast<float>(k) / 4.0f);
            const float a2 = twoPi * (0.125f + static_cast<float>(k + 1) / 4.0f);
            emit.se_vertex(rIn * std::cos(a), rIn * std::sin(a));
            emit.se_vertex(rIn * std::cos(a2), rIn * std::sin(a2));
            emit.se_vertex(rOut * std::cos(a2), rOut * std::sin(a2));
            emit.se_vertex(rOut * std::cos(a), rOut * std::sin(a));
        }
        emit.se_end();
    }
}

std::vector<Band> squareBandPatternBands(bool alternate, float offset) {
    std::vector<Band> bands;
    Band previous{0.0f, 0.0f, {}};
    std::int32_t k = 0;
    for (const std::array<float, 4>& tuple : bandColourTuples()) {
        const auto [y1, y2, y3, y4] = tuple;
        float h = 0.6f + (y2 - 0.5f) * 0.15f;
        h = h + 0.15f * offset;
        h = h + 0.1f * static_cast<float>(k);
        if (k % 2 == 0) h = h + 0.3f;
        const BandSpec spec{0.1f, hslToRgb(frac(h), 0.4f + 0.4f * y3, 0.1f + 0.8f * y4)};
        const Band band = bandStep(previous, spec);
        if (!bandStartsBelowOne(band)) break;
        bands.push_back(alternate && k % 2 == 1 ? shadeBand(0.15f, band) : band);
        previous = band;
        ++k;
    }
    return scrollIt(offset, bands);
}

void squareBandPattern(bool alternate, float offset) { renderSquareBands(squareBandPatternBands(alternate, offset)); }

// ---- triangle, pulsing square and disk grids ----

namespace {

constexpr std::int32_t triangleGridSide = 25;
constexpr std::int32_t pulsingGridSide = 20;
constexpr std::int32_t diskGridSide = 16;

// The square grid's colour rule for one seed triple: hue within 0.1 of baseHue, lightness scaled.
RgbTriple seedColour(const std::array<float, 3>& seed, float baseHue, float lightnessBase, float lightnessScale) {
    const auto [x1, x2, x3] = seed;
    return hslToRgb(frac(baseHue + (x1 - 0.5f) * 0.2f), 0.4f + 0.6f * x2, lightnessBase + lightnessScale * x3);
}

const std::vector<RgbTriple>& keptColours(Slot<std::vector<RgbTriple>>& slot, std::size_t count, float baseHue,
                                          float lightnessBase, float lightnessScale) {
    if (!slot.isFilled()) {
        const std::vector<std::array<float, 3>>& seeds = gridColourSeeds();
        std::vector<RgbTriple> colours;
        colours.reserve(count);
        for (std::size_t k = 0; k < count; ++k) {
            colours.push_back(seedColour(seeds.at(k), baseHue, lightnessBase, lightnessScale));
        }
        slot.fill(std::move(colours));
    }
    return slot.get();
}

ShapeGrid<RgbTriple> uniformSizeGrid(std::int32_t side, const std::vector<RgbTriple>& colours, float size) {
    std::vector<ShapeCell<RgbTriple>> cells;
    cells.reserve(colours.size());
    for (const RgbTriple& colour : colours) cells.push_back({colour, size});
    return ShapeGrid<RgbTriple>({0, 0, side - 1, side - 1}, std::move(cells));
}

}  // namespace

Slot<std::vector<RgbTriple>> triangleGridColoursVar("triangleGridColours");
Slot<std::vector<std::array<float, 4>>> pulseSeedsVar("pulseSeeds");
Slot<std::vector<RgbTriple>> diskGridColoursVar("diskGridColours");

const std::vector<RgbTriple>& triangleGridColours() {
    return keptColours(triangleGridColoursVar, std::size_t{triangleGridSide} * triangleGridSide, 0.0f, 0.1f, 0.8f);
}

const std::vector<std::array<float, 4>>& pulseSeeds() {
    if (!pulseSeedsVar.isFilled()) {
        constexpr std::size_t count = std::size_t{pulsingGridSide} * pulsingGridSide;
        std::vector<std::array<float, 4>> seeds;
        seeds.reserve(count);
        for (const std::array<float, 4>& seed : struct4(randomStream(0))) {
            seeds.push_back(seed);
            if (seeds.size() == count) break;
        }
        pulseSeedsVar.fill(std::move(seeds));
    }
    return pulseSeedsVar.get();
}

const std::vector<RgbTriple>& diskGridColours() {
    return keptColours(diskGridColoursVar, std::size_t{diskGridSide} * diskGridSide, 0.3f, 0.0f, 0.8f);
}

void triangleNoiseGrid(float size) {
    renderSmallShapes(RgbColorSpace{}, SmallShape::SmallTriangle,
                      uniformSizeGrid(triangleGridSide, triangleGridColours(), size));
}

ShapeGrid<RgbTriple> pulsingSquareCells(float phase) {
    std::vector<ShapeCell<RgbTriple>> cells;
    cells.reserve(pulseSeeds().size());
    for (const auto& [y1, y2, y3, y4] : pulseSeeds()) {
        const RgbTriple colour = hslToRgb(frac(0.1f + (y1 - 0.5f) * 0.2f), 0.4f + 0.6f * y2, 0.1f + 0.8f * y3);
        cells.push_back({colour, std::cos(3.0f * y4 + phase) * 0.38f + 0.6f});
    }
    return ShapeGrid<RgbTriple>({0, 0, pulsingGridSide - 1, pulsingGridSide - 1}, std::move(cells));
}

void pulsingSquareGrid(float phase) {
    renderSmallShapes(RgbColorSpace{}, SmallShape::SmallSquare, pulsingSquareCells(phase));
}

void renderDiskGrid(float size) {
    renderSmallShapes(RgbColorSpace{}, SmallShape::SmallDisk, uniformSizeGrid(diskGridSide, diskGridColours(), size));
}

// ---- flat colour wash ----

void colourWash(Vec3 colour) {
    const ShapeEmitter emit = shapeEmitterVar.get();
    glDisable(GL_TEXTURE_2D);
    emit.se_colour(colour.x, colour.y, colour.z);
    emit.se_begin(GL_QUADS);
    frameSquareVertices();
    emit.se_end();
}

// ---- crossed stripes ----

Slot<std::vector<Band>> orangeBandsVar("orangeBands");
Slot<std::vector<Band>> orangeBandsAlternatingVar("orangeBandsAlternating");
Slot<std::vector<Band>> cyanBandsVar("cyanBands");
Slot<std::vector<Band>> cyanBandsAlternatingVar("cyanBandsAlternating");

const std::vector<Band>& orangeBands() {
    return keptBands(orangeBandsVar, [] { return bandsBelowOne(orangeBandSequence()); });
}
const std::vector<Band>& orangeBandsAlternating() {
    return keptBands(orangeBandsAlternatingVar, [] { return bandsBelowOne(flipFlop(0.2f, orangeBandSequence())); });
}
const std::vector<Band>& cyanBands() {
    return keptBands(cyanBandsVar, [] { return bandsBelowOne(cyanBandSequence()); });
}
const std::vector<Band>& cyanBandsAlternating() {
    return keptBands(cyanBandsAlternatingVar, [] { return bandsBelowOne(flipFlop(0.2f, cyanBandSequence())); });
}

void renderVerticalStripes(std::span<const Band> bands) {
    const ShapeEmitter emit = shapeEmitterVar.get();
    for (const Band& band : bands) {
        const auto [r, g, b] = band.band_colour;
        const float x0 = -1.0f + 2.0f * band.band_start;
        const float x1 = -1.0f + 2.0f * band.band_end;
        emit.se_colour(r, g, b);
        emit.se_begin(GL_QUADS);
        emit.se_vertex(x0, -1.0f);
        emit.se_vertex(x0, 1.0f);
        emit.se_vertex(x1, 1.0f);
        emit.se_vertex(x1, -1.0f);
        emit.se_end();
    }
}

void renderCrossedStripes(bool mode, float offset, float angle) {
    renderStripes(scrollIt(offset, mode ? orangeBandsAlternating() : orangeBands()));
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glMatrixMode(GL_MODELVIEW);
    // The turn and the enlargement belong to the second set alone: the caller's matrix comes back
    // afterwards, so repeated calls do not pile turns on each other.
    std::array<GLfloat, 16> callerMatrix{};
    glGetFloatv(GL_MODELVIEW_MATRIX, callerMatrix.data());
    glRotatef(angle * degreesPerRadian, 0.0f, 0.0f, 1.0f);
    glScalef(1.4142135f, 1.4142135f, 1.4142135f);
    renderVerticalStripes(scrollIt(offset, mode ? cyanBandsAlternating() : cyanBands()));
    glLoadMatrixf(callerMatrix.data());
    glDisable(GL_BLEND);
}

// ---- noise and picture planes ----

namespace {

// The noise table entry at the 32-bit integer nearest x (halves to even).
float noiseNearest(float x) {
    if (std::isnan(x)) return noiseAt(0);
    const float whole = std::nearbyint(x);
    const std::int64_t index = whole >= 2147483648.0f   ? int32Most
                               : whole < -2147483648.0f ? int32Least
                                                        : static_cast<std::int64_t>(whole);
    return noiseAt(index);
}

// One quad over the frame square, each corner preceded by its texture coordinate: (u, v) at the
// upper left, spanning du and dv to the right and downwards.
void texturedFrameSquare(float u, float v, float du, float dv) {
    const ShapeEmitter emit = shapeEmitterVar.get();
    emit.se_begin(GL_QUADS);
    emit.se_texCoord(u, v + dv);
    emit.se_vertex(-1.0f, -1.0f);
    emit.se_texCoord(u, v);
    emit.se_vertex(-1.0f, 1.0f);
    emit.se_texCoord(u + du, v);
    emit.se_vertex(1.0f, 1.0f);
    emit.se_texCoord(u + du, v + dv);
    emit.se_vertex(1.0f, -1.0f);
    emit.se_end();
}

}  // namespace

std::pair<float, float> noiseOffsets(float t) { return {noiseNearest(t + 333.0f), noiseNearest(3.7f * t + 517.0f)}; }

std::pair<float, float> pictureScroll(float t) { return {frac(t * 0.0001f), frac(0.3f - 0.00017f * t)}; }

void renderNoisePlane(Vec3 colour, float zoom, float brightness) {
    const ShapeEmitter emit = shapeEmitterVar.get();
    const float t = msFromBeatZero(musicPositionMs());
    const GLuint noiseTexture = noiseTextureVar.get();
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, noiseTexture);
    emit.se_colour(brightness * colour.x, brightness * colour.y, brightness * colour.z);
    const auto [r1, r2] = noiseOffsets(t);
    const float d = (1.0f - zoom) * 4.0f;
    texturedFrameSquare(r1, r2, d, d);
    glDisable(GL_BLEND);
}

void renderWhiteNoisePlane(float zoom, float brightness) { renderNoisePlane({1.0f, 1.0f, 1.0f}, zoom, brightness); }

void drawScrolledTexture(GLuint texture, Vec2 offset) {
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    texturedFrameSquare(frac(offset.x), frac(offset.y), 1.0f, 1.0f);
    glDisable(GL_TEXTURE_2D);
}

void drawPicturePlane(Vec3 colour, const std::string& pictureName, Vec2 offset) {
    shapeEmitterVar.get().se_colour(colour.x, colour.y, colour.z);
    const Tex& picture = getTexture(pictureName);
    drawScrolledTexture(picture.tex_object, offset);
}

void drawWhitePicturePlane(const std::string& pictureName, Vec2 offset) {
    drawPicturePlane({1.0f, 1.0f, 1.0f}, pictureName, offset);
}

// ---- lightmap pass ----

namespace {

GLint integerState(GLenum which) {
    GLint value = 0;
    glGetIntegerv(which, &value);
    return value;
}

void setEnabled(GLenum capability, bool on) {
    if (on) {
        glEnable(capability);
    } else {
        glDisable(capability);
    }
}

// Everything the pass changes, taken when it starts and put back when it ends (also when the
// content's drawing raises an error).
class SavedPassState {
public:
    SavedPassState()
        : sp_framebuffer(integerState(GL_FRAMEBUFFER_BINDING_EXT)),
          sp_program(integerState(GL_CURRENT_PROGRAM)),
          sp_programName(currentProgramVar.get()),
          sp_matrixMode(integerState(GL_MATRIX_MODE)),
          sp_cullFace(glIsEnabled(GL_CULL_FACE) == GL_TRUE),
          sp_depthTest(glIsEnabled(GL_DEPTH_TEST) == GL_TRUE),
          sp_depthFunc(integerState(GL_DEPTH_FUNC)),
          sp_blend(glIsEnabled(GL_BLEND) == GL_TRUE),
          sp_blendSrcRgb(integerState(GL_BLEND_SRC_RGB)),
          sp_blendDstRgb(integerState(GL_BLEND_DST_RGB)),
          sp_blendSrcAlpha(integerState(GL_BLEND_SRC_ALPHA)),
          sp_blendDstAlpha(integerState(GL_BLEND_DST_ALPHA)),
          sp_blendEquationRgb(integerState(GL_BLEND_EQUATION_RGB)),
          sp_blendEquationAlpha(integerState(GL_BLEND_EQUATION_ALPHA)),
          sp_texturing(glIsEnabled(GL_TEXTURE_2D) == GL_TRUE),
          sp_texture(integerState(GL_TEXTURE_BINDING_2D)) {
        glGetIntegerv(GL_VIEWPORT, sp_viewport.data());
        glGetFloatv(GL_PROJECTION_MATRIX, sp_projection.data());
        glGetFloatv(GL_MODELVIEW_MATRIX, sp_modelview.data());
        glGetFloatv(GL_CURRENT_COLOR, sp_colour.data());
    }
    SavedPassState(const SavedPassState&) = delete;
    SavedPassState& operator=(const SavedPassState&) = delete;

    ~SavedPassState() {
        glViewport(sp_viewport[0], sp_viewport[1], sp_viewport[2], sp_viewport[3]);
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, static_cast<GLuint>(sp_framebuffer));
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixf(sp_projection.data());
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixf(sp_modelview.data());
        glMatrixMode(static_cast<GLenum>(sp_matrixMode));
        setEnabled(GL_CULL_FACE, sp_cullFace);
        setEnabled(GL_DEPTH_TEST, sp_depthTest);
        glDepthFunc(static_cast<GLenum>(sp_depthFunc));
        setEnabled(GL_BLEND, sp_blend);
        glBlendFuncSeparate(static_cast<GLenum>(sp_blendSrcRgb), static_cast<GLenum>(sp_blendDstRgb),
                            static_cast<GLenum>(sp_blendSrcAlpha), static_cast<GLenum>(sp_blendDstAlpha));
        glBlendEquationSeparate(static_cast<GLenum>(sp_blendEquationRgb), static_cast<GLenum>(sp_blendEquationAlpha));
        setEnabled(GL_TEXTURE_2D, sp_texturing);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(sp_texture));
        glColor4f(sp_colour[0], sp_colour[1], sp_colour[2], sp_colour[3]);
        glUseProgram(static_cast<GLuint>(sp_program));
        currentProgramVar.set(sp_programName);
    }

private:
    std::array<GLint, 4> sp_viewport{};
    GLint sp_framebuffer;
    GLint sp_program;
    std::optional<std::string> sp_programName;
    GLint sp_matrixMode;
    std::array<GLfloat, 16> sp_projection{};
    std::array<GLfloat, 16> sp_modelview{};
    bool sp_cullFace;
    bool sp_depthTest;
    GLint sp_depthFunc;
    bool sp_blend;
    GLint sp_blendSrcRgb;
    GLint sp_blendDstRgb;
    GLint sp_blendSrcAlpha;
    GLint sp_blendDstAlpha;
    GLint sp_blendEquationRgb;
    GLint sp_blendEquationAlpha;
    bool sp_texturing;
    GLint sp_texture;
    std::array<GLfloat, 4> sp_colour{};
};

GLuint createLightmapTexture() {
    const GLint previous = integerState(GL_TEXTURE_BINDING_2D);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, lightmapSide, lightmapSide, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // No mipmaps: the default minifying filter would leave the texture incomplete for sampling.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    GLint width = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    if (texture == 0 || width != lightmapSide) {
        if (texture != 0) glDeleteTextures(1, &texture);
        throw DemoError("renderIntoLightmap: cannot create a " + std::to_string(lightmapSide) + " x " +
                            std::to_string(lightmapSide) + " lightmap texture",
                        FailureKind::frame);
    }
    return texture;
}

}  // namespace

void ensureLightmapTextures() {
    for (Slot<GLuint>* slot : {&lightmapTextureAVar, &lightmapTextureBVar}) {
        if (!slot->isFilled()) slot->fill(createLightmapTexture());
    }
}

void renderIntoLightmap(float noiseAmount, bool useLightmapB, const std::optional<std::string>& overlayPicture,
                        const std::function<void()>& drawContent) {
    const bool noiseLayer = noiseAmount > 0.0f;
    if (!postFramebufferVar.isFilled()) {
        throw DemoError("renderIntoLightmap: the post-processing framebuffer has not been created", FailureKind::frame);
    }
    if (noiseLayer && !noiseTextureVar.isFilled()) {
        throw DemoError("renderIntoLightmap: the noise texture has not been created", FailureKind::frame);
    }
    ensureLightmapTextures();
    const ShapeEmitter emit = shapeEmitterVar.get();
    const SavedPassState saved;

    glDisable(GL_CULL_FACE);
    glViewport(0, 0, lightmapSide, lightmapSide);
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(&unitOrthoMatrix().m[0][0]);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const GLuint framebuffer = postFramebufferVar.get();
    const GLuint lightmap = useLightmapB ? lightmapTextureBVar.get() : lightmapTextureAVar.get();
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer);
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, lightmap, 0);
    glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT, 0);
    if (framebufferChecksVar.get()) checkFramebuffer("renderIntoLightmap");
    useNoProgram();
    glClear(GL_COLOR_BUFFER_BIT);
    emit.se_colour(1.0f, 1.0f, 1.0f);
    drawContent();
    const float t = msFromBeatZero(musicPositionMs());
    useNoProgram();

    if (noiseLayer) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, noiseTextureVar.get());
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
        emit.se_colour(noiseAmount, noiseAmount, noiseAmount);
        const auto [r1, r2] = noiseOffsets(t);
        texturedFrameSquare(r1, r2, 4.0f, 4.0f);
        glDisable(GL_BLEND);
    }
    if (overlayPicture) {
        const Tex& picture = getTexture(*overlayPicture);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, picture.tex_object);
        glEnable(GL_BLEND);
        emit.se_colour4(1.0f, 1.0f, 1.0f, 1.0f);
        glBlendEquationEXT(GL_FUNC_REVERSE_SUBTRACT_EXT);
        glBlendFunc(GL_ONE_MINUS_SRC_COLOR, GL_ONE);
        const auto [u, v] = pictureScroll(t);
        texturedFrameSquare(u, v, 1.0f, 1.0f);
        glDisable(GL_BLEND);
        glBlendEquationEXT(GL_FUNC_ADD_EXT);
    }
    glDisable(GL_TEXTURE_2D);
}
