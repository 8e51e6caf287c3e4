// Settings::InfoPage and ExperimentsPage: the about text, agreements, accounts, credits, system
// information and licences; five quick presses of the copy button unlock the experiments page
// with the HTTP back-end choice.
#pragma once

#include "src/Settings/SettingsBoostrapper.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Settings {

// One licence notice: its resource name and text ("icon\ntitle\ncontent").
struct LicenceResource {
    std::string Name;
    std::string Text;
};
struct ThirdPartyLicence {
    std::string Icon;
    std::string Title;
    std::string Content;
};

struct ThirdPartyLicences {
    // The sort key of a resource name: its number before the first full stop; 2147483645 when
    // that does not parse, 2147483646 without a full stop, 2147483647 for a blank name.
    static std::int32_t SortKey(std::string_view name);
    // Sorted stably by SortKey; each text split into icon, title and content (carriage returns
    // removed, the content keeps further lines); a text of fewer parts is logged and skipped.
    static std::vector<ThirdPartyLicence> Parse(std::vector<LicenceResource> resources);
    // The notices of the libraries this build links, listed when it was built.
    static const std::vector<LicenceResource>& Linked();
};

struct AboutUsTitle {
    // The about text with the build symbols, the version and the current year filled in.
    static std::string GetContent();
    // The template's placeholders filled with the given values (no symbols: "<empty>").
    static std::string Render(const std::vector<std::string>& symbols, const std::string& version, int year);
};

struct OfficialAccountInfo {
    static std::string GetContent();
};

struct SysInfoText {
    static std::string GetContent();
};

// The presses of the copy button: a press less than 0.5 s after the previous one continues the
// series, any other starts a new one.
struct QuickPressSeries {
    float LastPress = 0;
    int Count = 0;
    // The press's number in its series.
    int Press(float now);
};

class InfoPage : public ISettingsPage {
public:
    InfoPage() {
        ID = "Info";
        Title = "{Tab.Info}";
        Icon = "Info";
    }
    SettingElementConfigs GetConfigs() override;
    void OnLoad() override;

    // One press of the copy button at real time now (seconds since start).
    void PressCopy(float now);
    std::string systemInfo;
    SettingElementConfig copyBtn;
    QuickPressSeries presses;

    static constexpr const char* ENLicense =
        "EULA: https://orvane.example/agreement/eula\nPrivacy Policy: https://orvane.example/agreement/privacy";
    static constexpr const char* CNLicense =
        "最终用户许可协议： https://cn.orvane.example/agreement/eula\n隐私政策： https://cn.orvane.example/agreement/privacy";

private:
    void SetCaption(const std::string& text);
    void ScheduleCaptionReset();
};

class ExperimentsPage : public ISettingsPage {
public:
    ExperimentsPage() {
        ID = "Experiment";
        Title = "{Tab.Experiments}";
        Icon = "Experiment";
    }
    bool Visibility() const override;
    SettingElementConfigs GetConfigs() override;
};

} // namespace Settings
