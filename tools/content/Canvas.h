// Drawing the pack's pictures with Cairo: a surface of a fixed size turned into a PixelImage (rows
// bottom-up, straight alpha), colours, and the shapes several generators share.
#pragma once

#include "engine/render/PixelImage.h"

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <numbers>

namespace Tools::Content {

// Components run from 0 to 1; Cairo clamps values outside that range.
struct Rgb {
    double r, g, b;
};

class Canvas {
public:
    Canvas(int w, int h)
        : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h), cairo_surface_destroy),
          cr_(cairo_create(surface_.get()), cairo_destroy), w_(w), h_(h) {
        cairo_set_antialias(cr_.get(), CAIRO_ANTIALIAS_GOOD);
    }
    cairo_t* operator*() const { return cr_.get(); }
    int W() const { return w_; }
    int H() const { return h_; }

    Engine::PixelImage Image() {
        // Cairo may still hold back drawing, so the surface is flushed before its memory is read
        // directly.
        cairo_surface_flush(surface_.get());
        const unsigned char* data = cairo_image_surface_get_data(surface_.get());
        const int stride = cairo_image_surface_get_stride(surface_.get());
        Engine::PixelImage image(w_, h_);
        for (int row = 0; row < h_; ++row) {
            // The stride is in bytes and may be more than four per pixel of width, so rows are
            // found through it and not through w_.
            const auto* px = reinterpret_cast<const std::uint32_t*>(data + row * stride);
            for (int x = 0; x < w_; ++x) {
                const std::uint32_t p = px[x];
                const int a = static_cast<int>(p >> 24);
                // Cairo stores colours multiplied by alpha; this divides it out, rounding to
                // nearest. With a = 128 and c = 64 it gives (16320 + 64) / 128 = 128. Alpha 0
                // gives 0 and so avoids a division by zero.
                const auto un = [a](int c) {
                    return static_cast<std::uint8_t>(a == 0 ? 0 : std::min(255, (c * 255 + a / 2) / a));
                };
                image.At(x, h_ - 1 - row) = {un(static_cast<int>((p >> 16) & 255)), un(static_cast<int>((p >> 8) & 255)),
                                             un(static_cast<int>(p & 255)), static_cast<std::uint8_t>(a)};
            }
        }
        return image;
    }

private:
    std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> surface_;
    // Must stay declared after surface_: members are built in this order, and destroyed in
    // reverse, so the context goes first.
    std::unique_ptr<cairo_t, void (*)(cairo_t*)> cr_;
    int w_, h_;
};

inline void Colour(cairo_t* cr, Rgb c, double a = 1) { cairo_set_source_rgba(cr, c.r, c.g, c.b, a); }

} // namespace Tools::Content
