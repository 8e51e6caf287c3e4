// The interlude song's 3D scene headless: the render texture's size, the set-up, the camera
// flights, fades and scene changes at chosen beats, what a retry rebuilds, and the end it takes
// over (music wait, summary animation, the summary going on, also when the animation never ends).
#include "src/Anomalies/AnomaliesTimings.h"
#include "src/Anomalies/Providers/BrightenedDemoniosAP.h"
#include "src/Anomalies/Providers/ProviderServices.h"
#include "src/Ranking/AfterPlay/ResultReport.h"
#include "src/Util/EaseUtils.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIFactory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace Anomalies;
using Engine::Color;
using Engine::Vector3;

// Beat 400, for example, is 400 × 60 / 177 − 0.04 = 135.5532 s.
float Beat(float beat) { return beat * 60 / 177.0f - 0.04f; }

// Compares by component, so a failure names the axis that is off.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}
// Alpha is compared too, since the fades are told apart by it as much as by colour.
void ExpectColour(Color actual, Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-4f);
    EXPECT_NEAR(actual.g, expected.g, 1e-4f);
    EXPECT_NEAR(actual.b, expected.b, 1e-4f);
    EXPECT_NEAR(actual.a, expected.a, 1e-4f);
}

// Sets the provider up on a bare canvas with a virtual clock and records what it asks of the play.
// Tests call Initialize themselves, so that one of them can replace a service beforehand, then
// drive the timings by chart time and the summary animation by engine frames. The two clocks are
// independent: RunTimings steps no frame, and Frames runs no timing.
class Interlude : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Application::Initialize(Engine::ApplicationOptions{.VirtualClock = true});
        Engine::Canvas* canvas = Engine::UIFactory::CreateCanvas("Play");
        imageObject = Engine::GameObject::CreateUI("RenderImage", canvas->GetGameObject()->GetTransform());
        image = imageObject->AddComponent<Engine::RawImage>();
        // Hidden at first, so that the set-up test can tell that Initialize activates it.
        imageObject->SetActive(false);
        resources = {{"RenderImage", imageObject}};
        BrightenedDemoniosAnomalyProvider::Current().Text = [](const std::string& key) { return "text of " + key; };
        BrightenedDemoniosAnomalyProvider::Current().ShowSummaryUI = [this] { ++summaries; };
        ProviderServices::Current().SetPlayUIVisible = [this](bool visible) { hud.push_back(visible); };
        // The action is kept instead of run, which lets a test look at the state between the end
        // of the play and the end of the music.
        ProviderServices::Current().WaitForMusicDone = [this](float delay, std::function<void()> action) {
            waitDelay = delay;
            afterMusic = std::move(action);
        };
    }
    void TearDown() override {
        // These services are global and capture the fixture. Emptying them also removes a template
        // loader that a test installed, so it cannot reach the next one.
        BrightenedDemoniosAnomalyProvider::Current() = {};
        ProviderServices::Current() = {};
        Engine::Application::Shutdown();
        Engine::Templates::Clear();
    }
    // Runs the timings as the anomaly engine does, each once its time has come.
    static void RunTimings(std::vector<AnomaliesTimings>& timings, float time) {
        // Finished entries are skipped, so a test may run one vector again and again with rising
        // times and see the scene move on.
        for (auto& t : timings) {
            if (t.Finished || time < t.StartTime) continue;
            // Handled apart because the progress below divides by the duration.
            if (t.Duration == 0) {
                t.StateFunction(0);
                t.Finished = true;
                continue;
            }
            // Capped at 1 so that a jump past the end still applies the end state once before the
            // entry is marked finished.
            const float p = std::min(1.0f, (time - t.StartTime) / t.Duration);
            t.StateFunction(Util::EaseUtils::GetEasedProgress(p, t.EaseType, t.EasePress));
            if (p >= 1) t.Finished = true;
        }
    }
    static void Frames(float seconds) {
        // Sixty steps to a second, rounded up to whole frames: 0.4 s is 24 steps.
        for (int i = 0; i < static_cast<int>(std::ceil(seconds * 60)); ++i) Engine::Application::Step();
    }
    Vector3 CameraPosition() const {
        // The position is local, so the 1000 units by which the scene is moved away do not enter
        // the expected numbers. The component is looked up on each call and therefore follows a
        // rebuilt scene; Initialize must have run.
        return provider.susanAnomaly->Camera->GetGameObject()->GetTransform()->LocalPosition();
    }

    BrightenedDemoniosAnomalyProvider provider;
    Engine::GameObject* imageObject = nullptr;
    Engine::RawImage* image = nullptr;
    AnomalyResources resources;
    std::vector<bool> hud;
    int summaries = 0;
    // Negative until WaitForMusicDone is called, so a missing call cannot pass for a real delay.
    float waitDelay = -1;
    std::function<void()> afterMusic;
};

TEST(InterludeTexture, FollowsTheMainCameraViewportRoundedHalfToEven) {
    struct Case {
        int width, height;
        Engine::Rect viewport;
        Engine::Vector2Int expected;
    };
    // Rounding halves up would give 961 and 541 where 960 and 540 are expected, so the first two
    // cases tell the rules apart; 961.5 goes to 962 under both.
    const Case cases[] = {
        {1921, 1080, {0, 0, 0.5f, 1}, {960, 1080}}, // 960.5 → 960
        {1923, 1081, {0, 0, 0.5f, 0.5f}, {962, 540}}, // 961.5 → 962, 540.5 → 540
        {1920, 1080, {0, 0, 1, 1}, {1920, 1080}},
    };
    for (const Case& c : cases) {
        const Engine::Vector2Int size = SusanAnomalyComponent::TextureSize(c.width, c.height, c.viewport);
        EXPECT_EQ(size.x, c.expected.x) << c.width;
        EXPECT_EQ(size.y, c.expected.y) << c.height;
    }
}

TEST_F(Interlude, SetUpPlacesTheSceneAwayAndShowsItsTextureTransparent) {
    provider.Initialize(resources);
    EXPECT_FLOAT_EQ(provider.bpm, 177);
    EXPECT_FLOAT_EQ(provider.offset, 0.04f);
    SusanAnomalyComponent* susan = provider.susanAnomaly;
    ASSERT_NE(susan, nullptr);
    ExpectNear(susan->GetGameObject()->GetTransform()->Position(), {1000, 0, 0});
    ASSERT_TRUE(susan->GetRenderTexture());
    // The camera draws into the same texture that the raw image shows; two different ones would
    // leave the overlay without the scene.
    EXPECT_EQ(susan->Camera->TargetTexture().get(), susan->GetRenderTexture().get());
    // The cast brings both pointers to the base type, so the comparison is of one object's
    // address.
    EXPECT_EQ(image->GetTexture().get(), static_cast<Engine::Texture*>(susan->GetRenderTexture().get()));
    EXPECT_TRUE(imageObject->ActiveSelf());
    // The image is active yet has zero alpha, so the play stays visible until the first fade.
    ExpectColour(image->Color(), {0, 0, 0, 0});
    EXPECT_EQ(susan->Word->Text(), "text of main_story_1_7.say100");
    EXPECT_EQ(susan->Word2->Text(), "text of main_story_1_6.say28");
    EXPECT_EQ(susan->Word3->Text(), "text of main_story_1_6.say29");
    EXPECT_TRUE(susan->Husband->ActiveSelf());
    EXPECT_FALSE(susan->Photo->ActiveSelf());
    auto* animator = susan->GetGameObject()->GetComponent<Engine::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_FALSE(animator->Enabled()) << "the summary animation waits for the end";

    // The map lacks "RenderImage". The kind of exception is left open here.
    BrightenedDemoniosAnomalyProvider missing;
    EXPECT_ANY_THROW(missing.Initialize({{"Camera", nullptr}}));
}

TEST_F(Interlude, TimingsStartOnTheirBeats) {
    provider.Initialize(resources);
    const auto timings = provider.BuildTimings();
    // Two of the entries at 384, 416 and 460 have no length: they are switches, such as hiding the
    // play UI, and share their beat with a fade or flight.
    ASSERT_EQ(timings.size(), 11u);
    // The beats in chart seconds: 384, 389, 400, 416, 432, 448, 460, 470, 480.
    const float starts[] = {130.1295f, 130.1295f, 130.1295f, 135.5532f, 140.9769f, 140.9769f,
                            146.4007f, 151.8244f, 155.8922f, 155.8922f, 159.2820f};
    // Ends follow from beats as well, except the tenth: its fade lasts two seconds, from 155.8922
    // to 157.8922, whatever the tempo.
    const float ends[] = {130.1295f, 131.8244f, 135.5532f, 140.9769f, 140.9769f, 146.4007f,
                          151.8244f, 155.8922f, 155.8922f, 157.8922f, 162.6719f};
    for (std::size_t i = 0; i < timings.size(); ++i) {
        EXPECT_NEAR(timings[i].StartTime, starts[i], 1e-3f) << i;
        EXPECT_NEAR(timings[i].StartTime + timings[i].Duration, ends[i], 1e-3f) << i;
        EXPECT_FALSE(timings[i].PlayWhenever) << i;
    }
}

TEST_F(Interlude, SceneAtChosenBeats) {
    const auto GetEasedProgress = [](float p, auto t, auto s) { return Util::EaseUtils::GetEasedProgress(p, t, s); };
    using Type = Util::EaseUtils::EaseType;
    using Press = Util::EaseUtils::EasePress;
    provider.Initialize(resources);
    // One vector serves the whole test, so the times below must rise; an entry that has finished
    // does not run again.
    auto timings = provider.BuildTimings();
    SusanAnomalyComponent* susan = provider.susanAnomaly;

    RunTimings(timings, Beat(383.9f));
    EXPECT_TRUE(hud.empty());
    ExpectColour(image->Color(), {0, 0, 0, 0});

    // Half-way through the fade in: IO Quad at 0.5 is 0.5.
    RunTimings(timings, Beat(386.5f));
    EXPECT_EQ(hud, std::vector<bool>{false}) << "the play UI hides at 384";
    // The fade runs from 384 to 389 and ends at alpha 0.5, so half-way gives 0.25.
    ExpectColour(image->Color(), {1, 1, 1, 0.25f});
    // Half-way through the first flight.
    RunTimings(timings, Beat(392));
    // The first flight lasts from 384 to 400. At its middle the eased progress is 0.5, so each
    // coordinate is the mean of its two ends.
    ExpectNear(CameraPosition(), {(-2.95013f + 0.7158515f) / 2, (3.0931501f + 8.55005f) / 2,
                                  (4.7638173f + 10.95247f) / 2});
    RunTimings(timings, Beat(400));
    ExpectNear(CameraPosition(), {0.7158515f, 8.55005f, 10.95247f});
    EXPECT_TRUE(susan->Husband->ActiveSelf());

    // A quarter into 416–432: IO Quad gives 0.125, the line's alpha twice that.
    RunTimings(timings, Beat(420));
    EXPECT_FALSE(susan->Husband->ActiveSelf());
    EXPECT_NEAR(susan->Word2->Color().a, 0.25f, 1e-4f);
    EXPECT_NEAR(susan->Word3->Color().a, 0, 1e-6f);
    RunTimings(timings, Beat(440));
    // This line's entry ended at 432 with progress 1. Doubled that would be 2, so the expected 1
    // also shows that the alpha is capped.
    EXPECT_NEAR(susan->Word2->Color().a, 1, 1e-6f);
    EXPECT_NEAR(susan->Word3->Color().a, 1, 1e-6f) << "half-way (0.5) doubled is full";
    RunTimings(timings, Beat(448));
    ExpectNear(CameraPosition(), {2.408444f, 11.55317f, 14.02593f});

    // The fade out to 460 ends transparent black.
    const float q = GetEasedProgress(0.5f, Type::In, Press::Bezier);
    RunTimings(timings, Beat(454));
    ExpectColour(image->Color(), {1 - q, 1 - q, 1 - q, 0.5f - 0.5f * q});
    EXPECT_FALSE(susan->Photo->ActiveSelf());
    RunTimings(timings, Beat(460));
    EXPECT_TRUE(susan->Photo->ActiveSelf());
    // The camera is moved by a switch at the cut, not by a flight, so it stands at the new place
    // at once.
    ExpectNear(CameraPosition(), {-0.6077437f, 4.690881f, -43.727955f});
    // One second into the two-second fade in.
    RunTimings(timings, Beat(460) + 1);
    // One of two seconds is again a raw progress of 0.5, so the q from the fade out serves here
    // too, scaled to the final alpha of 0.5.
    ExpectColour(image->Color(), {1, 1, 1, 0.5f * q});
    // Both the unfinished fade in and the last fade out complete in this one call. The fade out
    // comes later in the vector, so its transparent black is what remains.
    RunTimings(timings, Beat(480));
    ExpectColour(image->Color(), {0, 0, 0, 0});
}

TEST_F(Interlude, RetryRebuildsTheSceneFromItsTemplate) {
    provider.Initialize(resources);
    auto timings = provider.BuildTimings();
    // Past the cut, so the first figure is hidden and the photograph shown; a reset that rebuilt
    // nothing would leave them so.
    RunTimings(timings, Beat(461));
    // Kept for comparing addresses and not used after the reset, since the old scene may be gone
    // by then.
    Engine::GameObject* old = provider.susanAnomaly->GetGameObject();
    ASSERT_FALSE(provider.susanAnomaly->Husband->ActiveSelf());
    provider.Reset();
    EXPECT_NE(provider.susanAnomaly->GetGameObject(), old);
    EXPECT_TRUE(provider.susanAnomaly->Husband->ActiveSelf());
    EXPECT_FALSE(provider.susanAnomaly->Photo->ActiveSelf());
    EXPECT_NEAR(provider.susanAnomaly->Word2->Color().a, 0, 1e-6f);
    // The new scene has its own render texture, and the image must be pointed at it or it would go
    // on showing the old one.
    EXPECT_EQ(image->GetTexture().get(), static_cast<Engine::Texture*>(provider.susanAnomaly->GetRenderTexture().get()));
    ExpectColour(image->Color(), {0, 0, 0, 0});
}

TEST_F(Interlude, EndWaitsForTheMusicThenTheSummaryAnimation) {
    provider.Initialize(resources);
    Ranking::ResultReport report;
    // A failed play ends the same way: the report is not read.
    EXPECT_TRUE(provider.HandleGameEnd(report));
    EXPECT_FLOAT_EQ(waitDelay, 1.5f);
    ASSERT_TRUE(afterMusic);
    // The kept action has not run yet, so neither the animation nor the summary may have begun.
    EXPECT_EQ(summaries, 0);
    afterMusic();
    // The summary covers the play: full alpha, against 0.5 during the song.
    ExpectColour(image->Color(), {1, 1, 1, 1});
    EXPECT_TRUE(provider.susanAnomaly->GetGameObject()->GetComponent<Engine::Animator>()->Enabled());
    // Stops 0.2 s short of the end; the next 0.4 s carries the clock 0.2 s beyond it, so the
    // summary is caught going on between the two.
    Frames(provider.susanAnomaly->SummaryLength() - 0.2f);
    EXPECT_EQ(summaries, 0) << "not before the animation ends";
    Frames(0.4f);
    EXPECT_EQ(summaries, 1);
    // Two more seconds take the clock past the one-second bound after the animation, where a
    // second call would show.
    Frames(2);
    EXPECT_EQ(summaries, 1) << "the bound does not continue it again";
}

TEST_F(Interlude, SummaryGoesOnOneSecondAfterAnAnimationThatNeverFinishes) {
    // A scene whose summary animation lacks its closing event.
    BrightenedDemoniosAnomalyProvider::Current().LoadTemplate = [](const std::string&) {
        // Uses the ordinary scene and replaces just its animator, so everything else Initialize
        // looks for is still there.
        Engine::GameObject* root = Engine::Templates::Instantiate(SusanAnomalyComponent::TemplatePath);
        auto* animator = root->GetComponent<Engine::Animator>();
        // Removed at once rather than at the end of the frame, so a later lookup of the Animator
        // finds the new one.
        Engine::Object::DestroyImmediate(animator);
        auto* silent = root->AddComponent<Engine::Animator>();
        // The state keeps the name the provider plays, but its two-second clip carries no event,
        // so nothing in it reports the end.
        silent->AddState(SusanAnomalyComponent::SummaryState, std::make_shared<Engine::AnimationClip>(2.0f));
        // Disabled like the ordinary one, so the clip does not start running before the music has
        // ended.
        silent->SetEnabled(false);
        return root;
    };
    provider.Initialize(resources);
    Ranking::ResultReport report;
    provider.HandleGameEnd(report);
    afterMusic();
    // 168 steps are 2.8 s, past the clip's end but short of the bound at 3 s; 24 more reach 3.2 s
    // and cross it.
    Frames(2.8f);
    EXPECT_EQ(summaries, 0);
    Frames(0.4f);
    EXPECT_EQ(summaries, 1) << "2 s of animation + 1 s";
}

} // namespace
