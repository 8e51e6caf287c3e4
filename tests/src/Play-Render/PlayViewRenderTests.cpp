// A content-pack chart played and drawn: frames of the lead-in and of mid-chart saved as PNGs, and
// note and line pixels where the field puts them.
#include "src/Play/PlayView.h"
#include "src/Judgements/PlayFeedback.h"
#include "engine/render/Mesh.h"
#include "src/Play/EffectPools.h"
#include "src/Translation/LanguageManager.h"
#include "tests/src/Judgements/ChartSupport.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/sdl/SdlDriver.h"
#include "src/Charts/GameSettings.h"
#include "src/Modifiers/ModifierManager.h"
#include "src/Play/PlaySession.h"
#include "src/Play/ThemeControllers.h"
#include "src/Charts/SharedStoryBoardAsset.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "tests/src/Judgements/ChartSupport.h"
#include "tests/src/Play/PlaySupport.h"
#include "tests/support/PictureTest.h"

#include <gtest/gtest.h>


namespace {

// 960 x 540 pixels; the camera shows 10 world units of height (17.78 of width): world (0, 0) is
// pixel (480, 270), 54 pixels a unit.
constexpr int Width = 960, Height = 540;
// Half of this, 5, is the orthographic size given to the camera in SetUp.
constexpr float WorldHeight = 10.0f;
// Multiplied from the left, so the sum stays in floats: 10 * 960 / 540 = 17.78. With Width /
// Height in brackets the integer division would give 1 and a world only 10 units wide.
constexpr float WorldWidth = WorldHeight * Width / Height;
constexpr float PixelsPerUnit = Height / WorldHeight;

// The fixture gives the camera and the play area the same size, so that a world position read from
// the view can be turned into the pixel to probe. The play area, the effect pools and the language
// are shared state, which TearDown puts back for the tests that follow.
class PlayViewRender : public TestSupport::PictureTest {
protected:
    PlayViewRender() : PictureTest(Width, Height) {}
    void SetUp() override {
        PictureTest::SetUp();
        // TearDown still runs after this early return, so nothing in it may rely on the camera
        // below having been made.
        if (!Started()) {
            return;
        }
        Translation::LanguageManager::Instance().Initialize(Translation::LanguageType::English);
        auto* go = Engine::GameObject::Create("Camera");
        go->SetTag("MainCamera");
        go->GetTransform()->SetPosition({0, 0, -10});
        auto* camera = go->AddComponent<Engine::Camera>();
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(WorldHeight / 2);
        // The field must work with the same world and pixel sizes as the camera; otherwise Pixel
        // would point beside the lines and notes that were drawn.
        Charts::GameSettings::SetPlayArea(WorldWidth, WorldHeight, Width, Height, 0.0f);
        camera->SetClearFlags(Engine::CameraClearFlags::SolidColor);
        camera->SetBackgroundColor({0.02f, 0.03f, 0.06f, 1});
    }
    void TearDown() override {
        Charts::GameSettings::SetPlayArea(1920, 1080, 1920, 1080, 0.0f);
        Play::EffectPools::DisposeResources();
        Translation::LanguageManager::Instance().ResetForTesting();
        PictureTest::TearDown();
    }
    // World origin is the middle of the picture and y grows upwards: (1.5, -2) gives 480 + 81 =
    // 561 and 270 - 108 = 162. The cast drops the fraction towards zero, z is ignored, and nothing
    // is clamped, so callers check the bounds where a position may be off screen.
    static Engine::Vector2Int Pixel(Engine::Vector3 world) {
        return {Width / 2 + static_cast<int>(world.x * PixelsPerUnit), Height / 2 + static_cast<int>(world.y * PixelsPerUnit)};
    }
    // The channels are summed as ints, so they cannot wrap. The clear colour comes to about 5 + 8
    // + 15 = 28, far below 120; alpha does not count.
    static bool Lit(Engine::Color32 c) { return c.r + c.g + c.b > 120; }
};

TEST_F(PlayViewRender, AContentChartDrawsNotesFallingOntoMovingLines) {
    // Declared ahead of the session, so the modifier is in force when the session is built and is
    // dropped only after the session is gone.
    PlayTest::ModifierScope autoplay(std::vector{Modifiers::Modifier::AutoPlay});
    auto chart = PlayTest::ContentChart();
    Judgements::PlayFeedback feedback;
    Play::PlaySession session(chart, {});
    Play::PlayView view(session.Core().Field());
    feedback.EffectShown = [&](const Judgements::ShownEffect& e) { view.ShowEffect(e); };
    Play::HudView hud(session, "First Light  Drizzle 1", WorldWidth, WorldHeight);

    session.RunUntil([] { return Audio::AudioTimeUpdater::Time() >= -1.5f; });
    // The loop above advances only the session. Without these two calls the picture would show the
    // view and the HUD as they stood before the run.
    view.Sync();
    hud.Sync();
    const auto leadIn = Render(1);
    ASSERT_EQ(leadIn.width, Width);
    SavePng(leadIn, "play-lead-in.png");

    const float length = session.Core().Player().Length();
    // Stop in the frame of a hit, so that its sparks show.
    std::int32_t serial = session.Result().JudgeSerial();
    // The serial is compared with that of the previous frame and then stored, so hit is true only
    // in a frame that brought a new judgement. Hits before 40 % of the length are used up on the
    // way: in a 100 s chart the run stops at the first one at 40 s or later.
    session.RunUntil([&] {
        const bool hit = session.Result().JudgeSerial() != serial;
        serial = session.Result().JudgeSerial();
        feedback.Update(1.0f / 60.0f);
        return Audio::AudioTimeUpdater::Time() >= length * 0.4f && hit;
    });
    for (int i = 0; i < 3; ++i) {
        Engine::Application::Step(); // the sparks fly out
    }
    view.Sync();
    hud.Sync();
    const auto mid = Render(1);
    SavePng(mid, "play-mid-chart.png");

    // Lines stand where the field puts them, notes on screen where their distance puts them.
    int lines = 0;
    for (std::size_t i = 0; i < session.Core().Field().Lines.size(); ++i) {
        const auto px = Pixel(view.LineWorldPosition(i));
        // Skips lines within two pixels of the edge or outside, and those less than half opaque.
        // At x = 8.9 a line falls on pixel 480 + 480 = 960, which is already past the last column.
        if (px.x < 2 || px.y < 2 || px.x >= Width - 2 || px.y >= Height - 2 ||
            session.Core().Field().Lines[i]->alpha < 0.5f) {
            continue;
        }
        ++lines;
        EXPECT_TRUE(Lit(mid.At(px.x, px.y))) << "line " << i << " at " << px.x << "," << px.y;
    }
    // Without this count the test would pass when the loop skipped every line and probed nothing.
    EXPECT_GT(lines, 0);
    int notes = 0;
    for (std::size_t i = 0; i < session.Core().Field().Notes.size(); ++i) {
        const auto& note = *session.Core().Field().Notes[i];
        // Leaves out notes that need not show at their own position: on another layer, partly
        // faded, with x under 0.4, or already completed.
        if (note.LayerCache != 0 || note.alpha < 0.9f || note.x < 0.4f ||
            note.Status == GamePlay::HitStatus::Completed) {
            continue;
        }
        const auto px = Pixel(view.NoteWorldPosition(i));
        if (px.x < 2 || px.y < 2 || px.x >= Width - 2 || px.y >= Height - 2) {
            continue;
        }
        ++notes;
        EXPECT_TRUE(Lit(mid.At(px.x, px.y))) << "note " << i << " at " << px.x << "," << px.y;
    }
    EXPECT_GT(notes, 0);
    // Holds only because the run stopped in the frame of a hit and the callback passed its effect
    // to the view; the three steps since then are few enough for sparks to remain.
    EXPECT_GT(view.SparkCount(), 0);
    // A corner far from the field stays the background.
    EXPECT_FALSE(Lit(mid.At(3, 3)));
}

} // namespace

TEST_F(PlayViewRender, AHeldNoteGlowsUntilReleasedAndLateHitsShowTheirBalls) {
    // No autoplay here: the scripted keys below must decide the judgements.
    PlayTest::ModifierScope none({});
    Charts::GameSettings::EnableHitBiasIndicator = true;
    auto chart = PlayTest::ChartBuilder().Hold(1.0f, 2.0f).Tap(2.6f).Build();
    Judgements::PlayFeedback feedback;
    Play::PlaySession session(chart, {});
    Play::PlayView view(session.Core().Field());
    Play::HudView hud(session, "Hold", WorldWidth, WorldHeight);
    std::vector<Judgements::EarlyLateBall> balls;
    feedback.EffectShown = [&](const Judgements::ShownEffect& e) { view.ShowEffect(e); };
    // Keeps a copy of each ball for the checks and shows it at the height of the combo text, the
    // same height that the pixel probe further down uses.
    feedback.BallShown = [&](const Judgements::EarlyLateBall& b) {
        balls.push_back(b);
        view.ShowBall(b, hud.ComboY());
    };
    // The hold kept from its start to its end; the tap 0.12 s late (a Good).
    const std::vector<Judgements::ScriptedKey> keys = {
        {1.0, Engine::KeyCode::A, true}, {2.0, Engine::KeyCode::A, false},
        {2.72, Engine::KeyCode::S, true}, {2.8, Engine::KeyCode::S, false}};
    // Runs the one session on to time t, with feedback, view and engine stepped in every frame so
    // that glows and balls can both appear and expire. The clock is not set back between calls, so
    // the times passed must rise; the key times count from the chart's start, not from the call.
    const auto runTo = [&](float t) {
        session.RunUntil(
            [&] {
                feedback.Update(1.0f / 60.0f);
                view.Sync();
                Engine::Application::Step();
                return Audio::AudioTimeUpdater::Time() >= t;
            },
            keys);
    };
    // Halfway through the hold, which lasts from 1.0 to 2.0.
    runTo(1.5f);
    EXPECT_EQ(view.HeldEffects(), 1u);
    hud.Sync();
    const auto held = Render(1);
    SavePng(held, "play-hold-glow.png");
    const auto at = Pixel(view.LineWorldPosition(0));
    EXPECT_TRUE(Lit(held.At(at.x, at.y))) << "the glow at the hold's meeting point " << at.x << "," << at.y;
    // After the release at 2.0 and before the tap at 2.6, so a glow still counted here could only
    // be the hold's.
    runTo(2.3f);
    EXPECT_EQ(view.HeldEffects(), 0u);
    // Just 0.03 s after the late press at 2.72, while its ball is still up.
    runTo(2.75f);
    // The hold, pressed exactly on time, must add no ball. An assertion that stops the test,
    // because balls[0] is read next.
    ASSERT_EQ(balls.size(), 1u);
    EXPECT_GT(balls[0].X, 2.0f); // late: to the right
    EXPECT_EQ(view.BallsShown(), 1u);
    hud.Sync();
    const auto ball = Render(1);
    SavePng(ball, "play-early-late-ball.png");
    const auto px = Pixel({balls[0].X, hud.ComboY(), 0});
    EXPECT_TRUE(Lit(ball.At(px.x, px.y))) << "the ball at " << px.x << "," << px.y;
    // By now 0.78 s have passed since the press, and the ball must have gone by itself.
    runTo(3.5f);
    EXPECT_EQ(view.BallsShown(), 0u);
    Charts::GameSettings::EnableHitBiasIndicator = false;
}

TEST_F(PlayViewRender, AStoryboardChartShowsItsPicturesWhereTheirAnimationPutsThem) {
    PlayTest::ModifierScope autoplay(std::vector{Modifiers::Modifier::AutoPlay});
    auto chart = PlayTest::ContentChart("tidewater_signal", "Sprinkle");
    ASSERT_FALSE(chart.StoryBoardObjects.empty());
    chart.BeatmapUID = "3f7a2c8e-9d41-4b65-8e0f-a1c6d3b7e592";
    Play::PlaySession session(chart, {});
    // The view gets the chart by pointer, so the chart is declared first and outlives it.
    Play::PlayView view(session.Core().Field(), &chart);
    Play::HudView hud(session, "Tidewater Signal  Sprinkle 4.2", WorldWidth, WorldHeight);
    const auto& boards = session.Core().Field().StoryBoards;
    // The first frame in which a picture with its sprite is on screen.
    std::size_t shown = boards.size();
    // Stores the index of the first picture that is visible, has a sprite and a width, and is more
    // than half opaque. If none ever is, shown keeps the value boards.size(), which the assertion
    // after the run catches before it is used as an index.
    session.RunUntil([&] {
        for (std::size_t i = 0; i < boards.size(); ++i) {
            if (boards[i]->visibleCache && boards[i]->Sprite != nullptr && boards[i]->Size.x > 0 &&
                boards[i]->alpha > 0.5f) {
                shown = i;
                return true;
            }
        }
        return false;
    });
    ASSERT_LT(shown, boards.size()) << "no storyboard picture showed";
    // Goes on a little from the first appearance, so the picture is probed where its animation has
    // taken it. It may have vanished meanwhile, hence the second look at visibleCache below.
    for (int i = 0; i < 20; ++i) {
        session.Frame();
    }
    view.Sync();
    hud.Sync();
    const auto frame = Render(1);
    SavePng(frame, "play-storyboard.png");
    ASSERT_TRUE(boards[shown]->visibleCache);
    EXPECT_TRUE(view.StoryBoardObject(shown)->ActiveSelf());
    const auto px = Pixel(view.StoryBoardObject(shown)->GetTransform()->Position());
    // A picture's centre can lie off screen while part of it shows; the pixel may be read only
    // when it is inside the frame.
    ASSERT_TRUE(px.x >= 0 && px.y >= 0 && px.x < Width && px.y < Height) << px.x << "," << px.y;
    EXPECT_TRUE(Lit(frame.At(px.x, px.y))) << "the picture at " << px.x << "," << px.y;
}

TEST_F(PlayViewRender, ACornerAnimatedPictureIsDrawnOnItsMovedCorners) {
    PlayTest::ModifierScope autoplay(std::vector{Modifiers::Modifier::AutoPlay});
    // The taps fall at 3.0 and 3.5, well after the frame taken at 1.0.
    auto chart = PlayTest::ChartBuilder().Taps(2, 3.0f, 0.5f).Build();
    chart.BeatmapUID = "3f7a2c8e-9d41-4b65-8e0f-a1c6d3b7e592";
    chart.StoryBoardObjects = {{Corvik::Beatmaps::StoryBoardType::Picture, "moon"}};
    // Adds one storyboard event running from 0 to 2 s, with its end values given as text. All
    // events must be in the chart before the session is built from it.
    const auto animate = [&](Corvik::Beatmaps::AnimationKey key, const char* from, const char* to) {
        Corvik::Beatmaps::BeatmapModel::AnimationData event;
        event.FromTime = 0;
        event.ToTime = 2;
        event.FV = from;
        event.TV = to;
        event.I1 = 0;
        event.Data = Corvik::Beatmaps::AnimationDataType::Storyboard;
        event.Key = key;
        chart.AnimationList.push_back(event);
    };
    using Key = Corvik::Beatmaps::AnimationKey;
    // The same value at both ends keeps the picture opaque throughout.
    animate(Key::Transparency, "1", "1");
    // The right-top corner pulled out to (1.5, 1.5) of the unit square: a stretched picture.
    animate(Key::SBRTX, "0.5", "1.5");
    animate(Key::SBRTY, "0.5", "1.5");
    Play::PlaySession session(chart, {});
    Play::PlayView view(session.Core().Field(), &chart);
    auto& sb = *session.Core().Field().StoryBoards[0];
    // Moving a corner is what makes this picture a mesh; the vertex checks below depend on it.
    ASSERT_EQ(sb.Type, GamePlay::StoryBoard::StoryBoardType::Mesh);
    ASSERT_NE(sb.MeshParts.Mesh, nullptr) << "the picture was found and put on a mesh";
    session.RunUntil([] { return Audio::AudioTimeUpdater::Time() >= 1.0f; });
    view.Sync();
    const auto frame = Render(1);
    SavePng(frame, "play-storyboard-mesh.png");
    EXPECT_TRUE(sb.visibleCache);
    const auto& v = sb.MeshParts.Mesh->Vertices();
    ASSERT_EQ(v.size(), 4u);
    // Vertex 3 is the right-top corner. At 1.0 s, half of the 2 s event, x has gone from 0.5 to
    // about 1.0; a corner that never moved would still be at 0.5.
    EXPECT_GT(v[3].x, 0.9f);
    const auto px = Pixel(view.StoryBoardObject(0)->GetTransform()->Position());
    EXPECT_TRUE(Lit(frame.At(px.x, px.y))) << "the picture at " << px.x << "," << px.y;
}

TEST_F(PlayViewRender, ANoteThemeChangeRedrawsTheNotesOfItsKind) {
    PlayTest::ModifierScope none({});
    Play::BaseThemeController::Current = Common::Model::Theme::Dark;
    Play::BaseThemeController::ResetTheme();
    auto chart = PlayTest::ChartBuilder().Taps(4, 2.0f, 0.5f).Build();
    Play::PlaySession session(chart, {});
    Play::PlayView view(session.Core().Field());
    // Just before the first tap at 2.0, so all four notes are still unjudged. The session does not
    // advance again, which keeps each note on the same pixel in the three pictures compared below.
    session.RunUntil([] { return Audio::AudioTimeUpdater::Time() >= 1.9f; });
    view.Sync();
    const auto before = Render(1);
    // A controller of the taps: under Dark the content pack's sprites (the view gave them), under
    // Light solid red.
    const auto content = session.Core().Field().Notes[0]->DefaultSprite;
    ASSERT_NE(content, nullptr);
    auto red = Engine::Texture2D::FromImage(Engine::PixelImage(16, 16, Engine::Color32{230, 30, 30, 255}));
    // Value-initialised, so a theme that is not filled in below holds a null sprite.
    Play::NoteSpriteThemeController::SpriteArray sprites{};
    sprites[static_cast<std::size_t>(Common::Model::Theme::Dark)] = content;
    sprites[static_cast<std::size_t>(Common::Model::Theme::Light)] = Engine::Sprite::Create(red);
    auto* object = Engine::GameObject::Create("Tap theme");
    // Kept inactive until the controller has its fields, so that it is switched on with a complete
    // set of sprites.
    object->SetActive(false);
    auto* controller = object->AddComponent<Play::NoteSpriteThemeController>();
    controller->Enable = true;
    controller->TargetHitType = GamePlay::HitType::Tap;
    // One set for all four variants: whichever of them a note uses, the expected colour is the
    // same.
    controller->Sprites = controller->DoubleSprites = controller->APSprites = controller->DoubleAPSprites = sprites;
    object->SetActive(true);
    view.Sync();
    // Taken with the controller active but the theme still Dark: adding it must change no probed
    // pixel.
    const auto same = Render(1);
    Play::BaseThemeController::Current = Common::Model::Theme::Light;
    // Current has to hold the new theme before this call, which makes the controllers apply it.
    Play::BaseThemeController::UpdateThemes();
    view.Sync();
    const auto themed = Render(1);
    SavePng(themed, "play-note-theme-light.png");
    int probed = 0;
    for (std::size_t i = 0; i < session.Core().Field().Notes.size(); ++i) {
        const auto& note = *session.Core().Field().Notes[i];
        const auto px = Pixel(view.NoteWorldPosition(i));
        if (note.alpha < 0.9f || note.LayerCache != 0 || px.x < 2 || px.y < 2 || px.x >= Width - 2 ||
            px.y >= Height - 2) {
            continue;
        }
        ++probed;
        const auto b = before.At(px.x, px.y);
        const auto s = same.At(px.x, px.y);
        // Colour only; alpha is not compared.
        EXPECT_EQ(std::tuple(b.r, b.g, b.b), std::tuple(s.r, s.g, s.b)) << "note " << i << " under Dark";
        const auto t = themed.At(px.x, px.y);
        // The red sprite is (230, 30, 30), so these bounds leave room for blending yet rule out
        // the content pack's colour if it was compared unchanged.
        EXPECT_GT(t.r, 180) << "note " << i;
        EXPECT_LT(t.g, 80) << "note " << i;
    }
    EXPECT_GT(probed, 0);
    // The theme is shared by all tests, so Dark is put back.
    Play::BaseThemeController::Current = Common::Model::Theme::Dark;
    Play::BaseThemeController::ResetTheme();
}

// A picture the chart does not bring itself is taken from the shared storyboard pictures, in the
// variant of the theme in force when there is one.
TEST_F(PlayViewRender, ASharedStoryboardPictureTakesTheVariantOfTheCurrentTheme) {
    PlayTest::ModifierScope autoplay(std::vector{Modifiers::Modifier::AutoPlay});
    auto chart = PlayTest::ChartBuilder().Taps(2, 2.0f, 0.5f).Build();
    chart.StoryBoardObjects = {{Corvik::Beatmaps::StoryBoardType::Picture, "cloud"}};
    auto& shared = Charts::SharedStoryBoardAsset::Sprites();
    // Both sprites use the same white texture and would look alike when drawn, so the test tells
    // them apart by their pointers.
    const auto plain = Engine::Sprite::Create(Engine::Texture2D::WhiteTexture());
    const auto light = Engine::Sprite::Create(Engine::Texture2D::WhiteTexture());
    shared["cloud"] = plain;
    shared["!skin1_cloud"] = light;
    const auto before = Play::BaseThemeController::Current;
    // Each theme gets a new session and view, since the picture is looked up while they are built.
    // Dark must find the plain "cloud", Light the entry with the "!skin1_" prefix.
    for (const auto& [theme, want] : {std::pair{Common::Model::Theme::Dark, plain.get()},
                                     std::pair{Common::Model::Theme::Light, light.get()}}) {
        Play::BaseThemeController::Current = theme;
        Play::PlaySession session(chart, {});
        Play::PlayView view(session.Core().Field(), &chart);
        const auto* renderer = session.Core().Field().StoryBoards[0]->Sprite;
        ASSERT_NE(renderer, nullptr);
        EXPECT_EQ(renderer->GetSprite().get(), want) << static_cast<int>(theme);
    }
    // The theme and the shared map outlive the test, so the old theme is restored and both entries
    // are taken out.
    Play::BaseThemeController::Current = before;
    shared.erase("cloud");
    shared.erase("!skin1_cloud");
}
