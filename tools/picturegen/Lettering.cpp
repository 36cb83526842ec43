// Lettered pictures. The words are this production's own; the sizes follow how the demo cuts
// and stretches each band on screen.
#include "Lettering.h"

#include <cmath>

#include "Canvas.h"
#include "Noise.h"
#include "Output.h"

namespace picturegen {

namespace {

constexpr double pi = 3.14159265358979323846;
namespace pal = palette;

struct Line {
    const char* l_text;
    Rgb l_top;
    Rgb l_bottom;
};

// The stacked caption bands settle at a half width of 1.32 * w frame units for the band's
// width factor w, and a half height of 0.16875; the frame is 2 units wide.
constexpr double captionSettledHalfWidth = 1.32;
constexpr double captionSettledHalfHeight = 0.16875;

}  // namespace

void fanClubBands(const std::string& path, int width) {
    const int height = width * 5 / 8;
    Canvas canvas(width, height);
    cairo_t* cr = canvas.c_cr;
    const double band = height / 8.0;
    // Shown first as 0, 0+3, 0+3+4, 0+3+4+5, and at last 2, 1, 3, 4, 5 from the top down.
    const Line lines[8] = {
        {"BRIMVALE FAN CLUB", pal::pink, pal::coral}, {"OF BRIMVALE", pal::butter, pal::coral},
        {"THE FAN CLUB", pal::pink, pal::coral},      {"PRESENTS", pal::cream, pal::sky},
        {"CAKES, DICE", pal::butter, pal::coral},     {"AND ONE GOAT", pal::mint, pal::sky},
        {"EST. AT BEAT ZERO", pal::cream, pal::mint}, {"NO CAKE WAS HARMED", pal::cream, pal::pink},
    };
    // The band's visible part is 52 to 60 % of the width; keep the lettering inside the smaller.
    const double textWidth = width * 0.50;
    for (int k = 0; k < 8; ++k) {
        titleText(cr, lines[k].l_text, Face::SansBold, width * 0.5, band * (k + 0.5), textWidth, band * 0.86, 1.0,
                  lines[k].l_top, lines[k].l_bottom, pal::night);
    }
    writePng(canvas, path);
}

void captionBands(const std::string& path, int size) {
    Canvas canvas(size, size);
    cairo_t* cr = canvas.c_cr;
    const double band = size / 8.0;
    // Width factor of each band as the caption strips stack them.
    const double widthFactor[8] = {1.7, 1.25, 2.0, 2.0, 0.9, 2.0, 1.6, 1.4};
    const Line lines[8] = {
        {"A DEMO", pal::cream, pal::butter},
        {"ABOUT CAKE", pal::pink, pal::coral},
        {"AND DICE", pal::mint, pal::sky},
        {"AND A GOAT", pal::butter, pal::coral},
        {"130 BEATS A MINUTE", pal::cream, pal::pink},
        {"BAKED", pal::pink, pal::coral},
        {"FRESH IN", pal::cream, pal::butter},
        {"BRIMVALE", pal::mint, pal::sky},
    };
    for (int k = 0; k < 8; ++k) {
        double halfWidth = captionSettledHalfWidth * widthFactor[k];
        double visible = 1.0 / halfWidth;  // fraction of the band's width inside the frame
        // On screen a band of texture aspect 8:1 becomes (2 * halfWidth) : (2 * settled half height).
        double screenStretch = (halfWidth / captionSettledHalfHeight) / (size / band);
        titleText(cr, lines[k].l_text, Face::SerifBold, size * 0.5, band * (k + 0.5), size * visible * 0.9, band * 0.84,
                  1.0 / screenStretch, lines[k].l_top, lines[k].l_bottom, pal::night);
    }
    writePng(canvas, path);
}

void titleLogo(const std::string& path, int width) {
    const int height = width * 3 / 4;
    Canvas canvas(width, height);
    cairo_t* cr = canvas.c_cr;
    const double cx = width * 0.5, cy = height * 0.47;
    // A soft glow behind the word, fading out well inside the allowed area.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, width * 0.36, height * 0.27);
    cairo_pattern_t* glow = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    addStop(glow, 0, pal::violet, 0.85);
    addStop(glow, 0.6, pal::violet, 0.4);
    addStop(glow, 1, pal::violet, 0.0);
    cairo_set_source(cr, glow);
    cairo_arc(cr, 0, 0, 1, 0, 2 * pi);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    cairo_restore(cr);
    // Sparkles around the word.
    Rng rng{0xb41e};
    for (int i = 0; i < 26; ++i) {
        double a = uniform(rng, 0, 2 * pi);
        double r = uniform(rng, 0.75, 1.0);
        double x = cx + std::cos(a) * width * 0.33 * r;
        double y = cy + std::sin(a) * height * 0.24 * r;
        double s = uniform(rng, 6, 22) * width / 1536.0;
        starPath(cr, x, y, s, s * 0.3, 4);
        setColour(cr, i % 3 == 0 ? pal::butter : pal::cream, uniform(rng, 0.6, 1.0));
        cairo_fill(cr);
    }
    titleText(cr, "BRIMVALE", Face::SansBold, cx, cy, width * 0.66, height * 0.26, 1.0, pal::butter, pal::pink,
              pal::night);
    titleText(cr, "SEVEN PARTS - 130 BEATS A MINUTE", Face::SansBold, cx, cy + height * 0.17, width * 0.5,
              height * 0.06, 1.0, pal::cream, pal::mint, pal::night);
    writePng(canvas, path);
}

}  // namespace picturegen
