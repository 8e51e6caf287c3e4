// Settings::SettingsBoostrapper and ISettingsPage: the page list, the element factories and page rendering.
#pragma once

#include "src/Settings/SettingElement.h"
#include "src/Settings/Views/ElementTemplates.h"
#include "src/Settings/Views/SettingViews.h"

#include "engine/core/Component.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Label;
class RectTransform;
class Transform;
} // namespace Engine

namespace Settings {

using SettingElementConfigs = std::vector<SettingElementConfig>;

// One page of the settings screen: it declares its elements and reacts to being shown.
class ISettingsPage {
public:
    virtual ~ISettingsPage() = default;
    std::string ID;
    std::string Title;
    std::string Icon;
    virtual bool Visibility() const { return true; }
    virtual SettingElementConfigs GetConfigs() = 0;
    virtual void OnLoad() {}
    virtual void OnUnload() {}
};

// One created page and its tab's data.
struct SettingPage {
    std::string ID;
    std::string Icon;
    std::shared_ptr<ISettingsPage> Controller;
    SettingElementConfigs Configs;
};

// What decides which pages the screen creates and lists.
struct PageConditions {
    bool ConfigurationSucceeded = true;
    bool ExperimentsEnabled = false;
    bool EnableDev = false;
    bool EnableLog = false;
    // From the live configuration, the secret store and the build's version.
    static PageConditions Current();
};

// The scene component of the settings screen: creates the pages when it wakes, shows one at a
// time under Container and offers the factories pages build their elements with.
class SettingsBoostrapper : public Engine::Behaviour {
public:
    static inline SettingsBoostrapper* Instance = nullptr;
    // The ID of the page to show first; the next start consumes it.
    static inline std::string PreSelectPage;
    // Makes the page controllers in screen order under the conditions; tests replace it.
    using PageMaker = std::function<std::shared_ptr<ISettingsPage>()>;
    // The IDs of the pages the screen creates under the conditions, in screen order:
    // "ConfigurationError" (only when the configuration failed), "Play", "Offset", "Audio",
    // "Graphics", "User", "Info", "Experiment", "Debug" (development builds), "Log" (log builds).
    static std::vector<std::string> PageIDs(const PageConditions& conditions);
    // Registers the maker of a page ID; IDs without a maker are not created.
    static void RegisterPage(const std::string& id, PageMaker maker);
    static std::vector<std::shared_ptr<ISettingsPage>> CreatePages(const PageConditions& conditions);
    // Conditions used at the next start (tests); empty: PageConditions::Current().
    static inline std::optional<PageConditions> ConditionsOverride;

    std::vector<SettingElementTemplate> ElementTemplates = DefaultElementTemplates();
    Engine::Label* TitleText = nullptr;
    Engine::Transform* Container = nullptr;
    std::vector<SettingPage> Pages;
    SettingPage* lastPage = nullptr;
    // The pages with a tab, in order; index of the selected one (-1 none).
    std::vector<SettingPage*> Tabs;
    int SelectedTab = -1;
    // Called after the tab list or its selection changed (the screen redraws its tabs).
    std::function<void()> OnTabsChanged;
    // Called after a page was rendered (the screen resets navigation).
    std::function<void()> OnPageRendered;
    // Plays the fade out, runs the middle, plays the fade in; immediate when unset.
    std::function<void(std::function<void()> middle)> PageFade;
    bool TabsInteractable = true;

    // Creates the pages and shows the first (or the pre-selected) one; called by Awake.
    void StartScreen();
    void Awake() override { StartScreen(); }

    void UpdatePageListView();
    void RenderPage(SettingPage& page);
    void PostRenderPage(SettingPage& page);
    void UnloadCurrentPage();
    // The element views of the shown page, in order.
    const std::vector<SettingElementView*>& Views() const { return views_; }
    SettingPage* FindPage(const std::string& id);

    static SettingElementConfigs FlatSettingElements(const SettingElementConfigs& elements);
    static std::string TemplateName(const std::string& name);

    // ---- factories ----
    template <typename T> using Getter = std::function<T()>;
    template <typename T> using Setter = std::function<void(const T&)>;
    template <typename T> using Callback = typename SettingElement<T>::Callback;

    static SettingElementConfig Title(const std::string& text);
    static SettingElementConfig Description(const std::string& text, bool monospaced);
    static SettingElementConfig Button(const std::string& text, std::function<void()> onClick);
    static SettingElementConfig ThirdPartyItem(const std::string& icon, const std::string& title,
                                               const std::string& content);
    static SettingElementConfig Other(const std::string& name);
    static SettingElementConfig Toggle(const std::string& title, Getter<bool> get, Setter<bool> set,
                                       bool defaultValue, Callback<bool> callback = {},
                                       std::vector<std::any> bindings = {});
    static SettingElementConfig Slider(const std::string& title, Getter<float> get, Setter<float> set,
                                       float defaultValue, SliderSettingView::SliderValueDescribe describer,
                                       Callback<float> callback = {}, float maxOverflow = 0,
                                       std::vector<std::any> bindings = {});
    static SettingElementConfig EnumSlider(const std::string& title, Getter<int> get, Setter<int> set,
                                           int defaultValue, std::map<int, std::string> valueNames,
                                           Callback<int> callback = {}, std::vector<std::any> bindings = {});
    template <typename E>
    static SettingElementConfig EnumSliderOf(const std::string& title, Getter<E> get, Setter<E> set,
                                             E defaultValue, std::map<int, std::string> valueNames) {
        return EnumSlider(
            title, [get] { return get ? static_cast<int>(get()) : 0; },
            [set](const int& v) {
                if (set) {
                    set(static_cast<E>(v));
                }
            },
            static_cast<int>(defaultValue), std::move(valueNames));
    }
    static SettingElementConfig Dropdown(const std::string& title, Getter<int> get, Setter<int> set,
                                         int defaultValue, std::vector<std::string> options,
                                         Callback<int> callback = {}, std::vector<std::any> bindings = {});
    template <typename E, typename Names>
    static SettingElementConfig DropdownOf(const std::string& title, Getter<E> get, Setter<E> set,
                                           E defaultValue, std::map<E, std::string> optionDescription,
                                           Callback<E> callback = {}, std::vector<std::any> bindings = {}) {
        std::shared_ptr<EnumOptionWrapper> wrapper =
            std::make_shared<EnumOptionWrapperOf<E, Names>>(std::move(optionDescription));
        return Make<E>(title, std::move(get), std::move(set), defaultValue, std::move(bindings),
                       {std::any(wrapper)}, std::move(callback), "Dropdown");
    }
    template <typename T>
    static SettingElementConfig InputField(const std::string& title, Getter<T> get, Setter<T> set,
                                           T defaultValue, Callback<T> callback = {},
                                           std::vector<std::any> bindings = {}) {
        return Make<T>(title, std::move(get), std::move(set), defaultValue, std::move(bindings), {},
                       std::move(callback), "InputField");
    }

    template <typename T>
    static SettingElementConfig Make(std::optional<std::string> content, Getter<T> get, Setter<T> set,
                                     T defaultValue, std::vector<std::any> bindings,
                                     std::vector<std::any> viewArgs, Callback<T> callback,
                                     const std::string& templateName) {
        auto element = std::make_shared<SettingElement<T>>();
        element->Initialize(std::move(content), std::move(get), std::move(set), std::move(defaultValue),
                            std::move(bindings), std::move(viewArgs), std::move(callback));
        return SettingElementConfig{element, TemplateName(templateName)};
    }

private:
    std::vector<SettingElementView*> views_;
};

// Attaches a hidden "{settings.reboot.tip}" description to a configuration as its reboot tip.
SettingElementConfig TipRebootOnChange(SettingElementConfig config);

} // namespace Settings
