// Builds without WebKitGTK: no embedded web view, so the sign-in always uses the system browser.
#include "src/UI/Webview/PlatformWebView.h"

#ifndef ORVANE_HAVE_WEBKIT
namespace UI {
bool PlatformWebView::Available() {
    return false;
}
std::unique_ptr<PlatformWebView> PlatformWebView::Create() {
    return nullptr;
}
} // namespace UI
#endif
