// The account panel of the user page against our double of the online service on 127.0.0.1: its
// signed-out and signed-in states, the server-bound replay toggle (locked while its request runs,
// rolled back with the service's message when refused), sign-out; the account pages' addresses;
// and the device-code dialog (its QR texture, the copy feedback, closing on its own outcome only).
#include "tests/src/Settings/SettingsTestSupport.h"
#include "tests/src/Settings/AccountPanelDouble.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"
#include "engine/render/QrCode.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Toggle.h"
#include "src/Integration/Cirrova.h"
#include "src/Integration/CirrovaRestClient.h"
#include "src/PlayerFile/PlayerFile.h"
#include "src/Ranking/Screens/SaveChooser.h"
#include "src/Storage/StorageItems.h"
#include "src/Quenta/Event/EventBus.h"
#include "src/Quenta/UI/UIManager.h"
#include "src/Rpc/HTTP.h"
#include "src/Rpc/Region/RegionLocale.h"
#include "src/Settings/Pages/MorePages.h"
#include "src/Settings/Pages/UserPage.h"
#include "src/Settings/Views/DeviceCodeInfoUI.h"
#include "src/Settings/Views/SettingUserControl.h"
#include "src/Storage/VexStore.h"
#include "src/UI/MessageBox.h"
#include "src/UI/Templates/UITemplates.h"

#include <chrono>
#include <thread>

namespace {

using namespace Settings;

// Keeps copied text in a plain member, so a test can read what was copied and the system clipboard
// is left alone.
class MemoryClipboard : public Engine::ClipboardBackend {
public:
    std::string GetText() override { return text; }
    void SetText(std::string_view t) override { text = t; }
    std::string text;
};

// Runs the real panel and the real REST client against the double. A test scripts its answers
// first, then calls UseService, then OpenUserPage, and lets frames pass with RunUntil until the
// state it waits for is there.
class AccountPanelTest : public SettingsTest::SettingsFixture {
protected:
    void SetUp() override {
        SettingsFixture::SetUp();
        // Both store folders lie under the fixture's own folder, so the saves and sync marks these
        // tests write stay out of a player's data.
        Storage::VexStore::SetFoldersForTesting({folder_ / "private", folder_ / "data"});
        UI::RegisterUITemplates();
        RegisterMorePages();
        Integration::Cirrova::ResetForTesting();
        // The save chooser's template has to be known to the UI manager as well, because the
        // download test opens that dialog.
        Ranking::PlayerFileChoiceUI::RegisterTemplate();
        Quenta::UIManager::Setup({Quenta::UI::FromResources(Ranking::PlayerFileChoiceUI::TemplatePath)});
    }
    // The static state set up or filled by a test is dropped here, so the next test starts with no
    // page instance, player file or client; the base fixture goes last, as its SetUp ran first.
    void TearDown() override {
        SettingsBoostrapper::Instance = nullptr;
        PlayerFile::PlayerFile::ResetForTesting();
        Quenta::UIManager::Reset();
        Integration::Cirrova::ResetForTesting();
        Storage::VexStore::Dispose();
        SettingsFixture::TearDown();
    }
    // A client of the double; signed in with a token, signed out without one.
    void UseService(const std::string& token) {
        // Requests go through the real HTTP backend to the double's address. GetResult waits for
        // Init to finish, so on return the client is ready for the page to be built.
        auto rest = Rpc::HTTP::CreateClient(Configurations::HttpClientBackendType::SocketsHandler).Client;
        Integration::Cirrova::SetClient(std::make_unique<Integration::RestCirrovaClient>(rest, service.ApiBase(), token), true);
        Integration::Cirrova::Init().GetResult();
    }
    // Scripts what a signed-in panel reads: the account, the garden level and the cloud save's
    // description. The last is refused with GameSaveEmptyError, which the panel treats as having
    // no cloud save and not as a failure.
    void Profile(const std::string& nickname, const std::string& visibility) {
        service.Ok("GET", "/api/v1/user",
                   {{"uid", "42"}, {"zone", "Z"}, {"nickname", nickname}, {"username", "testplayer"},
                    {"replay_visibility", visibility}});
        service.Ok("GET", "/api/v1/game/garden/", {{"level", 3}});
        service.Error("GET", "/api/v1/game/save/info", 400, "GameSaveEmptyError", "none");
    }
    SettingsBoostrapper* OpenUserPage() {
        // Has to be set before Build, which opens the page named here. The result can be null, so
        // callers assert on it before use.
        SettingsBoostrapper::PreSelectPage = "User";
        SettingsView::Build(true);
        Frames(2);
        return SettingsBoostrapper::Instance;
    }
    // Frames until the test holds (network answers arrive on other threads).
    static bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
        // The limit is wall-clock time and not a frame count, since the answers come over a real
        // socket while frames here run as fast as they can.
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < deadline) {
            // A frame runs before each check, so work queued for the main thread gets its turn
            // before the condition is read.
            Frames(1);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // One last look, for a condition that came true during the final sleep.
        return done();
    }
    // Title and text in one string, so a single comparison checks both. With no box open it is
    // empty, and the comparison fails instead of reading through null.
    static std::string Topmost() {
        auto* box = UI::MessageBox::Topmost();
        return box == nullptr ? std::string() : box->Title->Text() + " / " + box->Content->Text();
    }
    // Counts the setting changes that reached the service; the toggle test uses it to show that a
    // rollback sends nothing of its own.
    std::size_t Patches() const {
        std::size_t n = 0;
        for (const auto& [method, body] : service.Requests())
            if (method == "PATCH") ++n;
        return n;
    }

    // A fixture member outlives TearDown, so the double is still listening when the client that
    // talks to it is reset.
    AccountPanelTesting::ServiceDouble service;
};

TEST_F(AccountPanelTest, SignedOutOffersSignInAndTheServiceOffSaysSo) {
    const struct {
        bool serviceOn;
        const char* status;
    } cases[] = {{false, "The online service is off."}, {true, "Not signed in"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        // After the reset the service counts as off. The second case then turns it on with an
        // empty token, which means enabled but signed out.
        Integration::Cirrova::ResetForTesting();
        if (c.serviceOn) UseService("");
        auto* b = OpenUserPage();
        ASSERT_NE(b, nullptr);
        // The tests rely on the order of the page's views: 0 is the panel, 2 the replay toggle. If
        // the order changes, the cast yields null and the assertion stops the test.
        auto* panel = dynamic_cast<SettingUserControl*>(b->Views()[0]);
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(panel->LoginSection->ActiveSelf());
        EXPECT_FALSE(panel->UserSection->ActiveSelf());
        EXPECT_FALSE(panel->UserActionSection->ActiveSelf());
        EXPECT_EQ(panel->LoginTitle->Text(), c.status);
        // The options the service keeps stay hidden.
        Frames(2);
        EXPECT_FALSE(b->Views()[1]->GetGameObject()->ActiveSelf());
        EXPECT_FALSE(b->Views()[2]->GetGameObject()->ActiveSelf());
        if (!c.serviceOn) {
            // With the service off, the sign-in button must answer with a message.
            panel->LoginWithDeviceCode();
            EXPECT_EQ(Topmost(), "Sign in / The online service is off.");
            // Closed before the next case, so Topmost cannot report a box left over from this one.
            UI::MessageBox::Topmost()->Cancel();
            Frames(2);
        }
        // The whole view tree goes, from the root down, and Instance is cleared so the next case
        // builds a fresh page. The frames after it let the destruction take effect.
        if (auto* root = panel->GetGameObject()->GetTransform()->Root()->GetGameObject()) Engine::Object::Destroy(root);
        SettingsBoostrapper::Instance = nullptr;
        Frames(2);
    }
}

TEST_F(AccountPanelTest, SignedInShowsTheAccountAndTheReplayToggleRoundTripsAndRollsBack) {
    // A blank nickname shows the user name; PRIVATE in capitals turns the toggle off.
    Profile("   ", "PRIVATE");
    // The answers above are scripted before the client starts, so its first requests already find
    // them.
    UseService("tok-1");
    PlayerFile::PlayerFile::Initialize();
    auto* b = OpenUserPage();
    ASSERT_NE(b, nullptr);
    auto* panel = dynamic_cast<SettingUserControl*>(b->Views()[0]);
    ASSERT_NE(panel, nullptr);
    auto* toggle = dynamic_cast<ToggleSettingView*>(b->Views()[2]);
    ASSERT_NE(toggle, nullptr);
    // Being available is not enough: the UserInfo mark clears only once the texts have been
    // refreshed from the profile, and reading them sooner could show the old ones.
    ASSERT_TRUE(RunUntil([&] { return panel->Avaliable() && !panel->IsDirty(SettingUserControl::DirtyMark::UserInfo); }));
    Frames(2);
    EXPECT_TRUE(panel->UserSection->ActiveSelf());
    EXPECT_TRUE(panel->UserActionSection->ActiveSelf());
    EXPECT_FALSE(panel->LoginSection->ActiveSelf());
    EXPECT_EQ(panel->UserName->Text(), "testplayer");
    EXPECT_EQ(panel->IDText->Text(), "ID: Z42");
    EXPECT_EQ(panel->GardenLevelText->Text(), "Garden level 3");
    EXPECT_EQ(panel->SaveSyncTime->Text(), "No cloud save yet.");
    // The rating has a dirty mark of its own and may be refreshed later than the user texts, so it
    // is waited for separately.
    ASSERT_TRUE(RunUntil([&] { return !panel->IsDirty(SettingUserControl::DirtyMark::RealityInfo); }));
    EXPECT_EQ(panel->Reality->Text(), "Reality 0.00") << "the rating is named, with two decimals";
    EXPECT_TRUE(b->Views()[2]->GetGameObject()->ActiveSelf()) << "the toggle shows for a signed-in player";
    EXPECT_FALSE(toggle->Toggle->IsOn());
    EXPECT_TRUE(toggle->Toggle->Interactable()) << "enabled once the profile arrived";

    // On: "public" is sent; the toggle is locked until the answer.
    service.Ok("PATCH", "/api/v1/user", {{"code", 0}, {"message", ""}}, 300);
    // The answer is held back 300 ms, so the single frame that follows still falls within the
    // running request and must find the toggle locked.
    toggle->Toggle->SetIsOn(true);
    Frames(1);
    EXPECT_FALSE(toggle->Toggle->Interactable()) << "locked while the request runs";
    ASSERT_TRUE(RunUntil([&] { return toggle->Toggle->Interactable(); }));
    ASSERT_EQ(Patches(), 1u);
    // Compared as parsed JSON, so spacing and key order in the body do not matter.
    EXPECT_EQ(nlohmann::json::parse(service.Requests().back().second), nlohmann::json({{"replay_visibility", "public"}}));
    EXPECT_TRUE(toggle->Toggle->IsOn());
    // Starts as false and is tested together with the return value, so the check passes only if a
    // value is cached and that value is true.
    bool held = false;
    auto additional = std::dynamic_pointer_cast<UserPage>(b->lastPage->Controller)->additional;
    EXPECT_TRUE(additional->PlayBackVisibility->TryGetValue(held) && held);

    // Off, refused: back to on, unlocked, the service's message in the info box, no second request.
    service.Error("PATCH", "/api/v1/user", 400, "Forbidden", "not now");
    // The toggle moves to off at once, then returns to on when the refusal arrives. That return
    // also changes the toggle's value, and must not be taken for another press by the user.
    toggle->Toggle->SetIsOn(false);
    ASSERT_TRUE(RunUntil([&] { return UI::MessageBox::Topmost() != nullptr; }));
    EXPECT_EQ(Topmost(), Translation::Lang::Get("nouns.general.info") + " / Code: Forbidden, not now");
    EXPECT_TRUE(toggle->Toggle->IsOn());
    EXPECT_TRUE(toggle->Toggle->Interactable());
    // Extra frames give a wrongly sent request time to show up. The count stays at 2: one for the
    // accepted change and one for the refused one.
    Frames(5);
    EXPECT_EQ(Patches(), 2u);
    UI::MessageBox::Topmost()->Cancel();
    Frames(2);

    // Sign-out after the yes/no box: the panel is signed out and the options hide again.
    panel->Logout();
    ASSERT_TRUE(RunUntil([] { return UI::MessageBox::Topmost() != nullptr; }));
    // The first button is the one that confirms; sign-out goes ahead only after it.
    UI::MessageBox::Topmost()->Close(UI::MessageBox::Topmost()->FirstButton);
    ASSERT_TRUE(RunUntil([&] { return panel->LoginSection->ActiveSelf(); }));
    Frames(2);
    EXPECT_FALSE(Integration::Cirrova::Client().IsLogin());
    EXPECT_FALSE(panel->UserSection->ActiveSelf());
    EXPECT_FALSE(b->Views()[2]->GetGameObject()->ActiveSelf());
}

// The legacy save migration's row is listed while the service is enabled, but only a player of the
// China region sees it.
TEST_F(AccountPanelTest, TheLegacyMigrationRowShowsOnlyInTheChinaRegion) {
    const struct {
        bool inChina;
        bool shown;
    } cases[] = {{false, false}, {true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inChina ? "cn" : "international");
        // The probe is replaced before Initialize, so the case decides the region and not the
        // machine's network. GetResult waits for the answer, which has to be in place before the
        // page is built.
        Region::LocaleManager::SetProbeForTesting([inChina = c.inChina]() -> Engine::Task<bool> { co_return inChina; });
        Region::LocaleManager::Initialize().GetResult();
        Integration::Cirrova::ResetForTesting();
        UseService("");
        auto* b = OpenUserPage();
        ASSERT_NE(b, nullptr);
        // Found by name, since its position in the list is not what is tested. The row must exist
        // in both cases; only whether it is active differs.
        SettingElementView* row = nullptr;
        for (auto* view : b->Views())
            if (view->GetGameObject()->Name() == "TapTapArchive") row = view;
        ASSERT_NE(row, nullptr) << "listed while the service is enabled";
        Frames(2);
        EXPECT_EQ(row->GetGameObject()->ActiveSelf(), c.shown);
        if (auto* root = row->GetGameObject()->GetTransform()->Root()->GetGameObject()) Engine::Object::Destroy(root);
        SettingsBoostrapper::Instance = nullptr;
        Frames(2);
    }
    // The replaced probe is static state, so it is removed before other tests run.
    Region::LocaleManager::ResetForTesting();
}

// Upload with no cloud save: no chooser, the save and its description go up, the sync marks are
// stored only after the service confirmed it, and the save line shows the new time. Download
// without a cloud save says so and moves nothing.
TEST_F(AccountPanelTest, UploadWithoutACloudSaveAndDownloadWithNone) {
    Profile("Runner", "public");
    UseService("tok-1");
    PlayerFile::PlayerFile::Initialize();
    auto* b = OpenUserPage();
    ASSERT_NE(b, nullptr);
    auto* panel = dynamic_cast<SettingUserControl*>(b->Views()[0]);
    ASSERT_NE(panel, nullptr);
    // Waits until the refused save description has been understood as an empty cloud save; both
    // the upload and the download below branch on that.
    ASSERT_TRUE(RunUntil([&] { return panel->Avaliable() && panel->IsCloudSaveEmpty(); }));

    panel->DownloadSave();
    Frames(2);
    EXPECT_EQ(Topmost(), "Download save / No cloud save yet.");
    UI::MessageBox::Topmost()->Cancel();
    Frames(2);

    // Both answers are scripted before the upload starts: one accepts the save, the other is what
    // the panel reads when it refreshes the save's description afterwards.
    service.Ok("POST", "/api/v1/game/save", nullptr);
    service.Ok("GET", "/api/v1/game/save/info", {{"meta", "{}"}, {"updated_at", "2026-03-04T05:06:07+00:00"}});
    // No hash is stored yet, so the equality checked after the upload can only come from the
    // upload itself.
    EXPECT_FALSE(Storage::StorageItems::LastResolvedCloudSaveHash().has_value());
    panel->UploadSave();
    ASSERT_TRUE(RunUntil([] { return UI::MessageBox::Topmost() != nullptr; }));
    EXPECT_EQ(Topmost(), "Upload save / Save uploaded.");
    // The description travels as a multipart part holding JSON text; its hash must be the very one
    // stored locally as the last resolved save.
    const nlohmann::json meta = nlohmann::json::parse(service.LastPart("/api/v1/game/save", "meta"));
    EXPECT_TRUE(meta.at("installation_id").is_null());
    EXPECT_EQ(meta.at("hash").get<std::string>().size(), 40u);
    EXPECT_EQ(Storage::StorageItems::LastResolvedCloudSaveHash(), meta.at("hash").get<std::string>());
    EXPECT_FALSE(service.LastPart("/api/v1/game/save", "file").empty());
    UI::MessageBox::Topmost()->Cancel();
    ASSERT_TRUE(RunUntil([&] { return panel->Avaliable() && panel->SaveInfo().has_value(); }));
    // rfind with position 0 tests for a prefix. The prefix ends at the day's first digit because
    // the line may show local time: 05:06 UTC on the 4th is still the 3rd in zones far enough
    // west.
    EXPECT_EQ(panel->SaveSyncTime->Text().rfind("Last synced 2026-03-0", 0), 0u) << panel->SaveSyncTime->Text();

    // A cloud save now exists: download opens the chooser; the cloud save, written by a newer
    // version (8), is refused and the local save stays.
    const std::string localNickname = PlayerFile::PlayerFile::Instance()->Nickname;
    // Remembered before the download, to show afterwards that the failure changed nothing. The
    // number below is 2026-03-04T05:06:07 UTC in Unix seconds, so the service's time was stored
    // and not the local clock's.
    const auto syncedAt = Storage::StorageItems::LastSaveSyncTime();
    EXPECT_EQ(syncedAt.ToUnixTimeSeconds(), 1772600767) << "the upload's time was recorded";
    // A download takes two steps: this answer only names an address, and the save itself is then
    // fetched from there, so both have to be served.
    service.Ok("GET", "/api/v1/game/save", {{"file_url", service.Origin() + "/files/save.json"}});
    service.ServeFile("/files/save.json", R"({"SaveVersionCode": 8, "Nickname": "From the future"})");
    panel->DownloadSave();
    // The chooser opens some frames later and then prepares its content, so the wait covers both;
    // choosing before it is prepared would be too early.
    Ranking::PlayerFileChoiceUI* chooser = nullptr;
    ASSERT_TRUE(RunUntil([&] {
        for (auto* found : Engine::FindObjectsOfType<Ranking::PlayerFileChoiceUI>()) chooser = found;
        return chooser != nullptr && chooser->Prepared();
    })) << "no save chooser";
    // Picks the cloud save, the one that cannot be loaded; confirming the local one would not lead
    // to the refusal tested here.
    chooser->SwitchToRemote();
    Frames(30);
    chooser->ConfirmChoice();
    ASSERT_TRUE(RunUntil([] { return UI::MessageBox::Topmost() != nullptr; }));
    // The expected text is built from the same translation keys, with the reason placed inside the
    // general failure message, so a reworded text does not break the test.
    EXPECT_EQ(Topmost(), "Download save / " + Translation::Lang::Get("web.save.download.failed",
                                                                     {{"error", Translation::Lang::Get("online.obsolete_version.title")}}));
    EXPECT_EQ(PlayerFile::PlayerFile::Instance()->Nickname, localNickname);
    EXPECT_EQ(Storage::StorageItems::LastSaveSyncTime(), syncedAt) << "a failed download records no sync";
    UI::MessageBox::Topmost()->Cancel();
    // Lets the panel finish its work before TearDown removes the player file and the client.
    ASSERT_TRUE(RunUntil([&] { return panel->Avaliable(); }));
}

TEST(CirrovaSettingHandleTest, EchoesSendNothingAndAFailureLeavesTheCacheAlone) {
    CirrovaSettingHandle<bool> handle;
    // Starts as true on purpose: TryGetValue returns false here but still writes the default, and
    // a value left untouched would be caught.
    bool value = true;
    EXPECT_FALSE(handle.TryGetValue(value));
    EXPECT_FALSE(value) << "the type's default before the first value";
    // No operation: logged, nothing else.
    handle.SetValue(true);
    // The cache must stay true although false was asked for, since the echo check further down
    // depends on it.
    handle.SetValueByControl(std::any(false)).GetResult();
    int calls = 0;
    std::optional<bool> seenInCallback;
    // The co_return is never reached, but it makes the lambda a coroutine, so the exception is
    // raised inside the task, as with a refused request.
    handle.SetOnUserOperation([&](bool) -> Engine::Task<> {
        ++calls;
        throw std::runtime_error("refused");
        co_return;
    });
    // cached begins as the opposite of the new value. If the callback ran before the cache was
    // updated, it would record true for the change to false below.
    handle.SetOnUpdateCallback([&](bool v) {
        bool cached = !v;
        handle.TryGetValue(cached);
        seenInCallback = cached;
    });
    // The cache already holds true, so this is what a control reports after being set by code, and
    // the operation must not run.
    handle.SetValueByControl(std::any(true)).GetResult();
    EXPECT_EQ(calls, 0) << "the cached value echoed";
    // Differs from the cached true, so the operation runs once and throws. GetResult must not pass
    // the exception on, and the cache stays true.
    handle.SetValueByControl(std::any(false)).GetResult();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(handle.TryGetValue(value) && value) << "a failure leaves the cache as it was";
    // The any holds a string where a bool is expected; the handle has to ignore it without
    // throwing.
    handle.SetValueByControl(std::any(std::string("no"))).GetResult();
    EXPECT_EQ(calls, 1) << "a value of another type makes no call";
    handle.SetValue(false);
    EXPECT_EQ(seenInCallback, false) << "the cache is updated before the callback";
}

TEST(SettingUserControlTest, PageAddressesJoinWithOneSlash) {
    // Slashes at the end of the base and the start of the path collapse into one, however many the
    // base has. A path that is already a full address is returned unchanged, its own final slash
    // included, and an empty base or path gives an empty result.
    const struct {
        const char* base;
        const char* path;
        const char* url;
    } cases[] = {
        {"https://site.test/", "/account/security", "https://site.test/account/security"},
        {"https://site.test///", "account", "https://site.test/account"},
        {"https://site.test", "https://other.test/delete", "https://other.test/delete"},
        {"http://site.test", "http://x.test/", "http://x.test/"},
        {"", "account", ""},
        {"https://site.test", "", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(SettingUserControl::GeneratePageUrl(c.base, c.path), c.url) << c.base << " + " << c.path;
}

// Sets up only what the dialog needs, its template and a clipboard in memory; there is no service,
// as the tests publish the sign-in outcomes themselves.
class DeviceCodeDialogTest : public SettingsTest::SettingsFixture {
protected:
    void SetUp() override {
        SettingsFixture::SetUp();
        DeviceCodeInfoUI::RegisterTemplate();
        Quenta::UIManager::Setup({Quenta::UI::FromResources(DeviceCodeInfoUI::TemplatePath)});
        Engine::Platform::SetClipboardBackend(clipboard);
    }
    void TearDown() override {
        // Takes the test's clipboard out of the static platform state, so no later test writes to
        // it.
        Engine::Platform::SetClipboardBackend(nullptr);
        Quenta::UIManager::Reset();
        SettingsFixture::TearDown();
    }
    // Null when no dialog is in the scene, which is how the test sees that it has closed.
    static DeviceCodeInfoUI* Current() {
        for (auto* found : Engine::FindObjectsOfType<DeviceCodeInfoUI>()) return found;
        return nullptr;
    }
    // Shared, because the platform layer is given the same object that the test reads from.
    std::shared_ptr<MemoryClipboard> clipboard = std::make_shared<MemoryClipboard>();
};

TEST_F(DeviceCodeDialogTest, QrTextureCopyFeedbackAndClosingOnItsOwnOutcome) {
    // Two codes with different uses: the user code is shown and copied, while the device code ties
    // a published outcome to this dialog.
    Integration::Oidc::DeviceAuthorizationResponse response;
    response.DeviceCode = "device-1";
    response.UserCode = "WDJB-MJHT";
    response.VerificationUri = "http://127.0.0.1:9/device";
    response.VerificationUriComplete = "http://127.0.0.1:9/device?user_code=WDJB-MJHT";
    response.ExpiresIn = 600;
    // An outcome published before the dialog opens reaches nothing.
    Quenta::EventBus::Instance().Publish(Integration::Oidc::DeviceCodeLoginArgs("success", "device-1"));
    DeviceCodeInfoUI::Open(response);
    Frames(2);
    DeviceCodeInfoUI* dialog = Current();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->UserCodeDisplay->Text(), "WDJB-MJHT");
    // The test encodes the same address at the same correction level, so the expected size follows
    // from the address and is not fixed here.
    const auto expected = Engine::QrCode::Encode(*response.VerificationUriComplete, Engine::QrErrorCorrection::Q);
    ASSERT_NE(dialog->QrTexture(), nullptr);
    // Each module of the code is 20 pixels wide, so a Size() of 33 gives 660. Point filtering and
    // clamping keep the edges of the modules sharp when the texture is scaled.
    EXPECT_EQ(dialog->QrTexture()->Width(), expected.Size() * 20);
    EXPECT_EQ(dialog->QrTexture()->GetFilterMode(), Engine::FilterMode::Point);
    EXPECT_EQ(dialog->QrTexture()->WrapMode(), Engine::TextureWrapMode::Clamp);

    // Copy: the code on the clipboard, "✔️" for 2 s after the last press.
    dialog->OnCopyClick();
    EXPECT_EQ(clipboard->text, "WDJB-MJHT");
    EXPECT_EQ(dialog->CopyBtnText->Text(), "\u2714\uFE0F");
    Frames(60);
    dialog->OnCopyClick();
    // This is 150 frames after the first press but only 90 after the second. The mark is gone 130
    // frames after the second, so it could not still be here had the first press's time kept
    // running.
    Frames(90);
    EXPECT_EQ(dialog->CopyBtnText->Text(), "\u2714\uFE0F") << "the second press starts the 2 s again";
    Frames(40);
    EXPECT_EQ(dialog->CopyBtnText->Text(), "Copy");

    // Another sign-in's outcome leaves it open; its own closes it.
    Quenta::EventBus::Instance().Publish(Integration::Oidc::DeviceCodeLoginArgs("denied", "device-2"));
    // Enough frames for a dialog that wrongly reacted to have gone; comparing the pointer also
    // rules out that it was closed and opened anew.
    Frames(30);
    EXPECT_EQ(Current(), dialog);
    // The outcome is not a success, yet the dialog closes: what counts is that the device code is
    // its own.
    Quenta::EventBus::Instance().Publish(Integration::Oidc::DeviceCodeLoginArgs("expired", "device-1"));
    Frames(30);
    EXPECT_EQ(Current(), nullptr);
}

} // namespace
