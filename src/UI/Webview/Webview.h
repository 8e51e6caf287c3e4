// UI::UniversalWebviewUI and UI::EmbeddedWebview: the sign-in dialog, which opens the sign-in URL
// in the system browser (with a field where the player pastes the callback link) or shows it in an
// embedded web view whose page messages go to the deep-link intake; the embedded view can also
// show a page packaged with the game, copied to the cache first.
#pragma once

#include "src/UI/Webview/PlatformWebView.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <functional>
#include <memory>
#include <string>

namespace Engine {
class GameObject;
class InputField;
} // namespace Engine

namespace UI {

// Where links "as if from outside" go: the deep-link service installs its TriggerManually; until
// then links are dropped.
struct DeepLinkIntake {
    static void SetTrigger(std::function<void(const std::string&)> trigger);
    static void TriggerManually(const std::string& link);
};

class EmbeddedWebview : public Engine::Behaviour {
public:
    std::string Url;
    int MarginLeft = 0, MarginTop = 0, MarginRight = 0, MarginBottom = 0;
    PlatformWebView* WebViewObject() const { return view_.get(); }

    // The web host whose https links count as the game's deep links (besides "orvane:" links);
    // none unless set.
    static void SetGameWebHost(std::string host);
    // A page message the sign-in acts on: a link of the game's scheme ("orvane:", "orvane://",
    // "orvane:///", any case) or an https link on the game's web host.
    static bool IsDeepLink(const std::string& message);
    // The log line of a callback: prefix + the message with credentials redacted + "]".
    static std::string LogLine(const std::string& prefix, const std::string& message);
    // Hands a page message on when it is a deep link; logs it (redacted) either way.
    static void CallFromJS(const std::string& message);
    // The URL a packaged page (Url without "http") is loaded from: its ".jpg", ".js" and ".html"
    // files copied from the built-in resources to the same relative path under the cache folder.
    static std::string PreparePackagedPage(const std::string& url);

protected:
    void Start() override;
    void Update() override;

private:
    enum class Phase { Idle, WaitingForInit, Done };
    void Continue();
    std::unique_ptr<PlatformWebView> view_;
    Phase phase_ = Phase::Idle;
};

class UniversalWebviewUI : public Engine::Behaviour {
public:
    // The dialog's template (Engine::Templates; "resources:///UniversalWebviewUI" through the
    // resource manager), registered by RegisterWebviewTemplate.
    static constexpr const char* TemplatePath = "UniversalWebviewUI";
    static UniversalWebviewUI* Instance();
    // Whether the embedded web view is used: the online configuration's login callback mode says
    // so; it installs its answer here (the system browser until then, and always where no
    // embedded view is built).
    static void SetWebviewEnabledSource(std::function<bool()> source);
    static bool WebviewEnabled();
    // 0.1574074 of the screen height (a 32-bit float), rounded half to even.
    static int TopMargin(int screenHeight);

    std::string Url;
    Engine::GameObject* PCScreen = nullptr;
    Engine::GameObject* WebViewScreen = nullptr;
    Engine::InputField* PasteField = nullptr;
    Engine::Event<> OnClose;
    EmbeddedWebview* embaddedWebview = nullptr;

    // The confirm button: a pasted link goes to the deep-link intake; then the dialog closes.
    void HandleOK();
    // Once: raises OnClose and destroys the dialog with its embedded view.
    void HandleClose();
    bool IsClosed() const { return _isClosed; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool _isClosed = false;
};

// Registers the dialog's template (again after Templates::Clear).
void RegisterWebviewTemplate();

} // namespace UI
