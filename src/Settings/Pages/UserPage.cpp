// The user page.
#include "src/Settings/Pages/UserPage.h"

#include "engine/ui/Label.h"
#include "src/Configurations/ConfigurationDaemon.h"
#include "src/Configurations/ConfigurationModelExtension.h"
#include "src/Integration/Cirrova.h"
#include "src/Integration/CirrovaRestClient.h"
#include "src/UI/MessageBox.h"
#include "engine/core/Log.h"
#include "src/SongList/SongTitleUtil.h"
#include "src/Translation/LanguageManager.h"

#include <optional>

namespace Settings {

namespace {

using B = SettingsBoostrapper;
using Configurations::VexCfg;
using Translation::LanguageType;

// Reads the stored setting afresh on each call and maps it with the same GetLanguage that
// LanguageIndexOf uses, so the tip and the drop-down agree on the language. NotDefined means
// automatic and callers have to handle it.
LanguageType ConfiguredLanguage() {
    return Configurations::ConfigurationExtension::GetLanguage(VexCfg::Config().GeneralSetting);
}

// The table of a language's own translation file has texts (not only its parents').
bool PackHas(const Translation::LanguageTextProvider& provider) {
    // One key stands for the whole table: a language whose table lacks "LanguageSetting.Tip"
    // counts as having no pack. The text found is dropped; the result alone matters.
    std::string text;
    return provider.TryGetText("LanguageSetting.Tip", text, false, false);
}

} // namespace

// The returned object owns the handle that Toggle puts into PlayBackVisibility, while the
// element's lambdas hold it weakly. Whoever needs the toggle to work must therefore keep this
// object alive.
std::shared_ptr<CirrovaAdditionalSettings> CirrovaAdditionalSettings::BuildAdditionalSettings() {
    auto settings = std::make_shared<CirrovaAdditionalSettings>();
    std::vector<SettingElementConfig> list{
        B::Title("{Cirrova.Settings.Title}"),
        CirrovaSettingBoostrapper::Toggle(settings->PlayBackVisibility, "{Cirrova.Settings.PublicReplay}",
                                          &CirrovaAdditionalSettings::SetReplayVisibility, true)};
    for (auto& element : list) element.ElementController->DefaultVisibility = false;
    settings->SettingElements = std::move(list);
    return settings;
}

// An exception thrown here surfaces at the co_await in AwaitOperation, which puts the toggle back
// and shows the message.
Engine::Task<> CirrovaAdditionalSettings::SetReplayVisibility(bool visible) {
    auto* rest = dynamic_cast<Integration::RestCirrovaClient*>(&Integration::Cirrova::Client());
    if (!rest) throw Integration::CirrovaException("Offline", "The online service is not available.");
    co_await rest->SetUserReplayVisibility(visible ? Integration::ReplayVisibility::Public
                                                   : Integration::ReplayVisibility::Private);
}

// A flip of the control runs the element's setter, SetValueByControl, the user operation and
// AwaitOperation, which calls the given setter. On success AwaitOperation commits through
// SetValue, and the update callback brings the value back to the control.
SettingElementConfig CirrovaSettingBoostrapper::Toggle(std::shared_ptr<CirrovaSettingHandle<bool>>& slot,
                                                       const std::string& title,
                                                       std::function<Engine::Task<>(bool)> setter,
                                                       bool defaultValue) {
    auto handle = std::make_shared<CirrovaSettingHandle<bool>>();
    slot = handle;
    // Done before the callbacks are attached, so it just fills the cache. With a default of true,
    // a control reporting true afterwards equals the cache and causes no server call.
    handle->SetValue(defaultValue);
    // The handle stores lambdas that refer to itself; a shared_ptr captured there would form a
    // cycle and the handle would not be freed.
    std::weak_ptr<CirrovaSettingHandle<bool>> weak = handle;
    SettingElementConfig config = B::Toggle(
        title,
        [weak, defaultValue] {
            bool value = defaultValue;
            // TryGetValue overwrites its argument with T's default when nothing is cached, so the
            // default is assigned again: with defaultValue true, an empty cache would otherwise
            // yield false.
            if (auto h = weak.lock(); !h || !h->TryGetValue(value)) value = defaultValue;
            return value;
        },
        [weak](const bool& value) {
            // The element's setter is synchronous, so it does not wait for the server;
            // SetValueByControl logs the standard exceptions it catches.
            if (auto h = weak.lock()) h->SetValueByControl(std::any(value)).Forget();
        },
        defaultValue);
    config.ElementController->DefaultEnable = false;
    std::weak_ptr<IViewBindable> element = config.ElementController;
    // SetUIValue fires the control's change event, which leads back to SetValueByControl. The loop
    // ends there because SetValue caches before it calls back: a confirmed false is already cached
    // when the event reports false, so no second request goes out.
    handle->SetOnUpdateCallback([element](bool value) {
        auto controller = element.lock();
        // A value may arrive before the element is drawn. It is then cached already, and the
        // getter supplies it when the view is bound.
        if (!controller || controller->View == nullptr) return;
        controller->View->SetEnable(true);
        controller->View->SetUIValue(std::any(value));
    });
    // The strong reference is handed on to AwaitOperation, which keeps the handle alive until the
    // server call ends, even if the settings object is dropped meanwhile. A null element is
    // accepted there.
    handle->SetOnUserOperation([weak, element, setter](bool value) -> Engine::Task<> {
        auto h = weak.lock();
        if (!h) co_return;
        co_await AwaitOperation<bool>(h, element.lock(), setter, value);
    });
    return config;
}

void CirrovaSettingBoostrapper::LogFailure(const std::string& message) {
    Engine::Log::Error("[Cirrova] The account setting was not changed: {}", message);
}

// Just shows the box; AwaitOperation has logged the message and switched to the main thread before
// calling it.
void CirrovaSettingBoostrapper::ReportFailure(const std::string& message) {
    UI::MessageBox::Show(Translation::Lang::Get("nouns.general.info"), message);
}

void CirrovaAdditionalSettings::SetVisible(bool visible) {
    for (auto& element : SettingElements) {
        // The default serves later renders, because PostRenderPage applies it to the new view; the
        // view already on screen has to be switched separately below.
        element.ElementController->DefaultVisibility = visible;
        if (auto* view = element.ElementController->View; view != nullptr && view->IsSceneObjectAlive()) {
            view->SetActive(visible);
        }
    }
}

// The position in this table is the drop-down index, and the caption cache in LanguageCaption has
// the same length. Entry 0 must stay the automatic one. Settings store a label and not an index,
// so the other entries can be reordered without changing a saved choice.
const std::array<UserPage::LanguageOption, 11>& UserPage::LanguageOptions() {
    static const std::array<LanguageOption, 11> options{{
        {"{LanguageSetting.Auto}", LanguageType::NotDefined},
        {"简体中文", LanguageType::ChineseSimplified},
        {"繁體粵語(澳門)", LanguageType::YueTraditionalMO},
        {"繁體中文(台灣)", LanguageType::ChineseTraditionalTW},
        {"English", LanguageType::English},
        {"日本語", LanguageType::Japanese},
        {"Русский язык", LanguageType::Russian},
        {"한국어", LanguageType::Korean},
        {"Việt Nam", LanguageType::Vietnamese},
        {"español", LanguageType::Spanish},
        {"Français", LanguageType::French},
    }};
    return options;
}

int UserPage::LanguageIndexOf(const std::string& configured) {
    Configurations::GeneralSettingModel general;
    general.Language = configured;
    const LanguageType language = Configurations::ConfigurationExtension::GetLanguage(general);
    if (language == LanguageType::NotDefined) {
        return 0;
    }
    const auto& options = LanguageOptions();
    for (std::size_t i = 1; i < options.size(); ++i) {
        if (options[i].Language == language) {
            return static_cast<int>(i);
        }
    }
    // A language that is recognised but not offered here is shown as automatic.
    return 0;
}

std::string UserPage::LanguageLabelOf(int index) {
    if (index == 0) {
        return "auto";
    }
    const auto& options = LanguageOptions();
    // An index outside the table, such as -1 or 11, falls back to English.
    const LanguageType language = index >= 1 && index < static_cast<int>(options.size())
                                      ? options[static_cast<std::size_t>(index)].Language
                                      : LanguageType::English;
    return std::string(Translation::LanguageManager::GetTextProvider(language).IETFLabel());
}

std::string UserPage::LanguageCaption(int index) {
    const auto& options = LanguageOptions();
    if (index < 0 || index >= static_cast<int>(options.size())) {
        return {};
    }
    // The translation pack does not change during a run: each caption is worked out once.
    static std::array<std::optional<std::string>, 11> captions;
    auto& caption = captions[static_cast<std::size_t>(index)];
    if (caption) {
        return *caption;
    }
    const LanguageOption& option = options[static_cast<std::size_t>(index)];
    caption = std::string(option.Text);
    if (option.Language == LanguageType::NotDefined) {
        return *caption;
    }
    // The texts come from the first ancestor whose table the pack has (English at the root).
    const Translation::LanguageTextProvider* provider =
        &Translation::LanguageManager::GetTextProvider(option.Language);
    if (PackHas(*provider)) {
        return *caption;
    }
    // Stops at the root even if that has no table either, so provider is not null below. If a
    // language lacks its table and its parent has one, the parent's name goes into the
    // parentheses.
    while (provider->ParentLanguageProvider() != nullptr && !PackHas(*provider)) {
        provider = provider->ParentLanguageProvider();
    }
    *caption += " (" + provider->LanguageName() + ")";
    return *caption;
}

SettingElementConfigs UserPage::GetConfigs() {
    originLang = Translation::LanguageManager::Instance().Language();
    additional = CirrovaAdditionalSettings::BuildAdditionalSettings();
    accountPanel = B::Other("CirrovaUserControl");
    auto kept = additional;
    // BindView runs this before the view's Initialize, so the panel has its additional settings by
    // the time it initialises.
    accountPanel.ElementController->OnInitializeCallback = [kept](ISettingElementView& view) {
        if (auto* panel = dynamic_cast<AccountPanelView*>(&view)) {
            panel->SetAdditionalSettings(kept);
        }
    };

    SettingElementConfigs configs{accountPanel};
    for (const auto& element : additional->SettingElements) {
        configs.push_back(element);
    }
    if (Integration::Cirrova::Enabled()) {
        configs.push_back(B::Other("TapTapArchive"));
    }

    languageTip = B::Description("...", false);
    languageTip.ElementController->DefaultVisibility = false;
    std::vector<std::string> languages;
    for (int i = 0; i < static_cast<int>(LanguageOptions().size()); ++i) {
        languages.push_back(LanguageCaption(i));
    }
    // The copy shares its controller with the element pushed below, so its View is the tip on
    // screen. The tip comes after the drop-down, yet is bound when this callback first runs,
    // because PostRenderPage binds the whole page before waking the elements.
    const auto tip = languageTip;
    const LanguageType origin = originLang;
    configs.push_back(B::Dropdown(
        "{LanguageSetting.Title}", [] { return LanguageIndexOf(VexCfg::Config().GeneralSetting.Language); },
        [](const int& index) {
            VexCfg::Config().GeneralSetting.Language = LanguageLabelOf(index);
            VexCfg::ScheduleSave();
        },
        0, std::move(languages),
        [tip, origin](SettingElement<int>&, const int&) {
            // ApplySettings calls the setter before this callback, so the new choice is read here.
            const LanguageType configured = ConfiguredLanguage();
            if (configured == LanguageType::NotDefined) {
                return;
            }
            auto* view = tip.ElementController->View;
            if (view == nullptr || !view->IsSceneObjectAlive()) {
                return;
            }
            if (auto* text = dynamic_cast<TextSettingView*>(view); text != nullptr && text->Text != nullptr) {
                text->Text->SetText(
                    Translation::LanguageManager::GetTextProvider(configured).Get("LanguageSetting.Tip", false, true));
            }
            // With the interface running in English, choosing Japanese shows the tip and going
            // back to English hides it.
            view->SetActive(configured != origin);
        },
        {std::any(languageTip)}));
    configs.push_back(languageTip);

    std::vector<std::string> policies;
    // Labels count from 1 but the stored policy is the index from 0: "Preset1" stores value 0 and
    // "Preset5" stores 4.
    for (int i = 1; i <= 5; ++i) {
        policies.push_back("{SongTitle.Preset" + std::to_string(i) + "}");
    }
    configs.push_back(B::Dropdown(
        "{SongTitle.Preset}", [] { return static_cast<int>(VexCfg::Config().GameplaySetting.SongTitlePolicy); },
        [](const int& index) {
            VexCfg::Config().GameplaySetting.SongTitlePolicy = static_cast<Configurations::TitlePolicy>(index);
            VexCfg::ScheduleSave();
        },
        0, std::move(policies),
        [](SettingElement<int>&, const int&) {
            // WakeUpCallback runs this too, so opening the page applies the stored policy again.
            SongList::SongTitleUtil::SetPolicy(VexCfg::Config().GameplaySetting.SongTitlePolicy);
        }));
    return configs;
}

} // namespace Settings
