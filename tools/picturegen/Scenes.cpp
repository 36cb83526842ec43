// Scene pictures of the production, in its palette: buses and cookies, the robot scroller, the
// dinosaur, the goat with its mask, the nebula and the noise.
#include "Scenes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "Canvas.h"
#include "Noise.h"
#include "Output.h"

namespace picturegen {

namespace {

// Used for full-circle arcs (0 to 2 * pi) and for half-turn angles throughout the scenes.
constexpr double pi = 3.14159265358979323846;
namespace pal = palette;

// Writes every pixel of an opaque canvas from colour(x, y).
void paintPixels(Canvas& canvas, const std::function<Rgb(int, int)>& colour) {
    // The flush finishes cairo's pending drawing before this function writes the buffer directly.
    cairo_surface_flush(canvas.c_surface);
    unsigned char* data = cairo_image_surface_get_data(canvas.c_surface);
    int stride = cairo_image_surface_get_stride(canvas.c_surface);
    // Clamps to [0, 1], then scales to 0..255 and rounds: 0.5 gives 128 and any negative value
    // gives 0.
    auto byte = [](double v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5); };
    for (int y = 0; y < canvas.c_height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < canvas.c_width; ++x) {
            Rgb c = colour(x, y);
            // The alpha byte is 0xff, so every pixel is opaque. Premultiplied colour then equals
            // straight colour and can be packed directly into the word.
            row[x] = 0xff000000u | (byte(c.r) << 16) | (byte(c.g) << 8) | byte(c.b);
        }
    }
    // Tells cairo the buffer changed behind its back. Without this, drawing done later with cairo
    // (the stars of the nebula) might not combine with these pixels.
    cairo_surface_mark_dirty(canvas.c_surface);
}

// A curved limb: a thick stroke along the Bezier curve, drawn in the line colour and then
// narrower in its own colour, so it reads as an outlined tube.
void tube(cairo_t* cr, const double (&curve)[8], double width, Rgb colour, Rgb line) {
    // The first pass strokes the full width in the line colour. The second strokes 80 % of the
    // width in the limb colour, leaving 10 % of the width as outline on each side; a width of 78
    // leaves about 7.8 units per side. The curve is rebuilt for each pass.
    for (int pass = 0; pass < 2; ++pass) {
        cairo_move_to(cr, curve[0], curve[1]);
        cairo_curve_to(cr, curve[2], curve[3], curve[4], curve[5], curve[6], curve[7]);
        strokeWith(cr, pass == 0 ? line : colour, pass == 0 ? width : width * 0.8);
    }
}

// The matrix is restored after the path is built. cairo keeps paths in device space, so the
// ellipse stays rotated when it is filled later.
void rotatedEllipse(cairo_t* cr, double cx, double cy, double rx, double ry, double angle) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    ellipsePath(cr, 0, 0, rx, ry);
    cairo_restore(cr);
}

// ---- buses ----

// A side view of a bus in a unit box: x from 0 to 1 with the front at 1, y from 0 (roof) to
// about 0.5 (where the wheels touch the road).
void busSide(cairo_t* cr, Rgb body, Rgb trim, bool passengers) {
    const Rgb outline = pal::night;
    // The roof box starts above y 0 and is mostly hidden behind the body drawn next.
    roundedRect(cr, 0.30, -0.03, 0.3, 0.05, 0.02);
    fillWith(cr, darker(body, 0.3));
    roundedRect(cr, 0.0, 0.0, 1.0, 0.43, 0.07);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 0.43);
    addStop(g, 0, lighter(body, 0.3));
    addStop(g, 0.5, body);
    addStop(g, 1, darker(body, 0.25));
    cairo_set_source(cr, g);
    // cairo holds its own reference once the gradient is the source, so releasing it here does not
    // end its use by the fill below.
    cairo_pattern_destroy(g);
    cairo_save(cr);
    // fill_preserve keeps the body path so the clip can reuse it. The trim stripe at y 0.28 to
    // 0.33 is cut to the rounded corners, and save/restore lifts the clip again afterwards.
    cairo_fill_preserve(cr);
    cairo_clip(cr);
    cairo_rectangle(cr, 0, 0.28, 1, 0.05);
    fillWith(cr, trim);
    cairo_restore(cr);
    // The body path is rebuilt because the clip used it up.
    roundedRect(cr, 0.0, 0.0, 1.0, 0.43, 0.07);
    strokeWith(cr, outline, 0.01);
    // Side windows, the door and the windscreen.
    for (int i = 0; i < 5; ++i) {
        // Five windows spaced 0.15 apart starting at 0.05. The last one ends at 0.05 + 0.6 + 0.12
        // = 0.77, just short of the door at 0.79.
        double x = 0.05 + i * 0.15;
        roundedRect(cr, x, 0.06, 0.12, 0.15, 0.025);
        fillLinear(cr, 0, 0.06, 0, 0.21, {{0, lighter(pal::sky, 0.55)}, {1, pal::sky}}, true);
        strokeWith(cr, outline, 0.008);
        if (passengers) {
            // Cupcakes riding the bus.
            const Rgb tops[5] = {pal::pink, pal::mint, pal::butter, pal::coral, pal::pink};
            // Centres the cupcake in the 0.12-wide window: the cup sits at 0.17 to 0.21, the top
            // at 0.155 and the cherry at 0.12.
            double cx = x + 0.06;
            cairo_move_to(cr, cx - 0.03, 0.17);
            cairo_line_to(cr, cx + 0.03, 0.17);
            cairo_line_to(cr, cx + 0.022, 0.21);
            cairo_line_to(cr, cx - 0.022, 0.21);
            cairo_close_path(cr);
            fillWith(cr, pal::cream);
            ellipsePath(cr, cx, 0.155, 0.038, 0.03);
            fillWith(cr, tops[i]);
            cairo_arc(cr, cx, 0.12, 0.012, 0, 2 * pi);
            fillWith(cr, pal::strawberry);
        }
        // The diagonal glint is drawn after the passenger, so it lies over the cupcake like glass.
        cairo_move_to(cr, x + 0.02, 0.19);
        cairo_line_to(cr, x + 0.07, 0.08);
        strokeWith(cr, {1, 1, 1}, 0.012, 0.45);
    }
    // The door spans 0.79 to 0.85. The line at 0.82 is its middle and splits it into two leaves.
    roundedRect(cr, 0.79, 0.06, 0.06, 0.33, 0.015);
    fillWith(cr, darker(body, 0.35), true);
    strokeWith(cr, outline, 0.008);
    cairo_move_to(cr, 0.82, 0.07);
    cairo_line_to(cr, 0.82, 0.38);
    strokeWith(cr, outline, 0.005);
    // The windscreen spans 0.87 to 0.985, which stays inside the body's right end at 1.0.
    roundedRect(cr, 0.87, 0.06, 0.115, 0.19, 0.03);
    fillWith(cr, lighter(pal::sky, 0.3), true);
    strokeWith(cr, outline, 0.008);
    // Lights and bumper.
    cairo_arc(cr, 0.975, 0.33, 0.022, 0, 2 * pi);
    fillWith(cr, pal::butter, true);
    strokeWith(cr, outline, 0.006);
    roundedRect(cr, 0.003, 0.29, 0.022, 0.06, 0.008);
    fillWith(cr, pal::strawberry);
    roundedRect(cr, 0.93, 0.385, 0.08, 0.035, 0.015);
    fillWith(cr, hex(0xb8b4c8), true);
    strokeWith(cr, outline, 0.006);
    // Wheels under their arches.
    for (double wx : {0.2, 0.76}) {
        // From pi to 2 * pi the arc runs over the top of the circle, because cairo's y axis points
        // down. Closing it along the diameter gives the arch. The wheels are centred on the body's
        // bottom edge at 0.43, and their radius of 0.075 reaches 0.505, which is the road level
        // given in the unit-box comment above.
        cairo_arc(cr, wx, 0.43, 0.095, pi, 2 * pi);
        cairo_close_path(cr);
        fillWith(cr, darker(body, 0.6));
        cairo_arc(cr, wx, 0.43, 0.075, 0, 2 * pi);
        fillWith(cr, hex(0x1c1626));
        cairo_arc(cr, wx, 0.43, 0.037, 0, 2 * pi);
        fillWith(cr, pal::cream);
        cairo_arc(cr, wx, 0.43, 0.012, 0, 2 * pi);
        fillWith(cr, trim);
    }
}

// Draws a bus with its box's left end at x, its roof at y, `width` long, facing right or left.
void placeBus(cairo_t* cr, double x, double y, double width, bool facingRight, Rgb body, Rgb trim, bool passengers) {
    // Uses the same scale on both axes, so the bus is about half as tall as it is long.
    cairo_save(cr);
    if (facingRight) {
        cairo_translate(cr, x, y);
        cairo_scale(cr, width, width);
    } else {
        // The negative x scale mirrors the bus. Translating to the right end first makes the
        // mirrored 0..1 box still cover x to x + width.
        cairo_translate(cr, x + width, y);
        cairo_scale(cr, -width, width);
    }
    busSide(cr, body, trim, passengers);
    cairo_restore(cr);
}

// ---- cookies ----

void cookieBase(cairo_t* cr, Rgb dough) {
    // Fills the current path with a top-to-bottom gradient over the unit radius, then outlines it
    // in a darker dough colour.
    fillLinear(cr, 0, -1, 0, 1, {{0, lighter(dough, 0.15)}, {1, darker(dough, 0.2)}}, true);
    strokeWith(cr, darker(dough, 0.45), 0.03);
}

// Dough colours shared by the cookies; only the bus cookie uses gingerbread.
const Rgb gingerbread = hex(0xc27a3e);
const Rgb shortbread = hex(0xe8b872);

// Cookies are drawn in a unit space centred on the cookie, radius about 1.
void busCookie(cairo_t* cr, Rng&) {
    // The body and both wheels go into one path as separate sub-paths, so one fill and one outline
    // cover all three. new_sub_path keeps cairo from drawing a line from the rectangle to the
    // first arc.
    roundedRect(cr, -1.0, -0.55, 2.0, 0.9, 0.16);
    cairo_new_sub_path(cr);
    cairo_arc(cr, -0.55, 0.35, 0.26, 0, 2 * pi);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0.55, 0.35, 0.26, 0, 2 * pi);
    cookieBase(cr, gingerbread);
    // Discards whatever path is left, so the decoration starts from an empty path.
    cairo_new_path(cr);
    roundedRect(cr, -0.9, -0.46, 1.8, 0.72, 0.1);
    strokeWith(cr, pal::cream, 0.05);
    for (int i = 0; i < 4; ++i) {
        roundedRect(cr, -0.78 + i * 0.38, -0.36, 0.28, 0.26, 0.05);
        fillWith(cr, lighter(pal::sky, 0.2), true);
        strokeWith(cr, pal::cream, 0.04);
    }
    for (double wx : {-0.55, 0.55}) {
        cairo_arc(cr, wx, 0.35, 0.16, 0, 2 * pi);
        strokeWith(cr, pal::cream, 0.05);
        cairo_arc(cr, wx, 0.35, 0.05, 0, 2 * pi);
        fillWith(cr, pal::pink);
    }
    cairo_move_to(cr, -0.85, 0.08);
    cairo_line_to(cr, 0.85, 0.08);
    strokeWith(cr, pal::pink, 0.06);
}

void chipCookie(cairo_t* cr, Rng& rng) {
    cairo_new_path(cr);
    // Uses 61 points, because i = 60 returns to the starting angle. The radius wobbles between
    // about 0.89 and 1.01 (0.95 ± 0.06).
    for (int i = 0; i <= 60; ++i) {
        double a = i * 2 * pi / 60;
        double r = 0.95 + 0.04 * std::sin(a * 7) + 0.02 * std::sin(a * 13);
        cairo_line_to(cr, r * std::cos(a), r * std::sin(a));
    }
    cairo_close_path(cr);
    cookieBase(cr, shortbread);
    for (int i = 0; i < 22; ++i) {
        // Taking the square root of a uniform value spreads the chips evenly over the disc's area
        // rather than bunching them at the centre. A radius of at most 0.75 keeps every chip on
        // the cookie.
        double a = uniform(rng, 0, 2 * pi), r = std::sqrt(uniform(rng, 0, 1)) * 0.75;
        double x = r * std::cos(a), y = r * std::sin(a), s = uniform(rng, 0.06, 0.11);
        // A dark chip, then a smaller, lighter spot offset up and to the left as its highlight.
        rotatedEllipse(cr, x, y, s, s * 0.8, uniform(rng, 0, pi));
        fillWith(cr, hex(0x4a2418));
        cairo_arc(cr, x - s * 0.3, y - s * 0.3, s * 0.25, 0, 2 * pi);
        fillWith(cr, hex(0x8a5a40));
    }
}

void starCookie(cairo_t* cr, Rng& rng) {
    starPath(cr, 0, 0.05, 1.05, 0.52);
    cookieBase(cr, shortbread);
    starPath(cr, 0, 0.05, 0.88, 0.43);
    fillWith(cr, pal::butter, true);
    strokeWith(cr, pal::cream, 0.05);
    cairo_save(cr);
    // The clip star (0.85, 0.41) is a little smaller than the icing star (0.88, 0.43). Sprinkles
    // scattered over the ±0.8 square are cut off inside the icing, and the save/restore removes
    // the clip afterwards.
    starPath(cr, 0, 0.05, 0.85, 0.41);
    cairo_clip(cr);
    const Rgb colours[] = {pal::pink, pal::mint, pal::sky, pal::cream};
    for (int i = 0; i < 40; ++i) {
        double x = uniform(rng, -0.8, 0.8), y = uniform(rng, -0.8, 0.8), a = uniform(rng, 0, pi);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + 0.08 * std::cos(a), y + 0.08 * std::sin(a));
        strokeWith(cr, colours[i % 4], 0.035);
    }
    cairo_restore(cr);
}

void heartCookie(cairo_t* cr, Rng&) {
    heartPath(cr, 0, 0, 1.05);
    cookieBase(cr, shortbread);
    heartPath(cr, 0, 0, 0.86);
    fillWith(cr, pal::pink);
    for (int i = 0; i < 36; ++i) {
        double t = i / 36.0;
        // Points along the heart's outline, sampled from its two curves.
        double u = t < 0.5 ? t * 2 : (t - 0.5) * 2;
        double side = t < 0.5 ? -1 : 1;
        double bx = (1 - u) * (1 - u) * (1 - u) * 0 + 3 * (1 - u) * (1 - u) * u * 1.15 + 3 * (1 - u) * u * u * 1.0 +
                    u * u * u * 0;
        double by = (1 - u) * (1 - u) * (1 - u) * 0.95 + 3 * (1 - u) * (1 - u) * u * 0.1 + 3 * (1 - u) * u * u * -0.95 +
                    u * u * u * -0.4;
        cairo_arc(cr, side * bx * 0.86, by * 0.86, 0.045, 0, 2 * pi);
        fillWith(cr, pal::cream);
    }
    // A tilted white ellipse at 60 % opacity, placed as a shine on the upper left lobe.
    rotatedEllipse(cr, -0.38, -0.38, 0.16, 0.08, -0.6);
    setColour(cr, {1, 1, 1}, 0.6);
    cairo_fill(cr);
}

void diceCookie(cairo_t* cr, Rng&) {
    roundedRect(cr, -0.9, -0.9, 1.8, 1.8, 0.3);
    cookieBase(cr, shortbread);
    roundedRect(cr, -0.78, -0.78, 1.56, 1.56, 0.24);
    fillWith(cr, pal::cream);
    // The five-pip face. Only the centre pip has x == 0, so it alone is drawn in strawberry.
    const double pips[5][2] = {{-0.42, -0.42}, {0.42, -0.42}, {0, 0}, {-0.42, 0.42}, {0.42, 0.42}};
    for (const auto& p : pips) {
        cairo_arc(cr, p[0], p[1], 0.16, 0, 2 * pi);
        fillWith(cr, p[0] == 0 ? pal::strawberry : pal::violet);
    }
}

void macaronStack(cairo_t* cr, Rng&) {
    const Rgb colours[3] = {pal::mint, pal::butter, pal::pink};
    for (int i = 0; i < 3; ++i) {
        // Three macarons stacked 0.52 apart, at y 0.55, 0.03 and -0.49, with the middle one nudged
        // right. Each is drawn from the bottom up: shell shadow, lower shell, filling, dome,
        // highlight.
        double y = 0.55 - i * 0.52, x = (i == 1) ? 0.1 : -0.05;
        Rgb c = colours[i];
        ellipsePath(cr, x, y + 0.12, 0.8, 0.2);
        fillWith(cr, darker(c, 0.2));
        roundedRect(cr, x - 0.82, y - 0.02, 1.64, 0.16, 0.08);
        fillWith(cr, lighter(c, 0.15));
        roundedRect(cr, x - 0.74, y - 0.07, 1.48, 0.1, 0.05);
        fillWith(cr, pal::cream);
        ellipsePath(cr, x, y - 0.12, 0.8, 0.24);
        fillLinear(cr, 0, y - 0.36, 0, y, {{0, lighter(c, 0.35)}, {1, darker(c, 0.1)}});
        ellipsePath(cr, x - 0.25, y - 0.22, 0.22, 0.06);
        setColour(cr, {1, 1, 1}, 0.5);
        cairo_fill(cr);
    }
}

// ---- the dinosaur and the goat: figures made of overlapping parts ----

using Part = std::function<void(cairo_t*)>;

// Strokes every part's outline first, then fills them all: the outline is that of the union.
void figure(cairo_t* cr, const std::vector<Part>& parts, Rgb fill, Rgb line, double width) {
    // Every outline is stroked before anything is filled. The fills then cover the inner half of
    // each stroke and any outline lying inside another part, so only the outer edge of the union
    // remains. A width of 16 leaves 8 units showing. Because each part is called twice, it must
    // only build a path.
    for (const Part& part : parts) {
        part(cr);
        strokeWith(cr, line, width);
    }
    for (const Part& part : parts) {
        part(cr);
        fillWith(cr, fill);
    }
}

// Coordinates are in a 1024-unit design square. The horns must stay last, because goat() reaches
// them through parts.back().
std::vector<Part> goatParts() {
    return {
        [](cairo_t* cr) { ellipsePath(cr, 585, 520, 245, 135); },           // body
        [](cairo_t* cr) { rotatedEllipse(cr, 385, 400, 72, 140, -0.55); },  // neck
        [](cairo_t* cr) { rotatedEllipse(cr, 285, 305, 100, 64, 0.45); },   // head
        [](cairo_t* cr) { rotatedEllipse(cr, 215, 345, 58, 44, 0.3); },     // snout
        [](cairo_t* cr) { rotatedEllipse(cr, 370, 285, 62, 22, 0.55); },    // ear
        [](cairo_t* cr) {                                                   // beard
            cairo_move_to(cr, 195, 375);
            cairo_curve_to(cr, 205, 420, 215, 450, 232, 470);
            cairo_curve_to(cr, 250, 440, 255, 400, 250, 372);
            cairo_close_path(cr);
        },
        [](cairo_t* cr) { rotatedEllipse(cr, 818, 430, 40, 18, -0.9); },  // tail
        [](cairo_t* cr) { roundedRect(cr, 405, 560, 48, 240, 22); },      // legs
        [](cairo_t* cr) { roundedRect(cr, 475, 575, 48, 228, 22); },
        [](cairo_t* cr) { roundedRect(cr, 660, 560, 52, 240, 22); },
        [](cairo_t* cr) { roundedRect(cr, 735, 570, 52, 232, 22); },
        [](cairo_t* cr) {  // horns
            cairo_move_to(cr, 285, 258);
            cairo_curve_to(cr, 300, 180, 400, 150, 470, 205);
            cairo_curve_to(cr, 445, 200, 400, 200, 335, 262);
            cairo_close_path(cr);
        },
    };
}

// goat and goatMask share this width, so the mask's edge matches the drawn outline.
constexpr double goatOutline = 9;

}  // namespace

// Six cookies in a 3 x 2 grid. Index i gives column i % 3 and row i / 3, and the cookie and ground
// arrays are matched by the same index.
void cookieGrid(const std::string& path, int width) {
    const int height = width * 5 / 8;
    Canvas canvas(width, height);
    cairo_t* cr = canvas.c_cr;
    cairo_rectangle(cr, 0, 0, width, height);
    fillWith(cr, pal::night);
    using Cookie = void (*)(cairo_t*, Rng&);
    const Cookie cookies[6] = {busCookie, chipCookie, starCookie, heartCookie, diceCookie, macaronStack};
    const Rgb grounds[6] = {pal::mint, pal::pink, pal::sky, pal::butter, pal::coral, lighter(pal::violet, 0.35)};
    const double cellW = width / 3.0, cellH = height / 2.0;
    // The gutter is 0.8 % of the width: 10.24 px at 1280.
    const double gutter = width * 0.008;
    // One generator serves the cookies in order. Changing how many values one cookie draws changes
    // every cookie after it.
    Rng rng{0xc00c1e};
    for (int i = 0; i < 6; ++i) {
        double x0 = (i % 3) * cellW, y0 = (i / 3) * cellH;
        cairo_save(cr);
        roundedRect(cr, x0 + gutter, y0 + gutter, cellW - 2 * gutter, cellH - 2 * gutter, cellH * 0.06);
        // clip_preserve keeps the rounded cell path for the radial fill. The clip confines the
        // dots, the shadow and the cookie to the cell until the restore.
        cairo_clip_preserve(cr);
        fillRadial(cr, x0 + cellW * 0.5, y0 + cellH * 0.45, cellH * 0.1, x0 + cellW * 0.5, y0 + cellH * 0.5,
                   cellW * 0.75, {{0, lighter(grounds[i], 0.35)}, {1, darker(grounds[i], 0.25)}});
        // Polka dots on the ground.
        for (int row = 0; row < 9; ++row) {
            for (int col = 0; col < 10; ++col) {
                // Odd rows shift by half a spacing. Ten columns at cellW / 9 and nine rows at
                // cellH / 8 run past the cell on purpose and are clipped.
                double x = x0 + (col + 0.5 * (row % 2)) * cellW / 9, y = y0 + row * cellH / 8;
                cairo_arc(cr, x, y, cellH * 0.018, 0, 2 * pi);
                setColour(cr, {1, 1, 1}, 0.22);
                cairo_fill(cr);
            }
        }
        // The cookie's unit radius becomes 0.34 of the cell height, so a cookie of radius 1 spans
        // 68 % of the cell height.
        double cx = x0 + cellW * 0.5, cy = y0 + cellH * 0.5, r = cellH * 0.34;
        softShadow(cr, cx + r * 0.06, cy + r * 0.85, r * 1.05, r * 0.28, 0.45);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, r, r);
        cookies[i](cr, rng);
        cairo_restore(cr);
        // The border is stroked after the restore, so the clip does not halve the stroke at the
        // cell edge.
        roundedRect(cr, x0 + gutter, y0 + gutter, cellW - 2 * gutter, cellH - 2 * gutter, cellH * 0.06);
        strokeWith(cr, pal::cream, gutter * 0.6, 0.8);
    }
    writeJpeg(canvas, path, 92);
}

void busPattern(const std::string& path, int size) {
    Canvas canvas(size, size);
    cairo_t* cr = canvas.c_cr;
    cairo_rectangle(cr, 0, 0, size, size);
    fillWith(cr, pal::night);
    const double s = size;
    // Everything is drawn at its place and at its copies one tile away, so the pattern wraps.
    auto tiled = [&](const std::function<void(double, double)>& draw) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) draw(dx * s, dy * s);
        }
    };
    // Random values are drawn in a fixed order: first confetti, then stars. Adding a draw before
    // the stars changes all of the stars.
    Rng rng{0xb0505};
    const Rgb confetti[] = {pal::pink, pal::butter, pal::mint, pal::sky, pal::coral, pal::cream};
    for (int i = 0; i < 160; ++i) {
        double x = uniform(rng, 0, s), y = uniform(rng, 0, s), r = uniform(rng, 0.004, 0.011) * s;
        Rgb c = confetti[below(rng, 6)];
        double alpha = uniform(rng, 0.5, 1.0);
        tiled([&](double ox, double oy) {
            cairo_arc(cr, x + ox, y + oy, r, 0, 2 * pi);
            setColour(cr, c, alpha);
            cairo_fill(cr);
        });
    }
    for (int i = 0; i < 40; ++i) {
        double x = uniform(rng, 0, s), y = uniform(rng, 0, s), r = uniform(rng, 0.012, 0.022) * s;
        Rgb c = confetti[below(rng, 6)];
        tiled([&](double ox, double oy) {
            starPath(cr, x + ox, y + oy, r, r * 0.4);
            setColour(cr, c);
            cairo_fill(cr);
        });
    }
    const Rgb bodies[] = {pal::pink, pal::butter, pal::mint, pal::sky, pal::coral, hex(0xb98cff)};
    const Rgb trims[] = {pal::cream, pal::coral, pal::violet, pal::butter, pal::cream, pal::mint};
    const int rows = 4, perRow = 3;
    // Three bus slots per row, with each bus filling 78 % of its slot: about 266 px at size 1024.
    const double busWidth = s / perRow * 0.78;
    for (int row = 0; row < rows; ++row) {
        // Even rows face right and odd rows face left.
        bool right = row % 2 == 0;
        for (int k = 0; k < perRow; ++k) {
            // Each row shifts by half a slot more than the row above; row 3 moves 1.5 slots. Buses
            // pushed past the right edge come back on the left through tiled.
            double x = (k + 0.5 * row + 0.08) * s / perRow;
            double y = (row + 0.2) * s / rows;
            // The colour index is (3 * row + 2 * k) % 6: row 0 gets colours 0, 2 and 4, and row 1
            // gets 3, 5 and 1.
            int c = (row * perRow + k * 2) % 6;
            tiled([&](double ox, double oy) {
                placeBus(cr, x + ox, y + oy, busWidth, right, bodies[c], trims[c], false);
            });
        }
    }
    writeJpeg(canvas, path, 92);
}

void busCutout(const std::string& path, int width) {
    const int height = width * 2 / 3;
    Canvas canvas(width, height);
    cairo_t* cr = canvas.c_cr;
    // The bus takes 86 % of the width and, being about half as tall as long, is centred
    // vertically. At width 1200: busWidth 1032, x 84, and y (800 - 516) / 2 = 142.
    const double busWidth = width * 0.86;
    const double x = (width - busWidth) * 0.5;
    const double y = (height - busWidth * 0.5) * 0.5;
    placeBus(cr, x, y, busWidth, true, pal::strawberry, pal::cream, true);
    // Destination sign over the front windows.
    roundedRect(cr, x + busWidth * 0.6, y + busWidth * 0.012, busWidth * 0.22, busWidth * 0.04, busWidth * 0.008);
    fillWith(cr, pal::night);
    titleText(cr, "BRIMVALE 130", Face::SansBold, x + busWidth * 0.71, y + busWidth * 0.032, busWidth * 0.2,
              busWidth * 0.04, 1.0, pal::butter, pal::coral, pal::night);
    writePng(canvas, path);
}

void robotScroller(const std::string& path, int width) {
    const int height = width * 2;
    Canvas canvas(width, height);
    cairo_t* cr = canvas.c_cr;
    // Design space: 1024 x 2048.
    cairo_scale(cr, width / 1024.0, height / 2048.0);
    // Evening sky over the bakery.
    cairo_rectangle(cr, 0, 0, 1024, 2048);
    fillLinear(cr, 0, 0, 0, 2048, {{0, pal::night}, {0.45, pal::violet}, {0.8, hex(0x8a3a78)}, {1, hex(0xc8566e)}});
    Rng rng{0x5c011};
    for (int i = 0; i < 260; ++i) {
        // Stars only fill the top 1500 units. Their alpha is multiplied by 1 - y / 1800, so at y =
        // 1500 only about 17 % of the drawn opacity is left.
        double x = uniform(rng, 0, 1024), y = uniform(rng, 0, 1500);
        double r = uniform(rng, 1.2, 3.6);
        cairo_arc(cr, x, y, r, 0, 2 * pi);
        setColour(cr, pal::cream, uniform(rng, 0.25, 0.9) * (1 - y / 1800));
        cairo_fill(cr);
    }
    // Neon sign at the top.
    roundedRect(cr, 120, 110, 784, 250, 40);
    fillWith(cr, hex(0x140a26), true);
    strokeWith(cr, pal::pink, 10);
    roundedRect(cr, 140, 130, 744, 210, 30);
    strokeWith(cr, pal::mint, 4, 0.8);
    titleText(cr, "BRIMVALE", Face::SansBold, 512, 205, 640, 120, 1.0, pal::butter, pal::pink, pal::night);
    titleText(cr, "NIGHT BAKERY", Face::SansBold, 512, 292, 520, 70, 1.0, pal::mint, pal::sky, pal::night);
    // Floor tiles.
    for (int row = 0; row < 5; ++row) {
        for (int col = 0; col < 12; ++col) {
            double y0 = 1880 + row * 36, x0 = col * 96;
            cairo_rectangle(cr, x0, y0, 96, 36);
            fillWith(cr, (col + row) % 2 == 0 ? hex(0xf1d9e6) : hex(0x6a3a70));
        }
    }
    // The shadow is drawn on the floor before the legs, so the feet stand on it.
    softShadow(cr, 512, 1890, 330, 50, 0.6);
    const Rgb metal = hex(0x8fd8e8);
    const Rgb metalDark = darker(metal, 0.35);
    const Rgb line = pal::night;
    // Legs and feet.
    for (double lx : {400.0, 624.0}) {
        roundedRect(cr, lx - 45, 1600, 90, 240, 30);
        fillWith(cr, metalDark, true);
        strokeWith(cr, line, 8);
        roundedRect(cr, lx - 85, 1820, 170, 70, 35);
        fillWith(cr, pal::coral, true);
        strokeWith(cr, line, 8);
    }
    // Right arm raised with a whisk (drawn before the body).
    tube(cr, {760, 1120, 860, 1080, 900, 980, 880, 880}, 78, metalDark, line);
    for (int i = -2; i <= 2; ++i) {
        cairo_move_to(cr, 880, 840);
        // Five wires fan out from the whisk's tip at 880, 840 and narrow again towards 610, giving
        // the whisk its balloon shape.
        cairo_curve_to(cr, 880 + i * 40, 760, 880 + i * 30, 640, 880 + i * 6, 610);
        strokeWith(cr, hex(0xd8d8e8), 8);
    }
    cairo_arc(cr, 880, 860, 46, 0, 2 * pi);
    fillWith(cr, metal, true);
    strokeWith(cr, line, 8);
    roundedRect(cr, 866, 780, 28, 80, 12);
    fillWith(cr, pal::pink, true);
    strokeWith(cr, line, 6);
    // Left arm holding a cupcake.
    tube(cr, {260, 1120, 180, 1200, 170, 1320, 220, 1420}, 78, metalDark, line);
    // Body with the chest panel.
    roundedRect(cr, 250, 1000, 524, 640, 90);
    fillLinear(cr, 250, 0, 774, 0, {{0, darker(metal, 0.15)}, {0.35, lighter(metal, 0.35)}, {1, darker(metal, 0.3)}},
               true);
    strokeWith(cr, line, 10);
    roundedRect(cr, 320, 1200, 384, 360, 50);
    fillWith(cr, hex(0x2a1a44), true);
    strokeWith(cr, line, 8);
    // Apron stripe and buttons.
    for (int i = 0; i < 3; ++i) {
        cairo_arc(cr, 400, 1280 + i * 90, 26, 0, 2 * pi);
        fillWith(cr, i == 0 ? pal::butter : (i == 1 ? pal::mint : pal::sky), true);
        strokeWith(cr, line, 6);
    }
    for (int i = 0; i < 5; ++i) {
        roundedRect(cr, 470, 1470 - i * 26, 80, 14, 7);
        fillWith(cr, i < 3 ? pal::mint : hex(0x4a3a64));
    }
    // The glowing heart.
    cairo_save(cr);
    cairo_translate(cr, 638, 1388);
    cairo_pattern_t* glow = cairo_pattern_create_radial(0, 0, 0, 0, 0, 130);
    addStop(glow, 0, pal::pink, 0.9);
    addStop(glow, 1, pal::pink, 0.0);
    cairo_set_source(cr, glow);
    cairo_arc(cr, 0, 0, 130, 0, 2 * pi);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    // The heart path is built in the translated space. cairo keeps it in device space, so after
    // the restore the fill below still lands at 638, 1388, above the glow.
    heartPath(cr, 0, 0, 62);
    cairo_restore(cr);
    fillRadial(cr, 625, 1370, 5, 638, 1388, 70,
               {{0, hex(0xffffff)}, {0.5, lighter(pal::pink, 0.4)}, {1, pal::strawberry}});
    // Cupcake in the left hand.
    cairo_move_to(cr, 150, 1400);
    cairo_line_to(cr, 290, 1400);
    cairo_line_to(cr, 270, 1480);
    cairo_line_to(cr, 170, 1480);
    cairo_close_path(cr);
    fillWith(cr, pal::sky, true);
    strokeWith(cr, line, 6);
    ellipsePath(cr, 220, 1385, 85, 40);
    fillWith(cr, pal::pink, true);
    strokeWith(cr, line, 6);
    ellipsePath(cr, 220, 1350, 55, 30);
    fillWith(cr, lighter(pal::pink, 0.3), true);
    strokeWith(cr, line, 6);
    cairo_arc(cr, 225, 1310, 20, 0, 2 * pi);
    fillWith(cr, pal::strawberry, true);
    strokeWith(cr, line, 5);
    cairo_arc(cr, 250, 1480, 34, 0, 2 * pi);
    fillWith(cr, metal, true);
    strokeWith(cr, line, 8);
    // Neck and bow tie.
    roundedRect(cr, 440, 920, 144, 100, 20);
    fillWith(cr, metalDark, true);
    strokeWith(cr, line, 8);
    cairo_move_to(cr, 512, 1010);
    cairo_line_to(cr, 430, 970);
    cairo_line_to(cr, 430, 1060);
    cairo_close_path(cr);
    cairo_move_to(cr, 512, 1010);
    cairo_line_to(cr, 594, 970);
    cairo_line_to(cr, 594, 1060);
    cairo_close_path(cr);
    fillWith(cr, pal::pink, true);
    strokeWith(cr, line, 7);
    cairo_arc(cr, 512, 1012, 22, 0, 2 * pi);
    fillWith(cr, pal::strawberry, true);
    strokeWith(cr, line, 6);
    // The head, tilted so that both eyes sit on their marks.
    const double eyeLx = 362.9, eyeLy = 772.0, eyeRx = 642.6, eyeRy = 783.0;
    // The angle of the line between the two eye marks: atan2(11, 279.7), about 0.039 rad or 2.25
    // degrees.
    const double tilt = std::atan2(eyeRy - eyeLy, eyeRx - eyeLx);
    cairo_save(cr);
    // The head's origin is the midpoint between the eyes, so the head, its ears and its hat are
    // all drawn around that point.
    cairo_translate(cr, (eyeLx + eyeRx) * 0.5, (eyeLy + eyeRy) * 0.5);
    cairo_rotate(cr, tilt);
    // Ears, head, chef's hat.
    for (double ex : {-265.0, 265.0}) {
        roundedRect(cr, ex - 30, -40, 60, 110, 20);
        fillWith(cr, pal::coral, true);
        strokeWith(cr, line, 8);
    }
    roundedRect(cr, -245, -150, 490, 330, 90);
    fillLinear(cr, -245, 0, 245, 0, {{0, darker(metal, 0.1)}, {0.35, lighter(metal, 0.4)}, {1, darker(metal, 0.25)}},
               true);
    strokeWith(cr, line, 10);
    roundedRect(cr, -200, -130, 400, 62, 24);
    fillWith(cr, pal::cream, true);
    strokeWith(cr, line, 8);
    const double puffs[5][3] = {{-150, -230, 95}, {-60, -300, 110}, {60, -300, 110}, {150, -230, 95}, {0, -360, 90}};
    // The hat's puffs are all outlined first and filled second, which leaves one outline around
    // their union, as figure does.
    for (const auto& p : puffs) {
        cairo_arc(cr, p[0], p[1], p[2], 0, 2 * pi);
        strokeWith(cr, line, 10);
    }
    for (const auto& p : puffs) {
        cairo_arc(cr, p[0], p[1], p[2], 0, 2 * pi);
        fillWith(cr, pal::cream);
    }
    // The hat band is drawn after the puffs, so it covers their lower edges.
    roundedRect(cr, -200, -200, 400, 95, 20);
    fillWith(cr, pal::cream, true);
    strokeWith(cr, line, 8);
    // Glowing eyes exactly on their marks.
    for (double ex : {-(eyeRx - eyeLx) * 0.5 / std::cos(tilt), (eyeRx - eyeLx) * 0.5 / std::cos(tilt)}) {
        cairo_arc(cr, ex, 0, 78, 0, 2 * pi);
        fillWith(cr, hex(0x1a1030), true);
        strokeWith(cr, line, 8);
        // The glow fades from white through butter to fully transparent coral at radius 62, inside
        // the dark socket of radius 78.
        cairo_pattern_t* eg = cairo_pattern_create_radial(ex, 0, 0, ex, 0, 62);
        addStop(eg, 0, hex(0xffffff));
        addStop(eg, 0.45, pal::butter);
        addStop(eg, 1, pal::coral, 0.0);
        cairo_set_source(cr, eg);
        cairo_arc(cr, ex, 0, 62, 0, 2 * pi);
        cairo_fill(cr);
        cairo_pattern_destroy(eg);
    }
    // Cheeks and smile.
    for (double ex : {-190.0, 190.0}) {
        ellipsePath(cr, ex, 85, 34, 20);
        setColour(cr, pal::pink, 0.7);
        cairo_fill(cr);
    }
    // Going from 0.3 to pi - 0.3 runs under the centre, because y points down, so the arc curves
    // as a smile.
    cairo_arc(cr, 0, 40, 70, 0.3, pi - 0.3);
    strokeWith(cr, line, 12);
    cairo_restore(cr);
    writeJpeg(canvas, path, 92);
}

void dinosaur(const std::string& path, int width) {
    const int height = width * 2 / 3;
    Canvas canvas(width, height);
    cairo_t* cr = canvas.c_cr;
    // The figure is drawn in a 1200 x 800 design space. The translate that follows is applied
    // after the scale, so it is 30 design units.
    cairo_scale(cr, width / 1200.0, height / 800.0);
    // The figure sits a little lower so the hat keeps clear of the top edge.
    cairo_translate(cr, 0, 30);
    const Rgb skin = hex(0x5fd38a);
    const Rgb skinDark = darker(skin, 0.3);
    const Rgb line = pal::night;
    // Back plates behind the body.
    const double plates[7][3] = {{300, 330, 50}, {380, 280, 62}, {470, 255, 70}, {565, 262, 66},
                                 {650, 295, 58}, {725, 345, 46}, {240, 390, 40}};
    // The plates are drawn before the body parts, so the body covers their bases.
    for (const auto& p : plates) {
        cairo_move_to(cr, p[0] - p[2] * 0.8, p[1] + p[2] * 0.9);
        cairo_line_to(cr, p[0], p[1] - p[2]);
        cairo_line_to(cr, p[0] + p[2] * 0.8, p[1] + p[2] * 0.9);
        cairo_close_path(cr);
        fillWith(cr, pal::pink, true);
        strokeWith(cr, line, 8);
    }
    std::vector<Part> parts = {
        [](cairo_t* c) { ellipsePath(c, 500, 450, 260, 170); },  // body
        [](cairo_t* c) {                                         // tail
            cairo_move_to(c, 300, 400);
            cairo_curve_to(c, 200, 430, 120, 500, 60, 470);
            cairo_curve_to(c, 100, 560, 230, 570, 320, 540);
            cairo_close_path(c);
        },
        [](cairo_t* c) { rotatedEllipse(c, 760, 330, 80, 150, 0.45); },  // neck
        [](cairo_t* c) { rotatedEllipse(c, 880, 215, 150, 95, -0.1); },  // head
        [](cairo_t* c) { roundedRect(c, 360, 540, 95, 190, 40); },       // legs
        [](cairo_t* c) { roundedRect(c, 570, 540, 95, 190, 40); },
        [](cairo_t* c) { rotatedEllipse(c, 780, 440, 26, 60, -0.7); },  // arm
    };
    // A width of 16 leaves an 8-unit outline around the union of body, tail, neck, head, legs and
    // arm.
    figure(cr, parts, skin, line, 16);
    // Belly and toes.
    ellipsePath(cr, 560, 530, 170, 70);
    fillWith(cr, hex(0xfff0c8));
    for (double lx : {407.0, 617.0}) {
        for (int t = -1; t <= 1; ++t) {
            cairo_arc(cr, lx + t * 26, 722, 13, 0, 2 * pi);
            fillWith(cr, pal::cream, true);
            strokeWith(cr, line, 5);
        }
    }
    // Spots.
    const double spots[5][3] = {{420, 380, 30}, {500, 340, 22}, {610, 380, 26}, {350, 460, 18}, {760, 300, 20}};
    for (const auto& s : spots) {
        ellipsePath(cr, s[0], s[1], s[2], s[2] * 0.75);
        fillWith(cr, skinDark);
    }
    // Face: eye, smile, nostril, cheek.
    cairo_arc(cr, 890, 180, 40, 0, 2 * pi);
    fillWith(cr, {1, 1, 1}, true);
    strokeWith(cr, line, 7);
    cairo_arc(cr, 902, 182, 22, 0, 2 * pi);
    fillWith(cr, line);
    cairo_arc(cr, 910, 172, 8, 0, 2 * pi);
    fillWith(cr, {1, 1, 1});
    // An arc between 0.45 and 1.25 rad lies below and right of its centre, drawn as the mouth
    // line.
    cairo_arc(cr, 900, 200, 80, 0.45, 1.25);
    strokeWith(cr, line, 9);
    cairo_arc(cr, 1010, 200, 9, 0, 2 * pi);
    fillWith(cr, line);
    ellipsePath(cr, 860, 255, 28, 15);
    setColour(cr, pal::pink, 0.7);
    cairo_fill(cr);
    // Party hat.
    cairo_move_to(cr, 810, 140);
    cairo_line_to(cr, 905, 20);
    cairo_line_to(cr, 940, 140);
    cairo_close_path(cr);
    fillWith(cr, pal::butter, true);
    strokeWith(cr, line, 8);
    // The hat triangle is built a second time, now as a clip, so the stripes stay inside the hat.
    // The restore removes the clip before the pompom is drawn.
    cairo_save(cr);
    cairo_move_to(cr, 810, 140);
    cairo_line_to(cr, 905, 20);
    cairo_line_to(cr, 940, 140);
    cairo_close_path(cr);
    cairo_clip(cr);
    for (int i = 0; i < 4; ++i) {
        cairo_move_to(cr, 780, 60 + i * 34);
        cairo_line_to(cr, 960, 20 + i * 34);
        strokeWith(cr, pal::sky, 12);
    }
    cairo_restore(cr);
    cairo_arc(cr, 905, 22, 20, 0, 2 * pi);
    fillWith(cr, pal::pink, true);
    strokeWith(cr, line, 6);
    writePng(canvas, path);
}

void goat(const std::string& path, int size) {
    Canvas canvas(size, size);
    cairo_t* cr = canvas.c_cr;
    cairo_rectangle(cr, 0, 0, size, size);
    // An opaque background, because this picture is written as a JPEG with no alpha.
    fillWith(cr, pal::night);
    cairo_scale(cr, size / 1024.0, size / 1024.0);
    const Rgb fur = hex(0xf4ece2);
    const std::vector<Part> parts = goatParts();
    figure(cr, parts, fur, hex(0x8a7a86), goatOutline);
    // Shading: a soft darkening towards the belly and the legs, over the figure as a whole.
    cairo_push_group(cr);
    for (const Part& part : parts) {
        part(cr);
        fillWith(cr, {1, 1, 1});
    }
    cairo_pattern_t* silhouette = cairo_pop_group(cr);
    // The shade runs from y 180 to 820 in design units. It stays clear down to 55 %, at about y
    // 532, then darkens up to alpha 0.45 at y 820.
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, 180, 0, 820);
    cairo_pattern_add_color_stop_rgba(shade, 0, 1, 1, 1, 0.0);
    cairo_pattern_add_color_stop_rgba(shade, 0.55, 0.55, 0.45, 0.5, 0.0);
    cairo_pattern_add_color_stop_rgba(shade, 1, 0.45, 0.35, 0.45, 0.45);
    cairo_set_source(cr, shade);
    cairo_mask(cr, silhouette);
    cairo_pattern_destroy(shade);
    cairo_pattern_destroy(silhouette);
    // Brown patches on the body.
    cairo_save(cr);
    // The clip ellipse is a little smaller than the body (240 x 130 against 245 x 135), so the
    // patches stop short of the outline.
    ellipsePath(cr, 585, 520, 240, 130);
    cairo_clip(cr);
    rotatedEllipse(cr, 640, 470, 110, 70, 0.3);
    fillWith(cr, hex(0xc08a5a));
    rotatedEllipse(cr, 780, 560, 70, 90, -0.2);
    fillWith(cr, hex(0xc08a5a));
    cairo_restore(cr);
    // Horns with growth rings.
    parts.back()(cr);
    fillLinear(cr, 285, 0, 470, 0, {{0, hex(0xd8c6a8)}, {1, hex(0x8a7050)}});
    cairo_save(cr);
    parts.back()(cr);
    cairo_clip(cr);
    for (int i = 1; i < 6; ++i) {
        double t = i / 6.0;
        // Five rings at t = 1/6 to 5/6 along the horn, each a short slanted stroke that the clip
        // trims to the horn's shape.
        double x = 300 + 150 * t, y = 230 - 60 * std::sin(t * pi * 0.9);
        cairo_move_to(cr, x - 14, y - 26);
        cairo_line_to(cr, x + 14, y + 26);
        strokeWith(cr, hex(0x7a6040), 4);
    }
    cairo_restore(cr);
    // Hooves.
    for (double hx : {429.0, 499.0, 686.0, 761.0}) {
        roundedRect(cr, hx - 28, 772, 56, 34, 12);
        fillWith(cr, hex(0x6a5060));
    }
    // Eye with the horizontal pupil, nose and mouth.
    ellipsePath(cr, 290, 290, 20, 16);
    fillWith(cr, pal::butter, true);
    strokeWith(cr, hex(0x5a4a50), 4);
    roundedRect(cr, 276, 286, 28, 8, 4);
    fillWith(cr, hex(0x4a3040));
    ellipsePath(cr, 172, 335, 10, 7);
    fillWith(cr, hex(0x8a6a70));
    cairo_move_to(cr, 175, 365);
    cairo_curve_to(cr, 190, 378, 210, 378, 225, 368);
    strokeWith(cr, hex(0x8a6a70), 5);
    writeJpeg(canvas, path, 92);
}

void goatMask(const std::string& path, int size) {
    Canvas canvas(size, size);
    cairo_t* cr = canvas.c_cr;
    cairo_rectangle(cr, 0, 0, size, size);
    fillWith(cr, {0, 0, 0});
    cairo_scale(cr, size / 1024.0, size / 1024.0);
    // Using white for both line and fill, at the same outline width, makes the mask cover the
    // goat's full outlined silhouette.
    figure(cr, goatParts(), {1, 1, 1}, {1, 1, 1}, goatOutline);
    writeGreyJpeg(canvas, path, 95);
}

void nebula(const std::string& path, int width) {
    const int height = width * 5 / 8;
    Canvas canvas(width, height);
    // x spans 0 to 4 units and y 0 to 2.5 across the picture. A period of 64 is far larger, so the
    // noise never visibly repeats.
    const double scale = 4.0 / width;
    const Rgb deep = hex(0x05040c);
    const Rgb gasA = hex(0x6a1f8a);
    const Rgb gasB = hex(0xd0407a);
    const Rgb gasC = hex(0x1f7a9a);
    paintPixels(canvas, [&](int px, int py) {
        double x = px * scale, y = py * scale;
        // Domain warp for filaments.
        double wx = fractalNoise(x + 3.1, y + 1.7, 64, 4, 11);
        double wy = fractalNoise(x + 8.3, y + 2.9, 64, 4, 12);
        double d = fractalNoise(x + 1.6 * wx, y + 1.6 * wy, 64, 6, 13);
        double hue = fractalNoise(x * 0.5 + 4, y * 0.5 + 9, 64, 3, 14);
        // The core is brightest near the middle, where the demo zooms in.
        double dx = (px - width * 0.5) / (width * 0.5), dy = (py - height * 0.5) / (height * 0.5);
        // A Gaussian falloff from 1 at the centre. At the left or right edge (dx = 1, dy = 0) it
        // is exp(-2.08), about 0.125.
        double core = std::exp(-(dx * dx * 1.3 + dy * dy * 1.8) * 1.6);
        // Maps noise of about [-1, 1] to a density in [0, 1]. The power of 2.2 thins the faint
        // gas, and the factor runs from 0.35 at the edges to 1.25 at the centre.
        double density = std::clamp(0.5 + 0.9 * d, 0.0, 1.0);
        density = std::pow(density, 2.2) * (0.35 + 0.9 * core);
        // Positive hue leans towards gasB and negative hue towards gasC. The mix is complete once
        // |hue| reaches 1 / 2.2, about 0.45.
        Rgb gas = hue > 0 ? mix(gasA, gasB, std::min(1.0, hue * 2.2)) : mix(gasA, gasC, std::min(1.0, -hue * 2.2));
        Rgb c = mix(deep, gas, std::min(1.0, density * 1.4));
        // The cubic glow only brightens dense gas. It can push channels above 1, which paintPixels
        // clamps.
        double glow = std::pow(density, 3.0) * 0.8;
        return Rgb{c.r + glow * 0.9, c.g + glow * 0.6, c.b + glow * 0.8};
    });
    cairo_t* cr = canvas.c_cr;
    // The stars are drawn with cairo over the pixels written above. This relies on paintPixels
    // having marked the surface dirty.
    Rng rng{0x2eb1a};
    for (int i = 0; i < 900; ++i) {
        double x = uniform(rng, 0, width), y = uniform(rng, 0, height);
        // Sizes scale with the width against 1280, so the look stays the same at other widths.
        double r = uniform(rng, 0.4, 1.3) * width / 1280.0;
        cairo_arc(cr, x, y, r, 0, 2 * pi);
        setColour(cr, i % 5 == 0 ? lighter(pal::sky, 0.5) : pal::cream, uniform(rng, 0.3, 1.0));
        cairo_fill(cr);
    }
    for (int i = 0; i < 14; ++i) {
        // Fourteen bright stars, each with a radial glow and a cross of spikes 2.5 r long.
        double x = uniform(rng, 0, width), y = uniform(rng, 0, height);
        double r = uniform(rng, 6, 16) * width / 1280.0;
        cairo_pattern_t* g = cairo_pattern_create_radial(x, y, 0, x, y, r * 2.5);
        addStop(g, 0, {1, 1, 1}, 0.9);
        addStop(g, 0.2, pal::cream, 0.35);
        addStop(g, 1, pal::sky, 0.0);
        cairo_set_source(cr, g);
        cairo_arc(cr, x, y, r * 2.5, 0, 2 * pi);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        cairo_move_to(cr, x - r * 2.5, y);
        cairo_line_to(cr, x + r * 2.5, y);
        cairo_move_to(cr, x, y - r * 2.5);
        cairo_line_to(cr, x, y + r * 2.5);
        strokeWith(cr, {1, 1, 1}, 1.2 * width / 1280.0, 0.5);
    }
    writeJpeg(canvas, path, 92);
}

void noiseTexture(const std::string& path, int size) {
    Canvas canvas(size, size);
    // The noise period equals the number of cells, so x = 8 at the right edge matches x = 0 and
    // the texture tiles.
    const double cells = 8.0;
    Rng rng{0x4516};
    std::vector<double> grain(static_cast<std::size_t>(size) * size);
    // All grain is drawn before painting, so the values do not depend on the order in which pixels
    // are visited.
    for (double& g : grain) g = uniform(rng, -1, 1);
    paintPixels(canvas, [&](int px, int py) {
        double x = px * cells / size, y = py * cells / size;
        double n = fractalNoise(x, y, static_cast<int>(cells), 6, 21);
        double r = fractalNoise(x, y, static_cast<int>(cells), 3, 22);
        double b = fractalNoise(x, y, static_cast<int>(cells), 3, 23);
        // The value is centred on 0.5. The per-pixel grain adds at most ±0.06, and paintPixels
        // clamps anything outside [0, 1].
        double v = 0.5 + 0.55 * n + 0.06 * grain[static_cast<std::size_t>(py) * size + px];
        // Separate low-octave fields tint the red and blue channels by up to ±0.12 each, against a
        // neutral green.
        return Rgb{v + 0.12 * r, v, v + 0.12 * b};
    });
    writeJpeg(canvas, path, 92);
}

}  // namespace picturegen
