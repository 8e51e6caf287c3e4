// A contact sheet of the pack's pictures, for a person to look at: every PNG and Veximg picture, scaled into a grid with its name.
#include "ContentPackSupport.h"

#include "engine/render/PixelImage.h"
#include "tools/veximg/VeximgPacker.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace ContentPackTest {
namespace {

// A Cairo surface holding a decoded picture (PixelImage rows are bottom-up).
std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> Surface(const Engine::PixelImage& image) {
    std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> s(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height), cairo_surface_destroy);
    auto* data = cairo_image_surface_get_data(s.get());
    // Cairo may pad each row, so rows are found by the stride in bytes and not by width times 4.
    const int stride = cairo_image_surface_get_stride(s.get());
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            // Cairo's first row is the top one, so the rows are read in reverse: in a picture 10
            // high, surface row 0 takes image row 9.
            const auto c = image.At(x, image.height - 1 - y);
            // ARGB32 wants colours already multiplied by alpha. Adding 127 rounds to the nearest:
            // 200 at alpha 128 gives 25727 / 255 = 100. Alpha 255 leaves a value as it is, alpha 0
            // makes it 0.
            const auto pre = [&c](int v) { return static_cast<std::uint32_t>((v * c.a + 127) / 255); };
            reinterpret_cast<std::uint32_t*>(data + y * stride)[x] =
                (static_cast<std::uint32_t>(c.a) << 24) | (pre(c.r) << 16) | (pre(c.g) << 8) | pre(c.b);
        }
    // The pixels were written past Cairo's drawing calls, so it must be told before the surface is
    // used as a source.
    cairo_surface_mark_dirty(s.get());
    return s;
}

TEST(ContactSheetTest, EveryPictureOnOneSheet) {
    struct Item {
        std::string name;
        Engine::PixelImage image;
    };
    std::vector<Item> items;
    for (const auto& entry : ResourceTable().at("resources")) {
        const std::string kind = entry.at("kind");
        const std::string location = Location(entry.at("uri"));
        if (kind == "png")
            items.push_back({location, Engine::PixelImage::ReadPng(BuildContent() / (location + ".png"))});
        else if (kind == "veximg") {
            const auto bytes = TestSupport::ReadFile(BuildContent() / (location + ".bytes"));
            items.push_back({location, Tools::Veximg::Unpack(std::vector<std::uint8_t>(bytes.begin(), bytes.end()))});
        }
    }
    // A table that lists hardly any pictures fails here instead of giving a nearly empty sheet.
    ASSERT_GT(items.size(), 100u);
    constexpr int Cell = 180, Label = 22, Columns = 12;
    // Rounds up so that a part-filled last row gets its space: 101 pictures give 112 / 12 = 9
    // rows.
    const int rows = static_cast<int>((items.size() + Columns - 1) / Columns);
    std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> sheet(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, Columns * Cell, rows * (Cell + Label)), cairo_surface_destroy);
    std::unique_ptr<cairo_t, void (*)(cairo_t*)> cr(cairo_create(sheet.get()), cairo_destroy);
    cairo_set_source_rgb(cr.get(), 0.16, 0.17, 0.2);
    cairo_paint(cr.get());
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Cells fill row by row. Picture 13 is in column 1 of row 1, at x 180 and y 202, since a
        // row is the cell plus its label strip.
        const double x0 = static_cast<double>(i % Columns) * Cell, y0 = static_cast<double>(i / Columns) * (Cell + Label);
        // A checkerboard shows transparency.
        for (int cy = 0; cy < Cell - 8; cy += 12)
            for (int cx = 0; cx < Cell - 8; cx += 12) {
                cairo_rectangle(cr.get(), x0 + 4 + cx, y0 + 4 + cy, 12, 12);
                const double v = ((cx + cy) / 12) % 2 ? 0.3 : 0.24;
                cairo_set_source_rgb(cr.get(), v, v, v + 0.02);
                cairo_fill(cr.get());
            }
        const auto& image = items[i].image;
        auto surface = Surface(image);
        // Fits the longer side into 172 pixels: 344 by 172 is halved to 172 by 86. The cap of 1
        // keeps small pictures at their own size.
        const double scale = std::min(1.0, (Cell - 8.0) / std::max(image.width, image.height));
        // The clip and the transform last until the restore. Without this pair they would pile up,
        // and later cells would be clipped away.
        cairo_save(cr.get());
        cairo_rectangle(cr.get(), x0 + 4, y0 + 4, Cell - 8, Cell - 8);
        cairo_clip(cr.get());
        // Centres the scaled picture, so one of 172 by 86 moves down by 43. The shift comes before
        // the scaling, so it counts in sheet pixels.
        cairo_translate(cr.get(), x0 + 4 + (Cell - 8 - image.width * scale) / 2,
                        y0 + 4 + (Cell - 8 - image.height * scale) / 2);
        cairo_scale(cr.get(), scale, scale);
        cairo_set_source_surface(cr.get(), surface.get(), 0, 0);
        cairo_paint(cr.get());
        cairo_restore(cr.get());
        cairo_select_font_face(cr.get(), "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr.get(), 10);
        cairo_set_source_rgb(cr.get(), 0.9, 0.9, 0.92);
        std::string name = items[i].name;
        // Keeps the end of a long path, which tells neighbours apart best. The lengths are in
        // bytes: of 40, the last 29 stay.
        if (name.size() > 30)
            name = "…" + name.substr(name.size() - 29);
        cairo_move_to(cr.get(), x0 + 4, y0 + Cell + 12);
        cairo_show_text(cr.get(), name.c_str());
    }
    const auto file = TestSupport::FreshTestFolder() / "contact-sheet.png";
    ASSERT_EQ(cairo_surface_write_to_png(sheet.get(), file.c_str()), CAIRO_STATUS_SUCCESS);
    EXPECT_TRUE(std::filesystem::exists(file));
}

// Hands back Cairo's and fontconfig's caches at the end of the run, so leak checkers see only ours.
class FontCacheRelease : public ::testing::Environment {
public:
    void TearDown() override {
        // Cairo's font cache holds fontconfig objects, so it has to go before FcFini. Both need
        // the tests' own surfaces and contexts to be destroyed already.
        cairo_debug_reset_static_data();
        FcFini();
    }
};
// The initialiser registers the environment before the tests run. GoogleTest owns the object and
// deletes it, so nothing here may.
const auto* const fontCacheRelease = ::testing::AddGlobalTestEnvironment(new FontCacheRelease);

} // namespace
} // namespace ContentPackTest
