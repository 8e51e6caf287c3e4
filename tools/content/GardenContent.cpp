// The garden's pictures (Cairo) and sounds (decaying partials), all deterministic.
#include "tools/content/GardenContent.h"
#include "tools/content/Canvas.h"

#include "native/sonvare/core/AudioData.h"

#include <cairo.h>

#include <cmath>
#include <numbers>
#include <string>

namespace Tools::Content {

namespace {

// Draws the garden's room, plants, items and badges with Cairo and builds its two sounds from sine
// partials. GardenPictures and GardenSounds return tables of names and callables, and nothing is
// drawn or synthesised until a callable is invoked. Seedling, Plant, Item, Badge and Chime take
// parameters, so one function serves several entries. No random numbers are used: variation comes
// from the index of a plant, item or leaf, so changing an index changes its look.
constexpr double Pi = std::numbers::pi;

// The garden room: a warm wall, a window of night sky, a wooden floor.
Engine::PixelImage Background() {
    Canvas c(1280, 720);
    cairo_t* cr = *c;
    // The pattern belongs to this function and has to be destroyed after use. The context keeps
    // its own reference while the pattern is its source.
    cairo_pattern_t* wall = cairo_pattern_create_linear(0, 0, 0, 720);
    cairo_pattern_add_color_stop_rgb(wall, 0, 0.78, 0.84, 0.70);
    cairo_pattern_add_color_stop_rgb(wall, 1, 0.56, 0.66, 0.50);
    cairo_set_source(cr, wall);
    cairo_paint(cr);
    cairo_pattern_destroy(wall);
    // The window.
    Colour(cr, {0.36, 0.27, 0.18});
    // The frame is a filled rectangle that the sky then covers, leaving a border of 15 on every
    // side.
    cairo_rectangle(cr, 860, 90, 330, 300);
    cairo_fill(cr);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 100, 0, 380);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.45, 0.68, 0.90);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.86, 0.93, 0.98);
    cairo_set_source(cr, sky);
    cairo_rectangle(cr, 875, 105, 300, 270);
    cairo_fill(cr);
    cairo_pattern_destroy(sky);
    Colour(cr, {0.36, 0.27, 0.18});
    // The bars cross at the middle of the pane, x 1025 and y 240. Both go into one fill, and the
    // winding rule keeps their crossing solid.
    cairo_rectangle(cr, 1020, 105, 10, 270);
    cairo_rectangle(cr, 875, 235, 300, 10);
    cairo_fill(cr);
    Colour(cr, {1, 1, 1}, 0.8);
    for (int k = 0; k < 3; ++k) {
        // The discs are 44 wide but 35 apart and filled one by one, so at alpha 0.8 their overlaps
        // come out denser.
        cairo_arc(cr, 930 + k * 35, 160, 22, 0, 2 * Pi);
        cairo_fill(cr);
    }
    // Hanging leaves along the top.
    for (int k = 0; k < 16; ++k) {
        Colour(cr, {0.22 + 0.02 * (k % 3), 0.48, 0.26}, 0.9);
        cairo_save(cr);
        // The centres run from x 40 to 820, so the last leaf ends before the window frame at 860.
        // Heights alternate between 18 and 32.
        cairo_translate(cr, 40 + k * 52, 18 + (k % 2) * 14);
        // The sine of the index gives uneven tilts of at most 0.5 radians that are the same on
        // every run.
        cairo_rotate(cr, 0.5 * std::sin(k * 1.7));
        cairo_scale(cr, 1, 0.5);
        cairo_arc(cr, 0, 0, 26, 0, 2 * Pi);
        // The path keeps the points as they were transformed, so after the restore the flattened
        // circle is still an ellipse and is filled in plain coordinates.
        cairo_restore(cr);
        cairo_fill(cr);
    }
    // The floor.
    Colour(cr, {0.55, 0.40, 0.26});
    cairo_rectangle(cr, 0, 600, 1280, 120);
    cairo_fill(cr);
    Colour(cr, {0.45, 0.32, 0.20});
    for (int k = 0; k < 8; ++k) {
        // The gaps between the boards fall every 170 pixels, from x 0 to 1190.
        cairo_rectangle(cr, k * 170, 600, 4, 120);
        cairo_fill(cr);
    }
    return c.Image();
}

Engine::PixelImage Shelf() {
    Canvas c(1200, 80);
    cairo_t* cr = *c;
    Colour(cr, {0.50, 0.34, 0.20});
    cairo_rectangle(cr, 0, 10, 1200, 40);
    cairo_fill(cr);
    // The darker strip starts exactly where the board ends, at y 50, and reads as its front edge
    // in shadow.
    Colour(cr, {0.38, 0.25, 0.14});
    cairo_rectangle(cr, 0, 50, 1200, 14);
    cairo_fill(cr);
    return c.Image();
}

// A terracotta pot.
void PotShape(cairo_t* cr, double cx, double top, double w) {
    // All measures are fractions of w, so the pot scales as a whole; top is the upper edge of the
    // rim. The body starts at 0.18 w and the rim reaches down to 0.2 w, so the two overlap and
    // leave no gap.
    Colour(cr, {0.78, 0.42, 0.26});
    cairo_move_to(cr, cx - w * 0.42, top + w * 0.18);
    cairo_line_to(cr, cx + w * 0.42, top + w * 0.18);
    cairo_line_to(cr, cx + w * 0.32, top + w * 0.78);
    cairo_line_to(cr, cx - w * 0.32, top + w * 0.78);
    cairo_close_path(cr);
    cairo_fill(cr);
    Colour(cr, {0.86, 0.50, 0.32});
    cairo_rectangle(cr, cx - w * 0.48, top, w * 0.96, w * 0.2);
    cairo_fill(cr);
    // The dark band lies inside the rim and has to be painted after it to look like soil.
    Colour(cr, {0.35, 0.22, 0.14});
    cairo_rectangle(cr, cx - w * 0.40, top + w * 0.02, w * 0.80, w * 0.06);
    cairo_fill(cr);
}

Engine::PixelImage Pot() {
    Canvas c(256, 200);
    PotShape(*c, 128, 20, 240);
    return c.Image();
}

Engine::PixelImage Seedling(Rgb leaf, int leaves) {
    Canvas c(256, 256);
    cairo_t* cr = *c;
    Colour(cr, {0.30, 0.50, 0.22});
    cairo_set_line_width(cr, 8);
    cairo_move_to(cr, 128, 250);
    cairo_curve_to(cr, 120, 200, 136, 160, 128, 110);
    cairo_stroke(cr);
    for (int k = 0; k < leaves; ++k) {
        // Even leaves go left and odd ones right. The sign also turns the tilt, so the outer ends
        // point down on both sides.
        const double side = k % 2 == 0 ? -1 : 1;
        Colour(cr, leaf);
        cairo_save(cr);
        // Each leaf sits 28 lower than the one before, so four leaves are centred at y 130, 158,
        // 186 and 214.
        cairo_translate(cr, 128 + side * 40, 130 + k * 28);
        cairo_rotate(cr, side * 0.6);
        cairo_scale(cr, 1, 0.45);
        cairo_arc(cr, 0, 0, 44, 0, 2 * Pi);
        cairo_restore(cr);
        cairo_fill(cr);
    }
    return c.Image();
}

// A grown plant: stem, leaves and a flower of its colour.
Engine::PixelImage Plant(int n) {
    static const Rgb petals[] = {{0.55, 0.62, 0.95}, {0.95, 0.95, 1.0}, {0.55, 0.85, 0.65},
                                 {0.98, 0.88, 0.35}, {0.92, 0.30, 0.25}, {0.92, 0.92, 0.96}};
    // Plants count from 1, and n must not be lower, as 0 would give index -1. From 7 on the
    // colours repeat.
    const Rgb petal = petals[(n - 1) % 6];
    Canvas c(256, 256);
    cairo_t* cr = *c;
    // The stem and leaves come first so that the flower covers the top of the stem.
    Colour(cr, {0.28, 0.52, 0.24});
    cairo_set_line_width(cr, 9);
    cairo_move_to(cr, 128, 256);
    cairo_line_to(cr, 128, 110);
    cairo_stroke(cr);
    for (double side : {-1.0, 1.0}) {
        cairo_save(cr);
        cairo_translate(cr, 128 + side * 36, 190);
        cairo_rotate(cr, side * 0.5);
        cairo_scale(cr, 1, 0.42);
        cairo_arc(cr, 0, 0, 40, 0, 2 * Pi);
        cairo_restore(cr);
        cairo_fill(cr);
    }
    // The number of petals follows n: plants 1 to 6 get 5, 6, 7, 4, 5 and 6.
    const int count = 4 + n % 4;
    for (int k = 0; k < count; ++k) {
        const double a = 2 * Pi * k / count;
        Colour(cr, petal);
        // The petals have radius 30 and lie 42 from the centre. Even with only four, neighbours
        // are about 59.4 apart, just under two radii, so the ring has no gaps.
        cairo_arc(cr, 128 + std::cos(a) * 42, 90 + std::sin(a) * 42, 30, 0, 2 * Pi);
        cairo_fill(cr);
    }
    Colour(cr, {0.98, 0.80, 0.25});
    // Covers the inner ends of the petals, which reach to within 12 of the centre, and so must be
    // drawn after them.
    cairo_arc(cr, 128, 90, 24, 0, 2 * Pi);
    cairo_fill(cr);
    return c.Image();
}

// An item: a rounded token of its colour with a simple mark.
Engine::PixelImage Item(int k) {
    static const Rgb colours[] = {{0.35, 0.70, 0.35}, {0.45, 0.60, 0.25}, {0.95, 0.55, 0.70}, {0.60, 0.42, 0.25},
                                  {0.55, 0.80, 0.95}, {0.98, 0.85, 0.30}, {0.50, 0.35, 0.22}, {0.30, 0.55, 0.30},
                                  {0.80, 0.65, 0.40}, {0.98, 0.70, 0.25}, {0.60, 0.60, 0.62}};
    // Colour repeats after 11 items and the mark after 4, so a pair of both returns only after 44.
    const Rgb colour = colours[k % 11];
    Canvas c(160, 160);
    cairo_t* cr = *c;
    // The darker disc is larger and sits lower, so it shows 10 pixels below the token but only 2
    // above, like a thick edge.
    Colour(cr, {colour.r * 0.6, colour.g * 0.6, colour.b * 0.6});
    cairo_arc(cr, 80, 84, 66, 0, 2 * Pi);
    cairo_fill(cr);
    Colour(cr, colour);
    cairo_arc(cr, 80, 78, 62, 0, 2 * Pi);
    cairo_fill(cr);
    Colour(cr, {1, 1, 1}, 0.85);
    cairo_set_line_width(cr, 8);
    switch (k % 4) {
    case 0: // a leaf vein
        cairo_move_to(cr, 50, 110);
        cairo_curve_to(cr, 70, 80, 90, 60, 112, 46);
        cairo_stroke(cr);
        break;
    case 1: // a drop
        cairo_move_to(cr, 80, 36);
        cairo_curve_to(cr, 110, 80, 104, 112, 80, 112);
        cairo_curve_to(cr, 56, 112, 50, 80, 80, 36);
        cairo_fill(cr);
        break;
    case 2: // a star
        for (int p = 0; p < 5; ++p) {
            // Steps of 144 degrees visit every second corner of a pentagon, starting at the top,
            // and trace a five-pointed star in one line. The line crosses itself, but the default
            // winding rule also fills the middle.
            const double a = -Pi / 2 + p * 4 * Pi / 5;
            if (p == 0) cairo_move_to(cr, 80 + 36 * std::cos(a), 78 + 36 * std::sin(a));
            else cairo_line_to(cr, 80 + 36 * std::cos(a), 78 + 36 * std::sin(a));
        }
        cairo_close_path(cr);
        cairo_fill(cr);
        break;
    default: // a ring
        cairo_arc(cr, 80, 78, 28, 0, 2 * Pi);
        cairo_stroke(cr);
    }
    return c.Image();
}

Engine::PixelImage Droplet() {
    Canvas c(128, 128);
    cairo_t* cr = *c;
    Colour(cr, {0.25, 0.60, 0.95});
    cairo_move_to(cr, 64, 8);
    // The two curves mirror each other about x 64: control points 112 and 104 on the right answer
    // 16 and 24 on the left. A change to one side needs the same change on the other.
    cairo_curve_to(cr, 112, 70, 104, 120, 64, 120);
    cairo_curve_to(cr, 24, 120, 16, 70, 64, 8);
    cairo_fill(cr);
    Colour(cr, {1, 1, 1}, 0.7);
    cairo_arc(cr, 48, 84, 12, 0, 2 * Pi);
    cairo_fill(cr);
    return c.Image();
}

Engine::PixelImage Badge(Rgb colour, bool tick) {
    Canvas c(128, 128);
    cairo_t* cr = *c;
    Colour(cr, colour);
    cairo_arc(cr, 64, 64, 58, 0, 2 * Pi);
    cairo_fill(cr);
    Colour(cr, {1, 1, 1});
    if (tick) {
        // The tick is an open line that is stroked, while the drop in the other branch is a closed
        // shape that is filled.
        cairo_set_line_width(cr, 14);
        cairo_move_to(cr, 34, 66);
        cairo_line_to(cr, 56, 88);
        cairo_line_to(cr, 96, 42);
        cairo_stroke(cr);
    } else {
        cairo_move_to(cr, 64, 22);
        cairo_curve_to(cr, 96, 66, 90, 102, 64, 102);
        cairo_curve_to(cr, 38, 102, 32, 66, 64, 22);
        cairo_fill(cr);
    }
    return c.Image();
}

Engine::PixelImage Lock() {
    Canvas c(128, 128);
    cairo_t* cr = *c;
    Colour(cr, {0.25, 0.25, 0.28});
    cairo_set_line_width(cr, 14);
    // Only the upper half of the circle is drawn, and its ends stop at y 52, where the body
    // begins. Moving one means moving the other.
    cairo_arc(cr, 64, 52, 26, Pi, 2 * Pi);
    cairo_stroke(cr);
    cairo_rectangle(cr, 28, 52, 72, 60);
    cairo_fill(cr);
    Colour(cr, {0.9, 0.85, 0.4});
    cairo_arc(cr, 64, 80, 9, 0, 2 * Pi);
    cairo_fill(cr);
    return c.Image();
}

// A sound of decaying partials (frequency, gain, decay 1/s, start s).
struct Partial {
    // The decay is a rate: at 6 a partial falls to about 37 percent after a sixth of a second.
    // Both the decay and the phase count from the partial's own start, not from the start of the
    // sound.
    double hz, gain, decay, delay;
};
std::shared_ptr<Sonvare::Native::AudioData> Chime(double seconds, const std::vector<Partial>& partials) {
    constexpr double rate = 48000;
    // Rounding instead of truncating keeps the exact length when the product falls just below an
    // integer; 0.6 s gives 28800 frames.
    const auto frames = static_cast<std::int64_t>(std::llround(seconds * rate));
    auto audio = Sonvare::Native::AudioData::Create(1, frames, rate);
    float* out = audio->Channel(0);
    for (std::int64_t n = 0; n < frames; ++n) {
        const double t = n / rate;
        double v = 0;
        for (const auto& p : partials) {
            if (t < p.delay) continue;
            const double s = t - p.delay;
            // The last factor ramps each partial up over its first 0.5 ms, which softens the onset
            // of notes that enter late.
            v += p.gain * std::sin(2 * Pi * p.hz * s) * std::exp(-s * p.decay) * std::min(1.0, s * 2000.0);
        }
        // Fades the last 10 ms, 480 frames, down to 1/480 at the final frame. A partial may still
        // ring there: one with decay 5 and delay 0.16 keeps about 11 percent after 0.6 s, and
        // cutting it off would click.
        const double tail = std::min(1.0, static_cast<double>(frames - n) / (rate * 0.01));
        // tanh keeps the sum within -1 and 1 however many partials overlap, so the output stays
        // within 0.8.
        out[n] = static_cast<float>(std::tanh(v) * tail * 0.8);
    }
    return audio;
}

} // namespace

std::vector<Picture> GardenPictures() {
    std::vector<Picture> p;
    // Stores the drawing callable without running it. It appends to p by reference, so the table
    // keeps the order of the calls below.
    const auto png = [&p](std::string path, int w, int h, std::function<Engine::PixelImage()> draw) {
        p.push_back({std::move(path), w, h, false, std::move(draw)});
    };
    png("Garden/Background", 1280, 720, Background);
    png("Garden/Shelf", 1200, 80, Shelf);
    png("Garden/Pot", 256, 200, Pot);
    png("Garden/Seedlings/seedling", 256, 256, [] { return Seedling({0.45, 0.75, 0.35}, 2); });
    png("Garden/Seedlings/saprophytic_seedling", 256, 256, [] { return Seedling({0.80, 0.72, 0.50}, 3); });
    png("Garden/Seedlings/fern_born", 256, 256, [] { return Seedling({0.25, 0.60, 0.35}, 4); });
    for (int n = 1; n <= 6; ++n)
        png("Garden/Plants/plant" + std::to_string(n), 256, 256, [n] { return Plant(n); });
    // The position of a name picks its colour and mark in Item, so inserting one in the middle
    // changes the look of all that follow. The loop's 11 has to match the number of names.
    const char* items[] = {"leaf", "stem", "petal", "root", "dew", "pollen", "bark", "moss", "seed", "nectar", "pebble"};
    for (int k = 0; k < 11; ++k) png(std::string("Garden/Items/") + items[k], 160, 160, [k] { return Item(k); });
    png("Garden/Badges/droplet", 128, 128, Droplet);
    png("Garden/Badges/water", 128, 128, [] { return Badge({0.25, 0.55, 0.95}, false); });
    png("Garden/Badges/harvest", 128, 128, [] { return Badge({0.30, 0.70, 0.30}, true); });
    png("Garden/Badges/lock", 128, 128, Lock);
    png("TipIcon/plant", 128, 128, [] { return Seedling({0.45, 0.75, 0.35}, 2); });
    return p;
}

std::vector<SoundEffect> GardenSounds() {
    // Each partial gives frequency, gain, decay and start. In the second sound, 2093 Hz is the
    // octave above 1046.5 Hz; it enters together with the second note at a quarter of the first
    // note's gain and dies away fastest.
    return {
        // A soft upward sweep of three notes: moving between the garden's pages.
        {"Snd/garden_transition",
         [] { return Chime(0.6, {{523.25, 0.35, 6, 0}, {659.25, 0.3, 6, 0.08}, {783.99, 0.3, 5, 0.16}}); }},
        // A bright two-note chime: something grew, was planted or was unlocked.
        {"Snd/garden_rate", [] { return Chime(0.7, {{1046.5, 0.4, 5, 0}, {1318.5, 0.35, 4, 0.09}, {2093, 0.1, 8, 0.09}}); }},
    };
}

} // namespace Tools::Content
