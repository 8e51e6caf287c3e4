// Small scene components: the margin of a canvas width, the settings quit button's two roads, the
// platform visibility rule on a desktop system.
#include "src/Bootstrap/Components/SceneComponents.h"

#include "engine/core/GameObject.h"
#include "tests/src/Quenta/QuentaFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace Components;

// Tests three small components: the margin as a plain function of the canvas width, the settings
// quit button through its static functions and events, and the platform rule by waking an object.
// The button test replaces the achievement check and the launch, then clicks once before and once
// after the tutorial counts as done.
TEST(DynamicXMarginRule, MarginsOfCanvasWidths) {
    // The widths fit one line that crosses zero at 746 and rises 521 over 1174 units, about 0.444
    // each. So 700 gives about -20.4, expected as -20, and 1921 about 521.4, expected as 521.
    // Narrow canvases get a negative margin, not zero.
    for (auto [width, margin] :
         {std::pair{1920.0f, 521}, std::pair{746.0f, 0}, std::pair{700.0f, -20}, std::pair{1921.0f, 521}})
        EXPECT_EQ(DynamicXMargin::MarginFor(width), margin) << width;
}

class SceneComponents : public QuentaTest::EngineFixture {};

TEST_F(SceneComponents, QuitButtonLeadsANewPlayerIntoTheTutorial) {
    bool done = false;
    // Says yes for the tutorial chart alone, so asking about another chart would never lead to the
    // default road.
    SettingSceneQuitBtn::HasAchievedComplete() = [&](const std::string& chart) {
        return chart == SettingSceneQuitBtn::TutorialChart && done;
    };
    std::vector<std::string> launched;
    SettingSceneQuitBtn::LaunchGameplay() = [&](const std::string& chart, const std::string& previous) {
        launched.push_back(chart + " from " + previous);
    };
    auto* button = Engine::GameObject::Create("Quit")->AddComponent<SettingSceneQuitBtn>();
    std::vector<std::string> raised;
    // The click only raises the event; the launch happens because this subscriber calls
    // StartTutorial, which is why a single launch is expected for two clicks.
    button->OnNeedTutorial.Subscribe([&] {
        raised.push_back("tutorial");
        button->StartTutorial();
    });
    button->Default.Subscribe([&] { raised.push_back("default"); });
    button->Click();
    done = true;
    button->Click();
    EXPECT_EQ(raised, (std::vector<std::string>{"tutorial", "default"}));
    EXPECT_EQ(launched,
              std::vector<std::string>{std::string(SettingSceneQuitBtn::TutorialChart) + " from MainScene"});
    // The function refers to the local list of launches, so it is removed before that list is
    // gone.
    SettingSceneQuitBtn::LaunchGameplay() = nullptr;
}

TEST_F(SceneComponents, PlatformRuleOnADesktop) {
    for (auto [type, visible] : {std::pair{VisibleConditionPlatform::ShowType::PCOnly, true},
                                 std::pair{VisibleConditionPlatform::ShowType::MobileOnly, false}}) {
        Engine::GameObject* go = Engine::GameObject::Create("Element");
        go->SetActive(false);
        // The type is set while the object is inactive, since the rule is applied on waking.
        go->AddComponent<VisibleConditionPlatform>()->showType = type;
        go->SetActive(true);
        EXPECT_EQ(go->ActiveSelf(), visible);
    }
}

} // namespace
