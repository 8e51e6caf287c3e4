// Keyboard panels driven by scripted keys: Ctrl+Enter before Enter, one hotkey per key and frame,
// Escape's button or event; the stack of panels as they are enabled and disabled.
#include "src/PlatformControl/KeyboardInput/UIPanel.h"

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/Button.h"
#include "tests/src/Quenta/QuentaFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace PlatformControl;
using Action = CommonInputManager::ActionName;
using Engine::KeyCode;

// Feeds scripted key presses to real panels and records which hotkeys answer. MakePanel builds a
// panel whose hotkeys append their labels to fired_, and Press plays a key combination over two
// frames, after which a test compares the labels. Enabling a panel makes it the current one in the
// shared PanelManager, so the order in which panels are made or activated decides who hears the
// keys.
class KeyboardPanels : public QuentaTest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Engine::InputSystem::Install();
    }
    void TearDown() override {
        // The scripts are released before the base fixture shuts the engine down.
        scripts_.clear();
        EngineFixture::TearDown();
    }
    // Presses keys (held together) in the next frame and releases them in the one after.
    void Press(std::vector<KeyCode> keys) {
        // Script times count from the origin, set to the present. The 0.01 s offset puts the press
        // just inside the next frame and the release just inside the one after, so Frame must be
        // longer than that.
        auto script = std::make_unique<Engine::ScriptedInputSource>();
        script->SetOrigin(Engine::Clock::NowNanoseconds());
        for (KeyCode k : keys)
            script->PressKey(k, 0.01);
        for (KeyCode k : keys)
            script->ReleaseKey(k, Frame + 0.01);
        script->Attach();
        Frames(2);
        // An attached script is kept alive until TearDown, not dropped at the end of this call.
        scripts_.push_back(std::move(script));
    }
    UIPanel* MakePanel(const std::string& name, std::vector<std::pair<Action, std::string>> hotkeys) {
        Engine::GameObject* go = Engine::GameObject::Create(name);
        // Kept inactive while the hotkeys are filled in, so the panel is enabled with its full
        // list.
        go->SetActive(false);
        auto* panel = go->AddComponent<UIPanel>();
        for (auto& [action, label] : hotkeys) {
            panel->Hotkeys.emplace_back();
            KeyboardEvent& e = panel->Hotkeys.back();
            e.bindType = BindType::Manually;
            e.action = action;
            // Custom has no key of its own, so it gets plain Enter, the key Confirm answers to, to
            // make the two compete.
            if (action == Action::Custom)
                e.key = {KeyCode::Return, std::nullopt};
            // The label is copied because the hotkeys parameter is gone by the time a key fires.
            e.pressedEvent.Subscribe([this, label] { fired_.push_back(label); });
        }
        go->SetActive(true);
        return panel;
    }
    std::vector<std::unique_ptr<Engine::ScriptedInputSource>> scripts_;
    std::vector<std::string> fired_;
};

TEST_F(KeyboardPanels, CtrlEnterBeforeEnterAndOneHotkeyPerKeyAndFrame) {
    // Confirm is listed before Story, yet Ctrl+Enter must fire Story alone, so list order does not
    // decide between them. For plain Enter, Confirm wins and the custom hotkey stays silent.
    MakePanel("Menu",
              {{Action::Confirm, "confirm"}, {Action::Story, "story"}, {Action::Custom, "custom enter"}});
    struct Case {
        std::vector<KeyCode> keys;
        std::vector<std::string> fired;
    };
    const std::vector<Case> cases = {
        {{KeyCode::LeftControl, KeyCode::Return}, {"story"}},
        {{KeyCode::Return}, {"confirm"}},
        {{KeyCode::Escape}, {}},
    };
    for (const auto& c : cases) {
        fired_.clear();
        Press(c.keys);
        EXPECT_EQ(fired_, c.fired);
    }
}

TEST_F(KeyboardPanels, EscapeClicksTheBackButtonWhenItHasOne) {
    UIPanel* panel = MakePanel("Dialog", {{Action::Back, "back event"}});
    Engine::GameObject* buttonObject = Engine::GameObject::CreateUI("Close");
    auto* button = buttonObject->AddComponent<Engine::Button>();
    int clicks = 0;
    button->OnClick().Subscribe([&] { ++clicks; });
    Press({KeyCode::Escape});
    EXPECT_EQ(fired_, std::vector<std::string>{"back event"});
    // With a button bound, Escape clicks it instead of raising the event: clicks becomes 1 while
    // fired_ keeps its single entry.
    panel->Hotkeys[0].bindButton = button;
    Press({KeyCode::Escape});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(fired_.size(), 1u);
}

TEST_F(KeyboardPanels, TheLastEnabledPanelListensAndTheOneBelowReturns) {
    UIPanel* a = MakePanel("A", {{Action::Confirm, "A"}});
    UIPanel* b = MakePanel("B", {{Action::Confirm, "B"}});
    EXPECT_EQ(PanelManager::Instance().CurrPanel(), b);
    EXPECT_FALSE(a->IsOpen());
    Press({KeyCode::Return});
    EXPECT_EQ(fired_, std::vector<std::string>{"B"});
    // Disabling the current panel hands the keys back to A, which was never disabled, only
    // covered.
    b->GetGameObject()->SetActive(false);
    EXPECT_TRUE(a->IsOpen());
    Press({KeyCode::Return});
    EXPECT_EQ(fired_, (std::vector<std::string>{"B", "A"}));
    b->GetGameObject()->SetActive(true);
    a->GetGameObject()->SetActive(false); // not the current one: B keeps listening
    EXPECT_TRUE(b->IsOpen());
    EXPECT_EQ(PanelManager::Instance().History(), std::vector<UIPanel*>{b});
    // A left the history when it was disabled beneath B, so no panel is left to return to.
    b->GetGameObject()->SetActive(false);
    EXPECT_EQ(PanelManager::Instance().CurrPanel(), nullptr);
}

} // namespace
