// UI::MessageBox: the game's modal message box (title, content, buttons by localisation key, an
// optional toggle that remembers the answer for the rest of the process); MessageBoxBuilder, its
// fluent front end.
#pragma once

#include "engine/core/Component.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Canvas;
class CanvasGroup;
class GameObject;
class Label;
class Toggle;
} // namespace Engine

namespace GraphicComponents {
class MsgBoxButton;
}

namespace UI {

// A box reports the pressed button's index once it is gone; a box destroyed before any button was
// pressed (its scene unloaded) reports Cancelled, so a yes/no question is never taken as "yes".
//
// The keyboard works the youngest open box: it holds the event system's selection on its first
// button (the arrow keys move it between the box's buttons and its toggle), so Enter presses the
// selected button and Escape presses the last one (the only one of a one-button box, "Cancel" of a
// yes/no question).
class MessageBox : public Engine::Behaviour {
public:
    static constexpr std::int32_t Cancelled = -1;
    static constexpr std::int32_t FirstSortingOrder = 30000;
    static constexpr const char* BoxTemplate = "FullDialog";
    static constexpr const char* MonospacedBoxTemplate = "MonospacedFullDialog";

    // The name under which an answer is remembered; DefaultOption -1 remembers any button, another
    // value only that button.
    struct IgnoreInfo {
        std::string Key;
        std::int32_t DefaultOption = -1;
    };

    // Set in the template.
    Engine::Label* Title = nullptr;
    Engine::Label* Content = nullptr;
    Engine::Label* ButtonTitle = nullptr;
    // The template path further buttons are made from, and the row they join.
    std::string ButtonTemplate;
    Engine::GameObject* ButtonRow = nullptr;
    GraphicComponents::MsgBoxButton* FirstButton = nullptr;
    Engine::Toggle* IgnoreToggle = nullptr;
    Engine::Label* IgnoreTipText = nullptr;

    // One button ("General.Confirm" by default); the callback runs when the box is gone.
    static void Show(const std::string& title, const std::string& content,
                     std::function<void()> callback = {},
                     const std::string& confirmBtnKey = "General.Confirm");
    static void ShowMonospaced(const std::string& title, const std::string& content,
                               std::function<void()> callback = {},
                               const std::string& confirmBtnKey = "General.Confirm");
    static Engine::Task<> ShowAsync(const std::string& title, const std::string& content,
                                    const std::string& confirmBtnKey = "General.Confirm");
    // "General.Confirm" (0) and "General.Cancel" (1).
    static void ShowYesNo(const std::string& title, const std::string& content,
                          std::function<void(std::int32_t)> callback = {});
    // True only when "General.Confirm" was pressed.
    static Engine::Task<bool> ShowYesNoAsync(const std::string& title, const std::string& content);
    // One button per key, index = the key's position. No keys: std::invalid_argument. A remembered
    // ignore key shows nothing and calls back at once with the remembered index.
    static void Show(const std::string& title, const std::string& content,
                     std::function<void(std::int32_t)> callback, std::optional<IgnoreInfo> ignoreInfo,
                     const std::vector<std::string>& buttonKeys);
    static Engine::Task<std::int32_t> ShowAsync(const std::string& title, const std::string& content,
                                                const std::vector<std::string>& buttonKeys);

    // The click handler of every button; only the first press counts.
    void Close(GraphicComponents::MsgBoxButton* button);
    // Escape: presses the last button.
    void Cancel();
    // The box the keyboard works: the youngest one shown and not closed, or nullptr.
    static MessageBox* Topmost();

    static std::int32_t UIOrder();
    // Remembered answers (in memory only).
    static const std::map<std::string, std::int32_t>& IgnoredChoices();
    static void ForgetIgnoredChoices();

    bool Closed() const { return closed_; }
    std::int32_t Choice() const { return choice_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    static MessageBox* Build(const char* templatePath, const std::string& title, const std::string& content);
    // Adds a button to the keyboard's order (after the ones added before).
    void AddButton(GraphicComponents::MsgBoxButton* button);
    // The arrows' order among the buttons and the toggle, once every button is in.
    void LinkNavigation();
    // Keeps the selection inside the topmost box, on its first button when it is elsewhere.
    void HoldSelection();
    // The quit animation ("CanvasQuit"): a 0.25 s fade, then the box is destroyed.
    void PlayQuit();

    std::function<void()> callback_;
    std::function<void(std::int32_t)> choiceCallback_;
    std::optional<IgnoreInfo> ignoreInfo_;
    std::vector<Engine::Ref<GraphicComponents::MsgBoxButton>> buttons_;
    std::int32_t choice_ = Cancelled;
    bool closed_ = false;
    bool counted_ = false;
};

// A description of one box, filled by chained setters.
struct MessageBoxBuilder {
    struct Context {
        std::string Title;
        std::string Content;
        std::function<void(std::int32_t)> Callback;
        std::optional<std::vector<std::string>> ButtonKeys;
        std::optional<MessageBox::IgnoreInfo> IgnoreInfo;

        Context& SetTitle(std::string title);
        Context& SetButtonKey(std::string key);
        Context& WithYesNo();
        Context& SetIgnore(std::string key, std::int32_t defaultOption = -1);
        void Show(std::function<void(std::int32_t)> callback = {});
        Engine::Task<std::int32_t> ShowAsync();
    };
    static Context Create(std::string title, std::string content);
    // Titled "nouns.general.info".
    static Context Create(std::string content);
};

} // namespace UI
