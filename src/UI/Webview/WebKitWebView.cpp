// The embedded web view over WebKitGTK: a top-level GTK window of its own placed by the margins,
// its main context iterated once a frame, page scripts' messages through the "orvane" message
// handler (window.orvane.call(text) in every page).
#include "src/UI/Webview/PlatformWebView.h"

#include "engine/platform/Platform.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace UI {

namespace {

// Shows web pages in a GTK window separate from the game's and turns WebKit's signals into the
// callbacks given to Init. Create starts GTK and makes the view; Init then builds the window, the
// page and the message bridge, and must come before the margin, visibility and load calls, which
// use the pointers it sets. No GTK main loop runs here, so events that wait in the main context
// are handled when Pump iterates it. The signal handlers get the view as a raw pointer and read
// its callbacks through it.
constexpr const char* BridgeScript =
    "window.orvane = { call: function (message) { "
    "window.webkit.messageHandlers.orvane.postMessage(String(message)); } };";

class WebKitView final : public PlatformWebView {
public:
    // The window owns the web view, so destroying it takes both down; window_ is null when Init
    // never ran. The last Pump lets GTK carry out work the destruction queued, such as taking the
    // window off the screen.
    ~WebKitView() override {
        if (window_)
            gtk_widget_destroy(window_);
        Pump();
    }

    void Init(WebViewCallbacks callbacks, const WebViewSettings& settings) override {
        callbacks_ = std::move(callbacks);
        auto* manager = webkit_user_content_manager_new();
        webkit_user_content_manager_register_script_message_handler(manager, "orvane");
        // The part after "::" must equal the handler name registered above and the one
        // BridgeScript posts to; if one of them changes alone, page messages no longer arrive.
        g_signal_connect(manager, "script-message-received::orvane", G_CALLBACK(OnScriptMessage), this);
        // Injected at document start, so window.orvane exists before the page's own scripts run,
        // and in all frames, so a sign-in form inside an iframe can call it too.
        auto* script = webkit_user_script_new(BridgeScript, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                              WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
        webkit_user_content_manager_add_script(manager, script);
        webkit_user_script_unref(script);
        view_ = WEBKIT_WEB_VIEW(webkit_web_view_new_with_user_content_manager(manager));
        // The view holds its own reference to the manager by now; this drops the one from its
        // creation.
        g_object_unref(manager);
        auto* webSettings = webkit_web_view_get_settings(view_);
        // The sense is reversed: Zoom true means the whole page scales, Zoom false that only its
        // text does.
        webkit_settings_set_zoom_text_only(webSettings, !settings.Zoom);
        if (!settings.UserAgent.empty())
            webkit_settings_set_user_agent(webSettings, settings.UserAgent.c_str());
        g_signal_connect(view_, "load-changed", G_CALLBACK(OnLoadChanged), this);
        g_signal_connect(view_, "load-failed", G_CALLBACK(OnLoadFailed), this);
        g_signal_connect(view_, "resource-load-started", G_CALLBACK(OnResource), this);
        window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_window_set_title(GTK_WINDOW(window_), "Orvane");
        // The container takes over the view's floating reference, so view_ is a plain pointer that
        // needs no unref.
        gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
        initialized_ = true;
    }
    bool IsInitialized() const override { return initialized_; }
    // On a 1920x1080 screen with a top margin of 170 and the others 0, the window goes to (0, 170)
    // with size 1920x910. Margins larger than the screen are held at size 1, since GTK accepts
    // only positive sizes.
    void SetMargins(int left, int top, int right, int bottom) override {
        const int width = std::max(1, Engine::Platform::ScreenWidth() - left - right);
        const int height = std::max(1, Engine::Platform::ScreenHeight() - top - bottom);
        gtk_window_move(GTK_WINDOW(window_), left, top);
        gtk_window_resize(GTK_WINDOW(window_), width, height);
    }
    void SetVisibility(bool visible) override {
        if (visible)
            gtk_widget_show_all(window_);
        else
            gtk_widget_hide(window_);
    }
    void LoadURL(const std::string& url) override { webkit_web_view_load_uri(view_, url.c_str()); }
    // FALSE keeps the iteration from blocking, and the loop ends as soon as nothing was
    // dispatched. The limit of 100 keeps a busy page from holding up the frame; the rest waits for
    // the next call.
    void Pump() override {
        for (int i = 0; i < 100 && g_main_context_iteration(nullptr, FALSE); ++i) {
        }
    }

private:
    static void Call(const std::function<void(const std::string&)>& callback, const std::string& text) {
        if (callback)
            callback(text);
    }
    static void OnScriptMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self) {
        JSCValue* value = webkit_javascript_result_get_js_value(result);
        // The string is newly allocated and must be freed here; result belongs to the signal and
        // is not released.
        gchar* text = jsc_value_to_string(value);
        Call(static_cast<WebKitView*>(self)->callbacks_.FromJS, text ? text : "");
        g_free(text);
    }
    // Redirects and commits are not passed on. WebKit also reports a failed load as finished, so
    // OnLoaded may follow OnError and is no proof of success.
    static void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self) {
        const char* uri = webkit_web_view_get_uri(view);
        auto& callbacks = static_cast<WebKitView*>(self)->callbacks_;
        if (event == WEBKIT_LOAD_STARTED)
            Call(callbacks.OnStarted, uri ? uri : "");
        else if (event == WEBKIT_LOAD_FINISHED)
            Call(callbacks.OnLoaded, uri ? uri : "");
    }
    static gboolean OnLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer self) {
        Call(static_cast<WebKitView*>(self)->callbacks_.OnError,
             std::string(uri ? uri : "") + ": " + (error ? error->message : ""));
        // FALSE leaves the failure unhandled, so WebKit shows its own error page.
        return FALSE;
    }
    static void OnResponse(WebKitWebResource* resource, GParamSpec*, gpointer self) {
        WebKitURIResponse* response = webkit_web_resource_get_response(resource);
        if (response && webkit_uri_response_get_status_code(response) >= 400)
            Call(static_cast<WebKitView*>(self)->callbacks_.OnHttpError,
                 std::to_string(webkit_uri_response_get_status_code(response)));
    }
    // Runs for each resource of a page, so OnHttpError also reports a script or image that answers
    // 404, not just the page itself. The status is known only once the response property is set,
    // hence the second signal.
    static void OnResource(WebKitWebView*, WebKitWebResource* resource, WebKitURIRequest*, gpointer self) {
        g_signal_connect(resource, "notify::response", G_CALLBACK(OnResponse), self);
    }

    WebViewCallbacks callbacks_;
    WebKitWebView* view_ = nullptr;
    GtkWidget* window_ = nullptr;
    bool initialized_ = false;
};

} // namespace

bool PlatformWebView::Available() {
    return true;
}

std::unique_ptr<PlatformWebView> PlatformWebView::Create() {
    // Unlike gtk_init, this check returns false without a display instead of ending the process.
    // It runs once, and a failure holds for the rest of the run.
    static const bool gtk = gtk_init_check(nullptr, nullptr);
    if (!gtk)
        return nullptr;
    return std::make_unique<WebKitView>();
}

} // namespace UI
