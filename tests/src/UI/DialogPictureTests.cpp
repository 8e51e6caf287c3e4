// Draws the shared overlays over a scene through OpenGL at 960 × 540 (a 1920 × 1080 canvas at half
// size): a bubble, then a message box; the description box, then the loading view. Each is checked
// at known pixels and saved as a PNG. Skipped when no OpenGL context can be made.
#include "src/UI/DescriptionBox.h"
#include "src/UI/LoadingView.h"
#include "src/UI/MessageBox.h"
#include "src/UI/Popup/BubbleUI.h"
#include "src/UI/Templates/UITemplates.h"
#include "src/UI/TextHooks.h"
#include "tests/support/PictureTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIFactory.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Engine::Color32;
using Engine::PixelImage;

constexpr int Width = 960, Height = 540;
const Engine::Color Sky{0.25f, 0.55f, 0.45f, 1};

class DialogPicture : public TestSupport::PictureTest {
protected:
    DialogPicture() : PictureTest(Width, Height) {}
    void SetUp() override {
        PictureTest::SetUp();
        if (!Started())
            return;
        Quenta::UIManager::Reset();
        UI::RegisterUITemplates();
        Quenta::UIManager::Setup({Quenta::UI::FromResources("UI/BubbleUI"),
                                  Quenta::UI::FromResources(UI::DescriptionBox::TemplatePath)});
    }
    void TearDown() override {
        if (!Started())
            return;
        Quenta::UIManager::Reset();
        PictureTest::TearDown();
    }
    // A scene: a green field with a band and a title, on its own canvas.
    static void BuildScene() {
        Engine::Canvas* canvas = Engine::UIFactory::CreateCanvas("Scene");
        Engine::GameObject* sky = Engine::GameObject::CreateUI("Sky", canvas->GetTransform());
        sky->GetRectTransform()->SetSizeDelta({1920, 1080});
        sky->AddComponent<Engine::Image>()->SetColor(Sky);
        Engine::GameObject* band = Engine::GameObject::CreateUI("Band", canvas->GetTransform());
        band->GetRectTransform()->SetSizeDelta({1920, 160});
        band->GetRectTransform()->SetAnchoredPosition({0, 380});
        band->AddComponent<Engine::Image>()->SetColor({0.95f, 0.8f, 0.3f, 1});
        Engine::Label* title = Engine::UIFactory::CreateLabel(canvas->GetTransform(), "Chapter 1: Dawn", 64);
        title->GetRectTransform()->SetSizeDelta({1200, 100});
        title->GetRectTransform()->SetAnchoredPosition({0, 380});
        title->SetColor({0.1f, 0.1f, 0.12f, 1});
        title->SetAlignment(Engine::TextAnchor::MiddleCenter);
    }
};

Color32 At(const PixelImage& image, int x, int yFromTop) {
    return TestSupport::AtFromTop(image, x, yFromTop);
}

int Count(const PixelImage& image, int x0, int y0, int x1, int y1,
          const std::function<bool(Color32)>& match) {
    return TestSupport::CountPixels(image, x0, y0, x1, y1, match);
}

bool White(Color32 c) {
    return c.r > 200 && c.g > 200 && c.b > 200;
}

TEST_F(DialogPicture, ABubbleAndThenAMessageBoxDrawOverTheScene) {
    UI::TextHooks::SetTextProvider([](std::string_view key) {
        return key == "General.Confirm"  ? std::string("Open list")
               : key == "General.Cancel" ? std::string("Later")
                                         : std::string(key);
    });
    BuildScene();
    UI::BubbleUI::Open("Saved to your library");
    const PixelImage bubble = Render(30);
    ASSERT_EQ(bubble.width, Width);
    SavePng(bubble, "bubble.png");
    // The field and the band of the scene, untouched around the bubble.
    EXPECT_TRUE(TestSupport::Near(At(bubble, 100, 300), Color32::FromColor(Sky)));
    EXPECT_TRUE(TestSupport::Near(At(bubble, 100, 80), Color32::FromColor({0.95f, 0.8f, 0.3f, 1})));
    // The bubble's dark panel at the bottom centre, its white line of text inside.
    EXPECT_TRUE(TestSupport::Near(At(bubble, 260, 440), Color32::FromColor({0.08f, 0.09f, 0.11f, 1}), 10));
    EXPECT_GT(Count(bubble, 380, 400, 580, 432, White), 100) << "the bubble's text";

    // The bubble has gone after 2.5 s; a message box comes up.
    Render(150);
    EXPECT_EQ(Engine::FindObjectOfType<UI::BubbleUI>(), nullptr);
    // The game's event system: the box selects its first button.
    Engine::UIFactory::CreateEventSystem();
    UI::MessageBox::Show("Download finished",
                         "The chart pack \"Dawn\" has been installed. Open the song list to play its charts.",
                         {}, {}, {"General.Confirm", "General.Cancel"});
    // Long enough for the selected button's tint (a 0.1 s fade) to settle.
    const PixelImage box = Render(12);
    SavePng(box, "message-box.png");
    // The scene around the box, dimmed to 40 %.
    EXPECT_TRUE(TestSupport::Near(At(box, 100, 300),
                                  Color32::FromColor({Sky.r * 0.4f, Sky.g * 0.4f, Sky.b * 0.4f, 1}), 8));
    // The panel's own colour inside its left edge, at the middle of the screen.
    EXPECT_TRUE(TestSupport::Near(At(box, 240, Height / 2), Color32{28, 31, 38, 255}, 10));
    // The title in white at the top left of the panel, the accent-coloured confirm button (selected:
    // Enter presses it) at the bottom right with its white caption, next to the dimmed grey cancel
    // button.
    const auto accent = [](Color32 c) {
        return TestSupport::Near(c, Color32::FromColor({0.33f, 0.62f, 0.96f, 1}), 12);
    };
    EXPECT_GT(Count(box, 250, 150, 480, 260, White), 300) << "the title";
    EXPECT_GT(Count(box, 400, 280, 720, 380, accent), 2000) << "the confirm button";
    EXPECT_GT(Count(box, 400, 280, 720, 380, White), 100) << "the captions";
    UI::TextHooks::SetTextProvider({});
}

TEST_F(DialogPicture, TheDescriptionBoxAndTheLoadingViewDrawOverTheScene) {
    BuildScene();
    auto data = std::make_shared<UI::DescriptionBox::Data>();
    data->IsCharacter = true;
    auto portrait = std::make_shared<Engine::Texture2D>(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            portrait->SetPixel(x, y, {0.9f, 0.45f + y / 256.0f, 0.3f, 1});
    portrait->Apply();
    data->Icon = Engine::Sprite::Create(portrait);
    data->Title = "Resonance";
    data->Content = "Every Perfect judgement restores 2 hit points, up to 40 in one play.";
    UI::DescriptionBox::Open(data);
    const PixelImage description = Render(40);
    SavePng(description, "description-box.png");
    EXPECT_TRUE(TestSupport::Near(At(description, 480, 350), Color32{28, 31, 38, 255}, 10)) << "the box";
    EXPECT_GT(Count(description, 375, 188, 500, 215, White), 150) << "the title";
    EXPECT_TRUE(TestSupport::Near(At(description, 229, 270), Color32::FromColor({0.2f, 0.22f, 0.3f, 1}), 10))
        << "the character backdrop";
    const Color32 icon = At(description, 290, 270);
    EXPECT_GT(icon.r, 200) << "the portrait";
    EXPECT_LT(icon.b, 110);
    Engine::Object::DestroyImmediate(Engine::FindObjectOfType<UI::DescriptionBox>()->GetGameObject());

    UI::LoadingView::Show();
    const PixelImage loading = Render(60);
    SavePng(loading, "loading-view.png");
    EXPECT_TRUE(TestSupport::Near(At(loading, 100, 300),
                                  Color32::FromColor({Sky.r * 0.3f, Sky.g * 0.3f, Sky.b * 0.3f, 1}), 8));
    EXPECT_GT(Count(loading, 380, 280, 580, 320, White), 100) << "the caption";
}

} // namespace
