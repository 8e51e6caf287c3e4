// Settings::UserPage: the account panel and its server-bound options, the interface language and
// the way song titles are written.
#pragma once

#include "src/Settings/SettingsBoostrapper.h"
#include "src/Translation/LanguageType.h"

#include <array>
#include <string_view>

namespace Settings {

// The replay-visibility option the account panel shows while a player is signed in: a title and
// the toggle, both hidden until then.
class CirrovaAdditionalSettings {
public:
    SettingElementConfigs SettingElements;
    static std::shared_ptr<CirrovaAdditionalSettings> BuildAdditionalSettings();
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
