// Settings::UserPage: the account panel and its server-bound options, the interface language and
// the way song titles are written.
#pragma once

#include "src/Settings/SettingsBoostrapper.h"
#include "src/Translation/LanguageType.h"

#include "engine/tasks/FrameAwaitables.h"
#include "engine/tasks/Task.h"

#include <any>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace Settings {

// A setting the service keeps: the value last confirmed by the service, the control's callback
// and the server call that changes it.
template <typename T> class CirrovaSettingHandle {
public:
    using Operation = std::function<Engine::Task<>(T)>;
    void SetOnUserOperation(Operation operation) { operation_ = std::move(operation); }
    void SetOnUpdateCallback(std::function<void(T)> onUpdate) { onUpdate_ = std::move(onUpdate); }
    // True with the cached value; false with T's default before the first SetValue.
    bool TryGetValue(T& value) const {
        value = cached_.value_or(T{});
        return cached_.has_value();
    }
    // Caches the value (before the callback runs), then tells the update callback.
    void SetValue(T value) {
        cached_ = value;
        if (onUpdate_) onUpdate_(value);
    }
    // The control shows value: unless it is the cached one, the server is asked to take it. Every
    // failure (a value of another type, no operation, a refused call) is logged and goes no
    // further; the cached value is not touched here.
    Engine::Task<> SetValueByControl(std::any value);

private:
    std::optional<T> cached_;
    std::function<void(T)> onUpdate_;
    Operation operation_;
};

struct CirrovaSettingBoostrapper {
    // One change: the control is locked while the call runs; success commits val (which unlocks
    // and shows it through the update callback); a failure puts the committed value back, unlocks
    // and shows the failure's message. Never fails itself.
    template <typename T>
    static Engine::Task<> AwaitOperation(std::shared_ptr<CirrovaSettingHandle<T>> handle,
                                         std::shared_ptr<IViewBindable> element,
                                         std::function<Engine::Task<>(T)> operation, T val);
    // A toggle whose value the service keeps: the handle goes into slot with defaultValue
    // committed; the toggle starts disabled.
    static SettingElementConfig Toggle(std::shared_ptr<CirrovaSettingHandle<bool>>& slot, const std::string& title,
                                       std::function<Engine::Task<>(bool)> setter, bool defaultValue);
    // Logs a failure and shows it in the "nouns.general.info" box.
    static void ReportFailure(const std::string& message);
    static void LogFailure(const std::string& message);
};

// The replay-visibility option the account panel shows while a player is signed in: a title and
// the toggle, both hidden until then.
class CirrovaAdditionalSettings {
public:
    // Replays public (true) or private.
    std::shared_ptr<CirrovaSettingHandle<bool>> PlayBackVisibility;
    SettingElementConfigs SettingElements;
    static std::shared_ptr<CirrovaAdditionalSettings> BuildAdditionalSettings();
    // Sends the visibility to the service; a failure reaches the caller.
    static Engine::Task<> SetReplayVisibility(bool visible);
    // Shows or hides every element (the panel calls it with the sign-in state).
    void SetVisible(bool visible);
};

class UserPage : public ISettingsPage {
public:
    UserPage() {
        ID = "User";
        Title = "{Tab.User}";
        Icon = "User";
    }
    SettingElementConfigs GetConfigs() override;

    struct LanguageOption {
        std::string_view Text;
        Translation::LanguageType Language;
    };
    // The drop-down's options in order; option 0 is automatic.
    static const std::array<LanguageOption, 11>& LanguageOptions();
    // The option index of the configured language text ("auto", an IETF label, anything else).
    static int LanguageIndexOf(const std::string& configured);
    // The text stored for an option index ("auto" for 0, else the language's IETF label).
    static std::string LanguageLabelOf(int index);
    // The option's caption: its own text, with the language the texts fall back to in
    // parentheses when the translation pack has no table of that language.
    static std::string LanguageCaption(int index);

    Translation::LanguageType originLang = Translation::LanguageType::NotDefined;
    SettingElementConfig languageTip;
    std::shared_ptr<CirrovaAdditionalSettings> additional;
    SettingElementConfig accountPanel;
};

} // namespace Settings

namespace Settings {

template <typename T> Engine::Task<> CirrovaSettingHandle<T>::SetValueByControl(std::any value) {
    std::string failure;
    try {
        const T typed = std::any_cast<T>(value);
        if (cached_ && *cached_ == typed) co_return;
        if (!operation_) throw std::logic_error("The setting has no server operation.");
        co_await operation_(typed);
    } catch (const std::exception& e) {
        failure = e.what();
    }
    if (!failure.empty()) CirrovaSettingBoostrapper::LogFailure(failure);
}

template <typename T>
Engine::Task<> CirrovaSettingBoostrapper::AwaitOperation(std::shared_ptr<CirrovaSettingHandle<T>> handle,
                                                         std::shared_ptr<IViewBindable> element,
                                                         std::function<Engine::Task<>(T)> operation, T val) {
    std::string failure;
    try {
        if (element && element->View) element->View->SetEnable(false);
        co_await operation(val);
    } catch (const std::exception& e) {
        failure = e.what();
    }
    co_await Engine::SwitchToMainThread();
    if (failure.empty()) {
        handle->SetValue(val);
        co_return;
    }
    LogFailure(failure);
    T committed{};
    if (element && element->View) {
        if (handle->TryGetValue(committed)) element->View->SetUIValue(std::any(committed));
        element->View->SetEnable(true);
    }
    ReportFailure(failure);
}

} // namespace Settings
