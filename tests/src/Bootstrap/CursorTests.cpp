// The desktop cursor: the hotspot from the picture's size, and the picture the window shows points
// with its arrow's tip there.
#include "src/Bootstrap/BootstrapperConfiguration.h"

#include "engine/render/Cursor.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

namespace {

using Bootstrap::BootstrapperConfiguration;

TEST(DesktopCursor, HotspotFollowsThePictureSize) {
    const struct {
        int width, height;
        float x, y;
    } cases[] = {{95, 92, 16, 16}, {64, 64, 64.0f / 95 * 16, 64.0f / 92 * 16}, {190, 46, 32, 8}};
    for (const auto& c : cases) {
        const Engine::Vector2 hot = BootstrapperConfiguration::CursorHotspot(c.width, c.height);
        EXPECT_FLOAT_EQ(hot.x, c.x);
        EXPECT_FLOAT_EQ(hot.y, c.y);
    }
}

TEST(DesktopCursor, TheArrowsTipIsAtTheHotspot) {
    BootstrapperConfiguration::ApplyCursor();
    const Engine::CursorImage* image = Engine::Cursor::Current();
    ASSERT_NE(image, nullptr);
    const auto& texture = *BootstrapperConfiguration::Instance().CursorTexture;
    EXPECT_EQ(image->Width, texture.Width());
    EXPECT_EQ(image->Height, texture.Height());
    const Engine::Vector2 hot = BootstrapperConfiguration::CursorHotspot(image->Width, image->Height);
    EXPECT_EQ(image->Hotspot.x, static_cast<int>(hot.x));
    EXPECT_EQ(image->Hotspot.y, static_cast<int>(hot.y));
    const auto at = [&](int x, int y) { return image->Pixels[static_cast<std::size_t>(y * image->Width + x)]; };
    const int x = image->Hotspot.x, y = image->Hotspot.y;
    // The tip's pixels (the arrow's first white one lies within a pixel of the hotspot) are drawn, the
    // corner above and left of it is clear, and the arrow's body runs down and right.
    int drawnNearTip = 0;
    for (int dy = 0; dy <= 1; ++dy)
        for (int dx = 0; dx <= 1; ++dx)
            drawnNearTip += at(x + dx, y + dy).a > 0 ? 1 : 0;
    EXPECT_GT(drawnNearTip, 0);
    EXPECT_EQ(at(x - 4, y - 4).a, 0);
    EXPECT_EQ(at(x + 3, y + 12).r, 255) << "white body";
    EXPECT_EQ(at(x + 3, y + 12).a, 255);
    EXPECT_EQ(at(image->Width - 1, image->Height - 1).a, 0);
    Engine::Cursor::SetCursor(nullptr, {});
}

} // namespace
