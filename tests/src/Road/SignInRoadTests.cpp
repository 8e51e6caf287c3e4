// The sign-in road: the built orvane program on its own X server, with config.toml pointing at the
// real test OpenID provider and at our double of the online service, both on 127.0.0.1. The player
// opens Settings → User, asks for a device code (the dialog's QR code is read back with zbarimg),
// signs in through the browser (the provider's pages are followed by the test as the system
// browser would, from the address the game handed to xdg-open, and the completion page's post
// reaches the game's loopback server), sees the account on the panel and signs out.
#include "tests/support/CirrovaDouble.h"
#include "tests/support/OpenIdProvider.h"
#include "tests/support/PlayerRoad.h"
#include "tests/support/RoadScreens.h"

#include <X11/keysym.h>
#include <curl/curl.h>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace {

using namespace TestSupport::RoadScreens;

using namespace std::chrono_literals;
using TestSupport::Area;
using TestSupport::PlayerRoad;
using TestSupport::Rgb;
using TestSupport::Shot;
using Clock = std::chrono::steady_clock;

constexpr int TabX = 127;
constexpr int TabY(int index) { return 111 + 56 * index; }
constexpr Area Tab(int index) { return {40, TabY(index) - 14, 170, 28}; }
// The account panel is the user page's first row; its buttons in screen pixels.
constexpr int BrowserSignInX = 540, SignInY = 210;
constexpr int DeviceSignInX = 833;
constexpr int SignOutX = 1095, SignOutY = 140;
// The device-code dialog: its white QR field on the left, its close button at the top right.
constexpr Area SignOutButton{960, 112, 250, 32};
constexpr Area DeviceSignInButton{660, 183, 250, 32};
// The account's ID line ("ID: Z42") and the name field.
constexpr Area IdLine{348, 158, 120, 24};
bool SignedInShown(const Shot& s) {
    return s.ShareNear(SignOutButton, ButtonFace, 16) > 0.6 && s.ShareBrighterThan(IdLine, 180) > 0.05 &&
           s.ShareNear(DeviceSignInButton, ButtonFace, 16) < 0.2;
}
bool SignedOutShown(const Shot& s) {
    return s.ShareNear(DeviceSignInButton, ButtonFace, 16) > 0.6 && s.ShareNear(SignOutButton, ButtonFace, 16) < 0.2;
}
constexpr Area QrField{187, 60, 600, 600};
constexpr int DeviceCloseX = 1120, DeviceCloseY = 80;

bool TabSelected(const Shot& s, int index) { return s.ShareNear(Tab(index), SelectedTab, 20) > 0.7; }
bool QrShown(const Shot& s) { return s.ShareBrighterThan(QrField, 235) > 0.35 && s.Share(QrField, [](Rgb c) { return c.Brightness() < 30; }) > 0.2; }

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string PercentDecode(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            out.push_back(static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16)));
            i += 2;
        } else {
            out.push_back(text[i] == '+' ? ' ' : text[i]);
        }
    }
    return out;
}

std::string QueryValue(const std::string& url, const std::string& name) {
    const auto q = url.find('?');
    if (q == std::string::npos) return {};
    std::size_t at = q + 1;
    while (at < url.size()) {
        const auto end = std::min(url.find('&', at), url.size());
        const std::string pair = url.substr(at, end - at);
        const auto eq = pair.find('=');
        if (pair.substr(0, eq) == name) return PercentDecode(eq == std::string::npos ? "" : pair.substr(eq + 1));
        at = end + 1;
    }
    return {};
}

// The completion page's part: posts the code and state to the game's loopback server.
long PostCallback(int port, const std::string& origin, const std::string& code, const std::string& state) {
    CURL* curl = curl_easy_init();
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/";
    const std::string body = nlohmann::json{{"type", "OIDCPKCEAuthorizationCallback"}, {"code", code}, {"state", state}}.dump();
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    headers = curl_slist_append(headers, ("Origin: " + origin).c_str());
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, +[](char*, size_t, size_t n, void*) { return n; });
    long status = 0;
    if (curl_easy_perform(curl) == CURLE_OK) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return status;
}

std::string HiddenInput(const std::string& html, const std::string& name) {
    const std::string marker = "name=\"" + name + "\" value=\"";
    const auto at = html.find(marker);
    if (at == std::string::npos) return {};
    const auto start = at + marker.size();
    return html.substr(start, html.find('"', start) - start);
}

// zbarimg's reading of a picture ("" when it finds no code).
std::string DecodeQr(const std::filesystem::path& png) {
    const std::string command = "zbarimg --quiet --raw '" + png.string() + "' 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    if (!pipe) return {};
    std::string out;
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe.get())) out += buffer.data();
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

class SignInRoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        road = std::make_unique<PlayerRoad>("SignIn");
        if (!road->Ready()) GTEST_SKIP() << road->SkipReason();
        if (!std::filesystem::exists(TestSupport::OpenIdProviderModules() / "oidc-provider"))
            GTEST_SKIP() << "the test OpenID provider is not installed (scripts/install-deps.sh)";
        double_ = std::make_unique<TestSupport::CirrovaDouble>();
        TestSupport::OpenIdProviderOptions options;
        options.RedirectUris = {double_->Origin() + "/login/complete/orvane"};
        provider_ = std::make_unique<TestSupport::OpenIdProvider>(options);
        ScriptService();
        WriteConfig();
        InstallBrowser();
    }
    void TearDown() override {
        if (road && HasFailure()) {
            road->Screenshot("at-failure");
            const std::string all = ReadAll(road->ShotFolder() / "game-1.log");
            std::cerr << "---- game log (last lines)\n" << all.substr(all.size() > 6000 ? all.size() - 6000 : 0) << "\n";
        }
        road.reset();
        provider_.reset();
        double_.reset();
    }

    // The account's answers and the start-up's catalogues; everything else the game asks for is
    // refused as unknown.
    void ScriptService() {
        using TestSupport::DoubleAnswer;
        double_->Script("GET", "/api/v1/user",
                        DoubleAnswer::Ok({{"uid", "42"}, {"zone", "Z"}, {"nickname", "Road Runner"},
                                          {"username", "testplayer"}, {"replay_visibility", "public"}}));
        double_->Script("GET", "/api/v1/game/save/info", DoubleAnswer::Error(400, "GameSaveEmptyError", "no save"));
        double_->Script("GET", "/api/v1/game/garden/", DoubleAnswer::Ok({{"uid", "42"}, {"level", 3}, {"water", 10},
                                                                       {"water_limit", 100}}));
        // The item and plant catalogues the start-up reads (an empty garden).
        double_->Script("GET", "/api/v1/game/garden/list", DoubleAnswer::Ok({{"list", nlohmann::json::object()}}));
        double_->Fallback([](const TestSupport::DoubleRequest&) {
            return DoubleAnswer::Error(404, "NotFound", "not scripted");
        });
    }
    void WriteConfig() {
        std::filesystem::create_directories(road->ConfigFile().parent_path());
        std::ofstream(road->ConfigFile()) << "[NetworkSetting.Cirrova]\nEnabled = true\nLoopbackOverride = \""
                                          << double_->Origin() << "\"\nOidcIssuer = \"" << provider_->Issuer()
                                          << "\"\n";
    }
    // The system browser: an xdg-open on the game's PATH that writes the address it was given.
    void InstallBrowser() {
        const auto bin = road->Home() / "bin";
        std::filesystem::create_directories(bin);
        opened_ = road->Home() / "opened-url.txt";
        std::ofstream(bin / "xdg-open") << "#!/bin/sh\nprintf '%s' \"$1\" > '" << opened_.string() << "'\n";
        std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
        road->SetEnv("PATH", bin.string() + ":" + std::getenv("PATH"));
    }

    void TapThroughTitle(const std::string& nextScene) {
        ASSERT_TRUE(road->WaitForScreen("title", TitleShown, 30s)) << "the title screen was not seen";
        const std::string loaded = "Scene " + nextScene + " loaded";
        const auto deadline = Clock::now() + 30s;
        bool reached = false;
        while (!reached && Clock::now() < deadline) {
            road->Click(TitleTapX, TitleTapY);
            reached = road->Game().WaitForLog(loaded, 1500ms);
        }
        ASSERT_TRUE(reached) << "taps on the title never led to " << nextScene;
    }
    bool OpenTab(int index, const std::string& shot) {
        const auto deadline = Clock::now() + 12s;
        while (Clock::now() < deadline) {
            road->Click(TabX, TabY(index));
            if (road->WaitForScreen(shot, [index](const Shot& s) { return SettingsShown(s) && TabSelected(s, index); }, 1500ms)) {
                std::this_thread::sleep_for(700ms);
                return true;
            }
        }
        return false;
    }

    // Asks for a device code; the verification address zbarimg reads from the dialog's QR code.
    std::string ScanDeviceCode(const std::string& shot) {
        road->Click(DeviceSignInX, SignInY);
        EXPECT_TRUE(road->WaitForScreen(shot, QrShown, 15s)) << "no device-code dialog";
        std::this_thread::sleep_for(500ms);
        road->Screenshot(shot + "-shown");
        std::optional<std::filesystem::path> png;
        for (const auto& entry : std::filesystem::directory_iterator(road->ShotFolder()))
            if (entry.path().filename().string().find(shot + "-shown") != std::string::npos) png = entry.path();
        EXPECT_TRUE(png.has_value());
        const std::string scanned = png ? DecodeQr(*png) : "";
        EXPECT_EQ(scanned.rfind(provider_->Issuer() + "/device?user_code=", 0), 0u) << scanned;
        return scanned;
    }
    // The phone's browser on the scanned address confirms the code (the provider refuses it when
    // asked to beforehand); the last page.
    std::string Answer(TestSupport::OidcBrowser& phone, const std::string& scanned) {
        const TestSupport::OidcBrowser::Answer confirm = phone.Request(scanned);
        const std::string form = "xsrf=" + HiddenInput(confirm.Body, "xsrf") + "&user_code=" +
                                 QueryValue(scanned, "user_code") + "&confirm=yes";
        return phone.FollowUntil(provider_->Issuer() + "/device", "(never)", &form);
    }
    // Signs out through the panel's button and the yes/no box.
    void SignOut(const std::string& shot) {
        road->Click(SignOutX, SignOutY);
        Shot box;
        ASSERT_TRUE(road->WaitForScreen(shot + "-box", [](const Shot& s) { return TestSupport::FindBoxButton(s).has_value(); }, 10s, &box));
        const Area yes = *TestSupport::FindBoxButton(box);
        road->Click(yes.X + yes.W / 2, yes.Y + yes.H / 2);
        ASSERT_TRUE(road->Game().WaitForLog("[Cirrova] Signed out.", 10s)) << "no sign-out";
        ASSERT_TRUE(road->WaitForScreen(shot, SignedOutShown, 10s)) << "the panel still shows the account";
    }

    std::unique_ptr<PlayerRoad> road;
    std::unique_ptr<TestSupport::CirrovaDouble> double_;
    std::unique_ptr<TestSupport::OpenIdProvider> provider_;
    std::filesystem::path opened_;
};

// Settings → User: a device code refused on the phone, one approved there (its QR read off the
// screen), sign-out; then the browser sign-in through the loopback server, and a play of the
// signed-in player, which posts the device record first.
TEST_F(SignInRoadTest, DeviceCodeThenBrowserSignInShowsTheAccountAndSignsOut) {
    road->Start();
    ASSERT_TRUE(road->WaitForWindow(30s)) << "no game window";
    road->FocusGame();
    ASSERT_TRUE(road->Game().WaitForLog("Boot tasks finished", 60s));
    ASSERT_NO_FATAL_FAILURE(TapThroughTitle("Settings"));
    // Tabs: Play, Offset, Audio, Graphics, User.
    ASSERT_TRUE(OpenTab(4, "user")) << "no user page";
    ASSERT_TRUE(road->WaitForScreen("panel-signed-out", SignedOutShown, 10s)) << "the panel does not offer sign-in";

    // A device code refused on the phone: the dialog closes and the player is told why.
    std::string scanned;
    ASSERT_NO_FATAL_FAILURE(scanned = ScanDeviceCode("device-code-dialog"));
    TestSupport::OidcBrowser refusing;
    const std::string nothing;
    refusing.Request(provider_->DenyNextPath(), &nothing);
    Answer(refusing, scanned);
    ASSERT_TRUE(road->Game().WaitForLog("[OAuth] User denied access.", 20s)) << "the poll did not hear the refusal";
    Shot refused;
    ASSERT_TRUE(road->WaitForScreen("device-code-refused", [](const Shot& s) {
        return !QrShown(s) && TestSupport::FindBoxButton(s).has_value();
    }, 10s, &refused)) << "the dialog stayed open or nothing told the player";
    const Area ok = *TestSupport::FindBoxButton(refused);
    road->Click(ok.X + ok.W / 2, ok.Y + ok.H / 2);
    ASSERT_TRUE(road->WaitForScreen("device-code-refused-closed", SignedOutShown, 10s));

    // A device code whose QR the phone reads off the screen and approves: the game's poll signs
    // the player in and the dialog closes.
    ASSERT_NO_FATAL_FAILURE(scanned = ScanDeviceCode("device-code-dialog-2"));
    TestSupport::OidcBrowser phone;
    EXPECT_NE(Answer(phone, scanned).find("Sign-in Success"), std::string::npos);
    ASSERT_TRUE(road->Game().WaitForLog("[OAuth] Login successful, token received.", 20s)) << "the poll got no token";
    ASSERT_TRUE(road->WaitForScreen("device-signed-in", SignedInShown, 10s)) << "the panel does not show the account";
    EXPECT_FALSE(QrShown(road->Grab())) << "the dialog stayed open";
    ASSERT_NO_FATAL_FAILURE(SignOut("device-signed-out"));

    // The browser sign-in: the game hands the provider's address to the system browser.
    std::filesystem::remove(opened_);
    road->Click(BrowserSignInX, SignInY);
    const auto deadline = Clock::now() + 15s;
    while (!std::filesystem::exists(opened_) && Clock::now() < deadline) std::this_thread::sleep_for(100ms);
    ASSERT_TRUE(std::filesystem::exists(opened_)) << "the game opened no browser";
    const std::string url = ReadAll(opened_);
    ASSERT_EQ(url.rfind(provider_->Issuer() + "/", 0), 0u) << url;
    road->Screenshot("browser-sign-in-waiting");
    TestSupport::OidcBrowser browser;
    const std::string completion = browser.FollowUntil(url, double_->Origin() + "/login/complete/orvane");
    const std::string code = QueryValue(completion, "code"), state = QueryValue(completion, "state");
    ASSERT_FALSE(code.empty()) << completion;
    const int port = std::stoi(state.substr(0, state.find('~')));
    EXPECT_EQ(PostCallback(port, double_->Origin(), code, state), 200);
    ASSERT_TRUE(road->Game().WaitForLog("Browser sign-in completed", 20s)) << "the sign-in did not complete";
    ASSERT_TRUE(road->WaitForScreen("panel-signed-in", SignedInShown, 10s)) << "the panel does not show the account";
    std::this_thread::sleep_for(1000ms);
    road->Screenshot("panel-signed-in-settled");
    EXPECT_FALSE(road->Game().LogHas("The account could not be read")) << "the account's details failed";

    // A play of the signed-in player posts the device record first.
    ASSERT_TRUE(OpenTab(1, "offset")) << "no offset page";
    road->Click(StartTutorialX, StartTutorialY);
    ASSERT_TRUE(road->Game().WaitForLog("Scene PlayScene loaded", 30s)) << "the tutorial did not start";
    bool posted = false;
    for (const auto& request : double_->Requests())
        if (request.Method == "POST" && request.Path == "/api/v1/game/telemetry/device_info")
            posted = request.Body.find("\"LinuxPlayer\"") != std::string::npos;
    EXPECT_TRUE(posted) << "no device record before the play";
    road->Screenshot("signed-in-play");
}

} // namespace
