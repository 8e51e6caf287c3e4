// The sign-in dialog headless: the system-browser path through xdg-open, the paste field, closing
// once, the embedded view's top margin, which page messages count as links and how every callback
// is logged with its credentials redacted, and the packaged pages copied to the cache.
#include "WebviewSupport.h"

#include "engine/core/Templates.h"
#include "engine/ui/Button.h"

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

using UI::EmbeddedWebview;
using UI::UniversalWebviewUI;

// These tests drive the dialog and the static functions of the embedded view directly, without a
// page being shown. The base fixture gathers what reaches the deep-link intake in links and what
// is logged in log, and most checks read those two. The enabled source, the game host and the
// templates are static state, so a test sets them before use.
class Webview : public WebviewTesting::WebviewFixture {};

TEST_F(Webview, WithoutTheEmbeddedViewTheSignInOpensInTheSystemBrowser) {
    // A stand-in xdg-open on PATH writes the URL it was given.
    const auto bin = home_.Path() / "bin";
    std::filesystem::create_directories(bin);
    const auto opened = home_.Path() / "opened.txt";
    // The script prints with '%s' and no newline, so the file can be compared with the URL byte
    // for byte. The quotes around $1 keep the URL in one piece.
    TestSupport::WriteFile(bin / "xdg-open", "#!/bin/sh\nprintf '%s' \"$1\" > '" + opened.string() + "'\n");
    // A newly written file is not executable by default, and without the execute bit the script
    // could not be run from PATH.
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    // The value is copied into a string because setenv may invalidate the pointer that getenv
    // returned. The script's folder then goes in front, so it is found before an installed
    // xdg-open.
    const std::string path = std::getenv("PATH");
    ::setenv("PATH", (bin.string() + ":" + path).c_str(), 1);
    // Answering false forces the browser path even on a machine where the embedded view would
    // work.
    UniversalWebviewUI::SetWebviewEnabledSource([] { return false; });
    auto* dialog = Dialog("https://account.test.invalid/authorize?client_id=orvane&state=s1");
    dialog->GetGameObject()->SetActive(true);
    Engine::Application::RunFrames(1);
    // The script is a process of its own and does not follow the engine's virtual clock, so this
    // waits in real time, at most 200 × 10 ms = 2 s.
    for (int i = 0; i < 200 && !std::filesystem::exists(opened); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ::setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(TestSupport::ReadFile(opened), dialog->Url);
    EXPECT_TRUE(dialog->PCScreen->ActiveSelf());
    EXPECT_FALSE(dialog->WebViewScreen->ActiveSelf());
    EXPECT_EQ(dialog->embaddedWebview, nullptr);
    EXPECT_EQ(UniversalWebviewUI::Instance(), dialog);
}

TEST_F(Webview, ThePastedLinkGoesToTheDeepLinkIntakeAndTheDialogClosesOnce) {
    UniversalWebviewUI::SetWebviewEnabledSource([] { return false; });
    struct Case {
        std::string pasted;
        std::vector<std::string> links;
    };
    const std::string link =
        "orvane://settings/login/callback?type=OIDCPKCEAuthorizationCallback&code=c&state=s";
    // An empty field must send nothing and a pasted link must arrive unchanged, exactly once; the
    // dialog closes in both cases.
    for (const auto& [pasted, expected] : {Case{"", {}}, Case{link, {link}}}) {
        links.clear();
        auto* dialog = Dialog("about:blank");
        int closes = 0;
        dialog->OnClose.Subscribe([&] { ++closes; });
        dialog->PasteField->SetText(pasted);
        dialog->HandleOK();
        // HandleOK has already closed the dialog, so this second close must not raise OnClose
        // again: closes stays at 1.
        dialog->HandleClose();
        EXPECT_EQ(links, expected) << pasted;
        EXPECT_EQ(closes, 1);
        EXPECT_TRUE(dialog->IsClosed());
        // The object is gone only after this frame. Until then IsClosed can still be read;
        // afterwards the dialog pointer must not be used.
        Engine::Application::RunFrames(1);
        EXPECT_EQ(Engine::GameObject::Find("UniversalWebviewUI"), nullptr);
    }
}

TEST_F(Webview, TheTemplatesButtonsConfirmAndClose) {
    // The template has to be registered before Instantiate can find it by its path;
    // Templates::Clear at the end removes it again.
    UI::RegisterWebviewTemplate();
    UniversalWebviewUI::SetWebviewEnabledSource([] { return false; });
    auto* root = Engine::Templates::Instantiate(UniversalWebviewUI::TemplatePath);
    auto* dialog = root->GetComponent<UniversalWebviewUI>();
    ASSERT_NE(dialog, nullptr);
    // The other tests fill these references by hand through Dialog, so only this one shows that
    // the template connects them.
    ASSERT_NE(dialog->PasteField, nullptr);
    ASSERT_NE(dialog->WebViewScreen, nullptr);
    int closes = 0;
    dialog->OnClose.Subscribe([&] { ++closes; });
    dialog->PasteField->SetText("orvane://garden");
    Engine::Button* confirm = nullptr;
    for (auto* button : root->GetComponentsInChildren<Engine::Button>(true))
        if (button->GetGameObject()->Name() == "Confirm")
            confirm = button;
    // The button is found by its object name, so renaming it in the template leaves confirm null
    // and stops the test here, before the click.
    ASSERT_NE(confirm, nullptr);
    confirm->Click();
    EXPECT_EQ(links, (std::vector<std::string>{"orvane://garden"}));
    EXPECT_EQ(closes, 1);
    Engine::Application::RunFrames(1);
    Engine::Templates::Clear();
}

TEST_F(Webview, TheEmbeddedViewLeavesATopMarginOfAboutASixthOfTheScreen) {
    // Both values are 0.1575 of the screen height in whole pixels: 1080 × 0.1575 = 170.1 gives
    // 170, and 2400 × 0.1575 gives 378.
    EXPECT_EQ(UniversalWebviewUI::TopMargin(1080), 170);
    EXPECT_EQ(UniversalWebviewUI::TopMargin(2400), 378);
}

TEST_F(Webview, OnlyLinksOfTheGameAreActedOnAndEveryMessageIsLoggedRedacted) {
    // The host is static and is emptied again at the end, so that later tests do not inherit it.
    EmbeddedWebview::SetGameWebHost("play.orvane.test");
    struct Case {
        std::string message;
        bool link;
    };
    // The game's scheme counts in either letter case and without the slashes. A web address counts
    // only with https and exactly the game's host: a longer host that merely begins with it is no
    // link, nor is the same host over http.
    for (const auto& [message, link] :
         {Case{"orvane://settings/login/callback?code=abc&state=xyz", true},
          Case{"ORVANE:settings/login/callback?code=abc", true},
          Case{"https://play.orvane.test/garden", true},
          Case{"https://play.orvane.test.evil.example/garden?code=abc", false},
          Case{"http://play.orvane.test/garden", false}, Case{"{\"access_token\": \"abc\"}", false}}) {
        links.clear();
        log.clear();
        EmbeddedWebview::CallFromJS(message);
        EXPECT_EQ(links.size(), link ? 1u : 0u) << message;
        EXPECT_NE(log.find("EmbeddedWebview:CallFromJS["), std::string::npos);
        // The value abc also stands in the refused web address and in the JSON text, so redaction
        // must not depend on a message being accepted as a link or on its having a query.
        EXPECT_EQ(log.find("abc"), std::string::npos) << "no credential in the log: " << log;
    }
    // Only the value is replaced, while the parameter's name stays readable. LogLine adds the
    // closing bracket, as the prefix brings just the opening one.
    EXPECT_EQ(EmbeddedWebview::LogLine("EmbeddedWebview:CallOnLoaded[", "file:///x?state=q"),
              "EmbeddedWebview:CallOnLoaded[file:///x?state=[REDACTED]]");
    EmbeddedWebview::SetGameWebHost("");
}

TEST_F(Webview, PackagedPagesAreCopiedToTheCacheAndPathsOutsideThemAreRefused) {
    const std::string url = EmbeddedWebview::PreparePackagedPage("Pages/SignIn.html");
    const auto cache = home_.Path() / "cache" / "orvane" / "Pages";
    EXPECT_EQ(url, "file://" + (cache / "SignIn.html").string());
    // Only the HTML page was asked for, yet its script and picture must be copied beside it with
    // the same content.
    for (const char* file : {"SignIn.html", "SignIn.js", "SignIn.jpg"})
        EXPECT_EQ(
            TestSupport::ReadFile(cache / file),
            TestSupport::ReadFile(std::string(ORVANE_TEST_SOURCE_DIR) + "/fixtures/webview/Pages/" + file))
            << file;
    // The first two end in .html but lead out of the packaged pages, by a parent step and by an
    // absolute path; the third stays in the folder but has another ending. Each yields the blank
    // page rather than an error.
    for (const char* bad : {"../outside.html", "/etc/passwd.html", "Pages/SignIn.txt"})
        EXPECT_EQ(EmbeddedWebview::PreparePackagedPage(bad), "about:blank") << bad;
}

} // namespace
