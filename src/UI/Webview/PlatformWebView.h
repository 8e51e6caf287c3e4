// UI::PlatformWebView: the native web view drawn over the game, as the embedded sign-in view uses
// it, and the factory that makes the platform's one (WebKitGTK in a window of its own here).
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace UI {

struct WebViewCallbacks {
    std::function<void(const std::string&)> FromJS, OnError, OnHttpError, OnLoaded, OnStarted, OnHooked,
        OnCookies;
};

struct WebViewSettings {
    bool Transparent = false;
    bool Zoom = true;
    std::string UserAgent;
    int RadiusCorner = 0;
    bool SeparateWindow = false;
};

class PlatformWebView {
public:
    virtual ~PlatformWebView() = default;
    virtual void Init(WebViewCallbacks callbacks, const WebViewSettings& settings) = 0;
    virtual bool IsInitialized() const = 0;
    // Pixels between the screen's edges and the view.
    virtual void SetMargins(int left, int top, int right, int bottom) = 0;
    virtual void SetVisibility(bool visible) = 0;
    virtual void LoadURL(const std::string& url) = 0;
    // Runs the view's pending work; called once a frame.
    virtual void Pump() = 0;

    // The platform's web view, or nullptr where none can be made (no WebKitGTK, no display).
    static std::unique_ptr<PlatformWebView> Create();
    // Whether this build carries an embedded web view at all.
    static bool Available();
};

} // namespace UI
