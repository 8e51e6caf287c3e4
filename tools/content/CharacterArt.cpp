/*
 * Draws a portrait and an icon for each row of a constant table of looks, and one drop-shaped note
 * picture, all from plain Cairo shapes. CharacterPictures only lists paths, sizes and lambdas;
 * nothing is drawn until a lambda is called, which then paints a Canvas of its own and returns its
 * pixels. Portrait and Icon share Head, and Portrait and the note share Mark; both helpers scale
 * their shapes from a radius. Painting runs from back to front, so the order of the calls decides
 * what covers what.
 */
#include "tools/content/CharacterArt.h"

#include "tools/content/Canvas.h"

#include <cmath>
#include <string>

namespace Tools::Content {

namespace {

// The id and form together make the picture's path, so the pair must be unique: one id may appear
// twice with different forms. The form "dream" also closes the eyes.
struct Look {
    const char* id;
    const char* form;
    Rgb hair, clothes, sky;
    // 0 short hair, 1 long hair, 2 twin tails, 3 hood
    int style;
    // the mark on the chest: 0 star, 1 leaf, 2 moon, 3 sun, 4 wave, 5 drop, 6 eye
    int mark;
};

// The picture lambdas keep references to these rows, so the table has to live as long as the
// program does.
constexpr Look Looks[] = {
    {"daziv_initial", "default", {0.35, 0.25, 0.45}, {0.55, 0.6, 0.85}, {0.16, 0.18, 0.36}, 0, 0},
    {"daziv_arcadia", "default", {0.85, 0.55, 0.3}, {0.3, 0.55, 0.5}, {0.12, 0.26, 0.3}, 1, 4},
    {"daziv_garden", "default", {0.3, 0.5, 0.3}, {0.85, 0.8, 0.6}, {0.14, 0.3, 0.16}, 1, 1},
    {"selene", "default", {0.85, 0.88, 0.95}, {0.25, 0.25, 0.5}, {0.08, 0.08, 0.24}, 1, 2},
    {"solara", "default", {0.95, 0.75, 0.3}, {0.9, 0.45, 0.3}, {0.4, 0.22, 0.12}, 2, 3},
    {"honoka", "default", {0.75, 0.3, 0.35}, {0.95, 0.9, 0.92}, {0.32, 0.14, 0.2}, 0, 5},
    {"susan", "dream", {0.6, 0.45, 0.8}, {0.7, 0.6, 0.9}, {0.22, 0.12, 0.34}, 3, 6},
    {"susan", "reality", {0.2, 0.2, 0.25}, {0.4, 0.42, 0.5}, {0.14, 0.15, 0.18}, 3, 6},
};

constexpr Rgb Skin{0.98, 0.86, 0.76};

// Only adds a closed path; the caller fills it. Ten points, 36 degrees apart from the top,
// alternate between r and 0.45 r, so r = 10 gives tips at 10 and notches at 4.5.
void Star(cairo_t* cr, double x, double y, double r) {
    for (int i = 0; i < 10; ++i) {
        const double a = -M_PI / 2 + i * M_PI / 5, rr = i % 2 ? r * 0.45 : r;
        i == 0 ? cairo_move_to(cr, x + rr * std::cos(a), y + rr * std::sin(a))
               : cairo_line_to(cr, x + rr * std::cos(a), y + rr * std::sin(a));
    }
    cairo_close_path(cr);
}

// Fills with whatever source is current, so the caller sets a colour or a gradient first. Any
// number without a case of its own draws the eye.
void Mark(cairo_t* cr, int mark, double x, double y, double r) {
    cairo_new_path(cr);
    switch (mark) {
    case 0:
        Star(cr, x, y, r);
        break;
    case 1: // a leaf
        cairo_move_to(cr, x, y - r);
        cairo_curve_to(cr, x + r, y - r * 0.3, x + r * 0.6, y + r, x, y + r);
        cairo_curve_to(cr, x - r * 0.6, y + r, x - r, y - r * 0.3, x, y - r);
        break;
    case 2: // a crescent
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        cairo_new_sub_path(cr);
        cairo_arc_negative(cr, x + r * 0.45, y - r * 0.2, r * 0.8, 2 * M_PI, 0);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        break;
    case 3: // a sun
        // The rays start at 0.7 r, clear of the disc at 0.6 r, and end at 1.2 r, so this mark
        // reaches beyond its nominal radius.
        for (int i = 0; i < 8; ++i) {
            const double a = i * M_PI / 4;
            cairo_move_to(cr, x + r * 0.7 * std::cos(a), y + r * 0.7 * std::sin(a));
            cairo_line_to(cr, x + r * 1.2 * std::cos(a + 0.2), y + r * 1.2 * std::sin(a + 0.2));
            cairo_line_to(cr, x + r * 1.2 * std::cos(a - 0.2), y + r * 1.2 * std::sin(a - 0.2));
            cairo_close_path(cr);
        }
        // Without a new sub-path the arc would be joined by a line to the last ray.
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, y, r * 0.6, 0, 2 * M_PI);
        break;
    case 4: // a wave
        cairo_move_to(cr, x - r, y + r * 0.5);
        cairo_curve_to(cr, x - r * 0.5, y - r, x + r * 0.2, y - r, x + r, y);
        cairo_curve_to(cr, x + r * 0.2, y - r * 0.2, x - r * 0.2, y + r * 0.2, x - r, y + r * 0.5);
        break;
    case 5: // a drop
        cairo_move_to(cr, x, y - r);
        cairo_curve_to(cr, x + r * 0.2, y - r * 0.4, x + r * 0.8, y, x + r * 0.8, y + r * 0.35);
        // With y pointing down, 0 to pi runs through the bottom. The arc starts where the first
        // curve ends, and its lowest point is y + 1.15 r.
        cairo_arc(cr, x, y + r * 0.35, r * 0.8, 0, M_PI);
        cairo_curve_to(cr, x - r * 0.8, y, x - r * 0.2, y - r * 0.4, x, y - r);
        break;
    default: // an eye
        cairo_move_to(cr, x - r, y);
        cairo_curve_to(cr, x - r * 0.4, y - r * 0.8, x + r * 0.4, y - r * 0.8, x + r, y);
        cairo_curve_to(cr, x + r * 0.4, y + r * 0.8, x - r * 0.4, y + r * 0.8, x - r, y);
        break;
    }
    cairo_fill(cr);
    // The fill rule belongs to the context and would otherwise stay changed for later shapes.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

// The head and hair of a figure centred at (cx, headY) with head radius r.
void Head(cairo_t* cr, const Look& look, double cx, double headY, double r, bool dreaming) {
    Colour(cr, look.hair);
    // These shapes are painted before the face, which then covers their middle.
    if (look.style == 1) { // long hair falls behind the shoulders
        cairo_rectangle(cr, cx - r * 1.1, headY - r * 0.2, r * 2.2, r * 2.6);
        cairo_fill(cr);
    } else if (look.style == 2) { // twin tails
        for (const double side : {-1.0, 1.0}) {
            cairo_arc(cr, cx + side * r * 1.35, headY + r * 0.6, r * 0.45, 0, 2 * M_PI);
            cairo_fill(cr);
        }
    } else if (look.style == 3) { // a hood
        cairo_arc(cr, cx, headY, r * 1.35, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    Colour(cr, Skin);
    cairo_arc(cr, cx, headY, r, 0, 2 * M_PI);
    cairo_fill(cr);
    Colour(cr, look.hair);
    // The upper half disc, slightly wider than the face, makes the fringe. Its flat edge is 0.15 r
    // above the centre, so the eyes at 0.12 r below stay free.
    cairo_arc(cr, cx, headY - r * 0.15, r * 1.08, M_PI, 2 * M_PI);
    cairo_fill(cr);
    // Eyes closed in a dream (arcs), open otherwise.
    Colour(cr, {0.15, 0.12, 0.14});
    // The floor keeps small faces readable: r = 28 would give 1.96 and gets 2, while r = 105 gives
    // 7.35.
    cairo_set_line_width(cr, std::max(2.0, r * 0.07));
    for (const double side : {-1.0, 1.0}) {
        const double ex = cx + side * r * 0.38, ey = headY + r * 0.12;
        if (dreaming) {
            cairo_arc(cr, ex, ey - r * 0.05, r * 0.14, M_PI * 0.15, M_PI * 0.85);
            cairo_stroke(cr);
        } else {
            cairo_arc(cr, ex, ey, r * 0.11, 0, 2 * M_PI);
            cairo_fill(cr);
        }
    }
    // The mouth reuses the colour and line width set for the eyes.
    cairo_arc(cr, cx, headY + r * 0.42, r * 0.2, M_PI * 0.2, M_PI * 0.8);
    cairo_stroke(cr);
    Colour(cr, {0.95, 0.55, 0.6}, 0.45);
    for (const double side : {-1.0, 1.0}) {
        cairo_arc(cr, cx + side * r * 0.55, headY + r * 0.38, r * 0.13, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

Engine::PixelImage Portrait(const Look& look) {
    Canvas canvas(600, 800);
    cairo_t* cr = *canvas;
    const double w = canvas.W(), h = canvas.H();
    // A night sky behind, lighter at the foot, with a few stars.
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(sky, 0, look.sky.r * 0.6, look.sky.g * 0.6, look.sky.b * 0.6);
    // The factor 1.6 sends any sky component above 0.625 past 1, where it is clamped; the table's
    // highest, 0.4, gives 0.64.
    cairo_pattern_add_color_stop_rgb(sky, 1, look.sky.r * 1.6, look.sky.g * 1.6, look.sky.b * 1.6);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    // The context holds its own reference to the pattern, so ours can be dropped here.
    cairo_pattern_destroy(sky);
    Colour(cr, {1, 1, 0.9}, 0.7);
    for (int i = 0; i < 24; ++i) {
        cairo_new_path(cr);
        // Fixed multipliers scatter the stars over the upper half without random numbers, so the
        // picture is the same each time. For i = 5: x = 685 mod 600 = 85, y = 355, radius 5.
        Star(cr, std::fmod(i * 137.0, w), std::fmod(i * 71.0, h * 0.5), 3 + i % 3);
        cairo_fill(cr);
    }
    const double cx = w / 2, half = 230;
    Colour(cr, look.clothes);
    cairo_move_to(cr, cx - half, h);
    cairo_curve_to(cr, cx - half, h * 0.58, cx - half * 0.55, h * 0.46, cx, h * 0.46);
    cairo_curve_to(cr, cx + half * 0.55, h * 0.46, cx + half, h * 0.58, cx + half, h);
    cairo_close_path(cr);
    cairo_fill(cr);
    Colour(cr, {1, 1, 1}, 0.85);
    Mark(cr, look.mark, cx, h * 0.7, 42);
    // The string_view makes this compare the text and not the pointers.
    Head(cr, look, cx, h * 0.32, 105, std::string_view(look.form) == "dream");
    // A soft frame.
    cairo_set_line_width(cr, 10);
    Colour(cr, {1, 1, 1}, 0.35);
    // The inset is half the line width, so the stroke covers exactly the outer 10 pixels.
    cairo_rectangle(cr, 5, 5, w - 10, h - 10);
    cairo_stroke(cr);
    return canvas.Image();
}

// The mark is not drawn here, so looks differing only in their mark would get equal icons.
Engine::PixelImage Icon(const Look& look) {
    Canvas canvas(128, 128);
    cairo_t* cr = *canvas;
    Colour(cr, look.sky);
    cairo_arc(cr, 64, 64, 62, 0, 2 * M_PI);
    cairo_fill(cr);
    Colour(cr, look.clothes);
    // The shoulders peak at y = 82 and the head reaches down to 84, so the two overlap.
    cairo_arc(cr, 64, 128, 46, M_PI, 2 * M_PI);
    cairo_fill(cr);
    Head(cr, look, 64, 56, 28, std::string_view(look.form) == "dream");
    cairo_set_line_width(cr, 4);
    Colour(cr, {1, 1, 1}, 0.8);
    // The ring covers radii 59 to 63 and so hides the edge of the disc at 62.
    cairo_arc(cr, 64, 64, 61, 0, 2 * M_PI);
    cairo_stroke(cr);
    return canvas.Image();
}

// The tear that replaces one note: a pale blue drop with a glint.
Engine::PixelImage DreamTearNote() {
    Canvas canvas(128, 128);
    cairo_t* cr = *canvas;
    // Beyond radius 52 the gradient carries on with its last colour, which the drop's tip needs:
    // it lies 68 above the centre.
    cairo_pattern_t* glow = cairo_pattern_create_radial(64, 74, 4, 64, 74, 52);
    cairo_pattern_add_color_stop_rgba(glow, 0, 0.85, 0.95, 1, 1);
    cairo_pattern_add_color_stop_rgba(glow, 1, 0.35, 0.55, 0.95, 1);
    cairo_set_source(cr, glow);
    Mark(cr, 5, 64, 58, 52);
    cairo_pattern_destroy(glow);
    Colour(cr, {1, 1, 1}, 0.9);
    cairo_arc(cr, 50, 70, 9, 0, 2 * M_PI);
    cairo_fill(cr);
    return canvas.Image();
}

} // namespace

std::vector<Picture> CharacterPictures() {
    std::vector<Picture> p;
    // The loop variable must stay a reference: the lambdas outlive the loop, and a copy captured
    // by reference would dangle.
    for (const Look& look : Looks) {
        const std::string base = std::string("Character/") + look.id + "_" + look.form;
        // The size is repeated from the Canvas in Portrait; change both together, as with the icon
        // and the note.
        p.push_back({base + "_illustration", 600, 800, true, [&look] { return Portrait(look); }});
        p.push_back({base + "_icon", 128, 128, true, [&look] { return Icon(look); }});
    }
    p.push_back({"Character/daziv_dream_tear_note", 128, 128, true, [] { return DreamTearNote(); }});
    return p;
}

} // namespace Tools::Content
