// Screen change events and the cursor picture made from a texture.
#include "RenderTestSupport.h"

#include "engine/render/Cursor.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "tests/support/DisplaySupport.h"

#include <utility>
#include <vector>

namespace Engine {
namespace {

using ScreenTest = RenderTest::NullRenderFixture;

// The vectors are declared before the subscriptions that fill them, so they outlive the callbacks.
// Both subscriptions end with the test body, before TearDown shuts the engine down.
TEST_F(ScreenTest, SizeAndSafeAreaChangesAreReportedOnceAtTheNextFrame) {
    std::vector<std::pair<int, int>> sizes;
    std::vector<Rect> areas;
    ScopedSubscription sizeWatch(Screen::ResolutionChanged(),
                                 [&](int w, int h) { sizes.emplace_back(w, h); });
    ScopedSubscription areaWatch(Screen::SafeAreaChanged(), [&](Rect r) { areas.push_back(r); });
    Application::Step();
    EXPECT_TRUE(sizes.empty()) << "nothing changed";
    Platform::SetDisplayInfoBackend(std::make_shared<TestSupport::FixedDisplay>(800, 600));
    EXPECT_TRUE(sizes.empty()) << "reported in the frame's Input phase, not at once";
    // One change and two frames: the first step reports 800×600, and the second must add nothing,
    // so each vector holds a single entry.
    Application::Step();
    Application::Step();
    EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{800, 600}}));
    EXPECT_EQ(areas, (std::vector<Rect>{{0, 0, 800, 600}}));
    // Removing the fixed display counts as a change too: the next step reports the default
    // 1920×1080.
    Platform::SetDisplayInfoBackend(nullptr);
    Application::Step();
    EXPECT_EQ(sizes.back(), (std::pair<int, int>{1920, 1080}));
}

// Records what reaches the window.
class RecordingCursor final : public CursorBackend {
public:
    // One number tells two things: −1 stands for a null image, any other value is the x of the
    // hotspot shown.
    void Show(const CursorImage* image) override { shown.push_back(image ? image->Hotspot.x : -1); }
    void SetVisible(bool visible) override { this->visible = visible; }
    std::vector<int> shown;
    bool visible = true;
};

TEST_F(ScreenTest, ACursorFromATextureIsDrawnFromTheTopWithAClampedHotspot) {
    auto backend = std::make_shared<RecordingCursor>();
    Cursor::SetBackend(backend);
    Texture2D texture(2, 3);
    texture.SetPixel32(0, 2, Color32{255, 0, 0, 255}); // top-left (rows are kept bottom up)
    texture.SetPixel32(1, 0, Color32{0, 0, 255, 128}); // bottom-right
    // The hotspot is out of range on purpose. In a 2×3 picture x = 1.6 becomes 1, and y = 9 is
    // held to the last row, 2.
    Cursor::SetCursor(&texture, {1.6f, 9.0f});
    const CursorImage* image = Cursor::Current();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Width, 2);
    EXPECT_EQ(image->Height, 3);
    EXPECT_EQ(image->Pixels.front(), (Color32{255, 0, 0, 255})) << "first pixel is the top-left one";
    EXPECT_EQ(image->Pixels.back(), (Color32{0, 0, 255, 128}));
    EXPECT_EQ(image->Hotspot, (Vector2Int{1, 2})) << "inside the picture";
    Cursor::SetVisible(false);
    EXPECT_FALSE(backend->visible);
    Cursor::SetCursor(nullptr, {});
    EXPECT_EQ(Cursor::Current(), nullptr);
    // The −1 comes from SetBackend while no cursor was set, the 1 from the texture's hotspot x,
    // and the last −1 from clearing the cursor.
    EXPECT_EQ(backend->shown, (std::vector<int>{-1, 1, -1})) << "installing shows the current one first";

    Cursor::SetVisible(true);
    Cursor::SetBackend(nullptr);
}

} // namespace
} // namespace Engine
