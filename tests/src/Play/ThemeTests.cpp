// The theme controllers follow the theme in force: at once when made, then at the pass after a change.
#include "src/Play/ThemeControllers.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIFactory.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "src/GamePlay/HitObject.h"
#include "tests/src/Judgements/ChartSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Common::Model::Theme;
using Play::BaseThemeController;

class ThemeTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Application::Initialize(Engine::ApplicationOptions{.VirtualClock = true});
        // The theme in force is static state, so it is set before any controller is added: a
        // controller paints itself as it is made, without waiting for a pass.
        BaseThemeController::Current = Theme::Dark;
        BaseThemeController::ResetTheme();
        auto* canvas = Engine::UIFactory::CreateCanvas("Hud");
        image = Engine::UIFactory::CreatePanel(canvas->GetGameObject()->GetTransform(), {0.5f, 0.5f, 0.5f, 0.4f});
        image->GetGameObject()->AddComponent<Play::ImageColorThemeController>();
        // The label sits on the canvas, not inside the panel, so the two controllers work on
        // separate objects.
        label = Engine::UIFactory::CreateLabel(canvas->GetGameObject()->GetTransform(), "12", 40);
        label->SetColor({0.5f, 0.5f, 0.5f, 0.7f});
        label->GetGameObject()->AddComponent<Play::LabelTextThemeController>();
    }
    // The current theme outlives the fixture, so it goes back to Dark here; otherwise a test
    // ending under Light or Metropolis would hand that theme on to whatever runs next.
    void TearDown() override {
        Engine::Application::Shutdown();
        BaseThemeController::Current = Theme::Dark;
        BaseThemeController::ResetTheme();
    }
    // Plain pointers to scene components that the fixture never deletes; use them only between
    // SetUp and TearDown.
    Engine::Image* image = nullptr;
    Engine::Label* label = nullptr;
};

// Compares channel by channel with EXPECT, so one call reports each channel that differs. The
// failure names a line in here, not the caller's.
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
    // Light gives labels a dark grey of about 0.247, while images go fully white; only alpha
    // survives the change.
    const float grey = 63 / 255.0f;
    ExpectColour(label->Color(), grey, grey, grey, 0.7f);
    // The way back shows that the pass under Light also renewed what each controller remembers:
    // one still remembering Dark would see no change and stay white or grey.
    BaseThemeController::Current = Theme::Dark;
    BaseThemeController::UpdateThemes();
    ExpectColour(image->Color(), 0, 0, 0, 0.4f);
    ExpectColour(label->Color(), 1, 1, 1, 0.7f);
}

TEST_F(ThemeTest, AControllerMadeUnderAThemeShowsItAtOnceAndAResetChangesNothing) {
    // No pass follows this assignment, so only a controller made from here on can pick up
    // Metropolis.
    BaseThemeController::Current = Theme::Metropolis;
    auto* other = Engine::UIFactory::CreatePanel(image->GetTransform(), {0.2f, 0.3f, 0.4f, 1});
    auto* controller = other->GetGameObject()->AddComponent<Play::ImageColorThemeController>();
    EXPECT_EQ(controller->CachedTheme(), static_cast<int>(Theme::Metropolis));
    ExpectColour(other->Color(), 0, 0, 0, 1);
    // The older controllers still show Dark until the pass; a reset pass then visits all.
    other->SetColor({0.9f, 0.9f, 0.9f, 1});
    // The 0.9 grey is a marker: if the pass painted this panel again it would turn black, as it
    // did when the controller was made.
    BaseThemeController::ResetTheme();
    BaseThemeController::UpdateThemes();
    ExpectColour(other->Color(), 0.9f, 0.9f, 0.9f, 1); // its cache already matched
    ExpectColour(label->Color(), 1, 1, 1, 0.7f);       // Metropolis labels are white
    // The fixture's two controllers and the one made here.
    EXPECT_EQ(BaseThemeController::Controllers().size(), 3u);
    // The controller must leave the registry as its object is destroyed, not at some later frame,
    // or the next pass would reach a dead component.
    Engine::Object::DestroyImmediate(other->GetGameObject());
    EXPECT_EQ(BaseThemeController::Controllers().size(), 2u);
}

namespace {

// Notes of a small field (a chord of two taps, an always-perfect tap, a hold) and per-theme
// sprites for a note controller of one kind.
class NoteThemeTest : public ThemeTest {
protected:
    using Sprites = Play::NoteSpriteThemeController::SpriteArray;

    // The base goes first because the textures, sprites and game objects below need the engine
    // running.
    void SetUp() override {
        ThemeTest::SetUp();
        // The tests address notes by index: 0 and 1 are the two taps sharing 1.0 s, 2 is the
        // always-perfect tap and 3 is the hold. Adding or reordering notes here shifts those
        // indices.
        chart = PlayTest::ChartBuilder().Tap(1.0f).Tap(1.0f).Note(2.0f, 2.0f, 0, 0, false, true).Hold(3.0f, 4.0f).Build();
        field = std::make_unique<Judgements::PlayField>(chart, GamePlay::JudgeInputDeviceType::Keyboard, true);
        // Each set gets its own sprite for each theme, all on the same white texture, so a wrong
        // set or theme shows up only as a different sprite object, not as a different look.
        for (Sprites* set : {&plain, &doubles, &active, &ap, &doubleAP}) {
            for (auto& sprite : *set) {
                sprite = Engine::Sprite::Create(Engine::Texture2D::WhiteTexture());
            }
        }
        // A scene renderer on the always-perfect tap and on the hold's active part.
        apRenderer = Engine::GameObject::Create("AP tap")->AddComponent<Engine::SpriteRenderer>();
        field->Notes[2]->Renderer = apRenderer;
        activeRenderer = Engine::GameObject::Create("Hold glow")->AddComponent<Engine::SpriteRenderer>();
        // The cast is unchecked, so note 3 has to stay the hold.
        static_cast<GamePlay::HoldController&>(*field->Notes[3]).ActiveRender = activeRenderer;
    }
    void TearDown() override {
        // The notes point at renderers living in the scene, so the field goes while the engine is
        // still up.
        field.reset();
        ThemeTest::TearDown();
    }
    // A controller whose fields are set before its object wakes.
    Play::NoteSpriteThemeController* MakeController(bool enable, GamePlay::HitType type) {
        auto* object = Engine::GameObject::Create("Notes theme");
        // On an active object the component would wake inside AddComponent and apply the theme
        // before it had its sprites, kind or Enable flag.
        object->SetActive(false);
        auto* controller = object->AddComponent<Play::NoteSpriteThemeController>();
        controller->Enable = enable;
        controller->TargetHitType = type;
        controller->Sprites = plain;
        controller->DoubleSprites = doubles;
        controller->ActiveSprites = active;
        controller->APSprites = ap;
        controller->DoubleAPSprites = doubleAP;
        // Waking happens here, so the notes already carry the current theme's sprites when this
        // returns.
        object->SetActive(true);
        return controller;
    }
    // The enum value is the slot in every SpriteArray; inserting a theme in the middle moves the
    // slots of those after it.
    static std::size_t At(Theme theme) { return static_cast<std::size_t>(theme); }

    Corvik::Beatmaps::BeatmapModel chart;
    std::unique_ptr<Judgements::PlayField> field;
    Sprites plain, doubles, active, ap, doubleAP;
    Engine::SpriteRenderer* apRenderer = nullptr;
    Engine::SpriteRenderer* activeRenderer = nullptr;
};

} // namespace

TEST_F(NoteThemeTest, TheNotesOfItsKindTakeTheThemesSpritesAtOnceAndAtTheNextPass) {
    // The sprite checks below rest on these two: a chord note flags the double sprite, while the
    // lone always-perfect tap draws the plain AP one rather than the double AP.
    ASSERT_TRUE(field->Notes[0]->IsMultipleHit);
    ASSERT_FALSE(field->Notes[2]->IsMultipleHit);
    BaseThemeController::Current = Theme::Metropolis;
    MakeController(true, GamePlay::HitType::Tap);
    const auto expectTaps = [&](Theme theme) {
        const std::size_t t = At(theme);
        // All three taps receive all four sets, whether or not they are in a chord or always
        // perfect; which one shows is chosen per note.
        for (std::size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const auto& note = *field->Notes[i];
            EXPECT_EQ(note.DefaultSprite, plain[t]);
            EXPECT_EQ(note.DoubleSprite, doubles[t]);
            EXPECT_EQ(note.DefaultAPSprite, ap[t]);
            EXPECT_EQ(note.DoubleAPSprite, doubleAP[t]);
        }
        EXPECT_EQ(field->Notes[0]->FlagSprite(), doubles[t]); // the chord
        EXPECT_EQ(apRenderer->GetSprite(), ap[t]);           // the always-perfect tap's renderer
    };
    expectTaps(Theme::Metropolis);
    // The hold is another kind: untouched, its glow too.
    EXPECT_EQ(field->Notes[3]->DefaultSprite, nullptr);
    EXPECT_EQ(activeRenderer->GetSprite(), nullptr);

    BaseThemeController::Current = Theme::Light;
    expectTaps(Theme::Metropolis); // nothing until the pass
    BaseThemeController::UpdateThemes();
    expectTaps(Theme::Light);
}

TEST_F(NoteThemeTest, AHoldControllerSetsTheGlowAndADisabledOneLeavesTheNotesAlone) {
    MakeController(false, GamePlay::HitType::Tap);
    MakeController(true, GamePlay::HitType::Hold);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(field->Notes[i]->DefaultSprite, nullptr) << i;
    }
    EXPECT_EQ(apRenderer->GetSprite(), nullptr);
    EXPECT_EQ(field->Notes[3]->DefaultSprite, plain[At(Theme::Dark)]);
    // The hold's body takes the plain set and its glow the active set, from the same controller.
    EXPECT_EQ(activeRenderer->GetSprite(), active[At(Theme::Dark)]);
    BaseThemeController::Current = Theme::SkyIsland;
    BaseThemeController::UpdateThemes();
    EXPECT_EQ(field->Notes[3]->FlagSprite(), plain[At(Theme::SkyIsland)]);
    EXPECT_EQ(activeRenderer->GetSprite(), active[At(Theme::SkyIsland)]);
    // The pass for SkyIsland must skip the disabled tap controller too, not just its first wake.
    EXPECT_EQ(field->Notes[0]->DoubleSprite, nullptr);
}
