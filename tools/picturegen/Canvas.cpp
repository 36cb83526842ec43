// Drawing surface and shared path, colour and lettering helpers of the picture generator.
#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace picturegen {

namespace {

// Wraps a cairo ARGB32 image surface and its context in Canvas, and supplies helpers that build
// paths (rounded rectangles, ellipses, hearts, stars, fitted text) and paint them with flat
// colours or gradients. Colours travel as straight Rgb triples derived by hex, mix, lighter and
// darker. Path builders only add to the current path; a caller then calls fillWith, strokeWith,
// fillLinear or fillRadial, which consume the path unless preserve is set. titleText builds on
// fittedTextPath, laying down a shadow layer first, then the outline, then the gradient fill.
constexpr double pi = 3.14159265358979323846;

// Besides the face, this resets the context's font options on every call, so text measured by
// fittedTextPath always uses unhinted outlines.
void selectFace(cairo_t* cr, Face face) {
    switch (face) {
        case Face::SansBold:
            cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
            break;
        case Face::SerifBold:
            cairo_select_font_face(cr, "DejaVu Serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
            break;
        case Face::Sans:
            cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
            break;
    }
    // Outlines only, never hinted: the glyph shapes must not depend on the pixel grid.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

}  // namespace

// For example, 0xff8000 gives r = 1.0, g = 128/255 ≈ 0.502 and b = 0.
Rgb hex(std::uint32_t rgb) { return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0}; }

// t is not clamped: t = 0.5 gives the midpoint, and a t outside 0..1 goes past a or b.
Rgb mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

Rgb lighter(Rgb c, double t) { return mix(c, {1.0, 1.0, 1.0}, t); }

Rgb darker(Rgb c, double t) { return mix(c, {0.0, 0.0, 0.0}, t); }

Canvas::Canvas(int width, int height)
    : c_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      c_cr(nullptr),
      c_width(width),
      c_height(height) {
    // A failed create still returns a surface object that must be destroyed. Throwing here, before
    // cairo_create, means the destructor never runs on a half-built Canvas.
    if (cairo_surface_status(c_surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(c_surface);
        throw std::runtime_error("cannot create a " + std::to_string(width) + "x" + std::to_string(height) +
                                 " drawing surface");
    }
    c_cr = cairo_create(c_surface);
    // Round joins and caps are set once here, so every stroke on this canvas inherits them.
    cairo_set_line_join(c_cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(c_cr, CAIRO_LINE_CAP_ROUND);
}

// The context goes before the surface it draws on. Copying is deleted, so each pointer is freed
// exactly once.
Canvas::~Canvas() {
    cairo_destroy(c_cr);
    cairo_surface_destroy(c_surface);
}

void setColour(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void fillWith(cairo_t* cr, Rgb c, bool preserve) {
    setColour(cr, c);
    if (preserve) {
        cairo_fill_preserve(cr);
    } else {
        cairo_fill(cr);
    }
}

// The width is read in the current user space, so any active scale also scales the stroke.
void strokeWith(cairo_t* cr, Rgb c, double width, double alpha) {
    setColour(cr, c, alpha);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void addStop(cairo_pattern_t* pattern, double offset, Rgb c, double alpha) {
    cairo_pattern_add_color_stop_rgba(pattern, offset, c.r, c.g, c.b, alpha);
}

namespace {

// Takes ownership of the pattern and destroys it after the fill; the context keeps its own
// reference for as long as it needs the source. Stops are added in list order.
void fillPattern(cairo_t* cr, cairo_pattern_t* pattern, std::initializer_list<Stop> stops, bool preserve) {
    for (const Stop& stop : stops) addStop(pattern, stop.s_offset, stop.s_colour, stop.s_alpha);
    cairo_set_source(cr, pattern);
    if (preserve) {
        cairo_fill_preserve(cr);
    } else {
        cairo_fill(cr);
    }
    cairo_pattern_destroy(pattern);
}

}  // namespace

void fillLinear(cairo_t* cr, double x0, double y0, double x1, double y1, std::initializer_list<Stop> stops,
                bool preserve) {
    fillPattern(cr, cairo_pattern_create_linear(x0, y0, x1, y1), stops, preserve);
}

void fillRadial(cairo_t* cr, double cx0, double cy0, double r0, double cx1, double cy1, double r1,
                std::initializer_list<Stop> stops, bool preserve) {
    fillPattern(cr, cairo_pattern_create_radial(cx0, cy0, r0, cx1, cy1, r1), stops, preserve);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Clamping keeps corners from overlapping. For example, w = 40, h = 10 and r = 8 give r = 5,
    // so the short ends become semicircles.
    r = std::min({r, w * 0.5, h * 0.5});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -pi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, pi / 2);
    cairo_arc(cr, x + r, y + h - r, r, pi / 2, pi);
    cairo_arc(cr, x + r, y + r, r, pi, 3 * pi / 2);
    cairo_close_path(cr);
}

void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // The unit circle is drawn under a temporary scale. The path keeps the stretched shape after
    // restore, while the caller's transform and line width are left untouched.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * pi);
    cairo_close_path(cr);
    cairo_restore(cr);
}

// Alpha is full at the centre, 0.6 of it at 60% of the radius, and zero at the rim.
void softShadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, alpha);
    cairo_pattern_add_color_stop_rgba(g, 0.6, 0, 0, 0, alpha * 0.6);
    cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, 0, 0, 1, 0, 2 * pi);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
}

void heartPath(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy + 0.95 * s);
    cairo_curve_to(cr, cx - 1.15 * s, cy + 0.1 * s, cx - 1.0 * s, cy - 0.95 * s, cx, cy - 0.4 * s);
    cairo_curve_to(cr, cx + 1.0 * s, cy - 0.95 * s, cx + 1.15 * s, cy + 0.1 * s, cx, cy + 0.95 * s);
    cairo_close_path(cr);
}

// Vertices alternate between outer and inner radius, 2 × points in all. With 5 points the step is
// 36°, and vertex 0 sits at -90°, straight up.
void starPath(cairo_t* cr, double cx, double cy, double r, double ri, int points) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        double a = -pi / 2 + i * pi / points;
        double rr = (i % 2 == 0) ? r : ri;
        cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
    }
    cairo_close_path(cr);
}

// The ink box is measured at font size 100 and scaled by whichever limit is tighter. For example,
// ink 250 × 70 with stretch 1, maxWidth 100 and maxHeight 40 gives min(0.4, 0.571) = 0.4, so font
// size 40.
double fittedTextPath(cairo_t* cr, const std::string& text, Face face, double cx, double cy, double maxWidth,
                      double maxHeight, double stretch) {
    constexpr double reference = 100.0;
    cairo_save(cr);
    selectFace(cr, face);
    cairo_set_font_size(cr, reference);
    cairo_text_extents_t ink;
    cairo_text_extents(cr, text.c_str(), &ink);
    double scale = std::min(maxWidth / (ink.width * stretch), maxHeight / ink.height);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, stretch * scale, scale);
    // Offsets the origin so the ink box, not the baseline, is centred on (cx, cy).
    cairo_move_to(cr, -(ink.x_bearing + ink.width * 0.5), -(ink.y_bearing + ink.height * 0.5));
    cairo_text_path(cr, text.c_str());
    cairo_restore(cr);
    return reference * scale;
}

void titleText(cairo_t* cr, const std::string& text, Face face, double cx, double cy, double maxWidth, double maxHeight,
               double stretch, Rgb top, Rgb bottom, Rgb outline) {
    // The outline and the shadow reach past the glyphs; keep all of it inside the box.
    double line = 0.075 * maxHeight;
    double pad = 2.2 * line;
    double boxW = maxWidth - pad * stretch;
    double boxH = maxHeight - pad;
    double shadow = 0.6 * line;

    // Clears any caller path so that only the shadow glyphs enter the group.
    cairo_new_path(cr);
    fittedTextPath(cr, text, face, cx + shadow * stretch, cy + shadow, boxW, boxH, stretch);
    // The shadow is one flat layer: grouped so the stroke and the fill do not darken each other.
    cairo_push_group(cr);
    setColour(cr, {0.0, 0.0, 0.0});
    cairo_save(cr);
    // Scaling x before setting the width stretches the stroke horizontally, the same way the
    // glyphs are stretched.
    cairo_scale(cr, stretch, 1.0);
    cairo_set_line_width(cr, line);
    cairo_stroke_preserve(cr);
    cairo_restore(cr);
    cairo_fill(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.45);

    fittedTextPath(cr, text, face, cx, cy, boxW, boxH, stretch);
    double x0, y0, x1, y1;
    // The vertical span of the unstroked glyphs sets the gradient ends, so the colour bands follow
    // the letters rather than the box.
    cairo_path_extents(cr, &x0, &y0, &x1, &y1);
    cairo_save(cr);
    cairo_scale(cr, stretch, 1.0);
    cairo_set_line_width(cr, line);
    setColour(cr, outline);
    cairo_stroke_preserve(cr);
    cairo_restore(cr);
    // The top colour brightens until 0.45, then the bottom colour takes over at 0.55, giving a
    // near-sharp split at mid-height. The fill consumes the path.
    fillLinear(cr, 0, y0, 0, y1, {{0, top}, {0.45, lighter(top, 0.25)}, {0.55, bottom}, {1, darker(bottom, 0.15)}});
}

}  // namespace picturegen
