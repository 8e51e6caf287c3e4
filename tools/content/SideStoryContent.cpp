// The first side story's pictures and glitch sound.
#include "tools/content/SideStoryContent.h"

#include "tools/content/Canvas.h"
#include "tools/content/Music.h"

#include "native/sonvare/core/AudioData.h"

#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <numbers>

namespace Tools::Content {

namespace {

constexpr double Pi = std::numbers::pi;

// The final backdrop: black with a cold white flash across the middle.
Engine::PixelImage ReiBlackFlash(int w, int h) {
    Canvas c(w, h);
    cairo_t* cr = *c;
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    cairo_pattern_t* flash = cairo_pattern_create_radial(w * 0.5, h * 0.5, 0, w * 0.5, h * 0.5, w * 0.55);
    cairo_pattern_add_color_stop_rgba(flash, 0, 1, 1, 1, 0.95);
    cairo_pattern_add_color_stop_rgba(flash, 0.18, 0.85, 0.9, 1, 0.55);
    cairo_pattern_add_color_stop_rgba(flash, 1, 0, 0, 0, 0);
    cairo_save(cr);
    cairo_translate(cr, w * 0.5, h * 0.5);
    cairo_scale(cr, 1.0, 0.22);
    cairo_translate(cr, -w * 0.5, -h * 0.5);
    cairo_set_source(cr, flash);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_pattern_destroy(flash);
    return c.Image();
}

// Rei: a pale figure with long dark hair and red eyes on black, as her view's camera sees her.
Engine::PixelImage ReiFigure(int w, int h) {
    Canvas c(w, h);
    cairo_t* cr = *c;
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    const double cx = w * 0.5;
    // Hair falling behind the shoulders.
    cairo_set_source_rgb(cr, 0.08, 0.06, 0.12);
    cairo_move_to(cr, cx - w * 0.2, h * 0.2);
    cairo_curve_to(cr, cx - w * 0.34, h * 0.55, cx - w * 0.3, h * 0.85, cx - w * 0.26, h);
    cairo_line_to(cr, cx + w * 0.26, h);
    cairo_curve_to(cr, cx + w * 0.3, h * 0.85, cx + w * 0.34, h * 0.55, cx + w * 0.2, h * 0.2);
    cairo_close_path(cr);
    cairo_fill(cr);
    // A white dress from the shoulders down.
    cairo_pattern_t* dress = cairo_pattern_create_linear(0, h * 0.45, 0, h);
    cairo_pattern_add_color_stop_rgb(dress, 0, 0.92, 0.9, 0.95);
    cairo_pattern_add_color_stop_rgb(dress, 1, 0.55, 0.5, 0.62);
    cairo_set_source(cr, dress);
    cairo_move_to(cr, cx - w * 0.12, h * 0.45);
    cairo_line_to(cr, cx + w * 0.12, h * 0.45);
    cairo_line_to(cr, cx + w * 0.24, h);
    cairo_line_to(cr, cx - w * 0.24, h);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_pattern_destroy(dress);
    // The face.
    cairo_set_source_rgb(cr, 0.96, 0.92, 0.9);
    cairo_save(cr);
    cairo_translate(cr, cx, h * 0.3);
    cairo_scale(cr, w * 0.11, h * 0.12);
    cairo_arc(cr, 0, 0, 1, 0, 2 * Pi);
    cairo_restore(cr);
    cairo_fill(cr);
    // A fringe and the red eyes.
    cairo_set_source_rgb(cr, 0.08, 0.06, 0.12);
    cairo_rectangle(cr, cx - w * 0.12, h * 0.17, w * 0.24, h * 0.08);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.95, 0.08, 0.15);
    for (const double dx : {-0.045, 0.045}) {
        cairo_arc(cr, cx + w * dx, h * 0.3, w * 0.018, 0, 2 * Pi);
        cairo_fill(cr);
    }
    return c.Image();
}

// A small fixed random source (the pack is the same on every build).
struct Noise {
    std::uint32_t state;
    double Unit() {
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(state >> 8) / 16777216.0;
    }
};

} // namespace

std::vector<Picture> SideStoryPictures() {
    return {
        {"Anomalies/Rei/rei_black_flash", 960, 540, true, [] { return ReiBlackFlash(960, 540); }},
        {"Anomalies/Rei/rei_figure", 480, 640, true, [] { return ReiFigure(480, 640); }},
    };
}

std::shared_ptr<Sonvare::Native::AudioData> RenderReiGlitch() {
    constexpr double rate = SongSampleRate;
    constexpr double seconds = 4.0;
    const auto frames = static_cast<int64_t>(seconds * rate);
    auto audio = Sonvare::Native::AudioData::Create(2, frames, rate);
    Noise noise{97};
    double held = 0;
    double phase = 0;
    for (int64_t n = 0; n < frames; ++n) {
        const double t = static_cast<double>(n) / rate;
        // The noise is held for a stretch that shortens as the sound goes on (a stutter), and
        // gates on and off in 60 ms slices.
        const int64_t hold = std::max<int64_t>(1, static_cast<int64_t>(rate / (800 + 3000 * t)));
        if (n % hold == 0) {
            held = noise.Unit() * 2 - 1;
        }
        const bool gate = (static_cast<int64_t>(t / 0.06) * 2654435761u >> 7) % 3 != 0;
        // A tone falling from 880 Hz to 55 Hz, crushed to a few levels.
        const double hz = 880.0 * std::pow(55.0 / 880.0, t / seconds);
        phase += hz / rate;
        const double tone = std::round(std::sin(2 * Pi * phase) * 4) / 4;
        const double fade = std::min(1.0, t * 50) * std::min(1.0, (seconds - t) * 4);
        const double v = (gate ? 0.45 * held : 0.0) + 0.35 * tone;
        audio->Channel(0)[n] = static_cast<float>(std::tanh(v) * fade * 0.8);
        audio->Channel(1)[n] = static_cast<float>(std::tanh(gate ? v : -v) * fade * 0.8);
    }
    return audio;
}

} // namespace Tools::Content
