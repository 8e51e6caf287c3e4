// The sign-in dialog's two paths, the embedded view's start-up, page messages and packaged pages.
#include "src/UI/Webview/Webview.h"

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/Platform.h"
#include "engine/render/Screen.h"
#include "engine/ui/InputField.h"
#include "src/Util/LogRedaction.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace UI {

namespace {

// Carries the sign-in dialog from start to close. UniversalWebviewUI::Start either opens Url in
// the system browser beside the paste screen, or adds an EmbeddedWebview, which makes the platform
// view and loads the page once that is initialised. Both paths lead to DeepLinkIntake: pasted text
// goes there as it is, page messages only when IsDeepLink accepts them. The trigger, game host,
// enabling source and current dialog are function-local statics without a lock, so they belong to
// one thread. Url must be set before the dialog's Start runs.
std::function<void(const std::string&)>& Trigger() {
    static std::function<void(const std::string&)> trigger;
    return trigger;
}
std::string& GameWebHost() {
    static std::string host;
    return host;
}
std::function<bool()>& WebviewSource() {
    static std::function<bool()> source;
    return source;
}
Engine::Ref<UniversalWebviewUI>& Current() {
    static Engine::Ref<UniversalWebviewUI> current;
    return current;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    // The cast to unsigned char is needed because std::tolower is undefined for the negative
    // values a plain char can hold.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The search goes on after the inserted text, so a replacement that contains from is not replaced
// again. from must not be empty.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}

} // namespace

// ---- deep-link intake ----

void DeepLinkIntake::SetTrigger(std::function<void(const std::string&)> trigger) {
    Trigger() = std::move(trigger);
}

void DeepLinkIntake::TriggerManually(const std::string& link) {
    if (Trigger())
        Trigger()(link);
}

// ---- EmbeddedWebview ----

void EmbeddedWebview::SetGameWebHost(std::string host) {
    // Lower-cased here because IsDeepLink compares it with a lower-cased message.
    GameWebHost() = Lower(host);
}

bool EmbeddedWebview::IsDeepLink(const std::string& message) {
    const std::string lower = Lower(message);
    if (lower.starts_with("orvane:"))
        return true;
    if (GameWebHost().empty() || !lower.starts_with("https://"))
        return false;
    const std::string rest = lower.substr(8);
    const std::string host = rest.substr(0, rest.find_first_of("/?#"));
    return host == GameWebHost();
}

std::string EmbeddedWebview::LogLine(const std::string& prefix, const std::string& message) {
    return prefix + Util::LogRedaction::Redact(message) + "]";
}

void EmbeddedWebview::CallFromJS(const std::string& message) {
    Engine::Log::Info(LogLine("EmbeddedWebview:CallFromJS[", message));
    if (IsDeepLink(message))
        DeepLinkIntake::TriggerManually(message);
    else
        Engine::Log::Warning("EmbeddedWebview: a page message that is no link of the game was ignored.");
}

std::string EmbeddedWebview::PreparePackagedPage(const std::string& url) {
    // The name comes with the sign-in URL from outside: it must stay inside the packaged files and
    // the cache folder.
    const std::filesystem::path name(url);
    // Whole path parts are compared, so "a/../b.html" is refused while "a..b.html" is allowed.
    const bool escapes =
        name.is_absolute() ||
        std::any_of(name.begin(), name.end(), [](const std::filesystem::path& part) { return part == ".."; });
    if (escapes || !url.ends_with(".html")) {
        Engine::Log::Error("EmbeddedWebview: '" + Util::LogRedaction::Redact(url) + "' is no packaged page.");
        return "about:blank";
    }
    const std::filesystem::path cache = Engine::Platform::CachePath();
    std::filesystem::path html;
    for (const char* extension : {".jpg", ".js", ".html"}) {
        // "login/page.html" gives "login/page.jpg", "login/page.js" and then the page itself. The
        // shared relative path keeps the page's links to its neighbours working in the cache.
        const std::string relative = ReplaceAll(url, ".html", extension);
        const std::filesystem::path from = Engine::Resources::Root() / relative;
        const std::filesystem::path to = cache / relative;
        std::ifstream in(from, std::ios::binary);
        if (!in) {
            Engine::Log::Warning("EmbeddedWebview: the packaged file '" + relative + "' is missing.");
            continue;
        }
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Engine::WriteFileAtomically(to, bytes);
        if (std::string_view(extension) == ".html")
            html = to;
    }
    return "file://" + ReplaceAll(html.string(), " ", "%20");
}

void EmbeddedWebview::Start() {
    view_ = PlatformWebView::Create();
    if (!view_) {
        Engine::Log::Error("EmbeddedWebview: no embedded web view can be made here.");
        return;
    }
    WebViewCallbacks callbacks;
    // Only the pointer to the prefix is captured, so prefixes must outlive the view; the string
    // literals below do.
    const auto logger = [](const char* prefix) {
        return [prefix](const std::string& message) { Engine::Log::Info(LogLine(prefix, message)); };
    };
    callbacks.FromJS = [](const std::string& message) { CallFromJS(message); };
    callbacks.OnError = logger("EmbeddedWebview:CallOnError[");
    callbacks.OnHttpError = logger("EmbeddedWebview:CallOnHttpError[");
    callbacks.OnLoaded = logger("EmbeddedWebview:CallOnLoaded[");
    callbacks.OnStarted = logger("EmbeddedWebview:CallOnStarted[");
    callbacks.OnHooked = logger("EmbeddedWebview:CallOnHooked[");
    callbacks.OnCookies = logger("EmbeddedWebview:CallOnCookies[");
    view_->Init(std::move(callbacks), WebViewSettings{});
    // Set before Continue, which moves on to Done if Init has already finished, as it has with
    // WebKitGTK; otherwise Update tries again each frame.
    phase_ = Phase::WaitingForInit;
    Continue();
}

void EmbeddedWebview::Update() {
    // Pumping comes first, so an initialisation that completes in it is seen in the same frame.
    if (view_)
        view_->Pump();
    if (phase_ == Phase::WaitingForInit)
        Continue();
}

// Needs view_, which holds because WaitingForInit is entered only after the view was made. Leaving
// that phase first makes the load happen once, and the margins are set before the window is shown
// so that it appears in place.
void EmbeddedWebview::Continue() {
    if (!view_->IsInitialized())
        return;
    phase_ = Phase::Done;
    view_->SetMargins(MarginLeft, MarginTop, MarginRight, MarginBottom);
    view_->SetVisibility(true);
    if (Url.starts_with("http"))
        view_->LoadURL(ReplaceAll(Url, " ", "%20"));
    else
        view_->LoadURL(PreparePackagedPage(Url));
}

// ---- UniversalWebviewUI ----

UniversalWebviewUI* UniversalWebviewUI::Instance() {
    return Current().Get();
}

void UniversalWebviewUI::SetWebviewEnabledSource(std::function<bool()> source) {
    WebviewSource() = std::move(source);
}

bool UniversalWebviewUI::WebviewEnabled() {
    return PlatformWebView::Available() && WebviewSource() && WebviewSource()();
}

// A height of 1080 gives 170, the height of the bar in the dialog's template; 720 gives 113.33, so
// 113.
int UniversalWebviewUI::TopMargin(int screenHeight) {
    const float margin = static_cast<float>(screenHeight) * 0.1574074f;
    return static_cast<int>(std::nearbyint(margin));
}

void UniversalWebviewUI::Awake() {
    Current() = this;
}

void UniversalWebviewUI::OnDestroy() {
    // A newer dialog may have taken the slot in its Awake; destroying the older one must not clear
    // it.
    if (Current().Get() == this)
        Current() = nullptr;
}

void UniversalWebviewUI::Start() {
    // A dialog closed before its first frame must not open a browser or a view any more.
    if (_isClosed) {
        Engine::Log::Error("Webview is already closed.");
        return;
    }
    if (!WebviewEnabled()) {
        if (PCScreen)
            PCScreen->SetActive(true);
        if (WebViewScreen)
            WebViewScreen->SetActive(false);
        Engine::Platform::OpenURL(Url);
        return;
    }
    if (PCScreen)
        PCScreen->SetActive(false);
    if (WebViewScreen)
        WebViewScreen->SetActive(true);
    embaddedWebview = GetGameObject()->AddComponent<EmbeddedWebview>();
    // The margin and Url must be set before the new component's Start, which may load the page at
    // once.
    embaddedWebview->MarginTop = TopMargin(Engine::Screen::Height());
    embaddedWebview->Url = Url;
}

void UniversalWebviewUI::HandleOK() {
    if (PasteField && !PasteField->Text().empty())
        DeepLinkIntake::TriggerManually(PasteField->Text());
    HandleClose();
}

void UniversalWebviewUI::HandleClose() {
    if (_isClosed)
        return;
    // Set before OnClose is raised, so a handler that calls HandleClose again returns at once. The
    // object is destroyed last, so handlers can still read the dialog.
    _isClosed = true;
    if (!OnClose.Empty())
        OnClose.Invoke();
    Engine::Object::Destroy(GetGameObject());
}

} // namespace UI
