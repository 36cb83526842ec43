// The cake pictures. Every cake is drawn in a 1000 x 1000 design space scaled to the canvas, in
// the production's palette: pastel sponges and frostings, cream, strawberry and chocolate.
#include "Cakes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Canvas.h"
#include "Noise.h"
#include "Output.h"

namespace picturegen {

namespace {

constexpr double pi = 3.14159265358979323846;
namespace pal = palette;

// Scales the canvas to the 1000-unit design space.
void designSpace(Canvas& canvas) { cairo_scale(canvas.c_cr, canvas.c_width / 1000.0, canvas.c_height / 1000.0); }

// Traces an arc of an axis-aligned ellipse by scaling a unit circle. Cairo stores path points in
// device space, so the restore brings back the caller's transform while the points keep their
// elliptical shape, and later line widths are not stretched. With y pointing down, angles increase
// clockwise on screen; `negative` walks from a0 down to a1 instead.
void ellipseArc(cairo_t* cr, double cx, double cy, double rx, double ry, double a0, double a1, bool negative = false) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    if (negative) {
        cairo_arc_negative(cr, 0, 0, 1, a0, a1);
    } else {
        cairo_arc(cr, 0, 0, 1, a0, a1);
    }
    cairo_restore(cr);
}

// The visible side of an upright cylinder whose top and bottom are ellipses of radii (rx, ry).
void cylinderSide(cairo_t* cr, double cx, double rx, double ry, double yTop, double yBottom) {
    // The new sub-path keeps the outline from being joined to any open path. The outline runs down
    // the left edge, along the bottom ellipse from π back to 0 through π/2 (the lower, nearer
    // half), up the right edge, then along the top ellipse from 0 to π, again through its nearer
    // half. The top face drawn later therefore meets this side along its front rim.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx - rx, yTop);
    cairo_line_to(cr, cx - rx, yBottom);
    ellipseArc(cr, cx, yBottom, rx, ry, pi, 0, true);
    cairo_line_to(cr, cx + rx, yTop);
    ellipseArc(cr, cx, yTop, rx, ry, 0, pi);
    cairo_close_path(cr);
}

// Shades the current path (kept) as a lit cylinder between x = cx - rx and cx + rx.
void shadeRound(cairo_t* cr, double cx, double rx, double strength) {
    // A horizontal gradient over the current path: black at 0.35 × strength on the left edge,
    // clear at 22 %, a white highlight at 35 %, clear at the middle, then darkening to 0.45 ×
    // strength on the right edge. With strength 0.8 the right edge is black at alpha 0.36. The
    // path is kept, so callers follow with cairo_new_path.
    cairo_pattern_t* g = cairo_pattern_create_linear(cx - rx, 0, cx + rx, 0);
    cairo_pattern_add_color_stop_rgba(g, 0.0, 0, 0, 0, 0.35 * strength);
    cairo_pattern_add_color_stop_rgba(g, 0.22, 1, 1, 1, 0.0);
    cairo_pattern_add_color_stop_rgba(g, 0.35, 1, 1, 1, 0.22 * strength);
    cairo_pattern_add_color_stop_rgba(g, 0.5, 1, 1, 1, 0.0);
    cairo_pattern_add_color_stop_rgba(g, 0.8, 0, 0, 0, 0.12 * strength);
    cairo_pattern_add_color_stop_rgba(g, 1.0, 0, 0, 0, 0.45 * strength);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
}

// Gold beads scattered around (cx, cy) at distances rMin to rMax, flattened vertically by squash.
void goldBeads(cairo_t* cr, Rng& rng, int count, double cx, double cy, double rMin, double rMax, double squash,
               double size) {
    for (int i = 0; i < count; ++i) {
        // The angle and the distance are both uniform, and squash scales only the vertical offset.
        // With rMin equal to rMax the beads land on an ellipse: the drip cake passes squash (75 ×
        // 0.7) / (280 × 0.8) ≈ 0.23, turning a 224-unit circle into a 224 × 52.5 ring that matches
        // its top.
        double a = uniform(rng, 0, 2 * pi), r = uniform(rng, rMin, rMax);
        cairo_arc(cr, cx + r * std::cos(a), cy + r * std::sin(a) * squash, size, 0, 2 * pi);
        setColour(cr, pal::butter);
        cairo_fill(cr);
    }
}

// A soft shadow just below, a rim filled from white at the top to lavender at the bottom with the
// path kept for its outline, then an inner ellipse raised by 8 % of ry and shrunk, stroked only,
// as the plate's well.
void plate(cairo_t* cr, double cx, double cy, double rx, double ry) {
    softShadow(cr, cx, cy + ry * 0.45, rx * 1.05, ry * 1.1, 0.45);
    ellipsePath(cr, cx, cy, rx, ry);
    fillLinear(cr, 0, cy - ry, 0, cy + ry, {{0, hex(0xffffff)}, {1, hex(0xc9c2d8)}}, true);
    strokeWith(cr, hex(0x8f86a8), 4);
    ellipsePath(cr, cx, cy - ry * 0.08, rx * 0.8, ry * 0.72);
    strokeWith(cr, hex(0xb9b1cc), 3);
}

// A wavy band of icing hanging from the front rim of a cylinder top, with drips.
void dripBand(cairo_t* cr, Rng& rng, double cx, double rx, double ry, double yTop, double depth, Rgb colour) {
    // One drip: its centre x, the length it hangs beyond the band, and its half-width.
    struct Drip {
        double d_x;
        double d_len;
        double d_width;
    };
    std::vector<Drip> drips;
    // Drips start 30 units inside the left edge, stop 20 before the right, and are spaced 45 to 85
    // units apart. Each hangs 0.6 to 2.6 times depth beyond the band and is 14 to 24 units wide
    // either side; with depth 34 a drip can reach 0.8 × 34 + 88 ≈ 115 units below the rim.
    for (double x = cx - rx + 30; x < cx + rx - 20; x += uniform(rng, 45, 85)) {
        drips.push_back({x, uniform(rng, 0.6, 2.6) * depth, uniform(rng, 14, 24)});
    }
    const int steps = 240;
    cairo_new_path(cr);
    for (int i = 0; i <= steps; ++i) {
        // The edge is sampled at 241 points across the full width. u runs from −1 to 1, and rim is
        // the lower (front) edge of the top ellipse at this x.
        double x = cx - rx + 2 * rx * i / steps;
        double u = (x - cx) / rx;
        double rim = yTop + ry * std::sqrt(std::max(0.0, 1 - u * u));
        // The plain band wobbles between 0.6 and 1.0 times depth, with a period of 2π / 0.05 ≈ 126
        // units.
        double d = depth * (0.8 + 0.2 * std::sin(x * 0.05));
        for (const Drip& drip : drips) {
            double t = (x - drip.d_x) / drip.d_width;
            // Each drip is a half-ellipse profile; taking the maximum means overlapping drips do
            // not stack. At a drip's centre (t = 0), d = 0.8 × depth + its length.
            if (std::abs(t) < 1) d = std::max(d, depth * 0.8 + drip.d_len * std::sqrt(1 - t * t));
        }
        // The edge of the cylinder keeps the band thin so the drips read on the front.
        d *= std::sqrt(std::max(0.0, 1 - std::pow(std::abs(u), 6)));
        // At |u| = 0.9 the thinning factor is sqrt(1 − 0.53) ≈ 0.69; at |u| = 1 it is 0, so the
        // edge meets the rim at both ends of the cylinder.
        cairo_line_to(cr, x, rim + d);
    }
    // The loop ends at the right end of the rim. The front half of the top ellipse brings the path
    // back to the left end, closing off the band; the back half and the closing chord also take in
    // the far half of the top, which topEllipse later covers.
    ellipseArc(cr, cx, yTop, rx, ry, 0, pi);
    ellipseArc(cr, cx, yTop, rx, ry, pi, 2 * pi);
    cairo_close_path(cr);
    setColour(cr, colour);
    cairo_fill_preserve(cr);
    // A gloss from white at alpha 0.35 at the far rim to black at alpha 0.12 at 3.5 × depth below
    // the rim, just past the longest possible drip (0.8 + 2.6 = 3.4 times depth).
    cairo_pattern_t* g = cairo_pattern_create_linear(0, yTop - ry, 0, yTop + ry + depth * 3.5);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.35);
    cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0.12);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// The square root of a uniform value spreads sprinkles evenly over the ellipse's area rather than
// bunching them at its centre. The vertical half-length is scaled by ry / rx + 0.3, so sprinkles
// on a flattened top look foreshortened: the birthday cake passes 63.75 / 280.5 ≈ 0.23, giving
// 0.53.
void sprinkles(cairo_t* cr, Rng& rng, double cx, double cy, double rx, double ry, int count, double length) {
    const Rgb colours[] = {pal::pink, pal::butter, pal::mint, pal::sky, pal::coral, pal::cream, pal::violet};
    cairo_set_line_width(cr, length * 0.38);
    for (int i = 0; i < count; ++i) {
        double a = uniform(rng, 0, 2 * pi);
        double r = std::sqrt(uniform(rng, 0, 1));
        double x = cx + rx * r * std::cos(a);
        double y = cy + ry * r * std::sin(a);
        double angle = uniform(rng, 0, pi);
        double dx = std::cos(angle) * length * 0.5;
        double dy = std::sin(angle) * length * 0.5 * (ry / rx + 0.3);
        cairo_move_to(cr, x - dx, y - dy);
        cairo_line_to(cr, x + dx, y + dy);
        // Each sprinkle is stroked on its own, so each can take a different colour from the seven.
        setColour(cr, colours[below(rng, 7)]);
        cairo_stroke(cr);
    }
}

// The glow is filled first, a radial fade to clear centred 45 % of the way up, so the flame body
// drawn after sits on top of it. The body is a teardrop of two mirrored Béziers with its tip at
// yBase − h, shaded from pale at the tip to coral at the base.
void flame(cairo_t* cr, double x, double yBase, double h) {
    cairo_pattern_t* glow = cairo_pattern_create_radial(x, yBase - h * 0.45, 0, x, yBase - h * 0.45, h * 1.4);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.85, 0.4, 0.55);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.6, 0.2, 0);
    cairo_set_source(cr, glow);
    cairo_arc(cr, x, yBase - h * 0.45, h * 1.4, 0, 2 * pi);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    cairo_move_to(cr, x, yBase - h);
    cairo_curve_to(cr, x + h * 0.45, yBase - h * 0.45, x + h * 0.35, yBase, x, yBase);
    cairo_curve_to(cr, x - h * 0.35, yBase, x - h * 0.45, yBase - h * 0.45, x, yBase - h);
    cairo_close_path(cr);
    fillLinear(cr, 0, yBase - h, 0, yBase, {{0, hex(0xfff6b0)}, {0.6, pal::butter}, {1, pal::coral}});
}

// A 26-unit-wide body is filled with its path kept for the round shading, then cleared before the
// stripes.
void candle(cairo_t* cr, double x, double yBase, double h, Rgb colour) {
    const double w = 26;
    roundedRect(cr, x - w / 2, yBase - h, w, h, 6);
    fillWith(cr, colour, true);
    shadeRound(cr, x, w / 2, 1.0);
    cairo_new_path(cr);
    // The body's outline is traced again as a clip, so the diagonal stripes (28 units apart, each
    // rising 24 units across the clip) stay inside. The stripes are stroked together once, and the
    // restore drops the clip before the wick.
    cairo_save(cr);
    roundedRect(cr, x - w / 2, yBase - h, w, h, 6);
    cairo_clip(cr);
    cairo_set_line_width(cr, 7);
    setColour(cr, pal::cream, 0.85);
    for (double y = yBase - h + 10; y < yBase + 20; y += 28) {
        cairo_move_to(cr, x - w, y + 12);
        cairo_line_to(cr, x + w, y - 12);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
    cairo_move_to(cr, x, yBase - h);
    cairo_line_to(cr, x, yBase - h - 14);
    strokeWith(cr, hex(0x3a2a2a), 4);
    // The flame's base is 10 units above the top of the candle, inside the 14-unit wick, so the
    // wick shows under the flame.
    flame(cr, x, yBase - h - 10, 62);
}

// The stem is stroked first, starting 0.7 r above the centre inside the fruit, so the fruit drawn
// after covers its base.
void cherry(cairo_t* cr, double x, double y, double r) {
    cairo_move_to(cr, x, y - r * 0.7);
    cairo_curve_to(cr, x + r * 0.2, y - r * 1.8, x + r * 0.9, y - r * 2.4, x + r * 1.3, y - r * 2.6);
    strokeWith(cr, hex(0x4f7a2a), r * 0.22);
    cairo_arc(cr, x, y, r, 0, 2 * pi);
    fillRadial(cr, x - r * 0.35, y - r * 0.35, r * 0.1, x, y, r,
               {{0, hex(0xff8a9a)}, {0.5, pal::strawberry}, {1, hex(0x8a1026)}});
    ellipsePath(cr, x - r * 0.38, y - r * 0.4, r * 0.22, r * 0.14);
    setColour(cr, {1, 1, 1}, 0.8);
    cairo_fill(cr);
}

// Drawn in a unit space moved to (x, y), rotated by angle and scaled by s. The body spans about y
// −0.85 to 1 with its tip at +y, so s is roughly the fruit's half-height. The restore undoes the
// transform for the caller.
void strawberry(cairo_t* cr, double x, double y, double s, double angle) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_scale(cr, s, s);
    // Body: a rounded heart pointing down.
    cairo_move_to(cr, 0, 1.0);
    cairo_curve_to(cr, -0.55, 0.65, -0.95, 0.05, -0.75, -0.45);
    cairo_curve_to(cr, -0.55, -0.85, 0.55, -0.85, 0.75, -0.45);
    cairo_curve_to(cr, 0.95, 0.05, 0.55, 0.65, 0, 1.0);
    cairo_close_path(cr);
    fillRadial(cr, -0.3, -0.3, 0.05, 0, 0, 1.1, {{0, hex(0xff6b7d)}, {0.6, pal::strawberry}, {1, hex(0x9c0f2a)}});
    setColour(cr, hex(0xffe38a));
    for (int i = 0; i < 14; ++i) {
        // Seed candidates sit on a staggered grid of 4 columns 0.33 apart, in rows 0.3 apart, with
        // odd rows shifted by 0.16. The test keeps only seeds inside a wedge that narrows
        // downwards: for i = 7, sx = 0.65 and sy = −0.05 give a limit of 0.6375, so that seed is
        // dropped.
        double sx = -0.5 + (i % 4) * 0.33 + ((i / 4) % 2) * 0.16;
        double sy = -0.35 + (i / 4) * 0.3;
        if (std::abs(sx) > 0.62 - sy * 0.35) continue;
        ellipsePath(cr, sx, sy, 0.035, 0.055);
        cairo_fill(cr);
    }
    // Leaves.
    setColour(cr, hex(0x3fae5a));
    for (int i = 0; i < 5; ++i) {
        // Five leaves fan out 0.5 rad apart around straight up (−π/2). Each is a thin triangle
        // from the crown point (0, −0.62), and all of them share the single fill that follows.
        double a = -pi / 2 + (i - 2) * 0.5;
        cairo_move_to(cr, 0, -0.62);
        cairo_line_to(cr, 0.5 * std::cos(a - 0.2) * 0.9, -0.62 + 0.35 * std::sin(a - 0.2) + 0.1);
        cairo_line_to(cr, 0.55 * std::cos(a), -0.62 + 0.45 * std::sin(a) + 0.05);
        cairo_close_path(cr);
    }
    cairo_fill(cr);
    cairo_restore(cr);
}

// A piped cream rosette: a swirl of petals with a highlight.
void rosette(cairo_t* cr, double x, double y, double r, Rgb colour) {
    // A darker ellipse, shifted down, shows under the petals as their shadow. Seven petals sit on
    // an ellipse of 0.5 r by 0.4 r. Their blend weight 0.5 + 0.5 sin a is 1 for the petal below
    // the centre (a = π/2, with y downwards) and 0 above it. A lighter centre and a white glint at
    // the upper left come last.
    ellipsePath(cr, x, y + r * 0.15, r, r * 0.8);
    setColour(cr, darker(colour, 0.25));
    cairo_fill(cr);
    for (int i = 0; i < 7; ++i) {
        double a = i * 2 * pi / 7;
        double px = x + std::cos(a) * r * 0.5;
        double py = y + std::sin(a) * r * 0.4;
        ellipsePath(cr, px, py, r * 0.45, r * 0.38);
        setColour(cr, mix(colour, darker(colour, 0.3), 0.5 + 0.5 * std::sin(a)));
        cairo_fill(cr);
    }
    ellipsePath(cr, x, y - r * 0.05, r * 0.45, r * 0.36);
    setColour(cr, lighter(colour, 0.35));
    cairo_fill(cr);
    ellipsePath(cr, x - r * 0.15, y - r * 0.2, r * 0.15, r * 0.1);
    setColour(cr, {1, 1, 1}, 0.7);
    cairo_fill(cr);
}

// A radial gradient lit from the upper left, then a small dark star near the top right.
void blueberry(cairo_t* cr, double x, double y, double r) {
    cairo_arc(cr, x, y, r, 0, 2 * pi);
    fillRadial(cr, x - r * 0.3, y - r * 0.3, r * 0.1, x, y, r, {{0, hex(0x7d8be0)}, {1, hex(0x1d1f5c)}});
    starPath(cr, x + r * 0.1, y - r * 0.1, r * 0.3, r * 0.12);
    setColour(cr, hex(0x14143a));
    cairo_fill(cr);
}

void raspberry(cairo_t* cr, double x, double y, double r) {
    for (int row = -2; row <= 2; ++row) {
        for (int col = -2; col <= 2; ++col) {
            double px = x + (col + (row % 2) * 0.5) * r * 0.42;
            double py = y + row * r * 0.38;
            if ((px - x) * (px - x) / (r * r) + (py - y) * (py - y) / (r * r * 0.9) > 0.85) continue;
            cairo_arc(cr, px, py, r * 0.26, 0, 2 * pi);
            fillRadial(cr, px - r * 0.08, py - r * 0.08, 0, px, py, r * 0.26, {{0, hex(0xff7a9c)}, {1, hex(0xb3123d)}});
        }
    }
}

// Slightly darker at the far edge and lighter towards the viewer.
void topEllipse(cairo_t* cr, double cx, double cy, double rx, double ry, Rgb colour) {
    ellipsePath(cr, cx, cy, rx, ry);
    fillLinear(cr, 0, cy - ry, 0, cy + ry, {{0, darker(colour, 0.08)}, {1, lighter(colour, 0.3)}});
}

// A band of piped pearls along the front half of a cylinder's rim.
void pearlRow(cairo_t* cr, double cx, double rx, double ry, double y, double r, Rgb colour) {
    // The front half of the rim is about π × rx long, so pearls are spaced about 1.9 r apart. For
    // the birthday cake, π × 330 / 34.2 ≈ 30.3 gives n = 30 and 31 pearls from a = π to 0. They
    // shrink to 0.7 r at the sides, where sin a is 0, as the rim turns away.
    int n = static_cast<int>(pi * rx / (r * 1.9));
    for (int i = 0; i <= n; ++i) {
        double a = pi - pi * i / n;
        double px = cx + rx * std::cos(a);
        double py = y + ry * std::sin(a);
        double rr = r * (0.7 + 0.3 * std::sin(a));
        cairo_arc(cr, px, py, rr, 0, 2 * pi);
        fillRadial(cr, px - rr * 0.3, py - rr * 0.3, 0, px, py, rr,
                   {{0, lighter(colour, 0.7)}, {1, darker(colour, 0.2)}});
    }
}

void finish(Canvas& canvas, const std::string& path) { writePng(canvas, path); }

}  // namespace

// Drawn back to front: plate, frosted side, cream bands, pearls, drips, top, sprinkles, candles.
// One generator is shared in order by the drips and then the sprinkles, so changing how many drips
// are drawn moves every sprinkle.
void birthdayCake(const std::string& path, int size) {
    Canvas canvas(size, size);
    cairo_t* cr = canvas.c_cr;
    designSpace(canvas);
    Rng rng{0x70a1};
    plate(cr, 500, 845, 420, 80);
    const double cx = 500, rx = 330, ry = 85, top = 440, bottom = 800;
    // Three layers of sponge and cream, seen through a thin pink frosting.
    cylinderSide(cr, cx, rx, ry, top, bottom);
    fillWith(cr, pal::pink, true);
    shadeRound(cr, cx, rx, 1.0);
    // shadeRound keeps its path; clearing it here stops each band's outline from being added to
    // the side's.
    cairo_new_path(cr);
    for (int band = 0; band < 3; ++band) {
        // Bands start at y = 560, 655 and 750, each 16 high, so the last ends at 766, above the
        // bottom at 800.
        double y = top + 120 + band * 95;
        cylinderSide(cr, cx, rx, ry, y, y + 16);
        fillWith(cr, lighter(pal::pink, 0.55), true);
        shadeRound(cr, cx, rx, 0.8);
        cairo_new_path(cr);
    }
    pearlRow(cr, cx, rx, ry, bottom - 4, 18, pal::cream);
    dripBand(cr, rng, cx, rx, ry, top, 34, pal::cream);
    topEllipse(cr, cx, top, rx - 2, ry - 2, pal::cream);
    sprinkles(cr, rng, cx, top, rx * 0.85, ry * 0.75, 70, 26);
    const Rgb candleColours[] = {pal::sky, pal::mint, pal::butter, pal::coral, pal::violet};
    for (int i = 0; i < 5; ++i) {
        // Five candles at angles from 0.15π to 0.85π. x runs left to right as cos a falls, and the
        // middle one (a = π/2) is raised most, by 0.25 × 85 ≈ 21 units. For i = 0, x ≈ 500 − 0.891
        // × 198 ≈ 324 and y ≈ 440. Heights alternate between 150 and 165.
        double a = pi * (0.15 + 0.7 * i / 4.0);
        double x = cx - std::cos(a) * rx * 0.6;
        double y = top - std::sin(a) * ry * 0.25 + 10;
        candle(cr, x, y, 150 + 15 * (i % 2), candleColours[i]);
    }
    finish(canvas, path);
}

// The cup is a trapezoid from half-width 280 at y 560 to 205 at y 900; its bottom edge runs along
// the lower half of a 205 × 30 ellipse. The path is kept for the clip that confines the pleats.
void cupcake(const std::string& path, int size) {
    Canvas canvas(size, size);
    cairo_t* cr = canvas.c_cr;
    designSpace(canvas);
    Rng rng{0xc0c0};
    softShadow(cr, 500, 905, 300, 45, 0.5);
    // The paper cup: a trapezoid with pleats.
    const double yTop = 560, yBottom = 900, topHalf = 280, bottomHalf = 205;
    cairo_move_to(cr, 500 - topHalf, yTop);
    cairo_line_to(cr, 500 + topHalf, yTop);
    cairo_line_to(cr, 500 + bottomHalf, yBottom);
    ellipseArc(cr, 500, yBottom - 2, bottomHalf, 30, 0, pi);
    cairo_close_path(cr);
    fillWith(cr, pal::sky, true);
    cairo_save(cr);
    cairo_clip(cr);
    // Ten lighter pleats, each a tenth of the half-width, alternating with the base colour. They
    // run 40 units below the cup so the clip, not the pleat, sets their rounded lower end.
    for (int i = -9; i <= 9; i += 2) {
        double t0 = i / 10.0, t1 = (i + 1) / 10.0;
        cairo_move_to(cr, 500 + topHalf * t0, yTop);
        cairo_line_to(cr, 500 + topHalf * t1, yTop);
        cairo_line_to(cr, 500 + bottomHalf * t1, yBottom + 40);
        cairo_line_to(cr, 500 + bottomHalf * t0, yBottom + 40);
        cairo_close_path(cr);
    }
    setColour(cr, lighter(pal::sky, 0.45));
    cairo_fill(cr);
    cairo_restore(cr);
    // cairo_clip consumed the cup outline and the restore does not bring paths back, so the
    // outline is traced again here for the shading.
    cairo_move_to(cr, 500 - topHalf, yTop);
    cairo_line_to(cr, 500 + topHalf, yTop);
    cairo_line_to(cr, 500 + bottomHalf, yBottom);
    ellipseArc(cr, 500, yBottom - 2, bottomHalf, 30, 0, pi);
    cairo_close_path(cr);
    shadeRound(cr, 500, topHalf, 1.0);
    cairo_new_path(cr);
    // Frosting: a swirl of three tiers narrowing to a peak.
    struct Tier {
        double t_y;
        double t_rx;
        double t_ry;
    };
    // Ellipses narrowing from 330 to 130 wide are drawn from the lowest up, so each smaller one
    // overlaps the one below. A curved peak from x 380 to 620, with its tip at y 150, tops them.
    const Tier tiers[] = {{545, 330, 85}, {455, 270, 80}, {375, 200, 72}, {305, 130, 62}};
    for (const Tier& t : tiers) {
        ellipsePath(cr, 500, t.t_y, t.t_rx, t.t_ry);
        // The gradient's focus sits left of centre and above each ellipse, lighting the swirl from
        // the upper left.
        fillRadial(cr, 430, t.t_y - t.t_ry * 0.6, 10, 500, t.t_y, t.t_rx,
                   {{0, lighter(pal::pink, 0.6)}, {0.6, pal::pink}, {1, darker(pal::pink, 0.3)}});
    }
    cairo_move_to(cr, 500 - 120, 290);
    cairo_curve_to(cr, 470, 230, 520, 200, 500, 150);
    cairo_curve_to(cr, 560, 210, 600, 250, 500 + 120, 300);
    cairo_close_path(cr);
    fillWith(cr, lighter(pal::pink, 0.2));
    // An ellipse of 250 × 130 around y 430 spans y 300 to 560, covering the tiers below the peak.
    sprinkles(cr, rng, 500, 430, 250, 130, 60, 24);
    // The cherry, with radius 62 and centre at y 185, sits over the peak's tip at y 150.
    cherry(cr, 510, 185, 62);
    finish(canvas, path);
}

// Drawn in order: shadow, the frosted outer side on the right, the cut face with its layers and
// crumbs, then the top face over both, and the decorations last.
void cakeSlice(const std::string& path, int size) {
    Canvas canvas(size, size);
    cairo_t* cr = canvas.c_cr;
    designSpace(canvas);
    softShadow(cr, 500, 800, 420, 70, 0.5);
    // A wedge with its tip to the left: the cut face towards the viewer, the rounded back right.
    const double tipX = 110, tipY = 520, frontX = 800, frontY = 560, backX = 860, backY = 380;
    const double h = 300;
    // Outer (frosted) side.
    cairo_move_to(cr, frontX, frontY);
    cairo_curve_to(cr, 860, 520, 880, 440, backX, backY);
    cairo_line_to(cr, backX, backY + h);
    cairo_curve_to(cr, 880, 440 + h, 860, 520 + h, frontX, frontY + h);
    cairo_close_path(cr);
    fillWith(cr, darker(pal::cream, 0.12));
    // Cut face with layers.
    cairo_move_to(cr, tipX, tipY);
    cairo_line_to(cr, frontX, frontY);
    cairo_line_to(cr, frontX, frontY + h);
    cairo_line_to(cr, tipX, tipY + h);
    cairo_close_path(cr);
    cairo_save(cr);
    cairo_clip(cr);
    // The layer heights add up to 334, more than the 300-unit face, so the clip trims the last
    // sponge layer.
    const Rgb layers[] = {pal::cream, pal::sponge, pal::strawberry, pal::sponge,
                          pal::cream, pal::sponge, hex(0xfff0f5),   pal::sponge};
    const double heights[] = {30, 60, 18, 62, 24, 58, 22, 60};
    double y = 0;
    for (int i = 0; i < 8; ++i) {
        cairo_move_to(cr, tipX, tipY + y);
        cairo_line_to(cr, frontX, frontY + y);
        // Each layer is drawn one unit taller than its step, so its lower edge overlaps the next
        // layer and no seam shows between them.
        cairo_line_to(cr, frontX, frontY + y + heights[i] + 1);
        cairo_line_to(cr, tipX, tipY + y + heights[i] + 1);
        cairo_close_path(cr);
        fillWith(cr, layers[i]);
        y += heights[i];
    }
    // Sponge crumbs.
    Rng rng{0x511ce};
    for (int i = 0; i < 160; ++i) {
        // t places a crumb along the face from the tip to the front edge, and d places it down the
        // face; the clip still in force keeps crumbs on the face.
        double t = uniform(rng, 0, 1);
        double d = uniform(rng, 0, h);
        cairo_arc(cr, tipX + (frontX - tipX) * t, tipY + (frontY - tipY) * t + d, uniform(rng, 1.5, 4), 0, 2 * pi);
        setColour(cr, darker(pal::sponge, 0.2), 0.5);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    // Top face with frosting.
    cairo_move_to(cr, tipX, tipY);
    cairo_line_to(cr, frontX, frontY);
    cairo_curve_to(cr, 860, 520, 880, 440, backX, backY);
    cairo_close_path(cr);
    fillLinear(cr, 0, backY, 0, frontY, {{0, darker(pal::cream, 0.05)}, {1, lighter(pal::pink, 0.6)}}, true);
    strokeWith(cr, lighter(pal::pink, 0.3), 6);
    rosette(cr, 700, 470, 60, pal::cream);
    strawberry(cr, 560, 450, 70, -0.3);
    rosette(cr, 420, 500, 45, lighter(pal::pink, 0.4));
    finish(canvas, path);
}

// The roll is a body, then sugar, then the cut face drawn over the body's front end, and toppings
// last.
void rollCake(const std::string& path, int size) {
    Canvas canvas(size, size);
    cairo_t* cr = canvas.c_cr;
    designSpace(canvas);
    softShadow(cr, 560, 790, 420, 70, 0.5);
    const double fx = 370, fy = 540, r = 250;  // the cut face
    const double bx = 690, by = 430;           // centre of the far end
    // Body of the roll.
    cairo_move_to(cr, fx + r * std::cos(-2.0), fy + r * std::sin(-2.0));
    cairo_line_to(cr, bx + r * std::cos(-2.0), by + r * std::sin(-2.0));
    cairo_arc(cr, bx, by, r, -2.0, 1.15);
    cairo_line_to(cr, fx + r * std::cos(1.15), fy + r * std::sin(1.15));
    cairo_close_path(cr);
    fillLinear(cr, fx - 100, fy - 300, fx + 150, fy + 250,
               {{0, lighter(pal::sponge, 0.2)}, {0.5, pal::sponge}, {1, darker(pal::sponge, 0.35)}});
    // Powdered sugar on the top of the roll.
    Rng rng{0x5017};
    // t picks a point along the axis. Angles from −2.4 to −0.5 rad have a negative sine, so the
    // dots lie on the upper side. Radii of 0.9 to 1.0 r keep them on the surface.
    for (int i = 0; i < 420; ++i) {
        double t = uniform(rng, 0, 1);
        double a = uniform(rng, -2.4, -0.5);
        double x = fx + (bx - fx) * t + r * std::cos(a) * uniform(rng, 0.9, 1.0);
        double y = fy + (by - fy) * t + r * std::sin(a) * uniform(rng, 0.9, 1.0);
        cairo_arc(cr, x, y, uniform(rng, 2, 5), 0, 2 * pi);
        setColour(cr, {1, 1, 1}, uniform(rng, 0.5, 0.95));
        cairo_fill(cr);
    }
    // The cut face: sponge disc with a cream spiral.
    cairo_arc(cr, fx, fy, r, 0, 2 * pi);
    fillWith(cr, pal::sponge);
    cairo_arc(cr, fx, fy, r, 0, 2 * pi);
    strokeWith(cr, darker(pal::sponge, 0.35), 10);
    cairo_new_path(cr);
    // Three turns (6π) spiral from radius 12 out to r − 35 = 215. The line is stroked 26 wide in
    // cream, and stroke_preserve keeps it for an 8-wide strawberry line down its middle.
    for (double a = 0; a < 6 * pi; a += 0.05) {
        double rr = 12 + a / (6 * pi) * (r - 35);
        cairo_line_to(cr, fx + rr * std::cos(a), fy + rr * std::sin(a));
    }
    setColour(cr, pal::cream);
    cairo_set_line_width(cr, 26);
    cairo_stroke_preserve(cr);
    setColour(cr, pal::strawberry, 0.75);
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    rosette(cr, 600, 230, 55, pal::cream);
    strawberry(cr, 600, 170, 50, 0.2);
    rosette(cr, 760, 190, 50, pal::cream);
    blueberry(cr, 770, 150, 26);
    finish(canvas, path);
}

// The lower tier is drawn first, so the upper tier covers its top. ry is 0.24 rx, giving 76.8 and
// 50.4. Each tier gets a side, a 30-unit pink ribbon 70 above its bottom, pearls at the bottom and
// the top edge, its top face, and a ring of pearls just inside the top.
void weddingCake(const std::string& path, int size) {
    Canvas canvas(size, size);
    cairo_t* cr = canvas.c_cr;
    designSpace(canvas);
    plate(cr, 500, 860, 400, 75);
    struct TierShape {
        double s_rx;
        double s_top;
        double s_bottom;
        Rgb s_colour;
    };
    const TierShape tiers[] = {{320, 560, 830, hex(0xfff6ee)}, {210, 330, 560, lighter(pal::mint, 0.55)}};
    for (const TierShape& t : tiers) {
        double ry = t.s_rx * 0.24;
        cylinderSide(cr, 500, t.s_rx, ry, t.s_top, t.s_bottom);
        fillWith(cr, t.s_colour, true);
        shadeRound(cr, 500, t.s_rx, 0.9);
        cairo_new_path(cr);
        // A ribbon and rows of pearls.
        double y = t.s_bottom - 70;
        cylinderSide(cr, 500, t.s_rx, ry, y, y + 30);
        fillWith(cr, pal::pink, true);
        shadeRound(cr, 500, t.s_rx, 0.9);
        cairo_new_path(cr);
        pearlRow(cr, 500, t.s_rx, ry, t.s_bottom - 6, 15, pal::cream);
        pearlRow(cr, 500, t.s_rx, ry, t.s_top + 4, 13, pal::cream);
        topEllipse(cr, 500, t.s_top, t.s_rx, ry, t.s_colour);
        pearlRow(cr, 500, t.s_rx * 0.97, ry * 0.97, t.s_top, 13, pal::cream);
    }
    // Piped garlands on the lower tier.
    for (int i = 0; i < 5; ++i) {
        // Five swags, each 0.18π wide, run from 0.9π to 0 around the lower tier at 40 units below
        // its top, using 77 ≈ its ry. Control points 60 units lower make each one hang. A rosette
        // marks each swag's start, so the end at a = 0 has none.
        double a0 = pi * (0.9 - 0.18 * i), a1 = a0 - pi * 0.18;
        double x0 = 500 + 320 * std::cos(a0), x1 = 500 + 320 * std::cos(a1);
        double y0 = 600 + 77 * std::sin(a0), y1 = 600 + 77 * std::sin(a1);
        cairo_move_to(cr, x0, y0);
        cairo_curve_to(cr, x0, y0 + 60, x1, y1 + 60, x1, y1);
        setColour(cr, pal::pink);
        cairo_set_line_width(cr, 10);
        cairo_stroke(cr);
        rosette(cr, x0, y0, 18, pal::pink);
    }
    // A heart on top.
    heartPath(cr, 500, 200, 95);
    {
        fillLinear(cr, 0, 120, 0, 300, {{0, lighter(pal::pink, 0.4)}, {1, pal::strawberry}}, true);
        strokeWith(cr, darker(pal::strawberry, 0.3), 6);
    }
    // A gold stick from the heart's base down to the upper tier's top at y 330.
    cairo_move_to(cr, 500, 290);
    cairo_line_to(cr, 500, 335);
    strokeWith(cr, hex(0xc9a24a), 10);
    rosette(cr, 420, 330, 34, pal::cream);
    rosette(cr, 580, 330, 34, pal::cream);
    finish(canvas, path);
}

// Drawn in order: crust side with flutes, rim, cream filling, berries, mint leaves.
void berryTart(const std::string& path, int size) {
    Canvas canvas(size, size);
    cairo_t* cr = canvas.c_cr;
    designSpace(canvas);
    softShadow(cr, 500, 760, 440, 110, 0.5);
    const double cx = 500, rx = 400, ry = 150, top = 520, bottom = 680;
    // Fluted crust side.
    cylinderSide(cr, cx, rx, ry, top, bottom);
    fillWith(cr, hex(0xe3a45a), true);
    shadeRound(cr, cx, rx, 1.0);
    cairo_new_path(cr);
    cairo_save(cr);
    cylinderSide(cr, cx, rx, ry, top, bottom);
    cairo_clip(cr);
    // Forty flutes at angles 0 to 0.975π, spaced by cos a so they crowd towards the sides. Each
    // runs 5 units past the curved bottom edge, so the clip trims it to the crust.
    for (int i = 0; i < 40; ++i) {
        double a = pi * i / 40.0;
        double x = cx + rx * std::cos(a);
        cairo_move_to(cr, x, top);
        cairo_line_to(cr, x, bottom + ry * std::sin(a) + 5);
    }
    setColour(cr, darker(hex(0xe3a45a), 0.25), 0.7);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    cairo_restore(cr);
    // Crust rim and cream filling.
    topEllipse(cr, cx, top, rx, ry, hex(0xf0b96e));
    // The filling is inset by 34 and 16 units and lowered 6 units, leaving the rim showing around
    // it.
    topEllipse(cr, cx, top + 6, rx - 34, ry - 16, hex(0xfff4d8));
    // Berries heaped on the cream, back to front.
    Rng rng{0xbe11};
    struct Berry {
        double b_x;
        double b_y;
        int b_kind;
    };
    std::vector<Berry> berries;
    // Forty-six berries are spread evenly over a smaller ellipse, scaled by 0.86, each given one
    // of three kinds.
    for (int i = 0; i < 46; ++i) {
        double a = uniform(rng, 0, 2 * pi);
        double r = std::sqrt(uniform(rng, 0, 1)) * 0.86;
        berries.push_back({cx + (rx - 60) * r * std::cos(a), top + (ry - 30) * r * std::sin(a), below(rng, 3)});
    }
    // Sorting by y draws the farther, higher berries first, so the nearer ones overlap them. Each
    // kind is raised by about its size so it sits on the cream.
    std::sort(berries.begin(), berries.end(), [](const Berry& a, const Berry& b) { return a.b_y < b.b_y; });
    for (const Berry& b : berries) {
        if (b.b_kind == 0) {
            blueberry(cr, b.b_x, b.b_y - 10, 30);
        } else if (b.b_kind == 1) {
            raspberry(cr, b.b_x, b.b_y - 18, 40);
        } else {
            // The strawberries' angles are drawn from the generator while drawing, after all
            // positions, so adding berries changes these angles too.
            strawberry(cr, b.b_x, b.b_y - 24, 42, uniform(rng, -0.6, 0.6));
        }
    }
    // Mint leaves on top.
    for (int i = 0; i < 3; ++i) {
        // Leaves at x 460, 510 and 560, alternating between y 470 and 450, turned −0.8, −0.1 and
        // 0.6 rad, each with a darker centre vein.
        double x = cx - 40 + i * 50, y = top - 50 - (i % 2) * 20;
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, -0.8 + i * 0.7);
        ellipsePath(cr, 0, 0, 40, 18);
        fillWith(cr, hex(0x3fae5a));
        cairo_move_to(cr, -36, 0);
        cairo_line_to(cr, 36, 0);
        strokeWith(cr, hex(0x2a7a3e), 3);
        cairo_restore(cr);
    }
    finish(canvas, path);
}

void chocolateDripCake(const std::string& path, int size) {
    Canvas canvas(size, size);
    cairo_t* cr = canvas.c_cr;
    designSpace(canvas);
    Rng rng{0xc40c};
    plate(cr, 500, 860, 400, 75);
    const double cx = 500, rx = 280, ry = 75, top = 360, bottom = 820;
    cylinderSide(cr, cx, rx, ry, top, bottom);
    fillWith(cr, hex(0xf7d9e3), true);
    shadeRound(cr, cx, rx, 1.0);
    cairo_new_path(cr);
    // Sprinkle dots on the side.
    cairo_save(cr);
    cylinderSide(cr, cx, rx, ry, top, bottom);
    cairo_clip(cr);
    // The sprinkle ellipse is 1.1 times wider than the cake and centred low on its side, so the
    // sprinkles spill past both edges and the clip trims them to the side.
    sprinkles(cr, rng, cx, 690, rx * 1.1, 140, 90, 20);
    cairo_restore(cr);
    // The drips come after the side's sprinkles so the chocolate covers them. The generator is
    // then shared by the gold beads, which therefore depend on how many drips were drawn.
    dripBand(cr, rng, cx, rx, ry, top, 40, hex(0x4a2418));
    topEllipse(cr, cx, top, rx, ry, hex(0x5b2d1e));
    // Strawberries and rosettes on top, back to front.
    rosette(cr, 330, 350, 40, pal::cream);
    strawberry(cr, 420, 300, 62, -0.25);
    rosette(cr, 560, 330, 42, pal::cream);
    strawberry(cr, 600, 300, 58, 0.3);
    rosette(cr, 680, 360, 38, pal::cream);
    cherry(cr, 500, 360, 40);
    goldBeads(cr, rng, 20, cx, top, rx * 0.8, rx * 0.8, (ry * 0.7) / (rx * 0.8), 8);
    finish(canvas, path);
}

void sprinkleDonut(const std::string& path, int size) {
    Canvas canvas(size, size);
    cairo_t* cr = canvas.c_cr;
    designSpace(canvas);
    softShadow(cr, 500, 740, 430, 130, 0.5);
    const double cx = 500, cy = 520;
    // Dough: outer torus with the hole cut out.
    ellipsePath(cr, cx, cy + 40, 420, 300);
    ellipsePath(cr, cx, cy + 10, 130, 85);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    fillRadial(cr, cx, cy - 60, 60, cx, cy + 40, 440, {{0, hex(0xf2c27a)}, {0.7, hex(0xd9964a)}, {1, hex(0x9c5f27)}});
    // Glaze with a wavy edge.
    cairo_new_path(cr);
    // A closed wavy outline with 9 and 23 ripples, varying by up to ±6.5 %. Its largest radius,
    // 370 × 1.065 ≈ 394, stays inside the dough's 420.
    for (int i = 0; i <= 360; ++i) {
        double a = i * pi / 180;
        double wobble = 1 + 0.045 * std::sin(a * 9) + 0.02 * std::sin(a * 23);
        cairo_line_to(cr, cx + 370 * wobble * std::cos(a), cy + 5 + 255 * wobble * std::sin(a));
    }
    cairo_close_path(cr);
    // The glaze's hole, 150 × 100, is wider than the dough's hole of 130 × 85, so a rim of bare
    // dough shows around it. Filled with its path kept, the glaze ring also serves as the clip,
    // taken under the same even-odd rule, so sprinkles land only on the glaze.
    ellipsePath(cr, cx, cy + 10, 150, 100);
    fillRadial(cr, cx - 120, cy - 120, 20, cx, cy, 420,
               {{0, lighter(pal::pink, 0.55)}, {0.6, pal::pink}, {1, darker(pal::pink, 0.25)}}, true);
    cairo_save(cr);
    cairo_clip(cr);
    Rng rng{0xd0};
    sprinkles(cr, rng, cx, cy + 5, 350, 240, 230, 34);
    cairo_restore(cr);
    // The rule goes back to winding for the single-shape fills that follow.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // Hole shading.
    ellipsePath(cr, cx, cy + 10, 130, 85);
    const Rgb dough = {0.35, 0.18, 0.08};
    // The hole is darkened from 0.9 alpha at its upper edge, fading out by 60 % of the way down.
    fillLinear(cr, 0, cy - 75, 0, cy + 95, {{0, dough, 0.9}, {0.6, dough, 0.0}});
    // Glaze highlight.
    cairo_new_path(cr);
    // A white arc from 1.1π to 1.45π, on the glaze's upper left, as its sheen.
    ellipseArc(cr, cx, cy, 300, 200, pi * 1.1, pi * 1.45);
    setColour(cr, {1, 1, 1}, 0.55);
    cairo_set_line_width(cr, 22);
    cairo_stroke(cr);
    finish(canvas, path);
}

namespace {

// The disc every round cake is drawn in: the canvas's inscribed circle less a small margin.
constexpr double roundR = 480;

// The full disc, lit from (420, 420): a lighter centre reaches the base colour at 85 % and the rim
// colour at the edge.
void roundBase(cairo_t* cr, Rgb colour, Rgb rim) {
    cairo_arc(cr, 500, 500, roundR, 0, 2 * pi);
    fillRadial(cr, 420, 420, 50, 500, 500, roundR, {{0, lighter(colour, 0.2)}, {0.85, colour}, {1, rim}});
}

// Traced at 721 points. |sin(a × bumps / 2)| repeats every 2π / bumps, so the radius peaks at r
// once per bump and drops by depth between them. With 36 bumps and depth 22 the edge swings
// between 472 and 450 every 10°.
void scallopedRing(cairo_t* cr, double r, int bumps, double depth) {
    cairo_new_path(cr);
    for (int i = 0; i <= 720; ++i) {
        double a = i * pi / 360;
        double rr = r - depth * (1 - std::abs(std::sin(a * bumps / 2.0)));
        cairo_line_to(cr, 500 + rr * std::cos(a), 500 + rr * std::sin(a));
    }
    cairo_close_path(cr);
}

}  // namespace

void strawberryTartTop(const std::string& path, int size) {
    Canvas canvas(size, size);
    cairo_t* cr = canvas.c_cr;
    designSpace(canvas);
    roundBase(cr, hex(0xe8a95e), hex(0xa8652a));
    scallopedRing(cr, roundR - 8, 36, 22);
    fillWith(cr, hex(0xf3c07a));
    cairo_arc(cr, 500, 500, roundR - 70, 0, 2 * pi);
    fillRadial(cr, 500, 500, 0, 500, 500, roundR - 70, {{0, hex(0xfffaf0)}, {1, hex(0xf6e2bd)}});
    // Two rings of strawberry halves pointing outwards, and a rosette heart.
    for (int ring = 0; ring < 2; ++ring) {
        // The outer ring holds 16 halves at radius 325; the inner ring holds 9 at radius 180,
        // offset by half a step.
        int n = ring == 0 ? 16 : 9;
        double r = ring == 0 ? 325 : 180;
        for (int i = 0; i < n; ++i) {
            double a = 2 * pi * (i + 0.5 * ring) / n;
            // The strawberry's tip points along its local +y, and turning by a − π/2 sends it
            // along (cos a, sin a), away from the centre. At a = 0 the tip points right.
            strawberry(cr, 500 + r * std::cos(a), 500 + r * std::sin(a), ring == 0 ? 72 : 64, a - pi / 2);
        }
    }
    rosette(cr, 500, 530, 80, pal::cream);
    strawberry(cr, 500, 480, 60, 0.0);
    finish(canvas, path);
}

void chocolateTorteTop(const std::string& path, int size) {
    Canvas canvas(size, size);
    cairo_t* cr = canvas.c_cr;
    designSpace(canvas);
    roundBase(cr, hex(0x4a2418), hex(0x24100a));
    // A glossy ganache swirl.
    cairo_new_path(cr);
    // Four turns growing from radius 20 to 320, mostly hidden at the centre by the dome drawn
    // later.
    for (double a = 0; a < 8 * pi; a += 0.04) {
        double rr = 20 + a / (8 * pi) * 300;
        cairo_line_to(cr, 500 + rr * std::cos(a), 500 + rr * std::sin(a));
    }
    setColour(cr, hex(0x7a3e26), 0.9);
    cairo_set_line_width(cr, 12);
    cairo_stroke(cr);
    // Cream rosettes with cherries around the edge.
    for (int i = 0; i < 12; ++i) {
        double a = 2 * pi * i / 12;
        double x = 500 + 395 * std::cos(a), y = 500 + 395 * std::sin(a);
        rosette(cr, x, y, 62, pal::cream);
        if (i % 2 == 0) {
            cairo_arc(cr, x, y - 4, 24, 0, 2 * pi);
            fillWith(cr, pal::strawberry);
            cairo_arc(cr, x - 8, y - 12, 7, 0, 2 * pi);
            setColour(cr, {1, 1, 1}, 0.7);
            cairo_fill(cr);
        }
    }
    // A glossy ganache dome in the middle with a strawberry, ringed by gold beads.
    cairo_arc(cr, 500, 500, 150, 0, 2 * pi);
    fillRadial(cr, 450, 450, 10, 500, 500, 150, {{0, hex(0xa0603e)}, {0.5, hex(0x5a2a18)}, {1, hex(0x2e140c)}});
    for (int i = 0; i < 6; ++i) {
        double a = 2 * pi * i / 6 + 0.3;
        rosette(cr, 500 + 95 * std::cos(a), 500 + 95 * std::sin(a), 38, hex(0xf3d9b0));
    }
    strawberry(cr, 500, 500, 70, 0.15);
    Rng rng{0x70e7e};
    // A squash of 1 keeps the beads in a round band from 190 to 300, between the inner rosettes
    // and the outer ring.
    goldBeads(cr, rng, 48, 500, 500, 190, 300, 1.0, 7);
    finish(canvas, path);
}

void birthdayCakeTop(const std::string& path, int size) {
    Canvas canvas(size, size);
    cairo_t* cr = canvas.c_cr;
    designSpace(canvas);
    roundBase(cr, pal::pink, darker(pal::pink, 0.3));
    Rng rng{0xb1b1};
    cairo_save(cr);
    cairo_arc(cr, 500, 500, roundR - 60, 0, 2 * pi);
    cairo_clip(cr);
    sprinkles(cr, rng, 500, 500, roundR - 60, roundR - 60, 260, 30);
    cairo_restore(cr);
    // Piped border of cream pearls.
    for (int i = 0; i < 40; ++i) {
        double a = 2 * pi * i / 40;
        double x = 500 + (roundR - 30) * std::cos(a), y = 500 + (roundR - 30) * std::sin(a);
        cairo_arc(cr, x, y, 26, 0, 2 * pi);
        fillRadial(cr, x - 8, y - 8, 0, x, y, 26, {{0, hex(0xffffff)}, {1, darker(pal::cream, 0.15)}});
    }
    // The tempo written in icing.
    cairo_new_path(cr);
    titleText(cr, "130", Face::SansBold, 500, 470, 460, 220, 1.0, pal::cream, hex(0xffe0ec), darker(pal::pink, 0.45));
    titleText(cr, "BPM", Face::SansBold, 500, 640, 300, 110, 1.0, pal::butter, pal::coral, darker(pal::pink, 0.45));
    // Candles seen from above: coloured rings with a flame.
    const Rgb colours[] = {pal::sky, pal::mint, pal::butter, pal::violet};
    for (int i = 0; i < 4; ++i) {
        // Angles of 1.25π to 2.75π place the four candles on the diagonals, 300 units from the
        // centre. Each flame's base sits 18 units below its ring's centre.
        double a = pi * (1.25 + 0.5 * i);
        double x = 500 + 300 * std::cos(a), y = 500 + 300 * std::sin(a);
        cairo_arc(cr, x, y, 22, 0, 2 * pi);
        fillWith(cr, colours[i]);
        flame(cr, x, y + 18, 60);
    }
    finish(canvas, path);
}

void latticePieTop(const std::string& path, int size) {
    Canvas canvas(size, size);
    cairo_t* cr = canvas.c_cr;
    designSpace(canvas);
    roundBase(cr, hex(0xe0a25a), hex(0x9a5a24));
    // Cherry filling.
    cairo_arc(cr, 500, 500, roundR - 60, 0, 2 * pi);
    fillRadial(cr, 450, 450, 20, 500, 500, roundR - 60, {{0, hex(0xd8304a)}, {1, hex(0x7a0e22)}});
    Rng rng{0x9e};
    // Seventy cherries are spread evenly over a 390-unit disc, each a dark circle with a small
    // pale glint.
    for (int i = 0; i < 70; ++i) {
        double a = uniform(rng, 0, 2 * pi), r = std::sqrt(uniform(rng, 0, 1)) * (roundR - 90);
        double x = 500 + r * std::cos(a), y = 500 + r * std::sin(a);
        cairo_arc(cr, x, y, 26, 0, 2 * pi);
        setColour(cr, hex(0xa8142e));
        cairo_fill(cr);
        cairo_arc(cr, x - 8, y - 8, 7, 0, 2 * pi);
        setColour(cr, {1, 0.8, 0.85}, 0.6);
        cairo_fill(cr);
    }
    // Woven lattice: strips over and under, clipped to the filling.
    cairo_save(cr);
    cairo_arc(cr, 500, 500, roundR - 50, 0, 2 * pi);
    cairo_clip(cr);
    const double w = 64, step = 128;
    // Fills one full-length, 64-wide strip at `pos`, shaded across its width. The clip in force at
    // the call trims it.
    auto strip = [&](bool vertical, double pos) {
        if (vertical) {
            roundedRect(cr, pos - w / 2, 0, w, 1000, 20);
        } else {
            roundedRect(cr, 0, pos - w / 2, 1000, w, 20);
        }
        cairo_pattern_t* sg = vertical ? cairo_pattern_create_linear(pos - w / 2, 0, pos + w / 2, 0)
                                       : cairo_pattern_create_linear(0, pos - w / 2, 0, pos + w / 2);
        addStop(sg, 0, hex(0xc98240));
        addStop(sg, 0.4, hex(0xf4c77e));
        addStop(sg, 1, hex(0xb06c30));
        cairo_set_source(cr, sg);
        cairo_fill(cr);
        cairo_pattern_destroy(sg);
    };
    // Strips lie at 52, 180, …, 948, 128 apart. The horizontals are drawn first and the verticals
    // over all of them.
    for (int i = 0; i < 8; ++i) strip(false, 52 + i * step);
    for (int i = 0; i < 8; ++i) strip(true, 52 + i * step);
    // Weave: horizontal strips pass over the vertical ones at every other crossing.
    for (int i = 0; i < 8; ++i) {
        for (int j = 0; j < 8; ++j) {
            // At crossings where i + j is even, the horizontal strip is drawn again, clipped to a
            // rectangle 4 units wider than the strip, so it lies over the vertical there. The
            // other crossings keep the vertical on top, so each strip alternates over and under.
            if ((i + j) % 2 != 0) continue;
            double y = 52 + i * step, x = 52 + j * step;
            cairo_save(cr);
            cairo_rectangle(cr, x - w / 2 - 2, y - w / 2, w + 4, w);
            cairo_clip(cr);
            strip(false, y);
            cairo_restore(cr);
        }
    }
    cairo_restore(cr);
    // Crimped crust rim.
    cairo_arc(cr, 500, 500, roundR - 30, 0, 2 * pi);
    setColour(cr, hex(0xe8ae66));
    cairo_set_line_width(cr, 60);
    cairo_stroke(cr);
    // Forty-eight short strokes from radius 424 to 474, each slanted by 0.04 rad, make the crimp
    // marks.
    for (int i = 0; i < 48; ++i) {
        double a = 2 * pi * i / 48;
        cairo_move_to(cr, 500 + (roundR - 56) * std::cos(a), 500 + (roundR - 56) * std::sin(a));
        cairo_line_to(cr, 500 + (roundR - 6) * std::cos(a + 0.04), 500 + (roundR - 6) * std::sin(a + 0.04));
    }
    setColour(cr, hex(0xa8682e));
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
    finish(canvas, path);
}

}  // namespace picturegen
