// The duck shop's content: its chart, music plans, voices and pictures, all deterministic.
#include "tools/content/FoolContent.h"
#include "tools/content/Canvas.h"

#include "native/sonvare/core/AudioData.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace Tools::Content {

namespace {

// Draws the shop's pictures with Cairo, synthesises its voices sample by sample and writes its
// chart as JSON text. FoolPictures and FoolSounds only pair a name with a callable; the drawing or
// synthesis runs when that callable is invoked. Each drawing function makes its own Canvas, paints
// from back to front and returns the image, so the order in which they run does not matter. Random
// numbers come from generators with fixed seeds, local to one function, so adding or moving a draw
// changes the later values of that function alone.
constexpr double Pi = std::numbers::pi;

void Text(cairo_t* cr, const std::string& text, double cx, double cy, double size) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    // Cairo places text by its origin on the baseline, so the bearings are taken off to centre the
    // inked box instead. With width 20 and x_bearing 2 at cx 160, the origin lands at 148 and the
    // ink covers 150 to 170. The extents hold only for the font and size set above.
    cairo_move_to(cr, cx - e.width / 2 - e.x_bearing, cy - e.height / 2 - e.y_bearing);
    cairo_show_text(cr, text.c_str());
}

// Adds the outline to the current path and leaves the filling to the caller. It opens with a move,
// so several hearts can share one fill. The bottom tip lies 0.9 s below cy and the notch 0.45 s
// above it.
void Heart(cairo_t* cr, double cx, double cy, double s) {
    cairo_move_to(cr, cx, cy + s * 0.9);
    cairo_curve_to(cr, cx - s * 1.6, cy - s * 0.2, cx - s * 0.7, cy - s * 1.3, cx, cy - s * 0.45);
    cairo_curve_to(cr, cx + s * 0.7, cy - s * 1.3, cx + s * 1.6, cy - s * 0.2, cx, cy + s * 0.9);
    cairo_close_path(cr);
}

// The duck: a round yellow body, a head with an orange bill; love mode gives it heart eyes and
// blush.
Engine::PixelImage Duck(int size, bool love) {
    Canvas c(size, size);
    cairo_t* cr = *c;
    // The shapes below are laid out on a 256-unit grid; this factor fits them to the requested
    // size.
    const double s = size / 256.0;
    cairo_scale(cr, s, s);
    Colour(cr, {1.0, 0.84, 0.3});
    cairo_arc(cr, 128, 170, 78, 0, 2 * Pi);
    cairo_fill(cr);
    cairo_arc(cr, 128, 88, 58, 0, 2 * Pi);
    cairo_fill(cr);
    Colour(cr, {0.95, 0.55, 0.15});
    // Cairo transforms points as they enter the path, and the path is not part of the saved state.
    // The circle therefore stays an ellipse after the restore, here with radii 35.2 and 17.6, and
    // the fill can follow in plain coordinates.
    cairo_save(cr);
    cairo_translate(cr, 178, 100);
    cairo_scale(cr, 1.6, 0.8);
    cairo_arc(cr, 0, 0, 22, 0, 2 * Pi);
    cairo_restore(cr);
    cairo_fill(cr);
    if (love) {
        Colour(cr, {0.95, 0.2, 0.45});
        Heart(cr, 112, 76, 13);
        Heart(cr, 148, 76, 13);
        cairo_fill(cr);
        Colour(cr, {1.0, 0.45, 0.55}, 0.6);
        cairo_arc(cr, 96, 104, 12, 0, 2 * Pi);
        // Cairo joins this arc to the end of the previous one with a straight line. A fill gives
        // that line no area, so two separate discs appear; a stroke would show it.
        cairo_arc(cr, 160, 110, 10, 0, 2 * Pi);
        cairo_fill(cr);
    } else {
        Colour(cr, {0.12, 0.1, 0.1});
        cairo_arc(cr, 114, 76, 8, 0, 2 * Pi);
        cairo_arc(cr, 148, 76, 8, 0, 2 * Pi);
        cairo_fill(cr);
    }
    // The wing goes on last because it lies over the body. Scaling is the innermost transform, so
    // the ellipse is stretched along its own axis first and tilted afterwards.
    Colour(cr, {0.96, 0.74, 0.22});
    cairo_save(cr);
    cairo_translate(cr, 96, 176);
    cairo_rotate(cr, -0.5);
    cairo_scale(cr, 1.7, 0.9);
    cairo_arc(cr, 0, 0, 26, 0, 2 * Pi);
    cairo_restore(cr);
    cairo_fill(cr);
    return c.Image();
}

// A snack: a pink-glazed doughnut with sprinkles.
Engine::PixelImage Snack() {
    Canvas c(128, 128);
    cairo_t* cr = *c;
    Colour(cr, {0.8, 0.52, 0.26});
    cairo_arc(cr, 64, 64, 54, 0, 2 * Pi);
    cairo_fill(cr);
    Colour(cr, {1.0, 0.45, 0.7});
    cairo_arc(cr, 64, 62, 46, 0, 2 * Pi);
    cairo_fill(cr);
    Random rnd(17);
    for (int i = 0; i < 14; ++i) {
        // The distance of 24 to 40 keeps the sprinkles' centres between the hole, radius 16, and
        // the edge of the glaze, radius 46.
        const double a = rnd.Unit() * 2 * Pi, r = 24 + rnd.Unit() * 16;
        static const Rgb sprinkles[3] = {{1, 1, 1}, {0.4, 0.8, 1.0}, {1.0, 0.9, 0.3}};
        Colour(cr, sprinkles[i % 3]);
        cairo_set_line_width(cr, 5);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        const double x = 64 + std::cos(a) * r, y = 62 + std::sin(a) * r;
        cairo_move_to(cr, x - 4, y - 2);
        cairo_line_to(cr, x + 4, y + 2);
        cairo_stroke(cr);
    }
    // Clearing erases both dough and glaze to full transparency, whatever the source colour. It
    // has to come after the sprinkles, and anything drawn later would need the operator set back.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_arc(cr, 64, 64, 16, 0, 2 * Pi);
    cairo_fill(cr);
    return c.Image();
}

// A star burst of a colour fading outwards.
Engine::PixelImage Burst(Rgb colour, bool cross) {
    Canvas c(128, 128);
    cairo_t* cr = *c;
    if (cross) {
        Colour(cr, colour);
        cairo_set_line_width(cr, 16);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_move_to(cr, 34, 34);
        cairo_line_to(cr, 94, 94);
        cairo_move_to(cr, 94, 34);
        cairo_line_to(cr, 34, 94);
        cairo_stroke(cr);
        return c.Image();
    }
    auto* glow = cairo_pattern_create_radial(64, 64, 0, 64, 64, 62);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(glow, 0.35, colour.r, colour.g, colour.b, 0.8);
    // The glow reaches zero alpha at radius 62, exactly where the rays end, so their tips show no
    // hard edge.
    cairo_pattern_add_color_stop_rgba(glow, 1, colour.r, colour.g, colour.b, 0);
    cairo_set_source(cr, glow);
    // Eight rays, 45 degrees apart and 0.36 radians wide, collect in one path with the central
    // disc. They all turn the same way as the disc, so the default winding rule fills their union
    // and the overlaps are not painted twice.
    for (int i = 0; i < 8; ++i) {
        const double a = i * Pi / 4;
        cairo_move_to(cr, 64, 64);
        cairo_line_to(cr, 64 + std::cos(a - 0.18) * 62, 64 + std::sin(a - 0.18) * 62);
        cairo_line_to(cr, 64 + std::cos(a + 0.18) * 62, 64 + std::sin(a + 0.18) * 62);
        cairo_close_path(cr);
    }
    cairo_arc(cr, 64, 64, 26, 0, 2 * Pi);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    return c.Image();
}

// The shop: a warm wall with shelves of jars, a counter and a striped awning.
Engine::PixelImage Shop() {
    Canvas c(960, 540);
    cairo_t* cr = *c;
    auto* wall = cairo_pattern_create_linear(0, 0, 0, 540);
    cairo_pattern_add_color_stop_rgb(wall, 0, 0.42, 0.24, 0.2);
    cairo_pattern_add_color_stop_rgb(wall, 1, 0.2, 0.11, 0.09);
    cairo_set_source(cr, wall);
    cairo_paint(cr);
    cairo_pattern_destroy(wall);
    // Twelve stripes of 80 fill the width of 960. With y pointing down, the arc from 0 to Pi is
    // the lower half of a circle, which gives each stripe a scallop hanging to y 96.
    for (int i = 0; i < 12; ++i) {
        Colour(cr, i % 2 ? Rgb{0.95, 0.92, 0.85} : Rgb{0.9, 0.35, 0.4});
        cairo_rectangle(cr, i * 80, 0, 80, 56);
        cairo_fill(cr);
        cairo_arc(cr, i * 80 + 40, 56, 40, 0, Pi);
        cairo_fill(cr);
    }
    Random rnd(5);
    for (int shelf = 0; shelf < 2; ++shelf) {
        const double y = 170 + shelf * 120;
        Colour(cr, {0.55, 0.34, 0.2});
        cairo_rectangle(cr, 0, y, 960, 14);
        cairo_fill(cr);
        for (int j = 0; j < 14; ++j) {
            // Slots 5 to 8 stay empty, which leaves x 336 to 632 free of jars. The skip comes
            // before the colour is drawn, so empty slots use up no random numbers.
            if (j > 4 && j < 9)
                continue; // the tracks' middle stays calm
            // Braces evaluate their values from left to right, so the three draws reach red, green
            // and blue in a fixed order.
            const Rgb jar{0.5 + rnd.Unit() * 0.5, 0.4 + rnd.Unit() * 0.5, 0.4 + rnd.Unit() * 0.5};
            Colour(cr, jar, 0.8);
            cairo_rectangle(cr, 20 + j * 68, y - 56, 44, 56);
            cairo_fill(cr);
        }
    }
    Colour(cr, {0.3, 0.18, 0.12});
    cairo_rectangle(cr, 0, 450, 960, 90);
    cairo_fill(cr);
    return c.Image();
}

Engine::PixelImage LoveField() {
    Canvas c(960, 540);
    cairo_t* cr = *c;
    Colour(cr, {1.0, 0.4, 0.65}, 0.18);
    cairo_paint(cr);
    Random rnd(9);
    for (int i = 0; i < 40; ++i) {
        Colour(cr, {1.0, 0.35 + rnd.Unit() * 0.3, 0.6}, 0.55);
        Heart(cr, rnd.Unit() * 960, rnd.Unit() * 540, 10 + rnd.Unit() * 18);
        cairo_fill(cr);
    }
    return c.Image();
}

Engine::PixelImage Fire() {
    Canvas c(960, 180);
    cairo_t* cr = *c;
    Random rnd(13);
    for (int i = 0; i < 36; ++i) {
        const double x = i * 27 + rnd.Unit() * 12, h = 80 + rnd.Unit() * 90;
        // Each flame gets its own gradient from the bottom edge to its tip, so it fades out
        // completely at the top whatever its height. Heights run from 80 to 170 and stay inside
        // the 180 rows.
        auto* flame = cairo_pattern_create_linear(0, 180, 0, 180 - h);
        cairo_pattern_add_color_stop_rgba(flame, 0, 1.0, 0.85, 0.3, 0.95);
        cairo_pattern_add_color_stop_rgba(flame, 0.6, 1.0, 0.4, 0.1, 0.8);
        cairo_pattern_add_color_stop_rgba(flame, 1, 0.9, 0.1, 0.05, 0);
        cairo_set_source(cr, flame);
        cairo_move_to(cr, x - 20, 180);
        cairo_curve_to(cr, x - 24, 180 - h * 0.5, x - 4, 180 - h * 0.7, x, 180 - h);
        cairo_curve_to(cr, x + 6, 180 - h * 0.7, x + 24, 180 - h * 0.5, x + 20, 180);
        cairo_close_path(cr);
        cairo_fill(cr);
        cairo_pattern_destroy(flame);
    }
    return c.Image();
}

Engine::PixelImage Cake() {
    Canvas c(256, 256);
    cairo_t* cr = *c;
    Colour(cr, {0.95, 0.93, 0.9});
    cairo_save(cr);
    cairo_translate(cr, 128, 222);
    cairo_scale(cr, 1, 0.25);
    cairo_arc(cr, 0, 0, 118, 0, 2 * Pi);
    cairo_restore(cr);
    cairo_fill(cr);
    for (int layer = 0; layer < 3; ++layer) {
        // Layers start at 150, 98 and 46, from the bottom up. They are 56 high but only 52 apart,
        // so each overlaps the one below by 4 and no seam shows.
        const double y = 150 - layer * 52;
        static const Rgb layers[3] = {{0.62, 0.38, 0.22}, {1.0, 0.75, 0.8}, {0.62, 0.38, 0.22}};
        Colour(cr, layers[layer]);
        cairo_rectangle(cr, 38, y, 180, 56);
        cairo_fill(cr);
    }
    Colour(cr, {1.0, 1.0, 1.0});
    cairo_rectangle(cr, 34, 40, 188, 20);
    cairo_fill(cr);
    Colour(cr, {0.9, 0.1, 0.2});
    cairo_arc(cr, 128, 30, 16, 0, 2 * Pi);
    cairo_fill(cr);
    return c.Image();
}

// The duck after a level: a full stage of its meal (a plate of crumbs at first, a whole cake
// later).
Engine::PixelImage Chara(int stage) {
    Canvas c(512, 512);
    cairo_t* cr = *c;
    cairo_save(cr);
    cairo_translate(cr, 256, 256);
    Colour(cr, stage ? Rgb{1.0, 0.6, 0.75} : Rgb{1.0, 0.85, 0.4}, 0.35);
    cairo_arc(cr, 0, 0, 240, 0, 2 * Pi);
    cairo_fill(cr);
    cairo_restore(cr);
    // The halo above is set out in canvas pixels. From here on the grid is doubled, so the duck
    // can use 256-unit coordinates on the 512 canvas.
    cairo_scale(cr, 2, 2);
    Colour(cr, {1.0, 0.84, 0.3});
    cairo_arc(cr, 128, 170, 78, 0, 2 * Pi);
    cairo_fill(cr);
    cairo_arc(cr, 128, 88, 58, 0, 2 * Pi);
    cairo_fill(cr);
    Colour(cr, {0.95, 0.55, 0.15});
    cairo_save(cr);
    cairo_translate(cr, 128, 112);
    cairo_scale(cr, 1.2, 0.6);
    cairo_arc(cr, 0, 0, 28, 0, Pi);
    cairo_restore(cr);
    cairo_fill(cr);
    Colour(cr, {0.12, 0.1, 0.1});
    cairo_set_line_width(cr, 5);
    // The arc from Pi to 2 Pi is an upper half circle, a closed smiling eye. Each eye is stroked
    // on its own, since two arcs in one path would be joined by a visible line.
    cairo_arc(cr, 108, 80, 9, Pi, 2 * Pi);
    cairo_stroke(cr);
    cairo_arc(cr, 148, 80, 9, Pi, 2 * Pi);
    cairo_stroke(cr);
    if (stage > 0) {
        Colour(cr, {0.95, 0.2, 0.45});
        Heart(cr, 200, 40, 16);
        Heart(cr, 56, 52, 12);
        cairo_fill(cr);
    }
    return c.Image();
}

// The duck button on the menu: the duck in a round badge with an "!".
Engine::PixelImage DuckBadge() {
    Canvas c(200, 200);
    cairo_t* cr = *c;
    Colour(cr, {0.98, 0.35, 0.5});
    cairo_arc(cr, 100, 100, 96, 0, 2 * Pi);
    cairo_fill(cr);
    Colour(cr, {1.0, 0.84, 0.3});
    cairo_arc(cr, 92, 120, 46, 0, 2 * Pi);
    cairo_fill(cr);
    cairo_arc(cr, 96, 70, 34, 0, 2 * Pi);
    cairo_fill(cr);
    Colour(cr, {0.95, 0.55, 0.15});
    cairo_save(cr);
    cairo_translate(cr, 128, 76);
    cairo_scale(cr, 1.6, 0.8);
    cairo_arc(cr, 0, 0, 13, 0, 2 * Pi);
    cairo_restore(cr);
    cairo_fill(cr);
    Colour(cr, {0.12, 0.1, 0.1});
    cairo_arc(cr, 104, 62, 6, 0, 2 * Pi);
    cairo_fill(cr);
    Colour(cr, {1, 1, 1});
    Text(cr, "!", 160, 150, 64);
    return c.Image();
}

Engine::PixelImage News() {
    Canvas c(960, 540);
    cairo_t* cr = *c;
    Colour(cr, {0.97, 0.95, 0.9});
    cairo_paint(cr);
    Colour(cr, {0.15, 0.15, 0.15});
    Text(cr, "THE DAILY QUACK", 480, 48, 54);
    cairo_rectangle(cr, 30, 86, 900, 4);
    cairo_fill(cr);
    Colour(cr, {1.0, 0.84, 0.3});
    cairo_rectangle(cr, 40, 120, 420, 380);
    cairo_fill(cr);
    Colour(cr, {0.98, 0.35, 0.5});
    cairo_arc(cr, 250, 330, 110, 0, 2 * Pi);
    cairo_fill(cr);
    Colour(cr, {0.55, 0.55, 0.55});
    for (int line = 0; line < 12; ++line) {
        // Every fourth bar is shorter, like the last line of a paragraph.
        cairo_rectangle(cr, 500, 130 + line * 30, line % 4 == 3 ? 260 : 420, 12);
        cairo_fill(cr);
    }
    return c.Image();
}

// A voice-like "good": a gliding vowel with formants, rising for the later voices.
std::shared_ptr<Sonvare::Native::AudioData> Voice(int k) {
    constexpr double rate = SongSampleRate;
    const double seconds = 0.55;
    // The length is rounded to whole frames rather than cut, so a product just below an integer
    // loses no frame.
    const auto frames = static_cast<std::int64_t>(std::llround(seconds * rate));
    auto audio = Sonvare::Native::AudioData::Create(1, frames, rate);
    float* out = audio->Channel(0);
    // The base pitch rises by 25 Hz per voice, from 205 Hz for k = 1 to 280 Hz for k = 4.
    const double f0 = 180 + 25 * k;
    double phase = 0;
    for (std::int64_t n = 0; n < frames; ++n) {
        const double t = static_cast<double>(n) / rate;
        // The pitch climbs by a quarter up to the middle of the sound and falls back by its end;
        // voice 1 goes from 205 to about 256 Hz and returns.
        const double glide = f0 * (1 + 0.25 * std::sin(Pi * t / seconds));
        // Phase is summed in cycles, sample by sample, because the pitch changes. Multiplying the
        // current pitch by t instead would bend the glide.
        phase += glide / rate;
        // "goo" into "d": formants near 300/870 Hz, then a short stop.
        double v = 0;
        for (int h = 1; h <= 12; ++h) {
            const double hz = glide * h;
            // The weight depends on the harmonic's frequency in Hz, not on its number, so the
            // vowel keeps its colour while the pitch moves. A harmonic at 320 Hz gets about 1, one
            // at 870 Hz about 0.6.
            const double formant = std::exp(-std::pow((hz - 320) / 160, 2)) + 0.6 * std::exp(-std::pow((hz - 870) / 220, 2));
            v += formant * std::sin(2 * Pi * phase * h) / h;
        }
        // The sound reaches full level after 25 ms, holds until 0.3 s and then decays to about 5
        // percent at 0.55 s, which is exp(-3).
        const double envelope = std::min(1.0, t * 40) * std::exp(-std::max(0.0, t - 0.3) * 12);
        // tanh bounds the sum of harmonics to between -1 and 1, so no sample goes beyond 0.8 in
        // either direction.
        out[n] = static_cast<float>(std::tanh(v * 1.5) * envelope * 0.8);
    }
    return audio;
}

} // namespace

std::string FoolChartText() {
    Random rnd(2026);
    std::string text = "{\"note\": [";
    bool first = true;
    // Appends one note at beat a + b/c. The comma goes in front of every entry but the first,
    // since JSON allows none after the last.
    const auto entry = [&](int a, int b, int c, int column) {
        text += (first ? "" : ",") + std::string("\n  {\"beat\": [") + std::to_string(a) + ", " + std::to_string(b) + ", " +
                std::to_string(c) + "], \"column\": " + std::to_string(column) + "}";
        first = false;
    };
    int beat = 0;
    // Level 0 puts bites on beats 0 to 2 and its closing entry on beat 3, so level 1 starts on
    // beat 4. All 20 levels together take 270 beats: 250 bites and 20 closing entries.
    for (int level = 0; level < 20; ++level) {
        const int bites = 3 + level;
        for (int j = 0; j < bites; ++j) {
            const int track = rnd.Below(4);
            // Half beats from the fifth level on, every other bite.
            const int half = level >= 4 && j % 2 ? 1 : 0;
            entry(beat, half, 2, track);
            // The chance of a second bite grows from 0.16 at level 2 to 0.48 at level 6, then
            // stays at 0.5. Below level 2 the test stops early and draws nothing, so moving that
            // threshold changes all later notes.
            if (level >= 2 && rnd.Unit() < std::min(0.5, 0.08 * level))
                entry(beat, half, 2, (track + 1 + rnd.Below(3)) % 4);
            ++beat;
        }
        // Each level closes with an entry in column 4, which no bite uses, on a beat of its own.
        entry(beat, 0, 1, 4);
        ++beat;
    }
    return text + "\n]}\n";
}

const SongPlan& FoolIntro() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // The values are positional and must follow the order of SongPlan's fields.
    static const SongPlan intro{"fool_intro", "Duck Shop", 92, 4, 8, 60, false, 101, 0, 0};
    return intro;
}

const SongPlan& FoolDrop() {
    static const SongPlan drop{"fool_drop", "Duck Shop (Feast)", 152, 4, 8, 60, false, 103, 0, 0};
    return drop;
}

std::vector<SoundEffect> FoolSounds() {
    std::vector<SoundEffect> s;
    // k is captured by value because the callable runs after the loop variable is gone.
    for (int k = 1; k <= 4; ++k)
        s.push_back({"Snd/tts/good" + std::to_string(k), [k] { return Voice(k); }});
    return s;
}

std::vector<Picture> FoolPictures() {
    std::vector<Picture> p;
    // The width and height are given here by hand and must equal the Canvas size in the drawing
    // function; nothing in this function compares them.
    const auto png = [&p](std::string path, int w, int h, std::function<Engine::PixelImage()> draw) {
        p.push_back({std::move(path), w, h, false, std::move(draw)});
    };
    png("Fool/Shop", 960, 540, Shop);
    png("Fool/LoveField", 960, 540, LoveField);
    png("Fool/Fire", 960, 180, Fire);
    png("Fool/Note", 128, 128, Snack);
    png("Fool/Sparkle", 128, 128, [] { return Burst({1.0, 0.85, 0.4}, false); });
    png("Fool/Bad", 128, 128, [] { return Burst({0.95, 0.2, 0.25}, true); });
    png("Fool/Daziv", 256, 256, [] { return Duck(256, false); });
    png("Fool/DazivLove", 256, 256, [] { return Duck(256, true); });
    png("Fool/Cake", 256, 256, Cake);
    png("Fool/Chara1", 512, 512, [] { return Chara(0); });
    png("Fool/Chara2", 512, 512, [] { return Chara(1); });
    png("Fool/Duck", 200, 200, DuckBadge);
    png("Fool/News", 960, 540, News);
    return p;
}

} // namespace Tools::Content
