// PlatformControl::UIPanel, PanelManager and CommonInputManager: interface regions worked with
// the keyboard. The most recently enabled panel listens; its hotkeys click a button, raise an
// event, or move a list view's selection with the arrows and Enter. Phones and tablets switch
// panels off.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/input/KeyCode.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace Engine {
class Button;
class GameObject;
} // namespace Engine

namespace Tweska::Core {
class VexListView;
}

namespace PlatformControl {

struct KeyMapping {
    Engine::KeyCode primaryKey = Engine::KeyCode::None;
    std::optional<std::vector<Engine::KeyCode>> modKeys;
};

struct CommonInputManager {
    enum class ActionName : std::int32_t { Custom = 0, Back = 1, Confirm = 2, Story = 3 };
    // Back: Escape; Confirm: Enter; Story: Ctrl+Enter (left Ctrl).
    static const std::map<ActionName, KeyMapping>& CommonInputDict();
};

enum class BindType : std::int32_t { ButtonGo = 0, Manually = 1, ListView = 2 };
enum class ScrollType : std::int32_t { UpDown = 0, LeftRight = 1 };

struct KeyboardEvent {
    BindType bindType = BindType::ButtonGo;
    Engine::Event<> pressedEvent;
    Engine::Button* bindButton = nullptr;
    Tweska::Core::VexListView* bindListView = nullptr;
    ScrollType scrollType = ScrollType::UpDown;
    CommonInputManager::ActionName action = CommonInputManager::ActionName::Custom;
    KeyMapping key;
};

class UIPanel : public Engine::Behaviour {
public:
    std::vector<KeyboardEvent> Hotkeys;
    bool UseEsysNav = false;
    Engine::GameObject* FirstSelect = nullptr;

    void OpenPanel();
    void ClosePanel();
    bool IsOpen() const { return isOpen_; }
    static int GetModKeysCountForAction(CommonInputManager::ActionName action);
    void HandleKeys();
    static void ListViewPanelInput(Tweska::Core::VexListView& list, ScrollType scrollType,
                                   const std::set<Engine::KeyCode>& executedKeys);
    static void PreviousListView(Tweska::Core::VexListView& list);
    static void NextListView(Tweska::Core::VexListView& list);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    bool isKeySorted_ = false;
    bool isOpen_ = false;
    std::set<Engine::KeyCode> executedKeys_;
};

class PanelManager {
public:
    static PanelManager& Instance();
    UIPanel* CurrPanel() const { return panelHistory_.empty() ? nullptr : panelHistory_.back(); }
    void OpenNewPanel(UIPanel* panel);
    void CloseCurrPanel();
    void ClosePanel(UIPanel* panel);
    const std::vector<UIPanel*>& History() const { return panelHistory_; }

private:
    std::vector<UIPanel*> panelHistory_;
};

} // namespace PlatformControl
