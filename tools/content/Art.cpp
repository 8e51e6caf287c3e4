// The pack's pictures: note sprites, lines, grade and modifier icons, song art, title layers, cursor.
#include "tools/content/Art.h"
#include "tools/content/SideStoryContent.h"
#include "tools/content/Canvas.h"
#include "tools/content/Noise.h"
#include "tools/content/CharacterArt.h"
#include "tools/content/Story.h"

#include "tools/content/Music.h"
#include "tools/content/Pack.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <stdexcept>

namespace Tools::Content {

namespace {

// Draws pictures with cairo vector calls and lists them for the pack. A drawing function makes its
// own Canvas, paints back to front through the cairo_t that *c yields, and returns c.Image().
// PackPictures pairs paths and sizes with closures over these functions, so building the list
// draws nothing yet. Scattered detail comes from generators with fixed or plan-based seeds, so
// adding or moving a random call shifts what is drawn after it in that picture. Sizes are stated
// both in the list and in the fixed-size functions, and the two must agree.
constexpr double Pi = std::numbers::pi;


// Leaves a closed path for the caller to fill, stroke or clip. Cairo joins the end of one arc to
// the start of the next with a straight line, so four corner arcs are enough; y grows downwards,
// which makes -Pi/2 to 0 the top right corner. r should be no more than half the shorter side;
// exactly half, such as 20 on a height of 40, gives a pill.
void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -Pi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, Pi / 2);
    cairo_arc(cr, x + r, y + h - r, r, Pi / 2, Pi);
    cairo_arc(cr, x + r, y + r, r, Pi, 3 * Pi / 2);
    cairo_close_path(cr);
}

// Centres the visible ink rather than the pen's advance. The bearings are the offset from the pen
// to the ink's top left corner, so they are taken off as well: ink 40 wide with a bearing of 2,
// centred on 80, puts the pen at 80 - 20 - 2 = 58. The text takes whatever source colour is set at
// the time.
void CentredText(cairo_t* cr, const std::string& text, double cx, double cy, double size, bool bold = true) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    cairo_move_to(cr, cx - e.width / 2 - e.x_bearing, cy - e.height / 2 - e.y_bearing);
    cairo_show_text(cr, text.c_str());
}

// Note colours by kind: tap, hold, drag, fracture.
constexpr Rgb NoteColours[4] = {{0.36, 0.78, 1.0}, {0.45, 0.93, 0.75}, {1.0, 0.84, 0.36}, {0.96, 0.45, 0.62}};
constexpr Rgb ChordGold = {1.0, 0.93, 0.55};
constexpr Rgb ApViolet = {0.78, 0.62, 1.0};

// A note bar 256 × 48: a dark outline round a rounded body with a lighter core, so that it reads
// over any illustration; chords get a gold rim, always-perfect notes a violet diamond, fractures a
// cracked middle.
Engine::PixelImage NoteSprite(int kind, bool chord, bool ap) {
    Canvas c(256, 48);
    cairo_t* cr = *c;
    // kind is used as an index without a check, so it must be 0 to 3.
    const Rgb col = NoteColours[kind];
    // The outline: a dark rim under everything.
    RoundRect(cr, 1, 1, 254, 46, 15);
    cairo_set_source_rgba(cr, 0.04, 0.05, 0.09, 0.92);
    cairo_fill(cr);
    // A plain note has its body at 5 from the edge. A chord has gold from 3 to 8 and its body from
    // 8 on, while its inset of 4 lets the fracture crack below run across the gold rim as well.
    const double inset = chord ? 4 : 5;
    if (chord) {
        RoundRect(cr, 3, 3, 250, 42, 13);
        Colour(cr, ChordGold);
        cairo_fill(cr);
    }
    const double body = chord ? 8 : inset;
    RoundRect(cr, body, body, 256 - 2 * body, 48 - 2 * body, 11);
    cairo_pattern_t* grad = cairo_pattern_create_linear(0, body, 0, 48 - body);
    // The top is the note colour raised by 0.25 and capped at 1, the bottom is three quarters of
    // it. A tap runs from (0.61, 1, 1) to (0.27, 0.585, 0.75).
    cairo_pattern_add_color_stop_rgb(grad, 0, std::min(1.0, col.r + 0.25), std::min(1.0, col.g + 0.25),
                                     std::min(1.0, col.b + 0.25));
    cairo_pattern_add_color_stop_rgb(grad, 1, col.r * 0.75, col.g * 0.75, col.b * 0.75);
    cairo_set_source(cr, grad);
    cairo_fill(cr);
    // The context holds its own reference to a pattern set as its source, so this only gives up
    // the local one. The same pairing of create and destroy recurs in the other drawings.
    cairo_pattern_destroy(grad);
    // A thin light edge inside the outline.
    RoundRect(cr, body + 1, body + 1, 256 - 2 * body - 2, 48 - 2 * body - 2, 10);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // The core line.
    cairo_set_line_width(cr, 4);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
    cairo_move_to(cr, 30, 24);
    cairo_line_to(cr, 226, 24);
    cairo_stroke(cr);
    if (kind == 2) { // drag: chevrons
        // Three open strokes, 22 apart, gathered in one path: the move at the start of each keeps
        // them from being joined, and a single stroke call draws them all.
        for (int i = 0; i < 3; ++i) {
            cairo_move_to(cr, 100 + i * 22, 14);
            cairo_line_to(cr, 112 + i * 22, 24);
            cairo_line_to(cr, 100 + i * 22, 34);
        }
        cairo_set_source_rgba(cr, 0.25, 0.18, 0.02, 0.8);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    }
    if (kind == 3) { // fracture: a zig-zag crack
        cairo_move_to(cr, 128, inset);
        cairo_line_to(cr, 118, 18);
        cairo_line_to(cr, 136, 28);
        cairo_line_to(cr, 124, 48 - inset);
        cairo_set_source_rgba(cr, 0.2, 0.02, 0.08, 0.9);
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
    }
    // Comes last so that the diamond, 36 wide and 36 high around the centre, covers the middle of
    // the core line and of a chevron or crack.
    if (ap) {
        cairo_move_to(cr, 128, 6);
        cairo_line_to(cr, 146, 24);
        cairo_line_to(cr, 128, 42);
        cairo_line_to(cr, 110, 24);
        cairo_close_path(cr);
        Colour(cr, ApViolet);
        // Filling normally clears the path; preserving it lets the white edge follow the same
        // diamond.
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    }
    return c.Image();
}

// A soft glow around a held note, 256 × 96.
Engine::PixelImage HoldGlow() {
    Canvas c(256, 96);
    cairo_t* cr = *c;
    // Twelve faint shapes, from the largest to the smallest. Where all of them overlap the opacity
    // adds up to 1 - 0.95^12, about 0.46, and it thins to 0.05 at the rim. The largest, at i = 12,
    // spans 6 to 250 across and 2 to 94 down, so it just fits the canvas.
    for (int i = 12; i > 0; --i) {
        RoundRect(cr, 48 - i * 3.5, 48 - 10 - i * 3, 160 + i * 7, 20 + i * 6, 10 + i * 3);
        cairo_set_source_rgba(cr, 0.55, 1.0, 0.82, 0.05);
        cairo_fill(cr);
    }
    RoundRect(cr, 40, 38, 176, 20, 10);
    cairo_set_source_rgba(cr, 0.85, 1.0, 0.93, 0.9);
    cairo_fill(cr);
    return c.Image();
}

Engine::PixelImage LineBody() {
    Canvas c(64, 16);
    cairo_t* cr = *c;
    // The opacity changes only from top to bottom, so all columns are alike and stretching the
    // picture lengthwise does not alter its look.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 16);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(g, 0.5, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    return c.Image();
}

// The judgement line 256 × 32: a white core 6 px high in a soft blue glow that fills the height,
// both fading out towards the ends.
Engine::PixelImage LineHead() {
    Canvas c(256, 32);
    cairo_t* cr = *c;
    cairo_pattern_t* glow = cairo_pattern_create_linear(0, 0, 0, 32);
    cairo_pattern_add_color_stop_rgba(glow, 0, 0.55, 0.8, 1, 0);
    cairo_pattern_add_color_stop_rgba(glow, 0.5, 0.7, 0.9, 1, 0.55);
    cairo_pattern_add_color_stop_rgba(glow, 1, 0.55, 0.8, 1, 0);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
    // Rows 13 to 19 are centred on 16, the middle of the 32 rows, where the glow is strongest as
    // well.
    cairo_rectangle(cr, 0, 13, 256, 6);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_fill(cr);
    // The ends fade out: keep the middle, thin the last eighth on each side.
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_IN);
    // DEST_IN multiplies what is already there by the new source's opacity, so the black in these
    // stops is not seen; only the alpha counts. 0.12 of 256 is a fade of about 31 pixels at each
    // end. The operator stays set on this context, so anything more to draw belongs before it.
    cairo_pattern_t* ends = cairo_pattern_create_linear(0, 0, 256, 0);
    cairo_pattern_add_color_stop_rgba(ends, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(ends, 0.12, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(ends, 0.88, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(ends, 1, 0, 0, 0, 0);
    cairo_set_source(cr, ends);
    cairo_paint(cr);
    cairo_pattern_destroy(ends);
    return c.Image();
}

// The ring of a hit burst, 128 × 128: a bright thin circle with a soft halo, white (the effect
// tints it by its judgement).
Engine::PixelImage BurstRing() {
    Canvas c(128, 128);
    cairo_t* cr = *c;
    // Eight strokes on one circle, 16 down to 2 wide, pile up near radius 52 to an opacity of 1 -
    // 0.94^8, about 0.39, and fade outwards. The widest reaches radius 60, which stays within the
    // 64 available.
    for (int i = 8; i > 0; --i) {
        cairo_arc(cr, 64, 64, 52, 0, 2 * Pi);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.06);
        cairo_set_line_width(cr, 2.0 * i);
        cairo_stroke(cr);
    }
    cairo_arc(cr, 64, 64, 52, 0, 2 * Pi);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    return c.Image();
}

// The live-stream crowd, 1024 × 256: rows of dark heads and shoulders, raised arms holding glow
// sticks in the stream's colours, drawn white so the play can tint it.
Engine::PixelImage LiveCrowd() {
    Canvas c(1024, 256);
    cairo_t* cr = *c;
    static const Rgb sticks[5] = {{1, 0.3, 0.5}, {0.3, 0.8, 1}, {1, 0.9, 0.2}, {0.5, 1, 0.4}, {0.8, 0.5, 1}};
    // The rows go from back to front: y is 120, 165 and 210 and the grey 0.18, 0.28 and 0.38, so a
    // later row is lower, lighter and painted over the one before.
    for (int row = 0; row < 3; ++row) {
        const double y = 120 + row * 45;
        const double shade = 0.18 + 0.1 * row;
        for (int k = 0; k < 18; ++k) {
            // The odd row is shifted by 29, half the spacing of 58, so its heads stand in the gaps
            // of the others. Its last figure is centred at 1035 and is partly cut off by the right
            // edge.
            const double x = 20 + k * 58 + (row % 2) * 29;
            // One figure in three holds a stick, and the row number shifts the pattern so the
            // sticks do not line up in columns. In row 0, figures 0, 3 and 6 take colours 0, 3 and
            // 1.
            if ((k + row) % 3 == 0) {
                const Rgb& g = sticks[(k + row) % 5];
                cairo_set_source_rgba(cr, g.r, g.g, g.b, 0.9);
                cairo_set_line_width(cr, 7);
                cairo_move_to(cr, x + 14, y - 10);
                cairo_line_to(cr, x + 24, y - 62);
                cairo_stroke(cr);
            }
            cairo_set_source_rgba(cr, shade, shade, shade + 0.05, 1);
            cairo_arc(cr, x, y, 20, 0, 2 * Pi);
            cairo_fill(cr);
            cairo_move_to(cr, x - 34, y + 80);
            cairo_curve_to(cr, x - 34, y + 20, x + 34, y + 20, x + 34, y + 80);
            cairo_fill(cr);
        }
    }
    return c.Image();
}

// The flash at the centre of a hit burst, 128 × 128: a four-pointed star over a round glow.
Engine::PixelImage BurstFlash() {
    Canvas c(128, 128);
    cairo_t* cr = *c;
    cairo_pattern_t* g = cairo_pattern_create_radial(64, 64, 0, 64, 64, 60);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(g, 0.25, 1, 1, 1, 0.6);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    // The star alternates four tips, 60 from the centre, with four inner corners only 6 off it in
    // x and y, which makes the rays thin.
    cairo_move_to(cr, 64, 4);
    cairo_line_to(cr, 70, 58);
    cairo_line_to(cr, 124, 64);
    cairo_line_to(cr, 70, 70);
    cairo_line_to(cr, 64, 124);
    cairo_line_to(cr, 58, 70);
    cairo_line_to(cr, 4, 64);
    cairo_line_to(cr, 58, 58);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
    cairo_fill(cr);
    return c.Image();
}

// Names are compared exactly. A name that matches none of them gets the last, greyish colour
// instead of an error.
Rgb GradeColour(const std::string& grade) {
    if (grade == "R")
        return {0.95, 0.35, 0.55};
    if (grade == "M")
        return {0.72, 0.45, 1.0};
    if (grade == "SS")
        return {1.0, 0.8, 0.3};
    if (grade == "S")
        return {1.0, 0.68, 0.3};
    if (grade == "A")
        return {0.4, 0.85, 0.55};
    if (grade == "B")
        return {0.35, 0.7, 1.0};
    if (grade == "C")
        return {0.6, 0.65, 0.75};
    return {0.55, 0.5, 0.5}; // F, TerminatedFailure
}

// A grade badge 160 × 160: a hexagon with the letter; full combos get a ring, all perfects a star ring.
Engine::PixelImage GradeIcon(const std::string& grade, const std::string& mark) {
    Canvas c(160, 160);
    cairo_t* cr = *c;
    const Rgb col = GradeColour(grade);
    // Corners start at 30 degrees and step by 60, so one points straight up, one straight down,
    // and the sides at left and right are upright. The first corner moves the pen and the other
    // five draw lines. It only builds the path, so the caller has to fill or stroke before the
    // next call.
    const auto hexagon = [cr](double r) {
        for (int i = 0; i < 6; ++i) {
            const double a = Pi / 6 + i * Pi / 3;
            (i ? cairo_line_to : cairo_move_to)(cr, 80 + r * std::cos(a), 80 + r * std::sin(a));
        }
        cairo_close_path(cr);
    };
    // The larger hexagon goes under the badge, so only its rim shows: 8 pixels at the corners and
    // about 7 along the sides. A non-empty mark other than "AP" takes the bluish colours.
    if (!mark.empty()) {
        hexagon(78);
        Colour(cr, mark == "AP" ? Rgb{1.0, 0.95, 0.7} : Rgb{0.75, 0.95, 1.0});
        cairo_fill(cr);
    }
    hexagon(70);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 10, 0, 150);
    cairo_pattern_add_color_stop_rgb(g, 0, std::min(1.0, col.r + 0.2), std::min(1.0, col.g + 0.2),
                                     std::min(1.0, col.b + 0.2));
    cairo_pattern_add_color_stop_rgb(g, 1, col.r * 0.55, col.g * 0.55, col.b * 0.55);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    hexagon(60);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    // This name gets two crossed strokes with round ends in place of text. Other grades are
    // written out, at 72 for one letter and 56 for two, as in "SS".
    if (grade == "TerminatedFailure") {
        cairo_set_line_width(cr, 12);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_move_to(cr, 55, 55);
        cairo_line_to(cr, 105, 105);
        cairo_move_to(cr, 105, 55);
        cairo_line_to(cr, 55, 105);
        cairo_stroke(cr);
    } else {
        CentredText(cr, grade, 80, 76, grade.size() > 1 ? 56 : 72);
    }
    if (!mark.empty()) {
        // The tag spans 118 to 142, so its text is centred on 130. It is painted last because it
        // overlaps the lower part of the badge.
        RoundRect(cr, 52, 118, 56, 24, 8);
        cairo_set_source_rgba(cr, 0.1, 0.1, 0.18, 0.85);
        cairo_fill(cr);
        Colour(cr, mark == "AP" ? Rgb{1.0, 0.9, 0.5} : Rgb{0.6, 0.9, 1.0});
        CentredText(cr, mark, 80, 130, 18);
    }
    return c.Image();
}

// A modifier icon 128 × 128: a rounded tile with a glyph drawn from simple shapes.
Engine::PixelImage ModifierIcon(int index, const std::string& name) {
    Canvas c(128, 128);
    cairo_t* cr = *c;
    // Spreads the sixteen modifiers evenly round the colour circle. The three cosines are a third
    // of a turn apart and stay between 0.1 and 0.9; index 0 gives red 0.9 with green and blue at
    // 0.3.
    const double hue = index / 16.0;
    const Rgb col = {0.5 + 0.4 * std::cos(2 * Pi * hue), 0.5 + 0.4 * std::cos(2 * Pi * (hue - 1.0 / 3)),
                     0.5 + 0.4 * std::cos(2 * Pi * (hue - 2.0 / 3))};
    RoundRect(cr, 6, 6, 116, 116, 22);
    Colour(cr, {col.r * 0.45, col.g * 0.45, col.b * 0.45});
    cairo_fill_preserve(cr);
    Colour(cr, col);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    // The glyph: a short label per modifier.
    static const char* labels[16] = {"AUTO", "NM", "—", "MIR", "P I", "P II", "P III", "INV",
                                     "DNC", "DP", "—", "—", "E/P", "KEY", "TCH", "SD"};
    // The labels follow the order of ModifierNames, so the two lists have to change together. An
    // index outside the table falls back to the first two bytes of the name.
    const std::string initials = index >= 0 && index < 16 ? labels[index] : name.substr(0, 2);
    cairo_set_source_rgb(cr, 1, 1, 1);
    // The length is in bytes, not letters: the dash is one character but three bytes in UTF-8, so
    // it gets 38 like "MIR". "NM" gets 50 and "AUTO" 30.
    CentredText(cr, initials, 64, 64, initials.size() > 3 ? 30 : initials.size() > 2 ? 38 : 50);
    return c.Image();
}

// A small difficulty label: a pill with the difficulty's colour; the back is its soft glow.
Engine::PixelImage DifficultyIcon(int index, bool back) {
    static const Rgb colours[5] = {{0.45, 0.85, 0.6}, {0.4, 0.72, 1.0}, {0.98, 0.7, 0.3}, {0.95, 0.4, 0.45},
                                   {0.75, 0.5, 1.0}};
    static const char* labels[5] = {"DRZ", "SPR", "CLB", "CLR", "SPC"};
    Canvas c(192, 64);
    cairo_t* cr = *c;
    // index picks from both five-entry tables without a check, so it must be 0 to 4. The glow
    // stacks eight faint pills; the largest spans the full 192 width and 0.8 to 63.2 in height,
    // and the overlap in the middle comes to 1 - 0.92^8, about 0.49.
    if (back) {
        for (int i = 8; i > 0; --i) {
            RoundRect(cr, 16 - i * 2, 12 - i * 1.4, 160 + i * 4, 40 + i * 2.8, 20 + i);
            Colour(cr, colours[index], 0.08);
            cairo_fill(cr);
        }
    } else {
        RoundRect(cr, 16, 12, 160, 40, 20);
        Colour(cr, colours[index]);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.08, 0.08, 0.14);
        CentredText(cr, labels[index], 96, 32, 24);
    }
    return c.Image();
}

// A pleasant sky for a song: gradient by hue, soft circles and rain-like streaks, all from the seed.
void SongScene(Canvas& c, const SongPlan& plan, bool square) {
    cairo_t* cr = *c;
    // The seed depends on the plan and the shape, so redrawing gives the same scene, while a
    // jacket and an illustration of one song get different layouts.
    Random rnd(plan.seed * 31u + (square ? 7u : 0u));
    // A negative hue stands for one that was not set. The error comes up when the picture is
    // drawn, not when the list is built.
    if (plan.artHue < 0)
        throw std::runtime_error("The song \"" + plan.slug + "\" has no hue for its pictures");
    const double hue = plan.artHue;
    // Turns a hue, as a fraction of the colour circle, into a colour whose channels run from a
    // tenth of light up to light. With hue 0, tint(0, 0.35) has red 0.35 and green and blue about
    // 0.11. Cosines repeat after a full turn, so hue + shift may go beyond 1.
    const auto tint = [hue](double shift, double light) {
        return Rgb{light * (0.55 + 0.45 * std::cos(2 * Pi * (hue + shift))),
                   light * (0.55 + 0.45 * std::cos(2 * Pi * (hue + shift - 1.0 / 3))),
                   light * (0.55 + 0.45 * std::cos(2 * Pi * (hue + shift - 2.0 / 3)))};
    };
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, c.H());
    const Rgb top = tint(0, 0.35), mid = tint(0.1, 0.8), low = tint(0.25, 0.5);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 0.6, mid.r, mid.g, mid.b);
    cairo_pattern_add_color_stop_rgb(g, 1, low.r, low.g, low.b);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    // A big sun or moon.
    const double sx = c.W() * (0.25 + 0.5 * rnd.Unit()), sy = c.H() * (0.25 + 0.2 * rnd.Unit());
    // Sized by the shorter side so that both shapes suit it: 57.6 for a 360 square and 86.4 for
    // 960 by 540. The glow reaches 2.2 times as far, about 190 in the second case.
    const double sr = std::min(c.W(), c.H()) * 0.16;
    cairo_pattern_t* sun = cairo_pattern_create_radial(sx, sy, sr * 0.2, sx, sy, sr * 2.2);
    cairo_pattern_add_color_stop_rgba(sun, 0, 1, 0.97, 0.9, 0.95);
    cairo_pattern_add_color_stop_rgba(sun, 0.45, 1, 0.92, 0.8, 0.35);
    cairo_pattern_add_color_stop_rgba(sun, 1, 1, 0.9, 0.8, 0);
    cairo_set_source(cr, sun);
    cairo_paint(cr);
    cairo_pattern_destroy(sun);
    // Soft circles (bokeh).
    for (int i = 0; i < 26; ++i) {
        const double x = rnd.Unit() * c.W(), y = rnd.Unit() * c.H(), r = 6 + rnd.Unit() * c.H() * 0.06;
        const Rgb b = tint(0.5 * rnd.Unit(), 1.0);
        cairo_arc(cr, x, y, r, 0, 2 * Pi);
        // Faint on illustrations, where they would stand among the notes.
        Colour(cr, b, (0.12 + 0.15 * rnd.Unit()) * (square ? 1.0 : 0.5));
        cairo_fill(cr);
    }
    // Hills in three layers.
    for (int layer = 0; layer < 3; ++layer) {
        // The three layers start at 68, 78 and 88 percent of the height and get darker, with light
        // 0.35, 0.26 and 0.17, so the nearer hill covers the foot of the one behind.
        const double base = c.H() * (0.68 + 0.1 * layer);
        cairo_move_to(cr, 0, c.H());
        const double phase = rnd.Unit() * 2 * Pi, freq = 1.5 + rnd.Unit() * 2;
        // The wave is drawn in steps of 8 pixels. The path began at the bottom left corner and the
        // line after the loop goes to the bottom right one, so closing it encloses the hill down
        // to the edge.
        for (int x = 0; x <= c.W(); x += 8)
            cairo_line_to(cr, x, base + std::sin(phase + freq * x / c.W() * 2 * Pi) * c.H() * 0.04);
        cairo_line_to(cr, c.W(), c.H());
        cairo_close_path(cr);
        const Rgb h = tint(0.6 + 0.05 * layer, 0.35 - 0.09 * layer);
        Colour(cr, h);
        cairo_fill(cr);
    }
    // Thin rain streaks.
    cairo_set_line_width(cr, 1.2);
    for (int i = 0; i < 70; ++i) {
        const double x = rnd.Unit() * c.W(), y = rnd.Unit() * c.H(), l = 10 + rnd.Unit() * 24;
        cairo_move_to(cr, x, y);
        // The streaks lean to the left: one 20 long ends 4 to the left and 20 lower.
        cairo_line_to(cr, x - l * 0.2, y + l);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.12 + 0.12 * rnd.Unit());
        cairo_stroke(cr);
    }
    // An illustration is the play's background: the field (the middle of the picture, where the
    // lines and notes run) lies in a dark band so that notes and the line read over it.
    if (!square) {
        cairo_pattern_t* band = cairo_pattern_create_linear(0, 0, 0, c.H());
        // The band is darkest, at 0.68, from 20 to 80 percent of the height, which is 108 to 432
        // in a picture 540 high, and eases off above and below.
        cairo_pattern_add_color_stop_rgba(band, 0, 0.02, 0.02, 0.05, 0.35);
        cairo_pattern_add_color_stop_rgba(band, 0.2, 0.02, 0.02, 0.05, 0.68);
        cairo_pattern_add_color_stop_rgba(band, 0.8, 0.02, 0.02, 0.05, 0.68);
        cairo_pattern_add_color_stop_rgba(band, 1, 0.02, 0.02, 0.05, 0.45);
        cairo_set_source(cr, band);
        cairo_paint(cr);
        cairo_pattern_destroy(band);
    }
    // The title, small, in the corner.
    cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
    // Written after the band so that the title is not darkened with the scene.
    CentredText(cr, plan.title, c.W() / 2.0, c.H() * 0.92, c.H() * (square ? 0.07 : 0.05));
}

Engine::PixelImage SongArt(const SongPlan& plan, int w, int h) {
    Canvas c(w, h);
    // Equal sides alone decide that this is a jacket: no dark band, stronger circles and larger
    // title text.
    SongScene(c, plan, w == h);
    return c.Image();
}

// A song's illustration under a cold, dark veil (the gate song before its bosses are beaten).
Engine::PixelImage VeiledSongArt(const SongPlan& plan, int w, int h) {
    Canvas c(w, h);
    // Drawn as an illustration whatever the sides are, so at the same size it is the scene of the
    // unveiled picture. The veil then leaves 28 percent of it showing.
    SongScene(c, plan, false);
    cairo_set_source_rgba(*c, 0.04, 0.02, 0.10, 0.72);
    cairo_paint(*c);
    return c.Image();
}

// Title layers of one time of day (0 morning … 3 night).
// The Sundown anomaly's background: a low sun over a rainy horizon, warm sky to dark water.
Engine::PixelImage SundownBackground(int w, int h) {
    Canvas c(w, h);
    cairo_t* cr = *c;
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.16, 0.10, 0.30);
    cairo_pattern_add_color_stop_rgb(sky, 0.45, 0.92, 0.42, 0.22);
    cairo_pattern_add_color_stop_rgb(sky, 0.62, 1.0, 0.78, 0.40);
    // This stop sits just 0.01 below the last sky colour, so the change to water looks like an
    // edge: at a height of 540 it happens between about 335 and 340.
    cairo_pattern_add_color_stop_rgb(sky, 0.63, 0.10, 0.08, 0.14);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.03, 0.03, 0.06);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    // The sun on the horizon and its broken reflection.
    const double sunY = h * 0.62;
    cairo_pattern_t* sun = cairo_pattern_create_radial(w * 0.5, sunY, 0, w * 0.5, sunY, h * 0.34);
    cairo_pattern_add_color_stop_rgba(sun, 0, 1, 0.95, 0.75, 1);
    cairo_pattern_add_color_stop_rgba(sun, 0.22, 1, 0.75, 0.35, 0.95);
    cairo_pattern_add_color_stop_rgba(sun, 1, 1, 0.5, 0.2, 0);
    cairo_set_source(cr, sun);
    // The fill stops at the horizon, which cuts off the lower half of the sun and its glow.
    cairo_rectangle(cr, 0, 0, w, sunY);
    cairo_fill(cr);
    cairo_pattern_destroy(sun);
    Random rnd(97);
    for (int i = 0; i < 28; ++i) {
        const double y = sunY + 6 + i * (h - sunY) / 30.0;
        // The strips narrow and fade on the way down: the half width falls from 0.16 to 0.052 of w
        // before the random factor, and the opacity from 0.5 to 0.068. With more strips the
        // opacity would drop below zero from i = 32 on.
        const double half = (0.16 - i * 0.004) * w * (0.6 + 0.4 * rnd.Unit());
        cairo_rectangle(cr, w * 0.5 - half, y, 2 * half, 2.5);
        cairo_set_source_rgba(cr, 1, 0.72, 0.38, 0.5 - i * 0.016);
        cairo_fill(cr);
    }
    // Far city blocks against the glow.
    for (int i = 0; i < 40; ++i) {
        // Forty slots fill the width, 24 pixels each at 960, and a block takes 90 percent of its
        // slot, which leaves a gap of 2.4. Heights come from the generator the reflection used, so
        // changing the strips changes this skyline too.
        const double bw = w / 40.0;
        const double bh = h * (0.03 + 0.09 * rnd.Unit());
        cairo_rectangle(cr, i * bw, sunY - bh, bw * 0.9, bh);
        cairo_set_source_rgba(cr, 0.08, 0.05, 0.10, 0.85);
        cairo_fill(cr);
    }
    return c.Image();
}

// The night city of "Neon Harbour": a deep blue sky with a moon over towers with lit windows.
Engine::PixelImage NeonHarbourNightPicture(int w, int h) {
    Canvas c(w, h);
    cairo_t* cr = *c;
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.02, 0.03, 0.10);
    cairo_pattern_add_color_stop_rgb(sky, 0.7, 0.08, 0.10, 0.26);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.20, 0.14, 0.30);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    Random rnd(151);
    for (int i = 0; i < 120; ++i) {
        cairo_arc(cr, rnd.Unit() * w, rnd.Unit() * h * 0.55, 0.6 + 1.2 * rnd.Unit(), 0, 2 * Pi);
        cairo_set_source_rgba(cr, 0.9, 0.92, 1, 0.3 + 0.6 * rnd.Unit());
        cairo_fill(cr);
    }
    cairo_arc(cr, w * 0.78, h * 0.2, h * 0.07, 0, 2 * Pi);
    cairo_set_source_rgb(cr, 0.96, 0.94, 0.82);
    cairo_fill(cr);
    // Towers, nearer ones darker and taller, with warm windows.
    for (int layer = 0; layer < 2; ++layer) {
        // Starts up to 30 pixels left of the picture, so the first tower may be cut by the edge
        // rather than begin exactly on it.
        double x = -rnd.Unit() * 30;
        while (x < w) {
            const double bw = w * (0.04 + 0.05 * rnd.Unit());
            // Layer 0 is painted first, with tops 35 to 60 percent down the picture. Layer 1 goes
            // over it with tops at 50 to 75 percent and a darker shade, so the back row still
            // shows above the front one.
            const double top = h * (layer == 0 ? 0.35 + 0.25 * rnd.Unit() : 0.5 + 0.25 * rnd.Unit());
            const double shade = layer == 0 ? 0.09 : 0.04;
            cairo_rectangle(cr, x, top, bw - 3, h - top);
            cairo_set_source_rgb(cr, shade, shade, shade + 0.06);
            cairo_fill(cr);
            // A grid of 4 by 5 windows, 9 apart across and 11 down. The limits keep them off the
            // tower's right side and the bottom edge. Lit or not, a grid place uses up a random
            // number, so a change to the grid also alters the towers that follow.
            for (double wy = top + 8; wy < h - 6; wy += 11)
                for (double wx = x + 5; wx < x + bw - 9; wx += 9)
                    if (rnd.Unit() < (layer == 0 ? 0.28 : 0.4)) {
                        cairo_rectangle(cr, wx, wy, 4, 5);
                        cairo_set_source_rgba(cr, 1, 0.82, 0.45, layer == 0 ? 0.55 : 0.9);
                        cairo_fill(cr);
                    }
            // Advances by the full width although the tower was drawn 3 narrower, which leaves the
            // gap to the next one. The width is at least 4 percent of w, so the loop ends.
            x += bw;
        }
    }
    return c.Image();
}

// The lens dirt of the "zidazodaveve" boss's bloom, 512 × 288 on black: soft rings and discs of
// smeared light of many sizes, brighter towards the edges, that the bloom lights up.
Engine::PixelImage LensDirtCircles() {
    Canvas c(512, 288);
    cairo_t* cr = *c;
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    cairo_paint(cr);
    std::uint32_t state = 0x5eed1234u;
    const auto next = [&state] {
        // A linear congruential generator: the unsigned product wraps at 2^32, which is part of
        // how it works. Dropping the low 8 bits leaves 24, and dividing by 2^24 gives a number
        // from 0 up to but not including 1.
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(state >> 8) / static_cast<double>(1u << 24);
    };
    for (int i = 0; i < 70; ++i) {
        const double x = next() * 512, y = next() * 288;
        // Multiplying two random numbers favours small results, so most spots are small and a few
        // large: the radius lies between 6 and 52, with a mean near 17.5.
        const double r = 6 + next() * next() * 46;
        // Grows from 0 in the centre to 1 at a distance of 256. The corners are about 294 away, so
        // the cap matters there. A spot in the very centre keeps 40 percent of its brightness.
        const double edge = std::min(1.0, std::hypot(x - 256, y - 144) / 256);
        const double a = (0.15 + 0.45 * next()) * (0.4 + 0.6 * edge);
        cairo_pattern_t* g = cairo_pattern_create_radial(x, y, 0, x, y, r);
        // About two in five are rings: a dim centre at a fifth of the opacity and full strength at
        // 80 percent of the radius. The others are discs, brightest in the middle.
        const bool ring = next() < 0.4;
        cairo_pattern_add_color_stop_rgba(g, 0, 0.9, 0.85, 1, ring ? a * 0.2 : a);
        cairo_pattern_add_color_stop_rgba(g, 0.8, 0.9, 0.85, 1, ring ? a : a * 0.7);
        cairo_pattern_add_color_stop_rgba(g, 1, 0.9, 0.85, 1, 0);
        cairo_set_source(cr, g);
        cairo_arc(cr, x, y, r, 0, 2 * Pi);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
    return c.Image();
}

// The white song's anomaly picture: a pale snowfield under a white sky, drifting flakes.
Engine::PixelImage InnocentWhitePicture(int w, int h) {
    Canvas c(w, h);
    cairo_t* cr = *c;
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.80, 0.86, 0.95);
    cairo_pattern_add_color_stop_rgb(sky, 0.6, 0.97, 0.98, 1.0);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.88, 0.91, 0.96);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    // Soft hills of snow.
    for (int k = 0; k < 3; ++k) {
        // Each hill starts 12 percent of the height lower than the last and is 0.05 darker, so the
        // three stay distinct though all are nearly white. The wave gets shorter with k, and the k
        // * 1.7 shift keeps the crests from lining up.
        const double base = h * (0.62 + 0.12 * k);
        cairo_move_to(cr, 0, h);
        cairo_line_to(cr, 0, base);
        for (int x = 0; x <= w; x += 16)
            cairo_line_to(cr, x, base - h * 0.05 * std::sin(x * (0.006 + 0.003 * k) + k * 1.7));
        cairo_line_to(cr, w, h);
        cairo_close_path(cr);
        const double v = 0.93 - 0.05 * k;
        cairo_set_source_rgb(cr, v, v + 0.02, v + 0.05);
        cairo_fill(cr);
    }
    // The flakes come after the hills, so they drift in front of the snowfield as well as the sky.
    Random rnd(131);
    for (int i = 0; i < 220; ++i) {
        cairo_arc(cr, rnd.Unit() * w, rnd.Unit() * h, 1 + 3 * rnd.Unit(), 0, 2 * Pi);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.5 + 0.5 * rnd.Unit());
        cairo_fill(cr);
    }
    return c.Image();
}

// The firework song's overlay: soft, out-of-focus bursts of warm and cool sparks over a night sky,
// as through a wet lens.
Engine::PixelImage FireworkBlur(int w, int h) {
    Canvas c(w, h);
    cairo_t* cr = *c;
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.03, 0.03, 0.10);
    cairo_pattern_add_color_stop_rgb(sky, 0.7, 0.08, 0.05, 0.16);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.20, 0.09, 0.12);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    // x and r are fractions of the picture's width and y of its height. Using one side for the
    // radius keeps the bursts round in a picture that is not square.
    struct Burst {
        double x, y, r;
        Rgb colour;
    };
    static const Burst bursts[] = {{0.24, 0.32, 0.20, {1.0, 0.55, 0.25}}, {0.70, 0.26, 0.24, {0.45, 0.75, 1.0}},
                                   {0.50, 0.62, 0.16, {1.0, 0.35, 0.65}}, {0.86, 0.66, 0.12, {0.6, 1.0, 0.5}},
                                   {0.10, 0.74, 0.10, {1.0, 0.85, 0.35}}};
    Random rnd(149);
    // ADD sums the light, so overlapping glows get brighter instead of covering each other. It is
    // set after the sky, which has to be painted normally, and stays on for all the glows and
    // sparks.
    cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    for (const auto& b : bursts) {
        const double x = b.x * w, y = b.y * h, r = b.r * w;
        // The glow of the burst.
        cairo_pattern_t* glow = cairo_pattern_create_radial(x, y, 0, x, y, r);
        cairo_pattern_add_color_stop_rgba(glow, 0, b.colour.r, b.colour.g, b.colour.b, 0.85);
        cairo_pattern_add_color_stop_rgba(glow, 0.45, b.colour.r, b.colour.g, b.colour.b, 0.35);
        cairo_pattern_add_color_stop_rgba(glow, 1, b.colour.r, b.colour.g, b.colour.b, 0);
        cairo_set_source(cr, glow);
        cairo_arc(cr, x, y, r, 0, 2 * Pi);
        cairo_fill(cr);
        cairo_pattern_destroy(glow);
        // Its sparks, blurred into discs of light along the rays.
        for (int i = 0; i < 28; ++i) {
            // Splits the circle into 28 rays of about 12.9 degrees and shifts each by at most 0.4
            // of a step, so the spacing looks uneven but neighbours keep their order.
            const double angle = 2 * Pi * (i + rnd.Unit() * 0.4) / 28;
            // Places a spark between 55 and 95 percent of the radius, in the outer part of the
            // glow where that has mostly faded.
            const double d = r * (0.55 + 0.4 * rnd.Unit());
            const double sx = x + std::cos(angle) * d, sy = y + std::sin(angle) * d, sr = w * (0.008 + 0.01 * rnd.Unit());
            cairo_pattern_t* spark = cairo_pattern_create_radial(sx, sy, 0, sx, sy, sr);
            cairo_pattern_add_color_stop_rgba(spark, 0, b.colour.r, b.colour.g, b.colour.b, 0.7);
            cairo_pattern_add_color_stop_rgba(spark, 1, b.colour.r, b.colour.g, b.colour.b, 0);
            cairo_set_source(cr, spark);
            cairo_arc(cr, sx, sy, sr, 0, 2 * Pi);
            cairo_fill(cr);
            cairo_pattern_destroy(spark);
        }
    }
    return c.Image();
}

// Draws one layer of a title scene. time runs from 0, morning, to 3, night, and indexes the colour
// tables unchecked. Layers 0 to 3 have their own cases; another number gives the blur mask, which
// PackPictures asks for as 4. The layers share height marks such as 0.86 of h for the ground, so
// moving one means moving it in the others.
Engine::PixelImage TitleLayer(int time, int layer, int w, int h) {
    static const Rgb skies[4][2] = {{{0.98, 0.78, 0.62}, {0.55, 0.72, 0.92}},
                                    {{0.45, 0.72, 0.98}, {0.78, 0.9, 1.0}},
                                    {{0.95, 0.52, 0.38}, {0.38, 0.25, 0.5}},
                                    {{0.05, 0.07, 0.18}, {0.15, 0.2, 0.38}}};
    Canvas c(w, h);
    cairo_t* cr = *c;
    // Gives each pair of time and layer a seed of its own: the evening character, time 2 and layer
    // 2, gets 1022.
    Random rnd(1000u + time * 10u + layer);
    switch (layer) {
    case 0: { // background: sky, distant city blocks
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
        // Entry 1 is the colour at the top and entry 0 the one at the bottom. The reflection layer
        // takes entry 0 too, so the wet ground matches the sky near the horizon.
        cairo_pattern_add_color_stop_rgb(g, 0, skies[time][1].r, skies[time][1].g, skies[time][1].b);
        cairo_pattern_add_color_stop_rgb(g, 1, skies[time][0].r, skies[time][0].g, skies[time][0].b);
        cairo_set_source(cr, g);
        cairo_paint(cr);
        cairo_pattern_destroy(g);
        if (time == 3)
            for (int i = 0; i < 120; ++i) {
                cairo_arc(cr, rnd.Unit() * w, rnd.Unit() * h * 0.6, 0.6 + rnd.Unit() * 1.4, 0, 2 * Pi);
                cairo_set_source_rgba(cr, 1, 1, 1, 0.4 + 0.5 * rnd.Unit());
                cairo_fill(cr);
            }
        for (int x = 0; x < w;) {
            const int bw = 30 + rnd.Below(60), bh = static_cast<int>(h * (0.12 + 0.25 * rnd.Unit()));
            // The block rises bh above a base line at 0.78 of the height, and the extra 0.22
            // carries it down to the lower edge: at 540, the part below the line is 118.8.
            cairo_rectangle(cr, x, h * 0.78 - bh, bw, bh + h * 0.22);
            cairo_set_source_rgba(cr, 0.1, 0.12, 0.2, time == 3 ? 0.9 : 0.35);
            cairo_fill(cr);
            // Only evening and night have lit windows. The limits keep a window 5 wide inside its
            // block: wx stays below bw - 6, so its right side stays below bw - 1.
            if (time >= 2)
                for (int wy = 0; wy < bh - 10; wy += 14)
                    for (int wx = 6; wx < bw - 6; wx += 12)
                        if (rnd.Below(3) == 0) {
                            cairo_rectangle(cr, x + wx, h * 0.78 - bh + 8 + wy, 5, 7);
                            cairo_set_source_rgba(cr, 1, 0.85, 0.5, 0.7);
                            cairo_fill(cr);
                        }
            x += bw + 4;
        }
        break;
    }
    case 1: // foreground: a railing and a lamp post
        cairo_set_source_rgba(cr, 0.08, 0.08, 0.12, 0.95);
        cairo_rectangle(cr, 0, h * 0.86, w, h * 0.14);
        cairo_fill(cr);
        // Posts stand 40 apart between the rail at 0.73 and the ground at 0.86. They and the lamp
        // post keep the dark source set at the start of this case.
        for (int x = 10; x < w; x += 40) {
            cairo_rectangle(cr, x, h * 0.74, 5, h * 0.12);
            cairo_fill(cr);
        }
        cairo_rectangle(cr, 0, h * 0.73, w, 6);
        cairo_fill(cr);
        cairo_rectangle(cr, w * 0.82, h * 0.2, 10, h * 0.66);
        cairo_fill(cr);
        if (time >= 2) {
            // Centred on the top of the post, where + 5 is half its width of 10. The glow comes
            // last since it replaces the source colour.
            cairo_pattern_t* lamp = cairo_pattern_create_radial(w * 0.82 + 5, h * 0.2, 2, w * 0.82 + 5, h * 0.2, 90);
            cairo_pattern_add_color_stop_rgba(lamp, 0, 1, 0.9, 0.6, 0.9);
            cairo_pattern_add_color_stop_rgba(lamp, 1, 1, 0.9, 0.6, 0);
            cairo_set_source(cr, lamp);
            cairo_paint(cr);
            cairo_pattern_destroy(lamp);
        }
        break;
    case 2: { // character: a figure with an umbrella, seen from behind
        const double cx = w * 0.36, base = h * 0.86;
        // Moving to the foot, scaling and moving back enlarges the figure by 1.3 while its foot
        // stays at (cx, base), level with the foreground's ground. The coordinates below are
        // before scaling: the head at base - 170 ends up 221 above the ground. The transform stays
        // on for the rest of this canvas.
        cairo_translate(cr, cx, base);
        cairo_scale(cr, 1.3, 1.3);
        cairo_translate(cr, -cx, -base);
        cairo_set_source_rgba(cr, 0.12, 0.12, 0.2, 1);
        RoundRect(cr, cx - 26, base - 150, 52, 120, 20); // coat
        cairo_fill(cr);
        cairo_arc(cr, cx, base - 170, 22, 0, 2 * Pi); // head
        cairo_fill(cr);
        cairo_rectangle(cr, cx - 18, base - 40, 12, 40);
        cairo_rectangle(cr, cx + 6, base - 40, 12, 40);
        cairo_fill(cr);
        cairo_set_line_width(cr, 4);
        cairo_move_to(cr, cx + 20, base - 120);
        cairo_line_to(cr, cx + 30, base - 230);
        cairo_stroke(cr);
        // The upper half of a circle, short by 0.2 radians at both ends; closing the path draws
        // the straight lower edge. It is filled after the handle, whose top reaches just inside
        // the canopy and is covered by it.
        cairo_arc(cr, cx + 30, base - 200, 95, Pi + 0.2, 2 * Pi - 0.2); // umbrella
        cairo_close_path(cr);
        const Rgb umbrella[4] = {{0.95, 0.55, 0.5}, {0.4, 0.7, 0.95}, {0.95, 0.75, 0.35}, {0.55, 0.5, 0.95}};
        Colour(cr, umbrella[time]);
        cairo_fill(cr);
        break;
    }
    case 3: { // reflection: the city's lights smeared on a wet ground
        for (int i = 0; i < 60; ++i) {
            const double x = rnd.Unit() * w, len = 20 + rnd.Unit() * 60;
            // Smears begin just under the ground's upper edge. At a height of 540 there are about
            // 70 pixels below that point, so the longer ones, up to 80, run off the picture.
            cairo_rectangle(cr, x, h * 0.87, 3 + rnd.Unit() * 6, len);
            cairo_set_source_rgba(cr, skies[time][0].r, skies[time][0].g, skies[time][0].b, 0.25 * rnd.Unit() + 0.1);
            cairo_fill(cr);
        }
        break;
    }
    default: { // blur mask: opaque at the bottom and the edges, clear where the title sits
        // Clear within 0.2 of the height from the centre and opaque from 0.9 on; beyond that cairo
        // carries the last stop outwards. At 960 by 540 these are 108 and 486 pixels, so the
        // bottom centre, 297 away, is half opaque and the corners fully so.
        cairo_pattern_t* g = cairo_pattern_create_radial(w * 0.5, h * 0.45, h * 0.2, w * 0.5, h * 0.45, h * 0.9);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0);
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 1);
        cairo_set_source(cr, g);
        cairo_paint(cr);
        cairo_pattern_destroy(g);
        break;
    }
    }
    return c.Image();
}

Engine::PixelImage Cursor() {
    Canvas c(48, 48);
    cairo_t* cr = *c;
    // The arrow's tip is at (6, 4), not in the picture's corner, which leaves room for the
    // outline: the 2.5 stroke runs along the path and extends 1.25 beyond it.
    cairo_move_to(cr, 6, 4);
    cairo_line_to(cr, 6, 38);
    cairo_line_to(cr, 15, 30);
    cairo_line_to(cr, 22, 44);
    cairo_line_to(cr, 28, 41);
    cairo_line_to(cr, 21, 27);
    cairo_line_to(cr, 33, 27);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.1, 0.12, 0.25);
    cairo_set_line_width(cr, 2.5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    return c.Image();
}

// Storyboard pictures: a moon and a glass pane.
Engine::PixelImage Moon() {
    Canvas c(512, 512);
    cairo_t* cr = *c;
    // The halo goes under the disc. It is strongest at radius 60, but the disc covers everything
    // up to 110, so only its fading part shows.
    cairo_pattern_t* g = cairo_pattern_create_radial(256, 256, 60, 256, 256, 250);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.98, 0.9, 0.5);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.98, 0.9, 0);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    cairo_arc(cr, 256, 256, 110, 0, 2 * Pi);
    cairo_set_source_rgb(cr, 0.98, 0.96, 0.88);
    cairo_fill(cr);
    Random rnd(404);
    for (int i = 0; i < 9; ++i) {
        // The spots lie at most 80 from the centre and have a radius of at most 24, so they reach
        // 104 and stay inside the disc of 110.
        const double a = rnd.Unit() * 2 * Pi, d = rnd.Unit() * 80;
        cairo_arc(cr, 256 + d * std::cos(a), 256 + d * std::sin(a), 8 + rnd.Unit() * 16, 0, 2 * Pi);
        cairo_set_source_rgba(cr, 0.75, 0.72, 0.65, 0.45);
        cairo_fill(cr);
    }
    return c.Image();
}

Engine::PixelImage Glass() {
    Canvas c(256, 256);
    cairo_t* cr = *c;
    RoundRect(cr, 8, 8, 240, 240, 18);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 256, 256);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.7, 0.9, 1, 0.55);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.5, 0.6, 1, 0.25);
    cairo_set_source(cr, g);
    // The rounded path is kept for the rim stroked below. Fill and rim are both partly
    // transparent, so what lies behind the pane shows through.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_move_to(cr, 40, 200);
    cairo_line_to(cr, 200, 40);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
    cairo_set_line_width(cr, 10);
    cairo_stroke(cr);
    return c.Image();
}

// The lock and garden marks shown instead of a grade.
Engine::PixelImage LockMark(bool garden) {
    Canvas c(160, 160);
    cairo_t* cr = *c;
    cairo_arc(cr, 80, 80, 70, 0, 2 * Pi);
    cairo_set_source_rgba(cr, 0.1, 0.12, 0.2, 0.85);
    cairo_fill(cr);
    if (garden) {
        for (int i = 0; i < 5; ++i) {
            // Taking off Pi / 2 puts the first petal at the top, and the rest follow at 72
            // degrees. Neighbouring centres are about 30.6 apart with a radius of 20, so the
            // petals overlap and the yellow centre covers where they meet.
            const double a = i * 2 * Pi / 5 - Pi / 2;
            cairo_arc(cr, 80 + 26 * std::cos(a), 80 + 26 * std::sin(a), 20, 0, 2 * Pi);
            cairo_set_source_rgba(cr, 0.55, 0.9, 0.6, 0.9);
            cairo_fill(cr);
        }
        cairo_arc(cr, 80, 80, 14, 0, 2 * Pi);
        cairo_set_source_rgb(cr, 1, 0.9, 0.5);
        cairo_fill(cr);
    } else {
        cairo_set_source_rgb(cr, 0.9, 0.92, 1);
        cairo_set_line_width(cr, 10);
        // The upper half of a circle: y grows downwards, so Pi to 2 Pi passes over the top. It
        // ends at y = 68, exactly where the lock's body begins.
        cairo_arc(cr, 80, 68, 22, Pi, 2 * Pi);
        cairo_stroke(cr);
        RoundRect(cr, 48, 68, 64, 50, 8);
        cairo_fill(cr);
    }
    return c.Image();
}

// The word of a result's first status, 480 × 96: its name in capitals over a soft band.
Engine::PixelImage StatusWord(const std::string& word, Rgb colour) {
    Canvas c(480, 96);
    cairo_t* cr = *c;
    RoundRect(cr, 8, 18, 464, 60, 30);
    Colour(cr, colour, 0.22);
    cairo_fill(cr);
    Colour(cr, colour);
    // Among the names in StatusWords only "RHYTHM OF RAIN", 14 characters long, gets the smaller
    // size.
    CentredText(cr, word, 240, 48, word.size() > 12 ? 34 : 42);
    return c.Image();
}

// A chapter card of the carousel, 360 × 480: lit (the selected card) in the chapter's colour with
// its own sign, a moon and rain; unlit (the others) a dark, cool silhouette of the same card. The
// middle band stays calm for the card's title and subtitle.
Engine::PixelImage ChapterCard(int chapter, bool lit) {
    static const Rgb hues[4] = {{0.3, 0.55, 1.0}, {0.62, 0.45, 1.0}, {0.35, 0.85, 0.55}, {1.0, 0.66, 0.3}};
    // The remainder keeps the index inside the table for a chapter of 0 or more; chapter 4 would
    // look like chapter 0.
    const Rgb hue = hues[chapter % 4];
    const auto scaled = [](Rgb c, double f) { return Rgb{c.r * f, c.g * f, c.b * f}; };
    // Blends from a to b: t = 0 gives a, t = 1 gives b. With white as b it lightens a colour, and
    // with the hue it warms the unlit card's grey.
    const auto mixed = [](Rgb a, Rgb b, double t) {
        return Rgb{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
    };
    const Rgb grey{0.2, 0.23, 0.3};
    Canvas c(360, 480);
    cairo_t* cr = *c;
    // The seed leaves out lit, and both versions take the same random numbers in the same order,
    // so their rain falls in the same places. A random call made for only one version would break
    // that match.
    Random rnd(4200u + static_cast<std::uint32_t>(chapter));
    RoundRect(cr, 6, 6, 348, 468, 26);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 480);
    const Rgb top = lit ? scaled(hue, 0.62) : mixed(scaled(grey, 1.5), scaled(hue, 0.6), 0.45);
    const Rgb bottom = lit ? scaled(hue, 0.16) : scaled(grey, 0.7);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, g);
    // The card's outline is kept after the fill because the clip below needs the same path.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    // Saves the state so that the clip can be undone. Until the restore, moon, sign and rain are
    // cut at the card's rounded edge.
    cairo_save(cr);
    cairo_clip(cr);
    // The moon, high on the card.
    cairo_pattern_t* glow = cairo_pattern_create_radial(250, 110, 10, 250, 110, 120);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 1, lit ? 0.55 : 0.12);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 1, 1, 0);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
    cairo_arc(cr, 250, 110, 30, 0, 2 * Pi);
    cairo_set_source_rgba(cr, 1, 0.98, 0.9, lit ? 0.9 : 0.4);
    cairo_fill(cr);
    // The chapter's sign, low on the card: rings (all songs), one note bar (singles), leaves
    // (garden), a lantern (the side story).
    const Rgb sign = lit ? mixed(hue, {1, 1, 1}, 0.45) : mixed(grey, hue, 0.25);
    const double signAlpha = lit ? 0.85 : 0.55;
    Colour(cr, sign, signAlpha);
    cairo_set_line_width(cr, 5);
    // The cases follow the order of ChapterCardIds and use the colour set just above, so a case
    // must not change the source if it relies on it.
    switch (chapter % 4) {
    case 0:
        for (int i = 0; i < 3; ++i) {
            cairo_arc(cr, 180, 380, 26 + i * 22, 0, 2 * Pi);
            cairo_stroke(cr);
        }
        break;
    case 1:
        RoundRect(cr, 90, 368, 180, 26, 13);
        cairo_fill(cr);
        break;
    case 2:
        for (int i = 0; i < 3; ++i) {
            cairo_save(cr);
            cairo_translate(cr, 130 + i * 50, 390 - (i % 2) * 16);
            cairo_rotate(cr, -0.6 + i * 0.6);
            cairo_scale(cr, 1, 0.45);
            cairo_arc(cr, 0, 0, 26, 0, 2 * Pi);
            // Restoring before the fill is fine because cairo does not save the path with the
            // state: the circle was squeezed to 0.45 and tilted as it was added. It also undoes
            // the move and the tilt, so the next leaf starts from plain coordinates.
            cairo_restore(cr);
            cairo_fill(cr);
        }
        break;
    default:
        RoundRect(cr, 154, 350, 52, 70, 16);
        cairo_fill(cr);
        cairo_rectangle(cr, 176, 326, 8, 24);
        cairo_fill(cr);
        break;
    }
    // Rain across the card.
    cairo_set_line_width(cr, 2);
    for (int i = 0; i < 36; ++i) {
        // x runs from -20 to 380 on a card 360 wide. Streaks lean left by a fifth of their length,
        // so starting beyond the right edge lets some drift into that corner.
        const double x = rnd.Unit() * 400 - 20, y = rnd.Unit() * 480, len = 18 + rnd.Unit() * 26;
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x - len * 0.2, y + len);
        cairo_set_source_rgba(cr, 1, 1, 1, (lit ? 0.16 : 0.06) + rnd.Unit() * 0.08);
        cairo_stroke(cr);
    }
    // Lifts the clip before the rim is drawn; otherwise the outer half of that stroke would be cut
    // away.
    cairo_restore(cr);
    // The rim: bright on the lit card.
    RoundRect(cr, 6, 6, 348, 468, 26);
    Colour(cr, lit ? mixed(hue, {1, 1, 1}, 0.6) : mixed(scaled(grey, 1.8), hue, 0.4), lit ? 0.95 : 0.85);
    cairo_set_line_width(cr, lit ? 5 : 3);
    cairo_stroke(cr);
    return c.Image();
}

} // namespace

// The position carries meaning: it is passed to ChapterCard, where it picks colour, sign and seed.
// Reordering the ids would swap the cards' looks, and a fifth would repeat the first one's colour
// and sign. The list is built on first use and lives until the program ends, so the reference may
// be kept.
const std::vector<std::string>& ChapterCardIds() {
    static const std::vector<std::string> ids = {"All", "Single", "Garden", "SideStory1"};
    return ids;
}

// The index becomes the number in the picture's path, so "CRASH" at 6 is "Summary/fore6", and it
// also picks from the nine wordColours in PackPictures. A new word needs a colour there, and an
// insertion would renumber the words after it.
const std::vector<std::string>& StatusWords() {
    static const std::vector<std::string> words = {"COMPLETE",  "NEW RECORD", "RHYTHM OF RAIN",
                                                   "FIRST TRY", "FULL COMBO", "ALL PERFECT",
                                                   "CRASH",     "OVERLOAD",   "AUTOPLAY"};
    return words;
}

// The names are used as they stand in paths, such as "Level/SS" and "Level/FCSS", and GradeColour
// and GradeIcon compare against the same spellings. A renamed grade has to change in all of them.
const std::vector<std::string>& GradeNames() {
    static const std::vector<std::string> names = {"R", "M", "SS", "S", "A", "B", "C", "F", "TerminatedFailure"};
    return names;
}

// Entries share their index with the labels in ModifierIcon: "Mirror" at 3 is drawn as "MIR". The
// index also sets the tile's hue, so the placeholders keep the later entries in their positions.
const std::vector<std::string>& ModifierNames() {
    static const std::vector<std::string> names = {
        "AutoPlay",      "Nightmare", "Placeholder2", "Mirror",       "PerfectionismI",   "PerfectionismII",
        "PerfectionismIII", "Invisible", "Dance",     "Downpour",     "Placeholder3",     "Placeholder4",
        "DiffExactPerfect", "KeyboardMode", "TouchMode", "SweetDream"};
    return names;
}

// Collects one entry per picture, made of path, size, format flag and a closure that draws it.
// Errors inside a drawing, such as a song without a hue, therefore wait until its closure is
// called. The closures capture loop variables by value because they outlive the loops.
std::vector<Picture> PackPictures() {
    std::vector<Picture> p;
    const auto png = [&p](std::string path, int w, int h, std::function<Engine::PixelImage()> draw) {
        // The two helpers differ only in this flag: false here, true for vex.
        p.push_back({std::move(path), w, h, false, std::move(draw)});
    };
    const auto vex = [&p](std::string path, int w, int h, std::function<Engine::PixelImage()> draw) {
        p.push_back({std::move(path), w, h, true, std::move(draw)});
    };
    static const char* kinds[4] = {"Tap", "Hold", "Drag", "Fracture"};
    // The four looks of a note: plain, in a chord (double), always perfect, both.
    static const char* variants[4] = {"Default", "Double", "DefaultAP", "DoubleAP"};
    // The variant number unfolds into two flags: 1 and 3 are chords, 2 and 3 are always perfect.
    // "DoubleAP" at 3 has both, and the 16 pairs of k and v give 16 sprites.
    for (int k = 0; k < 4; ++k)
        for (int v = 0; v < 4; ++v)
            png(std::string("Sprites/Notes/") + kinds[k] + "/" + variants[v], 256, 48,
                [k, v] { return NoteSprite(k, v == 1 || v == 3, v >= 2); });
    png("Sprites/Notes/Hold/Glow", 256, 96, HoldGlow);
    png("Sprites/Line/Head", 256, 32, LineHead);
    png("Sprites/Effects/Ring", 128, 128, BurstRing);
    png("Sprites/Effects/Flash", 128, 128, BurstFlash);
    png("Sprites/Line/Body", 64, 16, LineBody);
    for (const auto& g : GradeNames()) {
        png("Level/" + g, 160, 160, [g] { return GradeIcon(g, ""); });
        // "R" exists only without a mark. The other eight grades come in three versions, which
        // makes 1 + 8 * 3 = 25 badges.
        if (g != "R") {
            png("Level/FC" + g, 160, 160, [g] { return GradeIcon(g, "FC"); });
            png("Level/AP" + g, 160, 160, [g] { return GradeIcon(g, "AP"); });
        }
    }
    // The status words of the result screen, "Summary/fore<status value>".
    static const Rgb wordColours[9] = {{0.85, 0.88, 1.0}, {1.0, 0.85, 0.45}, {0.6, 0.85, 1.0},
                                       {0.75, 0.95, 0.7}, {0.55, 0.8, 1.0},  {1.0, 0.8, 0.95},
                                       {1.0, 0.5, 0.45},  {1.0, 0.65, 0.3},  {0.8, 0.75, 1.0}};
    // Only w is captured; wordColours is static, so the closure can still reach it after this
    // function has returned.
    for (std::size_t w = 0; w < StatusWords().size(); ++w)
        png("Summary/fore" + std::to_string(w), 480, 96,
            [w] { return StatusWord(StatusWords()[w], wordColours[w]); });
    png("Grade/lock", 160, 160, [] { return LockMark(false); });
    png("Grade/garden", 160, 160, [] { return LockMark(true); });
    for (std::size_t m = 0; m < ModifierNames().size(); ++m) {
        const std::string name = ModifierNames()[m];
        png("Mods/" + name, 128, 128, [m, name] { return ModifierIcon(static_cast<int>(m), name); });
    }
    static const char* difficulties[5] = {"drizzle", "sprinkle", "cloudburst", "clear", "special"};
    for (int d = 0; d < 5; ++d) {
        png(std::string("Difficulty/") + difficulties[d], 192, 64, [d] { return DifficultyIcon(d, false); });
        png(std::string("Difficulty/") + difficulties[d] + "_back", 192, 64, [d] { return DifficultyIcon(d, true); });
    }
    for (const auto& song : PackEntries()) {
        // The closures hold their own copy of the plan, so they do not depend on the entry staying
        // alive.
        const SongPlan plan = song.plan;
        // The sides also choose the style: 960 by 540 gets the dark band of a play background,
        // while the 360 square below is drawn as a jacket.
        vex(IllustrationPath(song), 960, 540, [plan] { return SongArt(plan, 960, 540); });
        vex(JacketPath(song), 360, 360, [plan] { return SongArt(plan, 360, 360); });
        for (const auto& chart : song.charts)
            if (chart.style == ChartStyle::Storyboard) {
                // The chart's id is part of the path, so each storyboard chart gets its own pair
                // of files, though the drawings are the same.
                png("StoryBoards/" + chart.id + "/moon", 512, 512, Moon);
                png("StoryBoards/" + chart.id + "/glass", 256, 256, Glass);
            }
    }
    static const char* times[4] = {"Morning", "Day", "Evening", "Night"};
    static const char* layers[5] = {"Background", "Foreground", "Character", "Reflection", "BlurMask"};
    for (int t = 0; t < 4; ++t)
        for (int l = 0; l < 5; ++l)
            vex(std::string("Title/") + times[t] + "/" + layers[l], 960, 540,
                [t, l] { return TitleLayer(t, l, 960, 540); });
    png("Sprites/Cursor", 48, 48, Cursor);
    // The song anomalies' pictures.
    vex("Anomalies/SundownBackground", 960, 540, [] { return SundownBackground(960, 540); });
    vex("Anomalies/iw-anomaly", 960, 540, [] { return InnocentWhitePicture(960, 540); });
    vex("Anomalies/firework-blur", 960, 540, [] { return FireworkBlur(960, 540); });
    // The plan is looked up by name when the picture is drawn, not while the list is being built.
    vex("Anomalies/hyper_memories_before", 960, 540, [] { return VeiledSongArt(PackSongPlan("echo_gate"), 960, 540); });
    // These arrive as finished entries with their own sizes and flags, so they go past png and vex
    // straight into the list. The same holds for the noise, story and character pictures below.
    for (auto& picture : SideStoryPictures())
        p.push_back(std::move(picture));
    png("Anomalies/Regn/circles", 512, 288, LensDirtCircles);
    vex("Anomalies/metropolis_night", 960, 540, [] { return NeonHarbourNightPicture(960, 540); });
    png("Anomalies/LiveCrowd", 1024, 256, LiveCrowd);
    // The screen filters' noise textures.
    for (auto& noise : NoisePictures())
        p.push_back(std::move(noise));
    for (auto& picture : StoryPictures())
        p.push_back(std::move(picture));
    for (auto& picture : CharacterPictures())
        p.push_back(std::move(picture));
    // The chapter cards: "Chapters/<chapter id>/Light" and ".../Shadow".
    for (std::size_t k = 0; k < ChapterCardIds().size(); ++k) {
        // Turned into the int that ChapterCard takes and copied into both closures; the four ids
        // give eight cards.
        const int chapter = static_cast<int>(k);
        png("Chapters/" + ChapterCardIds()[k] + "/Light", 360, 480, [chapter] { return ChapterCard(chapter, true); });
        png("Chapters/" + ChapterCardIds()[k] + "/Shadow", 360, 480, [chapter] { return ChapterCard(chapter, false); });
    }
    return p;
}

} // namespace Tools::Content
