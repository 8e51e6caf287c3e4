// The page list, page rendering and the element factories of the settings screen.
#include "src/Settings/SettingsBoostrapper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Label.h"
#include "src/Common/Model/VersionModel.h"
#include "src/Configurations/ConfigurationDaemon.h"
#include "src/Storage/StorageItems.h"
#include "src/Util/ApplicationVersion.h"

#include <mutex>

namespace Settings {

namespace {

// The map is built on first use, so a page can be registered whatever the order in which static
// objects are initialised.
std::map<std::string, SettingsBoostrapper::PageMaker>& Makers() {
    static std::map<std::string, SettingsBoostrapper::PageMaker> makers;
    return makers;
}

// Text elements have no getter or setter. The text travels as the title, which is localised once
// when the controller is initialised, and the element's value stays an empty string.
SettingElementConfig Text(const std::string& text, const std::string& templateName) {
    return SettingsBoostrapper::Make<std::string>(text, {}, {}, std::string(), {}, {}, {}, templateName);
}

} // namespace

PageConditions PageConditions::Current() {
    PageConditions conditions;
    conditions.ConfigurationSucceeded = Configurations::VexCfg::Succeed();
    // A failure to read the stored switch is logged and leaves ExperimentsEnabled at its initial
    // value, so the settings screen still opens.
    try {
        conditions.ExperimentsEnabled = Storage::StorageItems::EnableExperimentSettings();
    } catch (const std::exception& e) {
        Engine::Log::Exception(e);
    }
    const auto& version = ::Util::ApplicationVersion::VersionInfo().StructuredVersion;
    conditions.EnableDev = Common::Model::SemanticVersionModelExtension::EnableDev(version);
    conditions.EnableLog = Common::Model::SemanticVersionModelExtension::EnableLog(version);
    return conditions;
}

// The order here is the order of the tabs, and the first page made is the one opened by default; a
// configuration error therefore comes first. With a good configuration, EnableDev set and
// EnableLog not, the result is the seven fixed ids followed by "Debug".
std::vector<std::string> SettingsBoostrapper::PageIDs(const PageConditions& conditions) {
    std::vector<std::string> ids;
    if (!conditions.ConfigurationSucceeded) {
        ids.push_back("ConfigurationError");
    }
    for (const char* id : {"Play", "Offset", "Audio", "Graphics", "User", "Info", "Experiment"}) {
        ids.emplace_back(id);
    }
    if (conditions.EnableDev) {
        ids.emplace_back("Debug");
    }
    if (conditions.EnableLog) {
        ids.emplace_back("Log");
    }
    return ids;
}

// Registering an id again replaces its maker. An id that PageIDs does not list gets no page.
void SettingsBoostrapper::RegisterPage(const std::string& id, PageMaker maker) {
    Makers()[id] = std::move(maker);
}

std::vector<std::shared_ptr<ISettingsPage>>
SettingsBoostrapper::CreatePages(const PageConditions& conditions) {
    std::vector<std::shared_ptr<ISettingsPage>> pages;
    for (const auto& id : PageIDs(conditions)) {
        // Looked up with find, since operator[] would add an empty maker for an unknown id. Ids
        // without a maker are skipped silently.
        const auto it = Makers().find(id);
        if (it != Makers().end() && it->second) {
            pages.push_back(it->second());
        }
    }
    return pages;
}

// Without a live screen there is no catalogue to check against, so the name passes unchecked. An
// empty result used as a config's template makes PostRenderPage throw.
std::string SettingsBoostrapper::TemplateName(const std::string& name) {
    if (Instance == nullptr) {
        return name;
    }
    for (const auto& entry : Instance->ElementTemplates) {
        if (entry.Name == name) {
            return name;
        }
    }
    return {};
}

// Puts a reboot tip directly behind its element: A with a tip, then B, becomes A, tip, B. The
// copies share their controllers, so binding the flat entry also gives the owner access to the
// tip's view. A tip of a tip is not expanded.
SettingElementConfigs SettingsBoostrapper::FlatSettingElements(const SettingElementConfigs& elements) {
    SettingElementConfigs flat;
    for (const auto& element : elements) {
        flat.push_back(element);
        if (element.ElementController && element.ElementController->TipRebootOnChange) {
            flat.push_back(*element.ElementController->TipRebootOnChange);
        }
    }
    return flat;
}

void SettingsBoostrapper::StartScreen() {
    // Set before the pages build their configs, so that TemplateName can check names against this
    // screen's templates.
    Instance = this;
    const PageConditions conditions = ConditionsOverride ? *ConditionsOverride : PageConditions::Current();
    for (auto& controller : CreatePages(conditions)) {
        SettingPage page;
        page.ID = controller->ID;
        page.Icon = controller->Icon;
        page.Controller = controller;
        page.Configs = FlatSettingElements(controller->GetConfigs());
        Pages.push_back(std::move(page));
    }
    // Tabs and lastPage keep the addresses of entries in Pages, so the list is filled first;
    // moving entries afterwards would leave those pointers dangling.
    UpdatePageListView();
    if (Pages.empty()) {
        return;
    }
    SettingPage* first = &Pages.front();
    // The preselection counts for one start and is then cleared. An unknown id leaves the first
    // page chosen.
    if (!PreSelectPage.empty()) {
        if (SettingPage* chosen = FindPage(PreSelectPage)) {
            first = chosen;
        }
        PreSelectPage.clear();
    }
    // Stays -1 when the chosen page is not visible: the page is rendered, but no tab is marked.
    SelectedTab = -1;
    for (std::size_t i = 0; i < Tabs.size(); ++i) {
        if (Tabs[i] == first) {
            SelectedTab = static_cast<int>(i);
        }
    }
    if (OnTabsChanged) {
        OnTabsChanged();
    }
    // The first page is drawn directly, without PageFade.
    PostRenderPage(*first);
}

SettingPage* SettingsBoostrapper::FindPage(const std::string& id) {
    for (auto& page : Pages) {
        if (page.Controller->ID == id) {
            return &page;
        }
    }
    return nullptr;
}

void SettingsBoostrapper::UpdatePageListView() {
    // The selected page has to be remembered before Tabs is cleared, because indices shift. With
    // Play, Offset and Audio shown and Audio selected (2), hiding Offset moves the selection to 1.
    // If the selected page itself is hidden, the selection becomes -1, although its elements stay
    // drawn.
    SettingPage* selected = SelectedTab >= 0 && SelectedTab < static_cast<int>(Tabs.size())
                                ? Tabs[static_cast<std::size_t>(SelectedTab)]
                                : nullptr;
    Tabs.clear();
    SelectedTab = -1;
    for (auto& page : Pages) {
        if (page.Controller->Visibility()) {
            if (&page == selected) {
                SelectedTab = static_cast<int>(Tabs.size());
            }
            Tabs.push_back(&page);
        }
    }
    if (OnTabsChanged) {
        OnTabsChanged();
    }
}

void SettingsBoostrapper::RenderPage(SettingPage& page) {
    // Ignores a request for the page already shown and requests made while a fade has the tabs
    // locked.
    if (&page == lastPage || !TabsInteractable) {
        return;
    }
    for (std::size_t i = 0; i < Tabs.size(); ++i) {
        if (Tabs[i] == &page) {
            SelectedTab = static_cast<int>(i);
        }
    }
    if (OnTabsChanged) {
        OnTabsChanged();
    }
    if (!PageFade) {
        PostRenderPage(page);
        return;
    }
    // Locked before the fade starts, so that a second request cannot start another one.
    // PostRenderPage does not unlock the tabs. The callback refers to page itself, which must
    // still exist when the fade calls it.
    TabsInteractable = false;
    PageFade([this, &page] { PostRenderPage(page); });
}

void SettingsBoostrapper::PostRenderPage(SettingPage& page) {
    // The old page's OnUnload runs while its views still exist; they are destroyed below.
    UnloadCurrentPage();
    lastPage = &page;
    views_.clear();
    if (Container != nullptr) {
        const int count = Container->ChildCount();
        // The children are collected first, so that removing them cannot disturb the walk by
        // index.
        std::vector<Engine::GameObject*> old;
        for (int i = 0; i < count; ++i) {
            old.push_back(Container->GetChild(i)->GetGameObject());
        }
        for (auto* object : old) {
            object->SetActive(false);
            Engine::Object::Destroy(object);
        }
    }
    for (auto& config : page.Configs) {
        SettingElementView* view = nullptr;
        for (const auto& entry : ElementTemplates) {
            if (!config.Template.empty() && entry.Name == config.Template) {
                view = entry.Template(Container);
                break;
            }
        }
        // An empty or unknown template ends the render here: earlier elements are already bound,
        // and neither the wake-up calls nor OnLoad take place.
        if (view == nullptr) {
            throw std::runtime_error("no view template named \"" + config.Template + "\"");
        }
        // Binding comes before the defaults are read, because an element's BindView may set its
        // reboot tip's DefaultVisibility. The tip follows its owner in the flat list, so its own
        // turn sees the updated value.
        config.ElementController->BindView(*view);
        view->SetActive(config.ElementController->DefaultVisibility);
        view->SetEnable(config.ElementController->DefaultEnable);
        views_.push_back(view);
    }
    // A separate loop, since change callbacks may reach the views of other elements, including
    // later ones; those views must be bound by then.
    for (auto& config : page.Configs) {
        config.ElementController->WakeUpCallback();
    }
    if (TitleText != nullptr) {
        TitleText->SetText(LocalizeOption("{mainmenu.setting}  >  " + page.Controller->Title));
    }
    if (Container != nullptr) {
        if (auto* rect = Container->GetGameObject()->GetRectTransform()) {
            // Clears an offset the container may have kept from the previous page.
            rect->SetAnchoredPosition({0, 0});
        }
    }
    page.Controller->OnLoad();
    if (OnPageRendered) {
        OnPageRendered();
    }
}

// Clearing lastPage keeps a repeated call from running OnUnload twice, and lets RenderPage draw
// the same page again.
void SettingsBoostrapper::UnloadCurrentPage() {
    if (lastPage != nullptr) {
        lastPage->Controller->OnUnload();
    }
    lastPage = nullptr;
}

// ---- factories ----

SettingElementConfig SettingsBoostrapper::Title(const std::string& text) {
    return Text(text, "Title");
}

SettingElementConfig SettingsBoostrapper::Description(const std::string& text, bool monospaced) {
    return Text(text, monospaced ? "MonospacedDescription" : "Description");
}

SettingElementConfig SettingsBoostrapper::Button(const std::string& text, std::function<void()> onClick) {
    // The click handler is a view argument and not a change callback. It is boxed as
    // std::function<void()>, the exact type the view has to cast to.
    return Make<std::string>(text, {}, {}, std::string(), {}, {std::any(std::move(onClick))}, {}, "Button");
}

SettingElementConfig SettingsBoostrapper::ThirdPartyItem(const std::string& icon, const std::string& title,
                                                         const std::string& content) {
    // The view finds the icon and the content by position, in this order.
    return Make<std::string>(title, {}, {}, std::string(), {}, {std::any(icon), std::any(content)}, {},
                             "ThirdPartyItem");
}

SettingElementConfig SettingsBoostrapper::Other(const std::string& name) {
    // Without a title, BindView passes an empty string to the view; the name serves as the
    // template name.
    return Make<std::string>(std::nullopt, {}, {}, std::string(), {}, {}, {}, name);
}

SettingElementConfig SettingsBoostrapper::Toggle(const std::string& title, Getter<bool> get, Setter<bool> set,
                                                 bool defaultValue, Callback<bool> callback,
                                                 std::vector<std::any> bindings) {
    return Make<bool>(title, std::move(get), std::move(set), defaultValue, std::move(bindings), {},
                      std::move(callback), "Toggle");
}

SettingElementConfig SettingsBoostrapper::Slider(const std::string& title, Getter<float> get,
                                                 Setter<float> set, float defaultValue,
                                                 SliderSettingView::SliderValueDescribe describer,
                                                 Callback<float> callback, float maxOverflow,
                                                 std::vector<std::any> bindings) {
    // The argument order is fixed: the describer first, then the overflow as a float.
    return Make<float>(title, std::move(get), std::move(set), defaultValue, std::move(bindings),
                       {std::any(std::move(describer)), std::any(maxOverflow)}, std::move(callback),
                       "Slider");
}

SettingElementConfig SettingsBoostrapper::EnumSlider(const std::string& title, Getter<int> get,
                                                     Setter<int> set, int defaultValue,
                                                     std::map<int, std::string> valueNames,
                                                     Callback<int> callback, std::vector<std::any> bindings) {
    return Make<int>(title, std::move(get), std::move(set), defaultValue, std::move(bindings),
                     {std::any(std::move(valueNames))}, std::move(callback), "EnumSlider");
}

SettingElementConfig SettingsBoostrapper::Dropdown(const std::string& title, Getter<int> get, Setter<int> set,
                                                   int defaultValue, std::vector<std::string> options,
                                                   Callback<int> callback, std::vector<std::any> bindings) {
    // The options become one boxed string per argument, in order, whereas EnumSlider passes its
    // whole map as a single argument. The value is the option's index.
    std::vector<std::any> args;
    for (auto& option : options) {
        args.emplace_back(std::move(option));
    }
    return Make<int>(title, std::move(get), std::move(set), defaultValue, std::move(bindings),
                     std::move(args), std::move(callback), "Dropdown");
}

// The tip appears when the value differs from the one at the controller's first binding: starting
// at 60, a change to 120 shows it and a return to 60 hides it. That first value survives reopening
// the page within the same screen, so the tip is shown again there. The controller is shared, so
// the caller's own copy of config gets the tip too.
SettingElementConfig TipRebootOnChange(SettingElementConfig config) {
    auto tip = std::make_shared<SettingElementConfig>(
        SettingsBoostrapper::Description("{settings.reboot.tip}", false));
    tip->ElementController->DefaultVisibility = false;
    config.ElementController->TipRebootOnChange = tip;
    return config;
}

} // namespace Settings
