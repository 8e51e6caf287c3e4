// The live-stream chart: no gate and no modifier rule, pausing forbidden; the interface, bloom
// volume, overlay and crowd at chosen chart times; one cheer per note time, also after a retry's
// chart load forgot the listeners; the viewer line, the bloom and the comments of the stream step;
// the nickname kept out of the labels' style tags.
#include "tests/src/Anomalies-Providers/ProviderFixture.h"

#include "src/Anomalies/Providers/RainbowFlavourAP.h"
#include "src/GamePlay/HitObject.h"
#include "src/Judgements/PlayJudgements.h"
#include "src/Quenta/Pooling/ObjectPool.h"

#include "engine/animation/Animator.h"
#include "engine/core/Templates.h"
#include "engine/render/postprocessing/PostProcessEffects.h"
#include "engine/render/postprocessing/PostProcessLayer.h"
#include "engine/render/postprocessing/PostProcessVolume.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace {

using namespace Anomalies;
using Judgements::PlayJudgements;

// Rebuilds the stream's scene objects by name, with the components the provider looks for, and
// records sounds and the play interface's visibility. The hit listeners are a static list, so they
// are cleared before and after each test.
class RainbowFlavour : public ProviderTest::ProviderFixture {
protected:
    void SetUp() override {
        ProviderFixture::SetUp();
        camera = Engine::GameObject::Create("Camera");
        layer = camera->AddComponent<Engine::PostProcessLayer>();
        layer->SetEnabled(false);
        manager->OuterResources = {camera};
        auto* crowdObject = AddResource("Crowd", false);
        crowd = crowdObject->AddComponent<Engine::Image>();
        jumps = crowdObject->AddComponent<Engine::Animator>();
        // The resting state has no length and is the default, so the crowd stands still until the
        // half-second jump is played.
        jumps->AddState("Idle", std::make_shared<Engine::AnimationClip>(0.0f));
        jumps->AddState("CrowdJump", std::make_shared<Engine::AnimationClip>(0.5f));
        jumps->SetDefaultState("Idle");
        live = AddResource("FoolLive", false);
        group = live->AddComponent<Engine::CanvasGroup>();
        // The viewer label sits on a child, not on the overlay itself. That also makes it child 0,
        // so released comments start at index 1.
        auto* title = Engine::GameObject::Create("Title");
        title->GetTransform()->SetParent(live->GetTransform());
        people = title->AddComponent<Engine::Label>();
        post = AddResource("FoolPostProcess", false);
        volume = post->AddComponent<Engine::PostProcessVolume>();
        for (const char* name : {RainbowFlavourAP::CommentTemplate, RainbowFlavourAP::KissTemplate}) {
            // The check keeps a name from being registered twice when SetUp runs for several
            // tests.
            if (!Engine::Templates::Exists(name)) {
                Engine::Templates::Register(name, [](Engine::GameObject& root) {
                    // Each instance needs the poolable part for the object pool and a label to
                    // carry the comment's text.
                    root.AddComponent<Quenta::PoolableObject>();
                    root.AddComponent<Engine::Label>();
                });
            }
        }
        ProviderServices::Current().PlaySound = [this](const std::string& name, ProviderServices::SoundPreset preset) {
            sounds.push_back(name);
            // Checked inside the callback, so a sound with another preset fails whichever test
            // caused it.
            EXPECT_EQ(preset, ProviderServices::SoundPreset::Music);
        };
        ProviderServices::Current().SetPlayUIVisible = [this](bool visible) { playUI = visible; };
        PlayJudgements::OnHitNote.clear();
    }
    void TearDown() override {
        // Preparing without a provider comes first, while the services, listeners and scene
        // objects used by the last one still exist.
        manager->Prepare();
        PlayJudgements::OnHitNote.clear();
        ProviderFixture::TearDown();
    }
    std::shared_ptr<RainbowFlavourAP> StartPlay() {
        PlayChart("37a83db5-935f-4f73-8a7b-9d3fdd27e602");
        auto provider = std::make_shared<RainbowFlavourAP>();
        Start(provider);
        return provider;
    }
    // Plays the part of the judging code for a note whose time is `from`. It walks over a copy of
    // the listener list, so a listener that adds or removes entries cannot upset the loop.
    void Hit(float from) {
        GamePlay::TapController note;
        note.From = from;
        for (const auto& listener : std::vector(PlayJudgements::OnHitNote)) {
            listener(note);
        }
    }

    Engine::GameObject* camera = nullptr;
    Engine::PostProcessLayer* layer = nullptr;
    Engine::Image* crowd = nullptr;
    Engine::Animator* jumps = nullptr;
    Engine::GameObject* live = nullptr;
    Engine::CanvasGroup* group = nullptr;
    Engine::Label* people = nullptr;
    Engine::GameObject* post = nullptr;
    Engine::PostProcessVolume* volume = nullptr;
    std::vector<std::string> sounds;
    // Starts as true so that the hiding at chart time 0 shows up as a change.
    bool playUI = true;
};

TEST_F(RainbowFlavour, AlwaysRunsWithoutARuleAndForbidsPausing) {
    RainbowFlavourAP provider;
    EXPECT_TRUE(provider.IsEnabled({}));
    EXPECT_TRUE(provider.AllowedModifiers().empty());
    EXPECT_TRUE(provider.DisallowedModifiers().empty());
    EXPECT_FALSE(provider.AlwaysApplyModifierRule());
    // The ban on pausing is expressed through immerse mode, so this is the value that has to stay
    // true.
    EXPECT_TRUE(provider.IsImmerseModeEnabled());
}

TEST_F(RainbowFlavour, TheStreamFadesInOverTheFirstSecondsAndTheEndLeavesItToTheResult) {
    auto provider = StartPlay();
    EXPECT_TRUE(layer->Enabled());
    EXPECT_TRUE(live->ActiveSelf());
    EXPECT_TRUE(post->ActiveSelf());
    EXPECT_TRUE(crowd->GetGameObject()->ActiveSelf());
    EXPECT_EQ(provider->People, people);
    ASSERT_NE(provider->Bloom, nullptr);
    struct Frame {
        float t;
        float weight, alpha;
        bool playUI;
    };
    // The bloom volume rises first, from 0.01 to 1 by second 3, and only then does the overlay
    // fade in, from 0 to 1 by second 4. The play interface is still shown at -1 and hidden from 0
    // on.
    const Frame frames[] = {{-1, 0.01f, 0, true}, {0, 0.01f, 0, false}, {3, 1, 0, false}, {4, 1, 1, false}};
    for (const Frame& f : frames) {
        RunAt(f.t);
        EXPECT_NEAR(volume->Weight(), f.weight, 1e-4) << f.t;
        EXPECT_NEAR(group->Alpha(), f.alpha, 1e-4) << f.t;
        // The crowd is not part of the overlay's group, so its own colour has to follow the same
        // fade.
        EXPECT_NEAR(crowd->Color().a, f.alpha, 1e-4) << f.t;
        EXPECT_EQ(playUI, f.playUI) << f.t;
    }
    // Returning false lets the normal result flow go on, yet the call still has to clear the
    // overlay and put the volume back to its resting 0.01.
    EXPECT_FALSE(provider->HandleGameEnd(report));
    EXPECT_FLOAT_EQ(group->Alpha(), 0);
    EXPECT_FLOAT_EQ(volume->Weight(), 0.01f);
}

TEST_F(RainbowFlavour, OneCheerPerNoteTimeAlsoAfterARetryReloadedTheChart) {
    auto provider = StartPlay();
    Hit(1.5f);
    Hit(1.5f); // the chord's second note
    Hit(2.0f);
    // Three hits but two different note times, 1.5 and 2.0, so two cheers.
    ASSERT_EQ(sounds.size(), 2u);
    for (const std::string& s : sounds) {
        // Any of the three names is accepted, as the test does not fix which cheer is picked.
        EXPECT_TRUE(s == "cheer01" || s == "cheer02" || s == "cheer03") << s;
    }
    EXPECT_FLOAT_EQ(provider->lstSndPlayTime, 2.0f);
    // A retry loads the chart again, which forgets every listener; the reset listens again, once.
    PlayJudgements::OnHitNote.clear();
    manager->Reset();
    // 1.5 was already cheered before the retry, so a third sound also shows that the reset forgot
    // the last cheer time.
    Hit(1.5f);
    EXPECT_EQ(sounds.size(), 3u) << "the cheers stopped after the retry";
    // A reset without a chart load: the earlier listener no longer answers, so no double cheer.
    manager->Reset();
    Hit(1.0f);
    // Two answering listeners would have made this 5.
    EXPECT_EQ(sounds.size(), 4u);
}

TEST_F(RainbowFlavour, ViewerLineBloomAndCommentColours) {
    struct Viewers {
        float t, digits;
        const char* number;
    };
    // The number is a billion, plus another billion for every 30 s, plus the digits without their
    // fraction. At 30 s with 4321.9 that is 2000000000 + 4321; at -3 s it is 900000000 + 1234.
    for (const Viewers& v : {Viewers{0, 1000, "1000001000"}, Viewers{30, 4321.9f, "2000004321"},
                             Viewers{60, 9999, "3000009999"}, Viewers{-3, 1234, "900001234"}}) {
        EXPECT_EQ(RainbowFlavourAP::ViewerNumber(v.t, v.digits), v.number) << v.t;
    }
    // Bloom is 10 + 20 times the sample, with negative samples counted as 0: 0.25 gives 15 and
    // -0.5 stays at 10.
    for (const auto& [sample, bloom] : {std::pair{0.0f, 10.0f}, {-0.5f, 10.0f}, {0.25f, 15.0f}, {1.0f, 30.0f}}) {
        EXPECT_FLOAT_EQ(RainbowFlavourAP::BloomOf(sample), bloom) << sample;
    }
    const Engine::Color yellow = RainbowFlavourAP::CommentColour(3);
    EXPECT_FLOAT_EQ(yellow.g, 0.92156863f);
    EXPECT_FLOAT_EQ(yellow.b, 0.015686275f);
    EXPECT_FLOAT_EQ(yellow.a, 0.4f);
    EXPECT_FLOAT_EQ(RainbowFlavourAP::CommentColour(0).r, 0.5f);
}

TEST_F(RainbowFlavour, CommentsWeaveTheNicknameInWithoutItsStyleTags) {
    const auto lines = RainbowFlavourAP::RenderComments("Hi {name}!\n\nGo", "<color=red>Ann");
    ASSERT_EQ(lines.size(), 3u);
    // The nickname's "<" becomes the full-width sign U+FF1C, so the label sees no tag, while ">"
    // may stay. The literal is split because the "c" of "color" is a hex digit and would otherwise
    // be read as part of the escape.
    EXPECT_EQ(lines[0], "Hi \xEF\xBC\x9C" "color=red>Ann!");
    EXPECT_EQ(lines[1], "") << "empty lines are kept";
    EXPECT_EQ(lines[2], "Go");
}

TEST_F(RainbowFlavour, TheStreamStepReleasesCommentsOnlyOnceTheSongRuns) {
    auto provider = StartPlay();
    // Two known lines replace whatever the provider loaded, so the text of a released comment can
    // be checked below.
    provider->comments = {"one", "two"};
    // The second argument is the frame's time. These 4.05 s pass before the song starts and are
    // saved up, not spent.
    provider->StreamStep(-1, 4.05f);
    EXPECT_EQ(live->GetTransform()->ChildCount(), 1u) << "no comment before the song starts";
    // The viewer line is written even before the start, when comments are still held back.
    EXPECT_FALSE(people->Text().empty());
    // The time before the start releases a burst of attempts, one per frame: about half request one.
    for (int frame = 0; frame < 40; ++frame) {
        // The frame time is 0, so no new time is gained and each comment comes from what was saved
        // up before.
        provider->StreamStep(0.5f, 0);
    }
    // Leaves out the title, which was there from the start.
    const std::size_t comments = live->GetTransform()->ChildCount() - 1;
    // About 20 of the 40 attempts should succeed. The limits are wide because each one is random,
    // yet they still rule out none or all succeeding.
    EXPECT_GT(comments, 5u);
    EXPECT_LT(comments, 36u);
    // Each at the right edge, at a height within ±400, moving left.
    auto* first = live->GetTransform()->GetChild(1)->GetGameObject();
    EXPECT_TRUE(first->ActiveSelf());
    // Exactly the starting position, because frames without time have not moved the comment yet.
    EXPECT_FLOAT_EQ(first->GetTransform()->LocalPosition().x, 3000);
    EXPECT_LE(std::abs(first->GetTransform()->LocalPosition().y), 400);
    const std::string& line = first->GetComponent<Engine::Label>()->Text();
    EXPECT_TRUE(line == "one" || line == "two") << line;
    // The same value BloomOf gives for a silent sample of 0.
    EXPECT_FLOAT_EQ(provider->Bloom->intensity.value, 10) << "no decoded song: the plain bloom";
}

} // namespace
