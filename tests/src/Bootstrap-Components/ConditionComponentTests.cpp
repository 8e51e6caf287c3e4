// The scene components that decide once (by region, operating system, progress, language, device)
// and the per-frame ones: the still blur's renders and the rain-world journey's button.
#include "src/Bootstrap/Components/ConditionComponents.h"
#include "src/Bootstrap/Components/FrameComponents.h"

#include "src/GameLock/GameLockConfig.h"
#include "src/PlayerFile/PlayerFile.h"
#include "src/Storage/VexStore.h"
#include "src/Translation/LanguageManager.h"
#include "tests/src/Quenta/QuentaFixture.h"
#include "tests/support/TestSupport.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/BlurSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace Components;
using PlatformControl::DeviceType;

// Builds each component on an inactive object, fills in its fields, activates the object and
// checks what became of it. The components that decide once are judged by the object's active
// state, label, sprite or transform, while the blur saver and the journey button are stepped with
// Frames. Region, chapter progress and the button's services are reached through replaceable
// static functions. Those outlive a test and often capture its locals, so they have to be put back
// before the next one.
class Conditions : public QuentaTest::EngineFixture {
protected:
    void TearDown() override {
        // A test's replacement may hold a reference to its own loop variable, so it must not stay
        // installed after the test.
        RegionIsCN() = [] { return false; };
        EngineFixture::TearDown();
    }
    // An object with T added while inactive, then activated (so that it wakes and starts).
    template <typename T, typename Setup> Engine::GameObject* Make(Setup setup, bool withLabel = false) {
        Engine::GameObject* go = Engine::GameObject::CreateUI("Tested");
        // Setup has to run before the object wakes, because the component decides then; on an
        // active object it would decide from its default fields.
        go->SetActive(false);
        // Added before T, so the label is already there when T wakes and looks for it.
        if (withLabel)
            go->AddComponent<Engine::Label>();
        setup(*go->AddComponent<T>());
        go->SetActive(true);
        // One frame lets the start step run as well, so callers can read the result at once.
        Frames(1);
        return go;
    }
};

TEST_F(Conditions, RegionDecidesChannelArchiveAndText) {
    struct Case {
        VisibleConditionChannel::GameVersions showOn;
        bool cn, visible;
    };
    using V = VisibleConditionChannel::GameVersions;
    // The last row casts a value outside the enumeration: a version the component does not know
    // hides the object.
    const Case cases[] = {
        {V::ChinaMainland, true, true},  {V::ChinaMainland, false, false},  {V::International, true, false},
        {V::International, false, true}, {static_cast<V>(7), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.showOn)) + (c.cn ? " in cn" : " elsewhere"));
        // Captures the current case by reference, so this function is good only until the next
        // iteration replaces it.
        RegionIsCN() = [&] { return c.cn; };
        EXPECT_EQ(Make<VisibleConditionChannel>([&](auto& v) { v.ShowOn = c.showOn; })->ActiveSelf(),
                  c.visible);
        EXPECT_EQ(Make<VisibleTaptapArchive>([](auto&) {})->ActiveSelf(), c.cn);
        auto* text = Make<RegionBasedTextSwitcher>(
            [](auto& t) {
                t.Chinese = "中文";
                t.English = "English";
            },
            true);
        EXPECT_EQ(text->GetComponent<Engine::Label>()->Text(), c.cn ? "中文" : "English");
    }
}

TEST_F(Conditions, OperatingSystemAndChapter) {
    using OS = VisibleConditionOS::OSEnum;
    // Ties the test to a Linux host; the table below relies on the same answer.
    EXPECT_EQ(VisibleConditionOS::Current(), OS::Linux);
    // The list means any of these systems: Windows and Linux together match on Linux, while an
    // empty list matches nothing and hides the object.
    const std::pair<std::vector<OS>, bool> systems[] = {{{OS::Linux}, true},
                                                        {{OS::Windows, OS::Linux}, true},
                                                        {{OS::Windows, OS::Android}, false},
                                                        {{}, false}};
    for (const auto& [showOn, visible] : systems)
        EXPECT_EQ(Make<VisibleConditionOS>([&](auto& v) { v.ShowOn = showOn; })->ActiveSelf(), visible);

    bool finished = false;
    // Reads the local by reference, so flipping it changes the answer for the next object made
    // without installing a new function.
    MenuCharaVisibility::IsMainChapter1Finished() = [&] { return finished; };
    EXPECT_FALSE(Make<MenuCharaVisibility>([](auto&) {})->ActiveSelf());
    finished = true;
    EXPECT_TRUE(Make<MenuCharaVisibility>([](auto&) {})->ActiveSelf());
    // Progress is still finished here, so only the unknown chapter can be what hides the object.
    EXPECT_FALSE(Make<MenuCharaVisibility>([](auto& m) {
                     m.Condition = static_cast<MenuCharaVisibility::Chapter>(3);
                 })->ActiveSelf())
        << "a chapter it does not know hides the object";
    // TearDown resets only the region, so the game's own check is put back here, before the
    // captured local disappears.
    MenuCharaVisibility::IsMainChapter1Finished() = [] { return GameLock::IsMainChapter1Finished(); };
}

TEST_F(Conditions, DevicePlacementUsesOnlyTheOverridingParts) {
    // The flag says whether this part overrides at all; the three values after it are for desktop,
    // phone and pad, in that order.
    TransformPlatformConfig::PlatformConfig<Engine::Vector2> config{true, {1, 1}, {2, 2}, {3, 3}};
    EXPECT_EQ(config.ValueFor(DeviceType::PC), (Engine::Vector2{1, 1}));
    EXPECT_EQ(config.ValueFor(DeviceType::Phone), (Engine::Vector2{2, 2}));
    EXPECT_EQ(config.ValueFor(DeviceType::Pad), (Engine::Vector2{3, 3}));
    EXPECT_EQ(config.ValueFor(static_cast<DeviceType>(9)), (Engine::Vector2{1, 1}))
        << "anything else: desktop";

    auto* placed = Make<TransformPlatformConfig>([](auto& t) {
        t.AnchoredPosition = {true, {40, -20}, {1, 1}, {2, 2}};
        // With the flag off the nines must never reach the transform, whichever device is picked;
        // the scale stays at 1, 1, 1.
        t.LocalScale = {false, {9, 9}, {9, 9}, {9, 9}};
    });
    EXPECT_EQ(placed->GetRectTransform()->AnchoredPosition(), (Engine::Vector2{40, -20})) << "desktop value";
    EXPECT_EQ(placed->GetTransform()->LocalScale(), (Engine::Vector3{1, 1, 1}))
        << "the scale does not override";
    // The two-part scale sets only x and y, and z stays 1. Phone and pad are left at zero, which
    // would show if the wrong device were chosen.
    auto* scaled = Make<TransformPlatformConfig>([](auto& t) { t.LocalScale = {true, {0.5f, 2}, {}, {}}; });
    EXPECT_EQ(scaled->GetTransform()->LocalScale(), (Engine::Vector3{0.5f, 2, 1}));
}

// Each call makes a new sprite, even for the same size. The language test tells sprites apart by
// identity and size, and the blur test relies on a fresh object counting as a change.
std::shared_ptr<Engine::Sprite> SpriteOf(int width, int height) {
    return Engine::Sprite::Create(
        Engine::Texture2D::FromImage(Engine::PixelImage(width, height, {255, 0, 0, 255})));
}

TEST_F(Conditions, TheImageOfTheLanguageAtItsOwnSize) {
    auto& languages = Translation::LanguageManager::Instance();
    languages.Initialize(Translation::LanguageType::English);
    const auto english = SpriteOf(120, 40), french = SpriteOf(90, 30), before = SpriteOf(10, 10);
    // Not built with Make, because the image needs its first sprite before the switcher wakes. No
    // frame runs either, so the switch has to be complete when SetActive returns.
    const auto make = [&] {
        Engine::GameObject* go = Engine::GameObject::CreateUI("Tested");
        go->SetActive(false);
        go->AddComponent<Engine::Image>()->SetSprite(before);
        // Japanese is left out on purpose of the last check: with no entry for the language, the
        // switcher must leave both image and sprite alone.
        go->AddComponent<ImageTranslationSwitcher>()->Configs = {
            {english, Translation::LanguageType::English}, {french, Translation::LanguageType::French}};
        go->SetActive(true);
        return go->GetComponent<Engine::Image>();
    };
    Engine::Image* image = make();
    EXPECT_EQ(image->GetSprite(), english);
    EXPECT_EQ(image->GetRectTransform()->SizeDelta(), (Engine::Vector2{120, 40}));
    languages.SetLanguage(Translation::LanguageType::French);
    // A new object is made after each change of language, so what is tested is the choice at
    // waking, not a reaction of the existing image.
    image = make();
    EXPECT_EQ(image->GetSprite(), french);
    EXPECT_EQ(image->GetRectTransform()->SizeDelta(), (Engine::Vector2{90, 30}));
    languages.SetLanguage(Translation::LanguageType::Japanese);
    EXPECT_EQ(make()->GetSprite(), before) << "no sprite of the language: the image keeps its own";
    // The manager is one shared instance, so the chosen language would otherwise carry over into
    // later tests.
    languages.ResetForTesting();
}

TEST_F(Conditions, TheBlurRendersOnlyAfterAPictureChanges) {
    Engine::GameObject* cameraObject = Engine::GameObject::Create("Capture");
    auto* camera = cameraObject->AddComponent<Engine::Camera>();
    auto* blur = cameraObject->AddComponent<Engine::BlurSource>();
    Engine::Image* backdrop = Engine::GameObject::CreateUI("Backdrop")->AddComponent<Engine::Image>();
    backdrop->SetSprite(SpriteOf(4, 4));
    // The saver lives apart from the capture object because it switches that object off; it has to
    // keep running to switch it on again.
    Engine::GameObject* go = Engine::GameObject::Create("Saver");
    go->SetActive(false);
    auto* saver = go->AddComponent<BlurPerformanceSaver>();
    saver->CaptureCamera = camera;
    saver->Source = blur;
    // The null entry checks that an empty slot in the list is passed over when the pictures are
    // compared.
    saver->Images = {backdrop, nullptr};
    go->SetActive(true);

    Frames(1);
    EXPECT_TRUE(saver->Blurring()) << "the first frame renders the blur";
    EXPECT_TRUE(cameraObject->ActiveSelf());
    // While blurring the rate is unlimited, so the frame is sure to render; once the blur is still
    // the rate drops to 0 and the camera object is switched off.
    EXPECT_EQ(blur->MaxUpdateRate(), std::numeric_limits<float>::infinity());
    Frames(1);
    EXPECT_FALSE(saver->Blurring()) << "until the next fixed-rate step";
    EXPECT_FALSE(cameraObject->ActiveSelf());
    EXPECT_EQ(blur->MaxUpdateRate(), 0.0f);
    Frames(5);
    EXPECT_FALSE(cameraObject->ActiveSelf()) << "nothing changed, nothing renders";
    // Same size and colour as the picture before, so it is the change of sprite object that
    // triggers the render, not its content.
    backdrop->SetSprite(SpriteOf(4, 4));
    Frames(1);
    EXPECT_TRUE(cameraObject->ActiveSelf()) << "a new picture renders the blur again";
    Frames(1);
    EXPECT_FALSE(cameraObject->ActiveSelf());
}

class RainWorldButton : public QuentaTest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The folders are set before the player file is initialized, so that the save is read from
        // and written to the temporary folder.
        Storage::VexStore::SetFoldersForTesting({folder_.Path() / "private", folder_.Path() / "data"});
        PlayerFile::PlayerFile::ResetForTesting();
        PlayerFile::PlayerFile::Initialize();
    }
    // The services go back first, as the test's versions refer to its locals. The player file is
    // dropped before the store beneath it is disposed.
    void TearDown() override {
        RainWorld2Button::Services::Current() = RainWorld2Button::Services::Defaults();
        PlayerFile::PlayerFile::ResetForTesting();
        Storage::VexStore::Dispose();
        EngineFixture::TearDown();
    }
    // As a member it outlives TearDown, so the store is closed while its folder still exists.
    TestSupport::TempFolder folder_{"components"};
};

TEST_F(RainWorldButton, ShownOnTheBridgeEpisodeAndItsClickStartsTheRoute) {
    // An empty optional stands for no open episode, which must be told apart from an episode with
    // another key.
    std::optional<std::string> episode;
    std::vector<std::string> events;
    auto& s = RainWorld2Button::Services::Current();
    s.CurrentEpisodeKey = [&] { return episode; };
    s.EnableAnomaly = [&] { events.push_back("anomaly"); };
    s.LaunchGameplay = [&](const std::string& chart, const std::string& loading) {
        events.push_back("launch " + chart + " behind " + loading);
    };
    s.PlayMusicSound = [&](const std::string& sound) { events.push_back("sound " + sound); };
    Engine::GameObject* button = Engine::GameObject::CreateUI("Button");
    // The component sits on another object than the button it shows and hides; on the button
    // itself it would stop with the first hiding.
    auto* component = Engine::GameObject::Create("Story")->AddComponent<RainWorld2Button>();
    component->Button = button;
    Frames(1);
    EXPECT_FALSE(button->ActiveSelf()) << "no episode open";
    episode = "story.rainworld2.journey_bridge";
    Frames(1);
    EXPECT_TRUE(button->ActiveSelf());
    episode = "story.other";
    Frames(1);
    EXPECT_FALSE(button->ActiveSelf()) << "hidden as soon as another episode opens";

    // Called directly while the button is hidden, so the click does not check visibility itself.
    // All three services write to one list, which therefore fixes their order too.
    component->OnClick();
    EXPECT_EQ(events, (std::vector<std::string>{
                          "anomaly", "launch 6a647130-01de-4cf2-ba7a-a6065f043465 behind VeziZodarUdevedi",
                          "sound rainworld_start"}));
    // Dropping the instance and initializing again reloads the save, so the mark is read from
    // storage and not from memory.
    PlayerFile::PlayerFile::ResetForTesting();
    PlayerFile::PlayerFile::Initialize();
    EXPECT_TRUE(PlayerFile::PlayerFile::HasMark("rain_world2")) << "the mark is saved";
}

TEST_F(RainWorldButton, TheNicknameOfTheSave) {
    // Set before the object is activated; no frame runs afterwards, so the label must be filled
    // while the component wakes.
    PlayerFile::PlayerFile::Instance()->Nickname = "Mira";
    Engine::GameObject* go = Engine::GameObject::CreateUI("Name");
    go->SetActive(false);
    go->AddComponent<Engine::Label>();
    go->AddComponent<NicknameComponent>();
    go->SetActive(true);
    EXPECT_EQ(go->GetComponent<Engine::Label>()->Text(), "Mira");
}

} // namespace
