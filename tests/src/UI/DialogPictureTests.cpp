// Draws a bubble and then a message box over a scene through OpenGL at 960 × 540 (a 1920 × 1080 canvas at
// half size), checks them at known pixels and saves the picture. Skipped when no OpenGL context can
// be made.
#include "src/UI/MessageBox.h"
#include "src/UI/Popup/BubbleUI.h"
#include "src/UI/Templates/UITemplates.h"
#include "src/UI/TextHooks.h"
#include "tests/support/GlSupport.h"

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Templates.h"
#include "engine/render/Screenshot.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIFactory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

using Engine::Color32;
using Engine::PixelImage;

constexpr int Width = 960, Height = 540;
const Engine::Color Sky{0.25f, 0.55f, 0.45f, 1};


class DialogPicture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::SdlDriverOptions options;
        options.Width = Width;
        options.Height = Height;
        options.Resizable = false;
        std::string reason;
        auto driver = TestSupport::CreateHiddenGlDriver(options, reason);
        if (!driver)
            GTEST_SKIP() << "no OpenGL 3.3 context can be made here (" << reason << "); run under xvfb-run";
        started_ = true;
        Engine::Application::Initialize(Engine::ApplicationOptions{.VirtualClock = true}, std::move(driver));
        Engine::Clock::SetVirtual(0);
        Engine::TaskScheduler::Install();
        Quenta::UIManager::Reset();
        UI::RegisterUITemplates();
        Quenta::UIManager::Setup({Quenta::UI::FromResources("UI/BubbleUI")});
    }
    void TearDown() override {
        if (!started_)
            return;
        Quenta::UIManager::Reset();
        Engine::Application::Shutdown();
        Engine::Templates::Clear();
    }
    static PixelImage Render(int frames) {
        PixelImage captured;
        for (int i = 0; i < frames; ++i) {
            if (i == frames - 1)
                Engine::Screenshot::RequestWindowCapture([&](const PixelImage& image) { captured = image; });
            Engine::Application::Step();
        }
        return captured;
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
    bool started_ = false;
};

// The pixel at (x, y) counted from the picture's top-left corner, as the PNG shows it.
Color32 At(const PixelImage& image, int x, int yFromTop) { return image.At(x, image.height - 1 - yFromTop); }

int Count(const PixelImage& image, int x0, int y0, int x1, int y1, const std::function<bool(Color32)>& match) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            n += match(At(image, x, y)) ? 1 : 0;
    return n;
}

bool White(Color32 c) { return c.r > 200 && c.g > 200 && c.b > 200; }

TEST_F(DialogPicture, ABubbleAndThenAMessageBoxDrawOverTheScene) {
    UI::TextHooks::SetTextProvider([](std::string_view key) {
        return key == "General.Confirm" ? std::string("Open list") : key == "General.Cancel" ? std::string("Later")
                                                                                              : std::string(key);
    });
    BuildScene();
    UI::BubbleUI::Open("Saved to your library");
    const PixelImage bubble = Render(30);
    ASSERT_EQ(bubble.width, Width);
    bubble.WritePng(std::filesystem::path(ORVANE_TEST_OUTPUT_DIR) / "bubble.png");
    // The field and the band of the scene, untouched around the bubble.
    EXPECT_TRUE(TestSupport::Near(At(bubble, 100, 300), Color32::FromColor(Sky)));
    EXPECT_TRUE(TestSupport::Near(At(bubble, 100, 80), Color32::FromColor({0.95f, 0.8f, 0.3f, 1})));
    // The bubble's dark panel at the bottom centre, its white line of text inside.
    EXPECT_TRUE(TestSupport::Near(At(bubble, 260, 440), Color32::FromColor({0.08f, 0.09f, 0.11f, 1}), 10));
    EXPECT_GT(Count(bubble, 380, 400, 580, 432, White), 100) << "the bubble's text";

    // The bubble has gone after 2.5 s; a message box comes up.
    Render(150);
    EXPECT_EQ(Engine::FindObjectOfType<UI::BubbleUI>(), nullptr);
    UI::MessageBox::Show("Download finished",
                         "The chart pack \"Dawn\" has been installed. Open the song list to play its charts.", {}, {},
                         {"General.Confirm", "General.Cancel"});
    const PixelImage box = Render(4);
    box.WritePng(std::filesystem::path(ORVANE_TEST_OUTPUT_DIR) / "message-box.png");
    // The scene around the box, dimmed to 40 %.
    EXPECT_TRUE(
        TestSupport::Near(At(box, 100, 300), Color32::FromColor({Sky.r * 0.4f, Sky.g * 0.4f, Sky.b * 0.4f, 1}), 8));
    // The panel's own colour inside its left edge, at the middle of the screen.
    EXPECT_TRUE(TestSupport::Near(At(box, 240, Height / 2), Color32{28, 31, 38, 255}, 10));
    // The title in white at the top left of the panel, the accent-coloured confirm button at the
    // bottom right with its white caption, next to the grey cancel button.
    const auto accent = [](Color32 c) {
        return TestSupport::Near(c, Color32::FromColor({0.33f, 0.62f, 0.96f, 1}), 12);
    };
    EXPECT_GT(Count(box, 250, 150, 480, 260, White), 300) << "the title";
    EXPECT_GT(Count(box, 400, 280, 720, 380, accent), 2000) << "the confirm button";
    EXPECT_GT(Count(box, 400, 280, 720, 380, White), 100) << "the captions";
    UI::TextHooks::SetTextProvider({});
}

} // namespace
