// The scene-switch button, the once-only introduction offer and the player's name label.
#include "src/Util/GameRules/UIComponents.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace Util::GameRules;
using Switch = GameRuleServices::SceneSwitch;

class UIComponentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Application::Initialize(Engine::ApplicationOptions{.VirtualClock = true});
        IntroductionBtn::AutoPopup = false;
        GameRuleServices services;
        services.RunScene = [this](const Switch& s) { switches_.push_back(s); };
        services.ShowMessageBox = [this](const std::string& title, const std::string& content,
                                         const std::string& button, std::function<void()>) {
            boxes_.push_back(title + "|" + content + "|" + button);
        };
        services.HasAchievedComplete = [this](const std::string& chart) {
            return tutorialDone_ && chart == IntroductionBtn::TutorialChartId;
        };
        services.ReadSecretFlag = [this](const std::string& key, bool fallback) {
            auto it = flags_.find(key);
            return it == flags_.end() ? fallback : it->second;
        };
        services.WriteSecretFlag = [this](const std::string& key, bool value) { flags_[key] = value; };
        services.PlayerNickname = [] { return std::string("Ann"); };
        GameRuleServices::Install(std::move(services));
    }
    void TearDown() override {
        GameRuleServices::Install({});
        Engine::Application::Shutdown();
    }
    IntroductionBtn* NewIntroductionButton(bool popup) {
        auto* object = Engine::GameObject::Create("Introduction Button");
        auto* button = object->AddComponent<IntroductionBtn>();
        button->PopupIntroduction = popup;
        Engine::Application::Step();
        return button;
    }
    std::vector<Switch> switches_;
    std::vector<std::string> boxes_;
    std::map<std::string, bool> flags_;
    bool tutorialDone_ = true;
};

TEST_F(UIComponentsTest, SceneSwitchesPassThePreviousSceneAndLoadingOnlyWhenGiven) {
    SceneSwitchHelper helper;
    helper.Scene = "Garden";
    helper.OnClick();
    helper.LastScene = "MainScene";
    helper.LoadingTemplate = "UI/LoadingView";
    helper.OnClick();
    ASSERT_EQ(switches_.size(), 2u);
    EXPECT_EQ(switches_[0].Scene, "Garden");
    EXPECT_EQ(switches_[0].PreviousScene, std::nullopt);
    EXPECT_EQ(switches_[0].LoadingKind, Switch::Loading::Default);
    EXPECT_EQ(switches_[1].PreviousScene, "MainScene");
    EXPECT_EQ(switches_[1].LoadingKind, Switch::Loading::Template);
    EXPECT_EQ(switches_[1].LoadingTemplate, "UI/LoadingView");
}

TEST_F(UIComponentsTest, TheIntroductionIsOfferedOnceAfterTheTutorial) {
    auto* first = NewIntroductionButton(true);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0], "PCTip.Title|PCTip.Content|General.Confirm");
    EXPECT_TRUE(flags_.at(IntroductionBtn::OfferedFlag));
    EXPECT_TRUE(IntroductionBtn::AutoPopup);
    NewIntroductionButton(true);
    EXPECT_EQ(boxes_.size(), 1u) << "a second screen in the same run offers nothing";
    first->PopupTip();
    EXPECT_EQ(boxes_.size(), 2u) << "the button still works";

    // A later run: the flag in the secret store keeps the offer from coming back.
    IntroductionBtn::AutoPopup = false;
    NewIntroductionButton(true);
    EXPECT_EQ(boxes_.size(), 2u);
}

TEST_F(UIComponentsTest, NoOfferBeforeTheTutorialOrWithoutTheOption) {
    tutorialDone_ = false;
    NewIntroductionButton(true);
    tutorialDone_ = true;
    NewIntroductionButton(false);
    EXPECT_TRUE(boxes_.empty());
    EXPECT_FALSE(flags_.count(IntroductionBtn::OfferedFlag));
}

TEST_F(UIComponentsTest, ThePlayerNameLabelShowsTheNickname) {
    auto* object = Engine::GameObject::CreateUI("Name");
    auto* label = object->AddComponent<Engine::Label>();
    object->AddComponent<PlayerNameText>();
    EXPECT_EQ(label->Text(), "Ann");
}

} // namespace
