// Keyboard panels and their stack.
#include "src/PlatformControl/KeyboardInput/UIPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "src/PlatformControl/PlatformUtil.h"
#include "src/Tweska/Core/VexListView.h"
#include "src/Util/InputUtils.h"

#include <algorithm>

namespace PlatformControl {

using Engine::KeyCode;

// Routes keyboard input to one panel at a time through a stack that PanelManager keeps. Enabling a
// panel closes the top one and pushes the new one; disabling it removes it and, if it was on top,
// reopens the panel below. While open, a panel's Update tries its hotkeys in order of falling
// modifier count, and executedKeys_ lets a primary key fire at most one button or event per frame.
const std::map<CommonInputManager::ActionName, KeyMapping>& CommonInputManager::CommonInputDict() {
    static const std::map<ActionName, KeyMapping> dict = {
        {ActionName::Back, {KeyCode::Escape, std::nullopt}},
        {ActionName::Confirm, {KeyCode::Return, std::nullopt}},
        {ActionName::Story, {KeyCode::Return, std::vector<KeyCode>{KeyCode::LeftControl}}},
    };
    return dict;
}

int UIPanel::GetModKeysCountForAction(CommonInputManager::ActionName action) {
    const auto& dict = CommonInputManager::CommonInputDict();
    const auto found = dict.find(action);
    if (found == dict.end() || !found->second.modKeys)
        return 0;
    return static_cast<int>(found->second.modKeys->size());
}

void UIPanel::Awake() {
    if (!PlatformUtil::IsPC()) {
        SetEnabled(false);
        return;
    }
    if (!isKeySorted_) {
        auto count = [](const KeyboardEvent& e) {
            return e.action == CommonInputManager::ActionName::Custom
                       ? (e.key.modKeys ? static_cast<int>(e.key.modKeys->size()) : 0)
                       : GetModKeysCountForAction(e.action);
        };
        // More modifiers go first so that Ctrl+Enter (1) is tried before plain Enter (0) and can
        // claim the key; the stable sort keeps entries of equal count in their given order.
        std::stable_sort(Hotkeys.begin(), Hotkeys.end(),
                         [&](const KeyboardEvent& a, const KeyboardEvent& b) { return count(a) > count(b); });
        isKeySorted_ = true;
    }
}

void UIPanel::OnEnable() {
    PanelManager::Instance().OpenNewPanel(this);
}

void UIPanel::OnDisable() {
    PanelManager::Instance().ClosePanel(this);
}

void UIPanel::Update() {
    if (isOpen_ && Util::InputUtils::IsAnyProducedThisFrame()) {
        // Claims last for one pass only; a key left in the set would block its hotkeys on later
        // presses.
        executedKeys_.clear();
        HandleKeys();
    }
}

void UIPanel::OpenPanel() {
    isOpen_ = true;
    if (UseEsysNav)
        if (auto* events = Engine::EventSystem::Current()) {
            events->SetSendNavigationEvents(true);
            events->SetSelectedGameObject(FirstSelect);
        }
}

void UIPanel::ClosePanel() {
    Engine::Log::Info("关闭Panel: " + GetGameObject()->Name());
    isOpen_ = false;
    if (UseEsysNav)
        if (auto* events = Engine::EventSystem::Current())
            events->SetSendNavigationEvents(false);
}

void UIPanel::HandleKeys() {
    for (auto& hotkey : Hotkeys) {
        const KeyMapping& mapping = hotkey.action == CommonInputManager::ActionName::Custom
                                        ? hotkey.key
                                        : CommonInputManager::CommonInputDict().at(hotkey.action);
        if (mapping.primaryKey == KeyCode::None || executedKeys_.count(mapping.primaryKey))
            continue;
        // Modifiers need only be held, while the primary key must go down this frame. Extra held
        // keys don't matter: Ctrl+Escape still triggers Back.
        if (mapping.modKeys && !std::all_of(mapping.modKeys->begin(), mapping.modKeys->end(),
                                            [](KeyCode k) { return Engine::Input::GetKey(k); }))
            continue;
        // The list reads its own arrow and Enter keys, so the entry's primary key is neither
        // tested for a press nor claimed.
        if (hotkey.bindType == BindType::ListView) {
            if (hotkey.bindListView)
                ListViewPanelInput(*hotkey.bindListView, hotkey.scrollType, executedKeys_);
            continue;
        }
        if (!Engine::Input::GetKeyDown(mapping.primaryKey))
            continue;
        executedKeys_.insert(mapping.primaryKey);
        if (hotkey.bindButton)
            hotkey.bindButton->Click();
        else
            hotkey.pressedEvent.Invoke();
    }
}

void UIPanel::ListViewPanelInput(Tweska::Core::VexListView& list, ScrollType scrollType,
                                 const std::set<KeyCode>& executedKeys) {
    // With no items, the wrap-around in the two step methods would select index -1 or 0 of an
    // empty list.
    if (static_cast<std::int32_t>(list.Items().size()) == 2 ||
        static_cast<std::int32_t>(list.Items().size()) == 0)
        return;
    const KeyCode previous = scrollType == ScrollType::LeftRight ? KeyCode::LeftArrow : KeyCode::UpArrow;
    const KeyCode next = scrollType == ScrollType::LeftRight ? KeyCode::RightArrow : KeyCode::DownArrow;
    if (Engine::Input::GetKeyDown(previous))
        PreviousListView(list);
    if (Engine::Input::GetKeyDown(next))
        NextListView(list);
    // Enter is left alone if a hotkey earlier in the order claimed it, such as Ctrl+Enter; a
    // negative index leaves nothing to select again.
    if (!executedKeys.count(KeyCode::Return) && Engine::Input::GetKeyDown(KeyCode::Return) &&
        list.SelectedIndex() >= 0)
        list.Select(list.SelectedIndex(), false);
}

void UIPanel::PreviousListView(Tweska::Core::VexListView& list) {
    std::int32_t index = list.SelectedIndex() - 1;
    // Wraps to the end: with 5 items, index 0 gives -1 and then 4.
    if (index < 0)
        index = static_cast<std::int32_t>(list.Items().size()) - 1;
    list.Select(index, false);
}

void UIPanel::NextListView(Tweska::Core::VexListView& list) {
    std::int32_t index = list.SelectedIndex() + 1;
    if (index >= static_cast<std::int32_t>(list.Items().size()))
        index = 0;
    list.Select(index, false);
}

PanelManager& PanelManager::Instance() {
    static PanelManager manager;
    return manager;
}

void PanelManager::OpenNewPanel(UIPanel* panel) {
    // The current panel stays in the history to be reopened later. It closes before the new one
    // opens because closing can switch navigation events off, which would undo the new panel's
    // setting.
    if (UIPanel* current = CurrPanel())
        current->ClosePanel();
    panelHistory_.push_back(panel);
    panel->OpenPanel();
    Engine::Log::Info("正在打开Panel" + CurrPanel()->GetGameObject()->Name());
}

void PanelManager::CloseCurrPanel() {
    UIPanel* current = CurrPanel();
    if (!current)
        return;
    // Popped before closing, so CurrPanel already names the panel below, and a later ClosePanel
    // for this one finds nothing and returns.
    panelHistory_.pop_back();
    current->ClosePanel();
    if (UIPanel* next = CurrPanel())
        next->OpenPanel();
}

void PanelManager::ClosePanel(UIPanel* panel) {
    const auto found = std::find(panelHistory_.begin(), panelHistory_.end(), panel);
    if (found == panelHistory_.end())
        return;
    // Read before the erase, which changes what CurrPanel answers. With A below B, closing A
    // leaves B open, while closing B reopens A.
    const bool wasCurrent = panel == CurrPanel();
    panelHistory_.erase(found);
    panel->ClosePanel();
    if (wasCurrent)
        if (UIPanel* next = CurrPanel()) {
            Engine::Log::Info("由于关闭CurrPanel" + panel->GetGameObject()->Name() + " 开启下一个Panel " +
                              next->GetGameObject()->Name());
            next->OpenPanel();
        }
}

} // namespace PlatformControl
