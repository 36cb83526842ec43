// Drawing surface of the picture generator: a cairo ARGB image plus the small path and colour
// helpers that every picture shares, so the set keeps one look.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <initializer_list>
#include <string>

namespace picturegen {

// A straight (not premultiplied) colour, components in 0..1.
struct Rgb {
    double r;
    double g;
    double b;
};

// The production's palette: every picture draws from these so the set reads as one.
namespace palette {
inline constexpr Rgb night{0.106, 0.063, 0.188};  // deep plum backgrounds
inline constexpr Rgb violet{0.243, 0.129, 0.388};
inline constexpr Rgb pink{1.0, 0.373, 0.635};
inline constexpr Rgb coral{1.0, 0.478, 0.349};
inline constexpr Rgb butter{1.0, 0.827, 0.361};
inline constexpr Rgb mint{0.310, 0.878, 0.714};
inline constexpr Rgb sky{0.337, 0.706, 1.0};
inline constexpr Rgb cream{1.0, 0.953, 0.863};
inline constexpr Rgb chocolate{0.353, 0.196, 0.133};
inline constexpr Rgb strawberry{0.910, 0.204, 0.306};
inline constexpr Rgb sponge{0.965, 0.808, 0.576};
}  // namespace palette

// An RGB colour from 0xRRGGBB.
Rgb hex(std::uint32_t rgb);
// c moved towards white by t (0 = c, 1 = white).
Rgb lighter(Rgb c, double t);
// c moved towards black by t (0 = c, 1 = black).
Rgb darker(Rgb c, double t);
// The straight mix (1 - t) * a + t * b.
Rgb mix(Rgb a, Rgb b, double t);

// One ARGB32 image surface with its cairo context; starts fully transparent.
struct Canvas {
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_surface_t* c_surface;
    cairo_t* c_cr;
    int c_width;   // pixels
    int c_height;  // pixels
};

// Sets the source colour with an opacity.
void setColour(cairo_t* cr, Rgb c, double alpha = 1.0);
// Fills the current path in one colour; keeps the path when preserve is set.
void fillWith(cairo_t* cr, Rgb c, bool preserve = false);
// Strokes the current path in one colour, `width` user units wide.
void strokeWith(cairo_t* cr, Rgb c, double width, double alpha = 1.0);
// Adds a colour stop to a gradient.
void addStop(cairo_pattern_t* pattern, double offset, Rgb c, double alpha = 1.0);

// One colour stop of a gradient fill: offset 0..1 along the gradient.
struct Stop {
    double s_offset;
    Rgb s_colour;
    double s_alpha = 1.0;
};
// Fills the current path with a linear gradient from (x0, y0) to (x1, y1).
void fillLinear(cairo_t* cr, double x0, double y0, double x1, double y1, std::initializer_list<Stop> stops,
                bool preserve = false);
// Fills the current path with a radial gradient between the two circles.
void fillRadial(cairo_t* cr, double cx0, double cy0, double r0, double cx1, double cy1, double r1,
                std::initializer_list<Stop> stops, bool preserve = false);
// Adds a closed rounded rectangle to the path; r is the corner radius in user units.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// Adds a closed ellipse to the path.
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);
// Fills an ellipse with a soft radial shadow (opaque centre fading to nothing at the rim).
void softShadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha);
// A heart path of half-width about s centred on (cx, cy), its point down at cy + 0.95 s.
void heartPath(cairo_t* cr, double cx, double cy, double s);
// A five-pointed star path of outer radius r, inner radius ri, first point straight up.
void starPath(cairo_t* cr, double cx, double cy, double r, double ri, int points = 5);

// Text styles: bold sans lettering or serif.
enum class Face { SansBold, SerifBold, Sans };

// Adds `text` to the path, centred on (cx, cy), scaled so that it is at most maxWidth wide and
// maxHeight tall (ink box), with its glyphs widened by `stretch` (1 = natural proportions).
// Returns the font size used.
double fittedTextPath(cairo_t* cr, const std::string& text, Face face, double cx, double cy, double maxWidth,
                      double maxHeight, double stretch = 1.0);

// Lettering the way the production draws titles: a drop shadow, a dark outline and a vertical
// two-colour fill, all centred on (cx, cy) inside the given box.
void titleText(cairo_t* cr, const std::string& text, Face face, double cx, double cy, double maxWidth, double maxHeight,
               double stretch, Rgb top, Rgb bottom, Rgb outline);

}  // namespace picturegen
