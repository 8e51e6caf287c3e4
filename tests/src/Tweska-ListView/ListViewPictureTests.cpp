// Draws a 10,000-item list view through OpenGL in a 1920 × 1080 canvas, checks the rows at known
// pixels, scrolls it one wheel notch with scripted input and checks the rows again; both pictures are
// saved as PNGs. Skipped when no OpenGL context can be made.
#include "ListViewSupport.h"

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIFactory.h"
#include "src/Tweska/Core/VexListView.h"
#include "src/Tweska/Core/VexListViewItem.h"
#include "tests/support/PictureTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using Engine::Color32;
using Engine::PixelImage;
using Engine::Vector2;

constexpr int Width = 960, Height = 540;
constexpr const char* RowTemplate = "Tests/PictureRow";

// Four row colours, by item index modulo 4.
const Engine::Color RowColors[4] = {
    {0.85f, 0.25f, 0.2f, 1}, {0.2f, 0.65f, 0.3f, 1}, {0.2f, 0.35f, 0.85f, 1}, {0.8f, 0.7f, 0.15f, 1}};

// A row that paints itself in its item's colour and writes "Item N" in white.
class PictureRow : public Tweska::Core::VexListViewItem {
public:
    void OnSelect(Engine::PointerEventData*) override {}
    void UpdateAppearance() override {
        const int* item = Binding().Get<int>();
        if (item == nullptr)
            return;
        GetGameObject()->GetComponent<Engine::Image>()->SetColor(RowColors[*item % 4]);
        GetGameObject()->GetTransform()->GetChild(0)->GetGameObject()->GetComponent<Engine::Label>()->SetText(
            "Item " + std::to_string(*item));
    }
};

// Canvas units (1920 × 1080, origin at the centre) to window pixels: the canvas is drawn at half size.
Vector2 Pixel(Vector2 units) {
    return {Width / 2.0f + units.x * 0.5f, Height / 2.0f + units.y * 0.5f};
}

using TestSupport::Near;

class ListViewPicture : public TestSupport::PictureTest {
protected:
    ListViewPicture() : PictureTest(Width, Height) {}
    void SetUp() override {
        PictureTest::SetUp();
        if (!Started())
            return;
        Engine::InputSystem::Install();
        ListViewTest::RegisterImageRowTemplate(RowTemplate, [](Engine::GameObject& root) {
            Engine::Label* label = Engine::UIFactory::CreateLabel(root.GetTransform(), "", 40);
            label->GetRectTransform()->SetAnchoredPosition({-560, 0});
            label->GetRectTransform()->SetSizeDelta({400, 80});
            label->SetColor({1, 1, 1, 1});
            root.AddComponent<PictureRow>();
        });
    }

    // Checks that row k of the screen shows item firstItem + k: its colour right of the label, and
    // white ink inside the label.
    static void ExpectRows(const PixelImage& image, int firstItem) {
        for (int k = 0; k < 11; ++k) {
            SCOPED_TRACE("screen row " + std::to_string(k));
            const float centre = 540 - 100.0f * k - 50;
            const Vector2 colourAt = Pixel({300, centre});
            EXPECT_TRUE(Near(image.At(int(colourAt.x), int(colourAt.y)),
                             Color32::FromColor(RowColors[(firstItem + k) % 4])));
            int ink = 0;
            for (float x = -760; x < -360; x += 2)
                for (float y = centre - 30; y < centre + 30; y += 2) {
                    const Vector2 p = Pixel({x, y});
                    const Color32 c = image.At(int(p.x), int(p.y));
                    ink += c.r > 200 && c.g > 200 && c.b > 200 ? 1 : 0;
                }
            EXPECT_GT(ink, 20) << "the row's label is drawn";
        }
    }
};

TEST_F(ListViewPicture, TheRowsAreDrawnAndFollowAScriptedWheelNotch) {
    Engine::UIFactory::CreateEventSystem();
    Engine::Canvas* canvas = Engine::UIFactory::CreateCanvas("List Canvas");
    Engine::GameObject* go = Engine::GameObject::CreateUI("List", canvas->GetTransform());
    go->GetRectTransform()->SetSizeDelta({1920, 1080});
    auto* list = go->AddComponent<Tweska::Core::VexListView>();
    list->SetItemTemplate(RowTemplate);
    for (int i = 0; i < 10000; ++i)
        list->Add(i);

    const PixelImage before = Render(3);
    ASSERT_EQ(before.width, Width);
    ASSERT_EQ(before.height, Height);
    SavePng(before, "list-view.png");
    EXPECT_EQ(canvas->ScaleFactor(), 0.5f);
    EXPECT_EQ(list->GetDisplayingItems().size(), 12u) << "ceil(1080 / 100 + 1) rows";
    ExpectRows(before, 0);

    // One notch down over the list: six rows further on once the slide ends.
    Engine::ScriptedInputSource script;
    script.SetOrigin(Engine::Clock::NowNanoseconds());
    script.MouseMove({Width / 2.0f, Height / 2.0f}, 0).MouseScroll({0, -1}, 0.02);
    script.Attach();
    ASSERT_TRUE(Engine::Application::RunUntil([&] { return script.Finished(); }, 30));
    ASSERT_TRUE(Engine::Application::RunUntil([&] { return list->Position() == 600; }, 120));
    const PixelImage after = Render(2);
    SavePng(after, "list-view-scrolled.png");
    EXPECT_EQ(list->GetDisplayingItems().size(), 12u) << "the same rows, rebound";
    ExpectRows(after, 6);
}

} // namespace
