// Dice pictures: flat die faces for the cube's atlas and a group of dice in perspective. A die
// face is drawn once in a unit square and mapped onto each face with an affine matrix.
#include "Dice.h"

#include <cmath>

#include "Canvas.h"
#include "Output.h"

namespace picturegen {

namespace {

constexpr double pi = 3.14159265358979323846;
namespace pal = palette;

// Pip centres of a face showing n (1 to 6) in the unit square.
int pipLayout(int n, double xs[6], double ys[6]) {
    const double lo = 0.27, mid = 0.5, hi = 0.73;
    int k = 0;
    auto put = [&](double x, double y) {
        xs[k] = x;
        ys[k] = y;
        ++k;
    };
    if (n % 2 == 1) put(mid, mid);
    if (n >= 2) {
        put(lo, lo);
        put(hi, hi);
    }
    if (n >= 4) {
        put(hi, lo);
        put(lo, hi);
    }
    if (n == 6) {
        put(lo, mid);
        put(hi, mid);
    }
    return k;
}

struct DieStyle {
    Rgb ds_body;  // face colour
    Rgb ds_rim;   // colour towards the face's rounded edge
    Rgb ds_pip;
    Rgb ds_one;  // the single pip of face 1
};

// A die face in the current user space's unit square: rounded body, soft rim, sunken pips.
// `light` darkens (below 1) or keeps (1) the face, for faces turned from the light.
void dieFace(cairo_t* cr, int n, const DieStyle& style, double light) {
    roundedRect(cr, 0.02, 0.02, 0.96, 0.96, 0.2);
    fillRadial(cr, 0.42, 0.4, 0.05, 0.5, 0.5, 0.72,
               {{0, darker(lighter(style.ds_body, 0.35), 1 - light)},
                {0.65, darker(style.ds_body, 1 - light)},
                {1, darker(style.ds_rim, 1 - light)}});
    double xs[6], ys[6];
    int count = pipLayout(n, xs, ys);
    double r = n == 1 ? 0.13 : 0.085;
    Rgb pip = n == 1 ? style.ds_one : style.ds_pip;
    for (int i = 0; i < count; ++i) {
        // A light lower lip makes the pip read as a hollow.
        cairo_arc(cr, xs[i] + 0.012, ys[i] + 0.014, r, 0, 2 * pi);
        setColour(cr, lighter(darker(style.ds_body, 1 - light), 0.5), 0.9);
        cairo_fill(cr);
        cairo_arc(cr, xs[i], ys[i], r, 0, 2 * pi);
        fillRadial(cr, xs[i] - r * 0.3, ys[i] - r * 0.3, 0, xs[i], ys[i], r,
                   {{0, darker(pip, 0.3 + 0.7 * (1 - light))}, {1, darker(pip, 1 - light)}});
    }
}

const DieStyle creamDie{pal::cream, hex(0xf2d9c0), hex(0x2a1840), pal::strawberry};
const DieStyle pinkDie{pal::pink, darker(pal::pink, 0.18), pal::cream, pal::cream};
const DieStyle mintDie{pal::mint, darker(pal::mint, 0.2), hex(0x2a1840), hex(0x2a1840)};

// One die in perspective: a cube of edge `s` turned by `turn` about the vertical axis, its lowest
// corner at (ox, oy), showing top, left and right on its three visible faces.
void perspectiveDie(cairo_t* cr, double ox, double oy, double s, double turn, const DieStyle& style, int top, int left,
                    int right) {
    // Screen axes of the cube's edges: x and y lie on the ground (flattened to 0.5), z points up.
    double exx = std::cos(turn) * s, exy = std::sin(turn) * s * 0.5;
    double eyx = -std::sin(turn) * s, eyy = std::cos(turn) * s * 0.5;
    double ezy = -s * 0.92;
    softShadow(cr, ox + (exx + eyx) * 0.5, oy - (exy + eyy) * 0.5 + s * 0.06, s * 0.95, s * 0.38, 0.55);
    // Silhouette in the edge colour: the gaps between the rounded faces read as bevels.
    cairo_move_to(cr, ox, oy);
    cairo_line_to(cr, ox + exx, oy - exy);
    cairo_line_to(cr, ox + exx, oy - exy + ezy);
    cairo_line_to(cr, ox + exx + eyx, oy - exy - eyy + ezy);
    cairo_line_to(cr, ox + eyx, oy - eyy + ezy);
    cairo_line_to(cr, ox + eyx, oy - eyy);
    cairo_close_path(cr);
    setColour(cr, darker(style.ds_rim, 0.45));
    cairo_fill(cr);
    struct FaceMap {
        double f_x0, f_y0;  // where the unit square's origin lands
        double f_ux, f_uy;  // image of the unit u axis
        double f_vx, f_vy;  // image of the unit v axis
        int f_n;
        double f_light;
    };
    // The two ground-level front faces hang from the top edge (v runs down); the top face spans
    // the two ground axes from its far corner.
    const FaceMap faces[] = {
        {ox + eyx, oy - eyy + ezy, -eyx, eyy, 0, -ezy, left, 0.82},
        {ox, oy + ezy, exx, -exy, 0, -ezy, right, 0.66},
        {ox + eyx, oy - eyy + ezy, exx, -exy, -eyx, eyy, top, 1.0},
    };
    for (const FaceMap& f : faces) {
        cairo_save(cr);
        cairo_matrix_t m;
        cairo_matrix_init(&m, f.f_ux, f.f_uy, f.f_vx, f.f_vy, f.f_x0, f.f_y0);
        cairo_transform(cr, &m);
        dieFace(cr, f.f_n, style, f.f_light);
        cairo_restore(cr);
    }
}

}  // namespace

void dieFaceAtlas(const std::string& path, int cell) {
    Canvas canvas(3 * cell, 2 * cell);
    cairo_t* cr = canvas.c_cr;
    // Each face has its own pastel rim; the cube tints them all again while it turns.
    const Rgb rims[6] = {pal::pink, pal::butter, pal::mint, pal::sky, pal::coral, lighter(pal::violet, 0.45)};
    const double margin = cell * 0.035;
    for (int i = 0; i < 6; ++i) {
        cairo_save(cr);
        cairo_translate(cr, (i % 3) * cell + margin, (i / 3) * cell + margin);
        cairo_scale(cr, cell - 2 * margin, cell - 2 * margin);
        DieStyle style{pal::cream, mix(pal::cream, rims[i], 0.75), hex(0x2a1840), pal::strawberry};
        dieFace(cr, i + 1, style, 1.0);
        roundedRect(cr, 0.02, 0.02, 0.96, 0.96, 0.2);
        setColour(cr, darker(rims[i], 0.35));
        cairo_set_line_width(cr, 0.018);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    writePng(canvas, path);
}

void diceGroup(const std::string& path) {
    Canvas canvas(856, 612);
    cairo_t* cr = canvas.c_cr;
    // Back to front, so nearer dice overlap farther ones.
    perspectiveDie(cr, 585, 330, 190, 0.35, pinkDie, 1, 3, 5);
    perspectiveDie(cr, 250, 400, 200, 0.95, mintDie, 4, 5, 6);
    perspectiveDie(cr, 470, 560, 215, 0.6, creamDie, 6, 2, 4);
    writePng(canvas, path);
}

}  // namespace picturegen
