// The info and experiments pages and their text producers.
#include "src/Settings/Pages/InfoPages.h"
#include "src/Telemetry/DeviceInfoCollector.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SystemInfo.h"
#include "engine/render/Screen.h"
#include "engine/ui/Label.h"
#include "src/Configurations/ConfigurationDaemon.h"
#include "src/Rpc/Region/RegionLocale.h"
#include "src/Storage/StorageItems.h"
#include "src/Translation/LanguageManager.h"
#include "src/UI/MessageBox.h"
#include "src/Util/ApplicationVersion.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ctime>
#include <limits>

namespace Settings {

namespace {

using B = SettingsBoostrapper;
using Translation::Lang;

// Builds the elements of the about and experiments pages and produces the texts they show. The
// about text is filled from a template, and the linked notices are sorted and split into rows,
// when the elements are requested; the system information is fetched on load and read when a
// button is pressed. The copy button's handle is kept so that a press can find its row, change the
// caption and leave a timer component there to restore it. Five quick presses also set a stored
// flag, which the experiments page reads to decide whether it is visible.
bool IsCN() {
    return Region::LocaleManager::Initialized() && Region::LocaleManager::IsCN();
}

// Sets a button's caption back after a delay, from the button's own row (it goes with the row).
class CaptionReset : public Engine::Behaviour {
public:
    // Deadline in seconds of real time since startup; 0 means that no reset is pending.
    double Due = 0;
    std::string Text;
    ButtonSettingView* Target = nullptr;
    void Update() override {
        if (Target != nullptr && Due > 0 && Engine::Time::RealtimeSinceStartup() >= Due) {
            Target->SetCaption(Text);
            // Clearing the deadline makes the reset happen once; otherwise the caption would be
            // set again on every later update.
            Due = 0;
        }
    }
};

constexpr const char* AboutTemplate =
    "Orvane, a rhythm game of falling rain and light.\n"
    "Configuration: $CONFIGURATION$\n"
    "Version: $VERSION$\n"
    "© $CNTYEAR$ The Orvane developers. Made with the free software listed below.";

void ReplaceAll(std::string& text, std::string_view what, const std::string& with) {
    // The search resumes behind the inserted text, so a replacement that contains the searched
    // text cannot loop forever: replacing "a" by "aa" in "ba" gives "baa" and stops.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
    }
}

std::string Join(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& item : items) {
        out += (out.empty() ? "" : ", ") + item;
    }
    return out;
}

const std::vector<LicenceResource> linkedLicences{
#include "ThirdPartyLicences.inc"
};

} // namespace

// ---- licences ----

std::int32_t ThirdPartyLicences::SortKey(std::string_view name) {
    // An empty name counts as blank too, because the search then finds no character at all.
    if (name.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        return std::numeric_limits<std::int32_t>::max();
    }
    const std::size_t dot = name.find('.');
    if (dot == std::string_view::npos) {
        return std::numeric_limits<std::int32_t>::max() - 1;
    }
    std::string_view number = name.substr(0, dot);
    while (!number.empty() && number.front() == ' ') {
        number.remove_prefix(1);
    }
    while (!number.empty() && number.back() == ' ') {
        number.remove_suffix(1);
    }
    // std::from_chars accepts neither leading spaces nor a plus sign, so both are stripped before
    // the call: " +7 .txt" is read as 7.
    if (!number.empty() && number.front() == '+') {
        number.remove_prefix(1);
    }
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // The whole part before the dot must be a number that fits 32 bits. For "3rd.txt" parsing
    // stops at the "r", so the name gets the fallback key instead of 3.
    if (number.empty() || error != std::errc() || end != number.data() + number.size()) {
        return std::numeric_limits<std::int32_t>::max() - 2;
    }
    return value;
}

std::vector<ThirdPartyLicence> ThirdPartyLicences::Parse(std::vector<LicenceResource> resources) {
    // The vector was taken by value, so sorting leaves the caller's list untouched. Names with
    // equal keys, such as all those without a number, keep their given order.
    std::stable_sort(resources.begin(), resources.end(), [](const LicenceResource& a, const LicenceResource& b) {
        return SortKey(a.Name) < SortKey(b.Name);
    });
    std::vector<ThirdPartyLicence> licences;
    for (auto& resource : resources) {
        std::string text = resource.Text;
        text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
        const std::size_t first = text.find('\n');
        const std::size_t second = first == std::string::npos ? std::string::npos : text.find('\n', first + 1);
        // Two line breaks are required: "a\nb\nc\nd" gives icon "a", title "b" and content "c\nd",
        // while "a\nb" is skipped. With "a\nb\n" the content is empty but the notice is kept.
        if (second == std::string::npos) {
            Engine::Log::Error("third-party license parse failed: {}", resource.Name);
            continue;
        }
        licences.push_back(
            {text.substr(0, first), text.substr(first + 1, second - first - 1), text.substr(second + 1)});
    }
    return licences;
}

const std::vector<LicenceResource>& ThirdPartyLicences::Linked() {
    return linkedLicences;
}

// ---- texts ----

std::string AboutUsTitle::Render(const std::vector<std::string>& symbols, const std::string& version, int year) {
    std::string text = AboutTemplate;
    ReplaceAll(text, "$CONFIGURATION$", symbols.empty() ? std::string("<empty>") : Join(symbols));
    ReplaceAll(text, "$VERSION$", version);
    ReplaceAll(text, "$CNTYEAR$", std::to_string(year));
    return text;
}

std::string AboutUsTitle::GetContent() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900, so a value of 100 stands for the year 2000.
    return Render(::Util::ApplicationVersion::VersionInfo().BuildSymbols, ::Util::ApplicationVersion::Version(),
                  local.tm_year + 1900);
}

std::string OfficialAccountInfo::GetContent() {
    // Until the locale manager is initialised this is false, and the international accounts are
    // shown.
    if (IsCN()) {
        return "BiliBili: Orvane官方\n抖音: Orvane官方\n小红书：Orvane官方\n服务支持: https://cn.orvane.example/support\n";
    }
    return "Twitter: @OrvaneGame\nYouTube: @OrvaneGame\nRed Note：OrvaneGame\nSupport: https://orvane.example/support\n";
}

std::string SysInfoText::GetContent() {
    return Telemetry::DeviceInfoCollector::Instance().CollectSystemInfo().ToInfoText();
}

// ---- info page ----

int QuickPressSeries::Press(float now) {
    // Presses at 10.0, 10.25 and 10.5 return 1, 2 and 3; one at 11.0 comes exactly 0.5 s later and
    // returns 1 again.
    if (now - LastPress >= 0.5f) {
        Count = 0;
    }
    LastPress = now;
    return ++Count;
}

SettingElementConfigs InfoPage::GetConfigs() {
    // Created ahead of the list and kept in a member, because the caption methods look up the
    // button's view through this handle. The handler captures the page, which therefore has to
    // outlive the button.
    copyBtn = B::Button("{general.copy}", [this] { PressCopy(static_cast<float>(Engine::Time::RealtimeSinceStartup())); });
    SettingElementConfigs configs{
        B::Title("{AboutUs.Title}"),
        B::Description(AboutUsTitle::GetContent(), false),
        B::Description("             ", false),
        B::Description(IsCN() ? CNLicense : ENLicense, false),
        B::Title("{AboutUs.OfficialAccountTitle}"),
        B::Description(OfficialAccountInfo::GetContent(), false),
        B::Button("{AboutUs.CreditsTitle}",
                  [] { UI::MessageBox::Show(Lang::Get("AboutUs.CreditsTitle"), Lang::Get("AboutUs.CreditsContent")); }),
        B::Title("{AboutUs.SystemInfo}"),
        B::Button("{settings.view}",
                  [this] { UI::MessageBox::ShowMonospaced(Lang::Get("AboutUs.SystemInfo"), systemInfo); }),
        copyBtn,
        B::Title("{AboutUs.ThirdPartyTitle}"),
    };
    for (const auto& licence : ThirdPartyLicences::Parse(ThirdPartyLicences::Linked())) {
        configs.push_back(B::ThirdPartyItem(licence.Icon, licence.Title, licence.Content));
    }
    return configs;
}

void InfoPage::OnLoad() {
    // One snapshot serves both the view box and the clipboard, so the user copies what the box
    // shows. Before the first load it is empty.
    systemInfo = SysInfoText::GetContent();
}

void InfoPage::SetCaption(const std::string& text) {
    if (auto* view = copyBtn.TryGetView<ButtonSettingView>(); view != nullptr && view->Text != nullptr) {
        view->SetCaption(text);
    }
}

void InfoPage::ScheduleCaptionReset() {
    // Without a living row there is nothing to restore, and no object to carry the timer.
    auto* view = copyBtn.TryGetView<ButtonSettingView>();
    if (view == nullptr || view->Text == nullptr || !view->IsSceneObjectAlive()) {
        return;
    }
    // The component is reused, so a row has one timer and a later call moves its deadline:
    // scheduled at 10.0 it is due at 13.0, and again at 11.0 it is due at 14.0.
    auto* reset = view->GetGameObject()->GetComponent<CaptionReset>();
    if (reset == nullptr) {
        reset = view->GetGameObject()->AddComponent<CaptionReset>();
    }
    reset->Target = view;
    reset->Text = Lang::Get("general.copy");
    reset->Due = Engine::Time::RealtimeSinceStartup() + 3.0;
}

void InfoPage::PressCopy(float now) {
    const int count = presses.Press(now);
    // Only the first press of a series copies; presses two to four do nothing visible. Five
    // presses less than 0.5 s apart take under 2 s, so the fifth still comes before the first
    // one's 3 s reset.
    if (count == 1) {
        Engine::Platform::SetClipboardText(systemInfo);
        SetCaption("✅ " + Lang::Get("general.copy"));
        ScheduleCaptionReset();
    } else if (count >= 5) {
        SetCaption(Lang::Get("ExperimentalSettings.FeatureUnlock.Activated"));
        // Further presses of the same series repeat the caption and extend its timer, but do not
        // store the flag again. The flag is set before the page list is updated, so that
        // ExperimentsPage::Visibility already returns the new value.
        if (count == 5) {
            Storage::StorageItems::SetEnableExperimentSettings(true);
            if (B::Instance != nullptr) {
                B::Instance->UpdatePageListView();
            }
        }
        ScheduleCaptionReset();
    }
}

// ---- experiments ----

bool ExperimentsPage::Visibility() const {
    // If the storage read throws, the error is logged and the page stays hidden.
    try {
        return Storage::StorageItems::EnableExperimentSettings();
    } catch (const std::exception& e) {
        Engine::Log::Exception(e);
        return false;
    }
}

SettingElementConfigs ExperimentsPage::GetConfigs() {
    using Backend = Configurations::HttpClientBackendType;
    return {TipRebootOnChange(B::DropdownOf<Backend, Configurations::EnumNames<Backend>>(
        "{Network.HttpBackend.Settings.Title}",
        [] { return Configurations::VexCfg::Config().NetworkSetting.HttpClientBackendType; },
        [](const Backend& value) {
            // Writes to the live configuration first and then requests the save, so the getter
            // above returns the new choice straight away.
            Configurations::VexCfg::Config().NetworkSetting.HttpClientBackendType = value;
            Configurations::VexCfg::ScheduleSave();
        },
        Backend::Auto,
        {{Backend::Auto, "{Network.HttpBackend.Type.Auto}"},
         {Backend::SocketsHandler, "{Network.HttpBackend.Type.SocketsHandler}"},
         {Backend::PlatformWebRequest, "{Network.HttpBackend.Type.PlatformWebRequest}"}}))};
}

} // namespace Settings
