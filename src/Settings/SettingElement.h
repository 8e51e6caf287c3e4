// Settings::SettingElement<T>: the controller of one element of a settings page, and the view interface.
#pragma once

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Settings {

struct SettingElementConfig;

// A text with every localisation reference in braces replaced by its localised text.
std::string LocalizeOption(const std::string& text);
inline std::string RenderTemplate(const std::string& text) {
    return LocalizeOption(text);
}

// What every element view offers its controller. Values travel boxed (std::any holding the
// element's value type).
class ISettingElementView {
public:
    virtual ~ISettingElementView() = default;
    std::any DefaultValue;
    std::function<void(const std::any&)> OnChangeCallback;
    // After every applied change: refreshes what depends on the value (reset button, texts).
    virtual void UpdateUI(const std::any& data) = 0;
    // Puts a value into the control (its change event fires as for the player's input).
    virtual void SetUIValue(const std::any& data) = 0;
    virtual void Initialize(const std::any& data, const std::string& title,
                            const std::vector<std::any>& args) = 0;
    // Puts DefaultValue into the control.
    virtual void Reset() = 0;
    virtual void SetEnable(bool enable) = 0;
    // The view's object is alive in its scene (a reboot tip is shown or hidden through it).
    virtual bool IsSceneObjectAlive() const { return true; }
    virtual void SetActive(bool active) = 0;
};

// How the page framework drives a controller whatever its value type.
class IViewBindable {
public:
    virtual ~IViewBindable() = default;
    ISettingElementView* View = nullptr;
    bool DefaultVisibility = true;
    bool DefaultEnable = true;
    std::shared_ptr<SettingElementConfig> TipRebootOnChange;
    std::function<void(ISettingElementView&)> OnInitializeCallback;
    virtual void BindView(ISettingElementView& view) = 0;
    virtual void WakeUpCallback() = 0;
};

// One element configuration of a page: the controller and the name of the view template.
struct SettingElementConfig {
    std::shared_ptr<IViewBindable> ElementController;
    // Empty: the catalogue had no such template.
    std::string Template;

    // The bound view as V, or null when none is bound; a bound view of another type throws.
    template <typename V> V* TryGetView() const {
        if (!ElementController || ElementController->View == nullptr) {
            return nullptr;
        }
        auto* view = dynamic_cast<V*>(ElementController->View);
        if (view == nullptr) {
            throw std::bad_cast();
        }
        return view;
    }
};

// Holds the getter, setter, default, change callback, title and view arguments of one setting
// and binds itself to each new view. One change runs: setter, change callback, view refresh,
// reboot tip. Changes the view reports while it is being bound are not applied.
template <typename T> class SettingElement : public IViewBindable {
public:
    using Callback = std::function<void(SettingElement&, const T&)>;

    std::optional<std::string> Content;
    std::function<T()> GetValue;
    std::function<void(const T&)> SetValue;
    T DefaultValue{};
    Callback OnChangeCallback;
    std::vector<std::any> Bindings;
    std::vector<std::any> ViewArgs;

    // content is rendered once through the localisation ("{Tab.Play}" becomes its text).
    void Initialize(std::optional<std::string> content, std::function<T()> getValue,
                    std::function<void(const T&)> setValue, T defaultValue, std::vector<std::any> bindings,
                    std::vector<std::any> viewArgs, Callback callback) {
        GetValue = std::move(getValue);
        SetValue = std::move(setValue);
        Bindings = std::move(bindings);
        if (content) {
            Content = RenderTemplate(*content);
        }
        DefaultValue = std::move(defaultValue);
        ViewArgs = std::move(viewArgs);
        OnChangeCallback = std::move(callback);
    }

    void BindView(ISettingElementView& view) override {
        View = &view;
        disableSaving_ = true;
        view.OnChangeCallback = [this](const std::any& value) { OnViewChanged(value); };
        view.DefaultValue = std::any(DefaultValue);
        T value = GetValue ? GetValue() : DefaultValue;
        initialValue_ = value;
        if (!globalInitValue_) {
            globalInitValue_ = value;
        } else if (TipRebootOnChange && TipRebootOnChange->ElementController) {
            TipRebootOnChange->ElementController->DefaultVisibility = IsGlobalChanged(value);
        }
        if (OnInitializeCallback) {
            OnInitializeCallback(view);
        }
        view.Initialize(std::any(value), Content.value_or(""), ViewArgs);
        disableSaving_ = false;
    }

    void WakeUpCallback() override {
        if (OnChangeCallback) {
            OnChangeCallback(*this, initialValue_);
        }
    }

    void ApplySettings(const T& value) {
        if (disableSaving_) {
            return;
        }
        if (SetValue) {
            SetValue(value);
        }
        if (OnChangeCallback) {
            OnChangeCallback(*this, value);
        }
        if (View != nullptr) {
            View->UpdateUI(std::any(value));
        }
    }

    bool IsGlobalChanged(const T& value) const { return !globalInitValue_ || !(*globalInitValue_ == value); }
    bool Saving() const { return !disableSaving_; }

private:
    void OnViewChanged(const std::any& boxed) {
        const T value = std::any_cast<T>(boxed);
        ApplySettings(value);
        if (TipRebootOnChange && TipRebootOnChange->ElementController &&
            TipRebootOnChange->ElementController->View != nullptr) {
            ISettingElementView* tip = TipRebootOnChange->ElementController->View;
            if (tip->IsSceneObjectAlive()) {
                tip->SetActive(IsGlobalChanged(value));
            }
        }
    }

    T initialValue_{};
    std::optional<T> globalInitValue_;
    bool disableSaving_ = true;
};

} // namespace Settings
