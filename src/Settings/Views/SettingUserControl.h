// Settings::SettingUserControl: the account panel of the user page. It shows whether the cloud
// service is off, whether a player is signed in, and for a signed-in player the name, account ID,
// garden level, Reality and the cloud save; it signs in through the system browser (loopback
// callback) or with a device code, signs out, edits the nickname and moves the save up or down.
#pragma once

#include "src/Integration/CirrovaModels.h"
#include "src/Integration/CirrovaSession.h"
#include "src/Integration/Oidc/DeviceCodeClient.h"
#include "src/Settings/Views/SettingViews.h"

#include "engine/core/Math.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace Engine {
class Button;
class GameObject;
class Image;
class InputField;
class Label;
} // namespace Engine

namespace Ranking {
enum class PlayerFileChoice : std::int32_t;
}

namespace Settings {

// What the panel needs of the sign-in and the cloud client; installed by the composition root.
// Unset members make the matching action fail with a logged error.
struct AccountPanelServices {
    // Starts a browser sign-in (the loopback server on a free port, a new pending request) and
    // gives the provider's address for the browser. Throws when the provider is not up.
    std::function<std::string()> BeginBrowserSignIn;
    // The browser sign-in's dialog closed: stops the loopback server.
    std::function<void()> EndBrowserSignIn;
    // Stores the token of a device-code sign-in and fetches profile and items; false when the
    // player is not signed in by it.
    std::function<Engine::Task<bool>(Integration::Token)> CompleteSignIn;
    // The device-code client of the provider (none while the provider is not up).
    std::function<Integration::Oidc::DeviceCodeClient*()> DeviceCodeClient;
    // The account page's web addresses, joined with the online configuration's site address.
    std::function<std::string()> PasswordPagePath;
    std::function<std::string()> DeleteAccountPagePath;
    std::function<std::string()> SiteBaseUrl;

    static AccountPanelServices& Instance();
};

class SettingUserControl : public AccountPanelView {
public:
    enum class DirtyMark { UserInfo = 0, SaveInfo = 1, RealityInfo = 2 };

    Engine::GameObject* LoginSection = nullptr;
    Engine::GameObject* UserSection = nullptr;
    Engine::GameObject* UserActionSection = nullptr;
    Engine::GameObject* EditIcon = nullptr;
    Engine::Image* Avatar = nullptr;
    Engine::Image* LoginBtnImage = nullptr;
    Engine::Label* LoginTitle = nullptr;
    Engine::Label* Reality = nullptr;
    Engine::Label* UserNameCopy = nullptr;
    Engine::Label* SaveSyncTime = nullptr;
    Engine::Label* IDText = nullptr;
    Engine::Label* GardenLevelText = nullptr;
    Engine::InputField* UserName = nullptr;
    // The sign-in button's colour while sign-in is possible, and its tint while the service is off.
    Engine::Color LoginAvaliableColor{1, 1, 1, 1};
    Engine::Color DisableColor{0.22f, 0.23f, 0.27f, 0.6f};

    // The panel initialised last; check that it is still alive before use.
    static SettingUserControl* Instance();

    void Initialize(const std::any& data, const std::string& title, const std::vector<std::any>& args) override;
    void UpdateUI(const std::any& data) override;
    void Reset() override;
    void SetAdditionalSettings(std::shared_ptr<CirrovaAdditionalSettings> settings) override;

    // Bound to the panel's controls.
    void Login();
    void LoginWithDeviceCode();
    void Logout();
    void OnUserNameChanged();
    void OnSubmitUserName();
    void OpenPasswordPage();
    void OpenDeleteAccountPage();
    void UploadSave();
    void DownloadSave();

    // After a browser sign-in ended (the login callback service, main thread).
    void BeAvaliable() { avaliable = true; }
    void ShowAdditionalSettings(bool show);
    void SetDirty(DirtyMark mark) { dirty[mark] = true; }
    void SetAllDirty();
    bool Avaliable() const { return avaliable; }
    bool IsDirty(DirtyMark mark) const { return dirty.at(mark); }

    // The address of a service web page: empty without a base or a path; an http(s) path as it
    // is; else the base without trailing "/", one "/", the path without leading "/".
    static std::string GeneratePageUrl(const std::string& base, const std::string& path);

    // The refresh (main thread): the three states, then the marked sections.
    Engine::Task<> Refresh();
    Engine::Task<> UpdateUserInfo();
    Engine::Task<> UpdateRealityInfo();
    Engine::Task<> UpdateSaveInfo(Engine::CancellationToken token);
    Engine::Task<Ranking::PlayerFileChoice> ChoosePlayerFile();
    Engine::Task<> DownloadSaveAndReplace();
    Engine::Task<> UploadSaveFlow();
    Engine::Task<> DownloadSaveFlow();

    // The save information held by the panel (absent: none or undetermined).
    const std::optional<Integration::GetSaveInfoResponse>& SaveInfo() const { return saveInfo; }
    bool IsCloudSaveEmpty() const { return isCloudSaveEmpty; }

protected:
    void OnDestroy() override;

private:
    Engine::Task<> LoginWithDeviceCodeFlow();
    Engine::Task<> LogoutFlow();
    Engine::Task<> SubmitUserNameFlow(std::string text);
    void SetUserName(const std::string& text, bool interactable);

    bool avaliable = true;
    bool muteUserNameEndEdit = false;
    bool isCloudSaveEmpty = false;
    std::optional<Integration::GetSaveInfoResponse> saveInfo;
    std::string lstUserName;
    std::map<DirtyMark, bool> dirty{{DirtyMark::UserInfo, true}, {DirtyMark::SaveInfo, true},
                                    {DirtyMark::RealityInfo, true}};
    std::optional<Engine::CancellationTokenSource> loginCancellation_;
    std::optional<Engine::CancellationTokenSource> transferCancellation_;
    // Shared with running work: false once the panel is destroyed.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Builds the account panel row under a parent.
SettingElementView* BuildSettingUserControl(Engine::Transform* parent);

} // namespace Settings
