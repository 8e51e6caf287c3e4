// The embedded WebKitGTK view in its own window: a packaged page whose script posts a sign-in link
// that arrives as the page callback and goes to the deep-link intake, with the sign-in code kept
// out of the log; and a web URL with spaces loaded with "%20" (the port has no server, so nothing is
// fetched). Skipped without a display or WebKitGTK.
#include "WebviewSupport.h"

#include <chrono>
#include <thread>

// Under LeakSanitizer: allocation stacks unwound in full, since WebKitGTK and its libraries are built
// without frame pointers and the fast unwinder stops at their first frame. The suppressions of their
// process-wide caches (tests/sanitizers/lsan.supp) name functions deep in those stacks. Unused
// without the sanitizer.
extern "C" const char* __lsan_default_options() {
    return "fast_unwind_on_malloc=0";
}

namespace {

class EmbeddedWebview : public WebviewTesting::WebviewFixture {
protected:
    void SetUp() override {
        WebviewFixture::SetUp();
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display || !UI::PlatformWebView::Available() || !UI::PlatformWebView::Create())
            GTEST_SKIP() << "no display or no WebKitGTK here; run under xvfb-run";
        UI::UniversalWebviewUI::SetWebviewEnabledSource([] { return true; });
    }
    // How long a page may take at most: WebKit starts a web process and a network process of its
    // own, which a machine busy with the whole suite (or the sanitizer build, every allocation
    // unwound in full) can keep waiting for many seconds. A run that works returns at once.
    static constexpr double PageDeadlineSeconds = 120;
    // Frames with real time between them until done, at most seconds.
    static bool RunUntil(const std::function<bool()>& done, double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            Engine::Application::RunFrames(1);
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
};

TEST_F(EmbeddedWebview, APackagedPagesScriptMessageArrivesAsACallbackAndADeepLink) {
    auto* dialog = Dialog("Pages/SignIn.html");
    dialog->GetGameObject()->SetActive(true);
    Engine::Application::RunFrames(1);
    ASSERT_NE(dialog->embaddedWebview, nullptr);
    EXPECT_FALSE(dialog->PCScreen->ActiveSelf());
    EXPECT_TRUE(dialog->WebViewScreen->ActiveSelf());
    EXPECT_EQ(dialog->embaddedWebview->MarginTop, 170);
    // The page's load event posts the link; the view's own load-finished report may come after it.
    ASSERT_TRUE(RunUntil(
        [&] {
            return !links.empty() && log.find("EmbeddedWebview:CallOnLoaded[file://") != std::string::npos;
        },
        PageDeadlineSeconds))
        << log;
    EXPECT_EQ(
        links,
        (std::vector<std::string>{
            "orvane://settings/login/callback?type=OIDCPKCEAuthorizationCallback&code=abc123&state=xyz789"}));
    EXPECT_NE(log.find("EmbeddedWebview:CallFromJS[hello from the page, code=[REDACTED]]"), std::string::npos)
        << log;
    EXPECT_NE(log.find("EmbeddedWebview:CallFromJS[orvane://settings/login/"
                       "callback?type=OIDCPKCEAuthorizationCallback&code=[REDACTED]&state=[REDACTED]]"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("abc123"), std::string::npos);
    EXPECT_NE(log.find("EmbeddedWebview:CallOnLoaded[file://"), std::string::npos) << log;
    dialog->HandleClose();
    Engine::Application::RunFrames(2);
}

TEST_F(EmbeddedWebview, AWebUrlIsLoadedWithItsSpacesEscaped) {
    auto* dialog = Dialog("http://127.0.0.1:9/sign in here");
    dialog->GetGameObject()->SetActive(true);
    ASSERT_TRUE(RunUntil([&] { return log.find("EmbeddedWebview:CallOnStarted[") != std::string::npos; },
                         PageDeadlineSeconds))
        << log;
    EXPECT_NE(log.find("EmbeddedWebview:CallOnStarted[http://127.0.0.1:9/sign%20in%20here]"),
              std::string::npos)
        << log;
    dialog->HandleClose();
    Engine::Application::RunFrames(2);
}

} // namespace
