// The account panel: its row, its three states, the two sign-ins, sign-out, the nickname and the
// cloud save.
#include "src/Settings/Views/SettingUserControl.h"

#include "src/Format/CultureInfo.h"
#include "src/General/MainThreadDispatcher.h"
#include "src/Integration/Cirrova.h"
#include "src/Integration/CirrovaPkceLoginService.h"
#include "src/Integration/CirrovaRestClient.h"
#include "src/Integration/Oidc/DeviceCodePoll.h"
#include "src/PlayerFile/PlayerFile.h"
#include "src/Quenta/Event/EventBus.h"
#include "src/Ranking/Screens/SaveChooser.h"
#include "src/Settings/Pages/UserPage.h"
#include "src/Settings/SettingsView.h"
#include "src/Settings/Views/DeviceCodeInfoUI.h"
#include "src/Settings/Views/ElementTemplates.h"
#include "src/Storage/StorageItems.h"
#include "src/Storage/VexStore.h"
#include "src/Translation/LanguageManager.h"
#include "src/UI/MessageBox.h"
#include "src/UI/Webview/Webview.h"

#include "engine/core/Templates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/platform/Platform.h"
#include "engine/tasks/FrameAwaitables.h"
#include "engine/tasks/TaskCompletionSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/UIFactory.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cctype>
#include <ctime>

namespace Settings {

namespace {

using Engine::GameObject;
using Engine::Label;
using Engine::Transform;
using Engine::UIFactory;
using Translation::Lang;
using L = SettingsLayout;

// The reference is created at first use, so it does not depend on the order in which static
// objects are built. Initialize points it at the panel set up last.
Engine::Ref<SettingUserControl>& LastRef() {
    static Engine::Ref<SettingUserControl> ref;
    return ref;
}


// An empty text counts as blank. The cast matters for names outside ASCII: isspace is undefined
// for a negative char.
bool IsBlank(const std::string& text) {
    for (const char c : text)
        if (!std::isspace(static_cast<unsigned char>(c))) return false;
    return true;
}

Integration::RestCirrovaClient* Rest() {
    return dynamic_cast<Integration::RestCirrovaClient*>(&Integration::Cirrova::Client());
}
// Throws when the client is not the REST one. Callers use it inside their try blocks, so this ends
// in the same failure handling as a refused request.
Integration::RestCirrovaClient& RequireRest() {
    if (auto* rest = Rest()) return *rest;
    throw Integration::CirrovaException("Offline", "The online service is not available.");
}

void Info(const std::string& titleKey, const std::string& content) {
    UI::MessageBox::Show(Lang::Get(titleKey), content);
}

// The save description as the service keeps it (members in their order, nothing left out).
std::string DescriptionToJson(const Ranking::PlayerFileDescription& d) {
    // An ordered object is needed here, as the plain json type would sort the members by name.
    nlohmann::ordered_json json{{"m_count", d.MCount},   {"ss_count", d.SSCount}, {"s_count", d.SCount},
                                {"a_count", d.ACount},   {"b_count", d.BCount},   {"c_count", d.CCount},
                                {"f_count", d.FCount},   {"rr_count", d.RrCount}, {"ap_count", d.APCount},
                                {"fc_count", d.FcCount}, {"complete_count", d.CompleteCount}};
    // An empty date is written as null, which DescriptionFromJson skips, so it comes back as
    // empty.
    json["date"] = d.Date.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(d.Date);
    json["hash"] = d.Hash;
    json["installation_id"] = nullptr;
    json["reality_value"] = d.RealityValue;
    return json.dump();
}

Ranking::PlayerFileDescription DescriptionFromJson(const std::string& text) {
    const nlohmann::json json = nlohmann::json::parse(text);
    Ranking::PlayerFileDescription d;
    // A member that is missing or null keeps its default, so an incomplete description still
    // reads. Malformed JSON or a member of the wrong type throws; both callers catch that.
    auto take = [&json](const char* name, auto& out) {
        if (auto it = json.find(name); it != json.end() && !it->is_null()) it->get_to(out);
    };
    take("m_count", d.MCount);
    take("ss_count", d.SSCount);
    take("s_count", d.SCount);
    take("a_count", d.ACount);
    take("b_count", d.BCount);
    take("c_count", d.CCount);
    take("f_count", d.FCount);
    take("rr_count", d.RrCount);
    take("ap_count", d.APCount);
    take("fc_count", d.FcCount);
    take("complete_count", d.CompleteCount);
    take("date", d.Date);
    take("hash", d.Hash);
    take("reality_value", d.RealityValue);
    return d;
}

// A service time ("2026-01-02T03:04:05+00:00") as the local date and time with the local offset;
// a text that does not read stays as it is.
std::string LocalTimeText(const std::string& iso) {
    // The parser takes JSON text, so the bare time is first dumped as a JSON string, which adds
    // the quotes and any escapes.
    const auto when = Storage::StorageItems::DateTimeOffsetFromJson(nlohmann::json(iso).dump());
    if (!when) return iso;
    const std::time_t seconds = static_cast<std::time_t>(when->ToUnixTimeSeconds());
    std::tm local{};
    if (!::localtime_r(&seconds, &local)) return iso;
    char text[40];
    // The result is about 25 characters, such as "2026-01-02 03:04:05 +0000", and fits the buffer.
    // strftime returns 0 when it does not fit, and then the service's own text is shown.
    return std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S %z", &local) ? std::string(text) : iso;
}

// Puts rect at (x, y) from its parent's top-left corner with size w × h.
void Place(Engine::RectTransform* rect, float x, float y, float w, float h) {
    rect->SetAnchorMin({0, 1});
    rect->SetAnchorMax({0, 1});
    rect->SetPivot({0, 1});
    rect->SetAnchoredPosition({x, -y});
    rect->SetSizeDelta({w, h});
}

Label* PanelLabel(Transform* parent, float x, float y, float w, float h, float size) {
    Label* label = UIFactory::CreateLabel(parent, "", size);
    Place(label->GetGameObject()->GetRectTransform(), x, y, w, h);
    label->SetAlignment(Engine::TextAnchor::MiddleLeft);
    return label;
}

Engine::Button* PanelButton(Transform* parent, const std::string& text, float x, float y, float w,
                            std::function<void()> click) {
    Engine::Button* button = UIFactory::CreateButton(parent, text);
    Place(button->GetGameObject()->GetRectTransform(), x, y, w, 60);
    button->OnClick().Subscribe(std::move(click));
    return button;
}

// Stretched over the whole parent, so children of any section use the same coordinates as the row
// itself, and sections can lie on top of each other while Refresh picks the ones to show.
GameObject* Section(Transform* parent, const std::string& name) {
    GameObject* section = GameObject::CreateUI(name, parent);
    auto* rect = section->GetRectTransform();
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({0, 0});
    return section;
}

} // namespace

// One shared set of hooks for the process. A hook may be unset, so the panel tests each one before
// calling it.
AccountPanelServices& AccountPanelServices::Instance() {
    static AccountPanelServices services;
    return services;
}

SettingUserControl* SettingUserControl::Instance() { return LastRef().Get(); }

// Joins with exactly one slash: "host//" and "/me/password" give "host/me/password". A path that
// is already a full http or https address is returned unchanged. If either part is empty the
// result is empty, and the callers then open nothing.
std::string SettingUserControl::GeneratePageUrl(const std::string& base, const std::string& path) {
    if (base.empty() || path.empty()) return {};
    if (path.rfind("http://", 0) == 0 || path.rfind("https://", 0) == 0) return path;
    std::string left = base;
    while (!left.empty() && left.back() == '/') left.pop_back();
    std::size_t start = 0;
    while (start < path.size() && path[start] == '/') ++start;
    return left + "/" + path.substr(start);
}

void SettingUserControl::SetUserName(const std::string& text, bool interactable) {
    // Changing the text or locking the field may raise its end-edit event. While this flag is set
    // OnSubmitUserName returns at once, so "Loading..." or a failure text is not sent as a
    // nickname.
    muteUserNameEndEdit = true;
    if (UserName) {
        UserName->SetText(text);
        UserName->SetInteractable(interactable);
    }
    if (EditIcon) EditIcon->SetActive(interactable);
    muteUserNameEndEdit = false;
}

void SettingUserControl::Initialize(const std::any&, const std::string&, const std::vector<std::any>&) {
    SetUserName("Loading...", false);
    if (Reality) Reality->SetText(Lang::Get("web.user.reality") + " --");
    if (SaveSyncTime) SaveSyncTime->SetText("Loading...");
    if (GardenLevelText) GardenLevelText->SetText("-");
    if (IDText) IDText->SetText("ID: ...");
    // Set before Refresh starts, so Instance() already gives this panel while the first requests
    // are running.
    LastRef() = this;
    Refresh().Forget();
}

void SettingUserControl::UpdateUI(const std::any&) { Refresh().Forget(); }
void SettingUserControl::Reset() { Refresh().Forget(); }

void SettingUserControl::SetAdditionalSettings(std::shared_ptr<CirrovaAdditionalSettings> settings) {
    Additional = std::move(settings);
}

// Takes effect at the next Refresh, which is why each caller starts one right after. It is used
// when the account itself may have changed.
void SettingUserControl::SetAllDirty() {
    for (auto& [mark, set] : dirty) set = true;
}

void SettingUserControl::ShowAdditionalSettings(bool show) {
    if (!Additional) return;
    // The page makes the options' views after the panel's: they are there in the next frame.
    [](std::shared_ptr<CirrovaAdditionalSettings> settings, bool visible) -> Engine::Task<> {
        // Both values are parameters, which the coroutine keeps in its own frame. Captures would
        // live in the temporary lambda, which is gone once this line has suspended. The shared
        // pointer also keeps the options alive until the next frame.
        co_await Engine::NextFrame();
        settings->SetVisible(visible);
    }(Additional, show).Forget();
}

// The running flows hold their own copy of the alive_ pointer, so they can read the flag after
// this object is gone and stop before touching a member. Cancelling ends the sign-in polling and
// the save transfer, which would otherwise run on without a panel.
void SettingUserControl::OnDestroy() {
    *alive_ = false;
    if (loginCancellation_) loginCancellation_->Cancel();
    if (transferCancellation_) transferCancellation_->Cancel();
}

Engine::Task<> SettingUserControl::Refresh() {
    const auto alive = alive_;
    // Hidden first and shown again only on the signed-in path, so the signed-out return below
    // needs no step of its own for it.
    if (UserActionSection) UserActionSection->SetActive(false);
    const bool enabled = Integration::Cirrova::Enabled();
    // The client is asked for its login state only when the service is enabled. Disabled and
    // signed out share one layout and differ in title and colours.
    if (!enabled || !Integration::Cirrova::Client().IsLogin()) {
        if (LoginSection) LoginSection->SetActive(true);
        if (UserSection) UserSection->SetActive(false);
        ShowAdditionalSettings(false);
        if (LoginTitle) LoginTitle->SetText(Lang::Get(enabled ? "web.login.notlogin" : "web.login.offline"));
        if (LoginBtnImage) LoginBtnImage->SetColor(enabled ? LoginAvaliableColor : DisableColor);
        if (Avatar) Avatar->SetColor(enabled ? Engine::Color{0.55f, 0.6f, 0.7f, 1} : DisableColor);
        co_return;
    }
    if (UserActionSection) UserActionSection->SetActive(true);
    if (LoginSection) LoginSection->SetActive(false);
    if (UserSection) UserSection->SetActive(true);
    ShowAdditionalSettings(true);
    // Blocks sign-in, sign-out, upload and download while the account is being read, since each of
    // them tests this flag before it starts.
    avaliable = false;
    // Each update clears its own mark when it succeeds. A failed one stays marked and is tried
    // again at the next refresh, while parts already read are not requested twice.
    if (dirty[DirtyMark::UserInfo]) {
        co_await UpdateUserInfo();
        // The panel may be destroyed during any wait. The local copy of alive is checked after
        // each one, before a member is used.
        if (!*alive) co_return;
    }
    if (dirty[DirtyMark::RealityInfo]) {
        co_await UpdateRealityInfo();
        if (!*alive) co_return;
    }
    if (dirty[DirtyMark::SaveInfo]) {
        Engine::CancellationTokenSource own;
        co_await UpdateSaveInfo(own.Token());
        if (!*alive) co_return;
    }
    if (Avatar) Avatar->SetColor({0.35f, 0.75f, 1.0f, 1});
    // Reached after failed updates too, as they handle their own errors: a panel that could not
    // load everything can still be used.
    avaliable = true;
}

Engine::Task<> SettingUserControl::UpdateUserInfo() {
    const auto alive = alive_;
    // The error text is carried out of the catch block because C++ does not allow co_await inside
    // a handler, and the switch to the main thread below needs one.
    std::string failure;
    try {
        Engine::CancellationTokenSource cancel;
        const Integration::UserResponse user = co_await Integration::Cirrova::Client().GetCurrentUser(cancel.Token());
        // The reply may resume on another thread, and the labels are to be changed on the main
        // thread.
        co_await Engine::SwitchToMainThread();
        if (!*alive) co_return;
        const std::string name = IsBlank(user.Nickname) ? user.Username : user.Nickname;
        SetUserName(name, true);
        // Read back from the field, so that SubmitUserNameFlow later compares the player's text
        // with what the field really held.
        lstUserName = UserName ? UserName->Text() : name;
        if (UserNameCopy) UserNameCopy->SetText(lstUserName);
        if (IDText) IDText->SetText("ID: " + user.Zone + user.Uid);
        if (Additional && Additional->PlayBackVisibility) {
            // Lowered before it is matched, so "Public" and "public" give the same visibility.
            // Each char goes through unsigned char, as tolower is undefined for negative values.
            std::string lower = user.ReplayVisibility;
            for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            Additional->PlayBackVisibility->SetValue(Integration::DeserializeReplayVisibility(lower) ==
                                                     Integration::ReplayVisibility::Public);
        }
        Engine::CancellationTokenSource garden;
        const Integration::GameGarden droplets = co_await RequireRest().GetGardenWaterInfo(garden.Token());
        co_await Engine::SwitchToMainThread();
        if (!*alive) co_return;
        if (GardenLevelText) GardenLevelText->SetText(Lang::Get("garden.level") + " " + std::to_string(droplets.Level));
        // Cleared only when both the account and the garden have been read; an error in either
        // leads to the catch, and the next refresh asks for both again.
        dirty[DirtyMark::UserInfo] = false;
    } catch (const std::exception& e) {
        failure = e.what();
    }
    if (failure.empty()) co_return;
    co_await Engine::SwitchToMainThread();
    // Logged before the alive check, since the log does not need the panel.
    Engine::Log::Error("[Cirrova] The account could not be read: {}", failure);
    if (!*alive) co_return;
    SetUserName(Lang::Get("web.fetch.failed"), false);
}

Engine::Task<> SettingUserControl::UpdateRealityInfo() {
    // A failure keeps the mark (the next refresh tries again) and leaves the panel usable.
    try {
        const double reality = PlayerFile::PlayerFile::GetCurrentReality();
        if (Reality) {
            Reality->SetText(Lang::Get("web.user.reality") + " " +
                             Format::CultureInfo::Current().FormatNumber(reality, "F2"));
        }
        dirty[DirtyMark::RealityInfo] = false;
    } catch (const std::exception& e) {
        Engine::Log::Error("[Cirrova] The Reality could not be worked out: {}", e.what());
    }
    // Nothing is awaited here, but co_return makes the function a coroutine, so Refresh can await
    // it like the other two updates.
    co_return;
}

Engine::Task<> SettingUserControl::UpdateSaveInfo(Engine::CancellationToken token) {
    const auto alive = alive_;
    std::optional<Integration::GetSaveInfoResponse> info;
    std::string code;
    std::string failure;
    try {
        info = co_await RequireRest().GetSaveInfo(token);
    } catch (const Integration::CirrovaException& e) {
        code = e.Code();
        failure = e.what();
    } catch (const std::exception& e) {
        failure = e.what();
    }
    co_await Engine::SwitchToMainThread();
    if (!*alive) co_return;
    // There are three outcomes: a save is known, the cloud is known to be empty, or nothing is
    // known. saveInfo and isCloudSaveEmpty are set together for each, and UploadSaveFlow decides
    // by the pair.
    if (info) {
        saveInfo = info;
        isCloudSaveEmpty = false;
        dirty[DirtyMark::SaveInfo] = false;
        if (SaveSyncTime) SaveSyncTime->SetText(Lang::Get("web.save.sync.time", {{"time", LocalTimeText(info->UpdatedAt)}}));
        co_return;
    }
    saveInfo.reset();
    // An empty cloud is a normal answer, not a failure: the player can upload at once, with no
    // choice to make. The mark stays set, so the next refresh asks again.
    if (code == Integration::CirrovaErrors::GameSaveEmptyError) {
        isCloudSaveEmpty = true;
        if (SaveSyncTime) SaveSyncTime->SetText(Lang::Get("web.save.cloud.none"));
        co_return;
    }
    isCloudSaveEmpty = false;
    Engine::Log::Error("[Cirrova] The cloud save information could not be read: {}", failure);
    if (SaveSyncTime) SaveSyncTime->SetText(Lang::Get("web.fetch.failed"));
}

Engine::Task<Ranking::PlayerFileChoice> SettingUserControl::ChoosePlayerFile() {
    Ranking::PlayerFileChoiceParameter parameter;
    if (saveInfo) {
        try {
            parameter.RemoteDescription = DescriptionFromJson(saveInfo->Meta);
        } catch (const std::exception& e) {
            // An unreadable description does not stop the choice. The remote side is reset to
            // defaults, which also drops members read before the error, and the chooser still
            // opens.
            Engine::Log::Error("[Cirrova] The cloud save's description is unreadable: {}", e.what());
            parameter.RemoteDescription = {};
        }
    }
    if (auto save = PlayerFile::PlayerFile::Instance())
        parameter.LocalDescription = Ranking::PlayerFileDescription::CreateDescription(*save);
    parameter.LocalReality = Storage::StorageItems::RealityCache();
    parameter.RemoteReality = saveInfo ? parameter.RemoteDescription.RealityValue : 0;
    // Turns the chooser's callback into something to await: the flow sleeps at the co_await below
    // until the player has picked. The callback holds its own copy of the source and does not
    // refer to this panel.
    Engine::TaskCompletionSource<Ranking::PlayerFileChoice> choice;
    Ranking::PlayerFileChoiceUI::Open(parameter, [choice](Ranking::PlayerFileChoice picked) mutable {
        choice.TrySetResult(picked);
    });
    const Ranking::PlayerFileChoice picked = co_await choice.Task();
    co_await Engine::SwitchToMainThread();
    // The sync time is recorded when a transfer succeeds, not here: a choice followed by a failed
    // transfer has synchronised nothing.
    co_return picked;
}

void SettingUserControl::DownloadSave() {
    if (!avaliable) return;
    DownloadSaveFlow().Forget();
}

Engine::Task<> SettingUserControl::DownloadSaveFlow() {
    const auto alive = alive_;
    // Without known save information there is nothing to offer, so the player is told and no
    // chooser opens.
    if (!saveInfo) {
        Info("web.save.download", Lang::Get("web.save.cloud.none"));
        co_return;
    }
    // Held from the opening of the chooser to the end of the transfer, so a second transfer or a
    // sign-out cannot start in between.
    avaliable = false;
    const Ranking::PlayerFileChoice choice = co_await ChoosePlayerFile();
    if (!*alive) co_return;
    if (choice == Ranking::PlayerFileChoice::Remote) {
        co_await DownloadSaveAndReplace();
        if (!*alive) co_return;
    }
    avaliable = true;
}

Engine::Task<> SettingUserControl::DownloadSaveAndReplace() {
    const auto alive = alive_;
    if (SettingsView::Instance) SettingsView::Instance->ShowLoading(Lang::Get("web.save.download"));
    // Kept as a member so that OnDestroy can cancel the request. It is reset when the transfer
    // ends, so a later cancel does not reach a finished one.
    transferCancellation_.emplace();
    const Engine::CancellationToken token = transferCancellation_->Token();
    // A copy of the information the player chose by. The hash and time recorded below then belong
    // to that save, even if saveInfo changes during the download.
    const std::optional<Integration::GetSaveInfoResponse> held = saveInfo;
    std::string failure;
    std::string bytes;
    try {
        auto& rest = RequireRest();
        // Two requests: the first returns where the file lies, the second fetches its bytes.
        const Integration::DownloadSaveResponse file = co_await rest.DownloadSave(token);
        bytes = co_await rest.DownloadFile(token, file.FileUrl);
    } catch (const std::exception& e) {
        failure = e.what();
    }
    co_await Engine::SwitchToMainThread();
    if (!*alive) co_return;
    transferCancellation_.reset();
    if (failure.empty()) {
        try {
            // The bytes are decoded and the version compared before SetInstance, so an unreadable
            // save, or one from a later version, leaves the loaded save in place. A version equal
            // to LATEST_VERSION_CODE is accepted; one higher is refused.
            const auto model = Model::PlayerFileModel::Deserialize(bytes);
            if (!model) throw std::runtime_error("The cloud save is unreadable.");
            if (model->SaveVersionCode > PlayerFile::PlayerFile::LATEST_VERSION_CODE)
                throw std::runtime_error(Lang::Get("online.obsolete_version.title"));
            PlayerFile::PlayerFile::SetInstance(*model);
            if (held) {
                // Recorded after the save is in place: the hash marks which cloud save was last
                // taken over, and the time is the service's own update time, not this device's
                // clock.
                Storage::StorageItems::SetLastResolvedCloudSaveHash(DescriptionFromJson(held->Meta).Hash);
                if (auto when = Storage::StorageItems::DateTimeOffsetFromJson(nlohmann::json(held->UpdatedAt).dump()))
                    Storage::StorageItems::SetLastSaveSyncTime(*when);
            }
        } catch (const std::exception& e) {
            failure = e.what();
        }
    }
    if (failure.empty()) {
        SetDirty(DirtyMark::SaveInfo);
        // The replaced save can hold other scores, so the Reality is worked out again along with
        // the save information.
        SetDirty(DirtyMark::RealityInfo);
        Refresh().Forget();
        Info("web.save.download", Lang::Get("web.save.download.success"));
    } else {
        Engine::Log::Error("[Cirrova] The cloud save download failed: {}", failure);
        Info("web.save.download", Lang::Get("web.save.download.failed", {{"error", failure}}));
    }
    if (SettingsView::Instance) SettingsView::Instance->HideLoading();
}

void SettingUserControl::UploadSave() {
    if (!avaliable) return;
    UploadSaveFlow().Forget();
}

Engine::Task<> SettingUserControl::UploadSaveFlow() {
    const auto alive = alive_;
    transferCancellation_.emplace();
    const Engine::CancellationToken token = transferCancellation_->Token();
    avaliable = false;
    auto hide = [] {
        if (SettingsView::Instance) SettingsView::Instance->HideLoading();
    };
    if (SettingsView::Instance) SettingsView::Instance->ShowLoading(Lang::Get("web.save.upload"));
    // Neither a save nor an empty cloud is known, so the service is asked once more before
    // anything is overwritten.
    if (!saveInfo && !isCloudSaveEmpty) {
        co_await UpdateSaveInfo(token);
        if (!*alive) co_return;
        // Still unknown: the upload stops here, as it could replace a cloud save the player has
        // not been shown.
        if (!saveInfo && !isCloudSaveEmpty) {
            Info("web.save.upload", Lang::Get("web.save.upload.failed", {{"error", "Cannot fetch cloud save info"}}));
            avaliable = true;
            hide();
            co_return;
        }
    }
    // With an empty cloud there is nothing to overwrite and no question is asked. Otherwise the
    // player must pick the local save; any other choice ends the flow without an upload.
    if (!isCloudSaveEmpty) {
        const Ranking::PlayerFileChoice choice = co_await ChoosePlayerFile();
        if (!*alive) co_return;
        if (choice != Ranking::PlayerFileChoice::Local) {
            avaliable = true;
            hide();
            co_return;
        }
    }
    std::string failure;
    std::optional<Integration::GetSaveInfoResponse> stored;
    std::string hash;
    try {
        const auto save = PlayerFile::PlayerFile::Instance();
        if (!save) throw std::runtime_error("No save is loaded.");
        const std::string bytes = save->Serialize();
        // The description is built from the same save object as the bytes, so its hash and counts
        // describe what is sent. The hash is kept outside the try block, to be recorded once the
        // upload has succeeded.
        const Ranking::PlayerFileDescription description = Ranking::PlayerFileDescription::CreateDescription(*save);
        hash = description.Hash;
        auto& rest = RequireRest();
        co_await rest.UpdateSave(token, bytes, DescriptionToJson(description));
        // Read back after the upload to learn the update time the service gave the new save. It is
        // set whenever failure is empty, which is why it can be used below without a test.
        stored = co_await rest.GetSaveInfo(token);
    } catch (const std::exception& e) {
        failure = e.what();
    }
    co_await Engine::SwitchToMainThread();
    if (!*alive) co_return;
    transferCancellation_.reset();
    if (failure.empty()) {
        if (auto when = Storage::StorageItems::DateTimeOffsetFromJson(nlohmann::json(stored->UpdatedAt).dump())) {
            Storage::VexStore::SecretStore().SetString("last_sync_save_date", Storage::StorageItems::DateTimeOffsetToJson(*when));
            Storage::StorageItems::SetLastSaveSyncTime(*when);
        }
        Storage::StorageItems::SetLastResolvedCloudSaveHash(hash);
        Info("web.save.upload", Lang::Get("web.save.upload.success"));
    } else {
        Engine::Log::Error("[Cirrova] The cloud save upload failed: {}", failure);
        Info("web.save.upload", Lang::Get("web.save.upload.failed", {{"error", failure}}));
    }
    // Marked after a failure too, as the service may have changed before the error came; the
    // refresh then shows its real state.
    SetDirty(DirtyMark::SaveInfo);
    Refresh().Forget();
    avaliable = true;
    hide();
}

void SettingUserControl::Login() {
    if (!avaliable) return;
    if (!Integration::Cirrova::Enabled()) {
        Info("web.login.btn", Lang::Get("web.login.offline"));
        return;
    }
    auto& services = AccountPanelServices::Instance();
    std::string url;
    try {
        // A missing hook is thrown as an error, so it takes the same path as a sign-in that could
        // not start: logged, reported, and the panel stays usable.
        if (!services.BeginBrowserSignIn) throw std::logic_error("The browser sign-in is not installed.");
        url = services.BeginBrowserSignIn();
    } catch (const std::exception& e) {
        Engine::Log::Error("[OAuth] The browser sign-in could not start: {}", e.what());
        Info("web.login.btn", Lang::Get("web.login.failed"));
        return;
    }
    if (LoginTitle) LoginTitle->SetText(Lang::Get("web.login.processing"));
    avaliable = false;
    // The template is registered at first use, and not again if it is already there.
    if (!Engine::Templates::Exists(UI::UniversalWebviewUI::TemplatePath)) UI::RegisterWebviewTemplate();
    GameObject* root = Engine::Templates::Instantiate(UI::UniversalWebviewUI::TemplatePath);
    auto* dialog = root->GetComponent<UI::UniversalWebviewUI>();
    // The address and the close handler are set before the dialog is activated below, so it does
    // not start without them.
    dialog->Url = url;
    dialog->OnClose.Subscribe([alive = alive_, this] {
        // Runs before the alive check: the browser sign-in has to be ended even if the panel has
        // gone in the meantime.
        if (auto& end = AccountPanelServices::Instance().EndBrowserSignIn) end();
        if (!*alive) return;
        avaliable = true;
        // The dialog closes both after a sign-in and when the player gives up. No result is passed
        // on; Refresh asks the client whether it is signed in and shows the matching section.
        SetAllDirty();
        Refresh().Forget();
    });
    root->SetActive(true);
}

void SettingUserControl::LoginWithDeviceCode() {
    if (!avaliable) return;
    if (!Integration::Cirrova::Enabled()) {
        Info("web.login.btn", Lang::Get("web.login.offline"));
        return;
    }
    LoginWithDeviceCodeFlow().Forget();
}

Engine::Task<> SettingUserControl::LoginWithDeviceCodeFlow() {
    const auto alive = alive_;
    avaliable = false;
    std::string failure;
    Integration::Oidc::DeviceCodeClient* client = nullptr;
    std::optional<Integration::Oidc::DeviceAuthorizationResponse> response;
    try {
        auto& services = AccountPanelServices::Instance();
        // A missing hook and a hook that returns null are treated alike. The pointer is borrowed,
        // and the polling below goes on using it after this flow has returned, so the client must
        // outlive the loop.
        client = services.DeviceCodeClient ? services.DeviceCodeClient() : nullptr;
        if (!client) throw std::logic_error("The sign-in provider is not initialised.");
        response = co_await client->Authorize("login");
    } catch (const std::exception& e) {
        failure = e.what();
    }
    co_await Engine::SwitchToMainThread();
    if (!failure.empty()) {
        Engine::Log::Error("[OAuth] Fatal error: {}", failure);
        if (*alive) avaliable = true;
        co_return;
    }
    if (!*alive) co_return;
    // An earlier sign-in may still be polling for its own code. It is cancelled before the new
    // source replaces it, so one loop at a time belongs to this panel.
    if (loginCancellation_) loginCancellation_->Cancel();
    loginCancellation_.emplace();
    if (response->VerificationUriComplete) DeviceCodeInfoUI::Open(*response);

    Integration::Oidc::DeviceCodePollHooks hooks;
    hooks.Poll = [client](const std::string& code) { return client->PollToken(code); };
    // Called by the polling loop, possibly long after this flow has ended, so alive is tested
    // before this is used. With the panel gone, or without a CompleteSignIn hook, the sign-in is
    // reported as not done.
    hooks.SignIn = [alive, this](const Integration::Oidc::Token& token) -> Engine::Task<bool> {
        if (!*alive) co_return false;
        auto& complete = AccountPanelServices::Instance().CompleteSignIn;
        const bool signedIn = complete ? co_await complete(Integration::TokenFromOidc(token)) : false;
        co_await Engine::SwitchToMainThread();
        if (*alive) {
            avaliable = true;
            SetAllDirty();
            Refresh().Forget();
        }
        co_return signedIn;
    };
    // The outcome reaches the dialog on the main thread (the event bus is main-thread only); a
    // refusal, an expiry or an error also tells the player why the dialog closed.
    hooks.Publish = [](const Integration::Oidc::DeviceCodeLoginArgs& args) {
        // The arguments are captured by value, because the dispatched work may run after the
        // caller's reference is no longer valid.
        General::MainThreadDispatcher::Dispatch([args] {
            Quenta::EventBus::Instance().Publish(args);
            using Args = Integration::Oidc::DeviceCodeLoginArgs;
            const std::string key = args.Message == Args::Denied    ? "web.login.device.denied"
                                    : args.Message == Args::Expired ? "web.login.device.expired"
                                    : args.Message == Args::Error   ? "web.login.failed"
                                                                    : "";
            // Outcomes other than the three above give an empty key and show no message.
            if (!key.empty()) Info("web.login.btn", Lang::Get(key));
        });
    };
    Integration::Oidc::PollTokenLoop(std::move(hooks), *response, loginCancellation_->Token()).Forget();
    // Released while the polling goes on, so the player can ask for a new code or use the browser
    // instead of waiting for this one to expire.
    avaliable = true;
}

void SettingUserControl::Logout() {
    if (!avaliable) return;
    LogoutFlow().Forget();
}

Engine::Task<> SettingUserControl::LogoutFlow() {
    const auto alive = alive_;
    const bool confirmed = co_await UI::MessageBox::ShowYesNoAsync(Lang::Get("web.logout"), Lang::Get("web.logout.tip"));
    co_await Engine::SwitchToMainThread();
    // Tested before the alive check: once the player has confirmed, the sign-out is carried out
    // even if the panel has been closed. Only the refresh needs the panel.
    if (!confirmed) co_return;
    Integration::Cirrova::Client().Logout();
    Engine::Log::Info("[Cirrova] Signed out.");
    if (!*alive) co_return;
    SetAllDirty();
    co_await Refresh();
}

void SettingUserControl::OnUserNameChanged() {
    if (UserNameCopy && UserName) UserNameCopy->SetText(UserName->Text());
}

void SettingUserControl::OnSubmitUserName() {
    if (muteUserNameEndEdit || !UserName) return;
    SubmitUserNameFlow(UserName->Text()).Forget();
}

// The text is taken by value, so it stays valid across the waits after the caller has returned.
Engine::Task<> SettingUserControl::SubmitUserNameFlow(std::string text) {
    const auto alive = alive_;
    // A blank or unchanged name is not sent. The refresh at the end still runs, so a field left
    // blank gets the account's name back.
    if (!IsBlank(text) && text != lstUserName) {
        std::string failure;
        try {
            co_await RequireRest().SetUserNickname(text);
        } catch (const std::exception& e) {
            failure = e.what();
        }
        co_await Engine::SwitchToMainThread();
        if (failure.empty()) {
            if (auto save = PlayerFile::PlayerFile::Instance()) {
                // The local save takes the name only after the service has accepted it. It is
                // assigned before the notice and the write, so that both see the new name. None of
                // this needs the panel, so it comes before the alive check.
                save->Nickname = text;
                PlayerFile::PlayerFile::NotifyNickNameChange();
                PlayerFile::PlayerFile::Save();
            }
        } else {
            Engine::Log::Error("[Cirrova] The nickname was not changed: {}", failure);
            Info("nouns.general.info", failure);
        }
    }
    if (!*alive) co_return;
    SetDirty(DirtyMark::UserInfo);
    Refresh().Forget();
}

void SettingUserControl::OpenPasswordPage() {
    auto& services = AccountPanelServices::Instance();
    // Both hooks are needed to build the address; without either the button does nothing.
    if (!services.SiteBaseUrl || !services.PasswordPagePath) return;
    if (const std::string url = GeneratePageUrl(services.SiteBaseUrl(), services.PasswordPagePath()); !url.empty())
        Engine::Platform::OpenURL(url);
}

void SettingUserControl::OpenDeleteAccountPage() {
    auto& services = AccountPanelServices::Instance();
    if (!services.SiteBaseUrl || !services.DeleteAccountPagePath) return;
    if (const std::string url = GeneratePageUrl(services.SiteBaseUrl(), services.DeleteAccountPagePath()); !url.empty())
        Engine::Platform::OpenURL(url);
}

SettingElementView* BuildSettingUserControl(Transform* parent) {
    // Must cover the save buttons, which start at 262 and are 60 high, ending at 322.
    constexpr float Height = 330;
    GameObject* row = GameObject::CreateUI("CirrovaUserControl", parent);
    row->GetRectTransform()->SetSizeDelta({L::RowWidth, Height});
    auto* layout = row->AddComponent<Engine::LayoutElement>();
    layout->SetPreferredHeight(Height);
    layout->SetMinHeight(Height);
    row->AddComponent<Engine::Image>()->SetColor({0.16f, 0.2f, 0.28f, 0.6f});
    auto* view = row->AddComponent<SettingUserControl>();
    Transform* t = row->GetTransform();

    GameObject* avatar = GameObject::CreateUI("Avatar", t);
    Place(avatar->GetRectTransform(), 24, 24, 96, 96);
    view->Avatar = avatar->AddComponent<Engine::Image>();

    // Signed out (or the service off): the state and the two ways to sign in.
    view->LoginSection = Section(t, "LoginSection");
    Transform* login = view->LoginSection->GetTransform();
    view->LoginTitle = PanelLabel(login, 144, 40, 900, 56, 34);
    Engine::Button* browser = PanelButton(login, Lang::Get("web.login.btn"), 144, 130, 420, [view] { view->Login(); });
    view->LoginBtnImage = browser->GetGameObject()->GetComponent<Engine::Image>();
    // Taken from the new button before Refresh tints it, so the normal colour can be restored
    // after DisableColor was used.
    view->LoginAvaliableColor = view->LoginBtnImage->Color();
    PanelButton(login, Lang::Get("web.login.device"), 584, 130, 420, [view] { view->LoginWithDeviceCode(); });

    // Signed in: name, ID, garden level, Reality, cloud save.
    view->UserSection = Section(t, "UserSection");
    Transform* user = view->UserSection->GetTransform();
    view->UserName = UIFactory::CreateInputField(user, "");
    Place(view->UserName->GetGameObject()->GetRectTransform(), 144, 24, 520, 60);
    view->UserName->OnValueChanged().Subscribe([view](const std::string&) { view->OnUserNameChanged(); });
    // The name is sent when the edit ends; the change event above just keeps the hidden copy in
    // step with each key.
    view->UserName->OnEndEdit().Subscribe([view](const std::string&) { view->OnSubmitUserName(); });
    Label* edit = PanelLabel(user, 676, 24, 60, 60, 34);
    edit->SetText("✎");
    view->EditIcon = edit->GetGameObject();
    view->UserNameCopy = PanelLabel(user, 144, 84, 10, 10, 2);
    view->UserNameCopy->GetGameObject()->SetActive(false);
    view->IDText = PanelLabel(user, 144, 96, 520, 40, 26);
    view->GardenLevelText = PanelLabel(user, 144, 138, 520, 40, 26);
    view->Reality = PanelLabel(user, 144, 180, 520, 40, 26);
    view->SaveSyncTime = PanelLabel(user, 144, 222, 900, 40, 24);
    PanelButton(user, Lang::Get("web.save.upload"), 144, 262, 300, [view] { view->UploadSave(); });
    PanelButton(user, Lang::Get("web.save.download"), 464, 262, 300, [view] { view->DownloadSave(); });

    // Signed in: the account's actions.
    view->UserActionSection = Section(t, "UserActionSection");
    // The 420 wide button starts 444 before the row's right edge, which leaves a margin of 24.
    PanelButton(view->UserActionSection->GetTransform(), Lang::Get("web.logout"), L::RowWidth - 444, 24, 420,
                [view] { view->Logout(); });

    // The signed-in sections start hidden and the login section stays visible, so they do not
    // overlap before the first Refresh decides.
    view->UserSection->SetActive(false);
    view->UserActionSection->SetActive(false);
    return view;
}

} // namespace Settings
