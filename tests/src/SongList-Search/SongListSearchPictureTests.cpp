// The search panel open over a song list, drawn through OpenGL at 960 × 540 (a 1920 × 1080 canvas
// at half size) under Xvfb, after a query was typed; saved as a PNG and checked at known places.
// Skipped when no OpenGL context can be made.
#include "SearchPanelSupport.h"

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Templates.h"
#include "engine/render/Screenshot.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIFactory.h"
#include "tests/support/GlSupport.h"

#include <gtest/gtest.h>

namespace SearchPanelTest {
namespace {

using Engine::Color32;
using Engine::PixelImage;

constexpr int Width = 960, Height = 540;

Color32 At(const PixelImage& image, int x, int yFromTop) {
    return image.At(x, image.height - 1 - yFromTop);
}

int Count(const PixelImage& image, int x0, int y0, int x1, int y1, bool (*match)(Color32)) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            n += match(At(image, x, y)) ? 1 : 0;
    return n;
}

bool Light(Color32 c) {
    return c.r > 190 && c.g > 190 && c.b > 190;
}

TEST(SearchPanelPicture, TheOpenPanelWithATypedQueryOverTheSongList) {
    Engine::SdlDriverOptions options;
    options.Width = Width;
    options.Height = Height;
    options.Resizable = false;
    std::string reason;
    auto driver = TestSupport::CreateHiddenGlDriver(options, reason);
    if (!driver)
        GTEST_SKIP() << "no OpenGL 3.3 context can be made here (" << reason << "); run under xvfb-run";
    Engine::Application::Initialize(Engine::ApplicationOptions{.VirtualClock = true}, std::move(driver));
    Engine::Clock::SetVirtual(0);
    Engine::TaskScheduler::Install();
    UsePackCatalogueAndIndex();

    // The song list behind: a backdrop and one row per song.
    Engine::Canvas* canvas = Engine::UIFactory::CreateCanvas("SongList");
    Engine::GameObject* backdrop = Engine::GameObject::CreateUI("Backdrop", canvas->GetTransform());
    backdrop->GetRectTransform()->SetSizeDelta({1920, 1080});
    backdrop->AddComponent<Engine::Image>()->SetColor({0.16f, 0.28f, 0.42f, 1});
    float y = 330;
    for (const auto& song : General::Catalogue::BeatmapUtils::GetSongs()) {
        Engine::Image* row = Engine::UIFactory::CreatePanel(canvas->GetTransform(), {0.9f, 0.92f, 0.95f, 1});
        row->GetGameObject()->GetRectTransform()->SetSizeDelta({900, 120});
        row->GetGameObject()->GetRectTransform()->SetAnchoredPosition({-400, y});
        Engine::Label* title =
            Engine::UIFactory::CreateLabel(row->GetTransform(), song->SharingMetaData.Title, 44);
        title->SetColor({0.1f, 0.1f, 0.14f, 1});
        title->GetRectTransform()->SetSizeDelta({820, 80});
        y -= 170;
    }
    auto* panel = SongList::SongListSearch::Create(canvas->GetTransform());
    FakeSongList list;
    list.Wire(*panel);
    panel->ShowSearchUI();
    for (int i = 0; i < 40; ++i)
        Engine::Application::Step();
    panel->SearchInput->Insert("quicksilver star>=11");
    PixelImage picture;
    for (int i = 0; i < 4; ++i) {
        if (i == 3)
            Engine::Screenshot::RequestWindowCapture([&](const PixelImage& image) { picture = image; });
        Engine::Application::Step();
    }
    ASSERT_EQ(picture.width, Width);
    picture.WritePng(std::filesystem::path(ORVANE_TEST_OUTPUT_DIR) / "search-panel-open.png");

    // The list behind is dimmed to 40 %: the backdrop at the left edge.
    const Color32 dimmed = At(picture, 20, 270);
    EXPECT_LT(dimmed.b, 0.42f * 255 * 0.55f);
    EXPECT_GT(dimmed.b, 0.42f * 255 * 0.25f);
    // The panel body in the middle, dark and opaque, with the title and the typed query in light
    // text and the apply button (the input holds text).
    const Color32 body = At(picture, 480, 270 + 70);
    EXPECT_LT(body.r, 60);
    EXPECT_GT(Count(picture, 230, 185, 520, 225, Light), 150) << "the title";
    EXPECT_GT(Count(picture, 230, 255, 560, 290, Light), 150) << "the query";
    EXPECT_TRUE(panel->ApplyButton->ActiveSelf());
    EXPECT_FALSE(panel->CancelButton->ActiveSelf());
    // The search button's magnifier at the top right, dimmed with the list behind the panel.
    EXPECT_GT(Count(picture, 890, 15, 940, 70, [](Color32 c) { return c.r > 80 && c.g > 80 && c.b > 80; }),
              80)
        << "the search icon";

    Searching::SearchingFacede::ResetService();
    General::Catalogue::BeatmapUtils::Reset();
    Engine::Application::Shutdown();
    Engine::Templates::Clear();
    Engine::Resources::SetRoot({});
}

} // namespace
} // namespace SearchPanelTest
