// The theme controllers follow the theme in force: at once when made, then at the pass after a change.
#include "src/Play/ThemeControllers.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIFactory.h"

#include <gtest/gtest.h>

namespace {

using Common::Model::Theme;
using Play::BaseThemeController;

class ThemeTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Application::Initialize(Engine::ApplicationOptions{.VirtualClock = true});
        BaseThemeController::Current = Theme::Dark;
        BaseThemeController::ResetTheme();
        auto* canvas = Engine::UIFactory::CreateCanvas("Hud");
        image = Engine::UIFactory::CreatePanel(canvas->GetGameObject()->GetTransform(), {0.5f, 0.5f, 0.5f, 0.4f});
        image->GetGameObject()->AddComponent<Play::ImageColorThemeController>();
        label = Engine::UIFactory::CreateLabel(canvas->GetGameObject()->GetTransform(), "12", 40);
        label->SetColor({0.5f, 0.5f, 0.5f, 0.7f});
        label->GetGameObject()->AddComponent<Play::LabelTextThemeController>();
    }
    void TearDown() override {
        Engine::Application::Shutdown();
        BaseThemeController::Current = Theme::Dark;
        BaseThemeController::ResetTheme();
    }
    Engine::Image* image = nullptr;
    Engine::Label* label = nullptr;
};

void ExpectColour(Engine::Color c, float r, float g, float b, float a) {
    EXPECT_FLOAT_EQ(c.r, r);
    EXPECT_FLOAT_EQ(c.g, g);
    EXPECT_FLOAT_EQ(c.b, b);
    EXPECT_FLOAT_EQ(c.a, a);
}

} // namespace

TEST_F(ThemeTest, AChangeMidPlayShowsAtTheNextPassAndBackAgain) {
    // Made under Dark: black image, white label, their alphas kept.
    ExpectColour(image->Color(), 0, 0, 0, 0.4f);
    ExpectColour(label->Color(), 1, 1, 1, 0.7f);
    BaseThemeController::Current = Theme::Light;
    ExpectColour(image->Color(), 0, 0, 0, 0.4f); // nothing until the pass
    BaseThemeController::UpdateThemes();
    ExpectColour(image->Color(), 1, 1, 1, 0.4f);
    const float grey = 63 / 255.0f;
    ExpectColour(label->Color(), grey, grey, grey, 0.7f);
    BaseThemeController::Current = Theme::Dark;
    BaseThemeController::UpdateThemes();
    ExpectColour(image->Color(), 0, 0, 0, 0.4f);
    ExpectColour(label->Color(), 1, 1, 1, 0.7f);
}

TEST_F(ThemeTest, AControllerMadeUnderAThemeShowsItAtOnceAndAResetChangesNothing) {
    BaseThemeController::Current = Theme::Metropolis;
    auto* other = Engine::UIFactory::CreatePanel(image->GetTransform(), {0.2f, 0.3f, 0.4f, 1});
    auto* controller = other->GetGameObject()->AddComponent<Play::ImageColorThemeController>();
    EXPECT_EQ(controller->CachedTheme(), static_cast<int>(Theme::Metropolis));
    ExpectColour(other->Color(), 0, 0, 0, 1);
    // The older controllers still show Dark until the pass; a reset pass then visits all.
    other->SetColor({0.9f, 0.9f, 0.9f, 1});
    BaseThemeController::ResetTheme();
    BaseThemeController::UpdateThemes();
    ExpectColour(other->Color(), 0.9f, 0.9f, 0.9f, 1); // its cache already matched
    ExpectColour(label->Color(), 1, 1, 1, 0.7f);       // Metropolis labels are white
    EXPECT_EQ(BaseThemeController::Controllers().size(), 3u);
    Engine::Object::DestroyImmediate(other->GetGameObject());
    EXPECT_EQ(BaseThemeController::Controllers().size(), 2u);
}
