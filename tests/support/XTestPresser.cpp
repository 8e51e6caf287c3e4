// XTest key presses and mouse buttons for the input-stamp benchmark and the player roads.
#include "tests/support/XTestPresser.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace TestSupport {

// Null when the display cannot be opened or lacks XTest; otherwise the presser owns the connection
// until its destructor closes it.
std::unique_ptr<XTestPresser> XTestPresser::Open(const char* displayName) {
    Display* display = XOpenDisplay(displayName);
    if (!display)
        return nullptr;
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
        XCloseDisplay(display);
        return nullptr;
    }
    std::unique_ptr<XTestPresser> presser(new XTestPresser());
    presser->display_ = display;
    // Looked up once, so Key sends its press without a keymap search.
    presser->keycode_ = XKeysymToKeycode(display, XK_a);
    return presser;
}

XTestPresser::~XTestPresser() {
    if (display_)
        XCloseDisplay(static_cast<Display*>(display_));
}

void XTestPresser::Key(bool down) {
    auto* display = static_cast<Display*>(display_);
    XTestFakeKeyEvent(display, keycode_, down ? True : False, 0);
    // Xlib buffers requests; without the flush the event could wait here unsent.
    XFlush(display);
}

bool XTestPresser::KeySym(unsigned long keysym, bool down) {
    auto* display = static_cast<Display*>(display_);
    // A keycode names a key, not a character: XK_A and XK_a usually share one, and no Shift is
    // pressed here.
    const KeyCode code = XKeysymToKeycode(display, static_cast<::KeySym>(keysym));
    // Zero means no key carries this keysym, so nothing is sent.
    if (code == 0)
        return false;
    XTestFakeKeyEvent(display, code, down ? True : False, 0);
    XFlush(display);
    return true;
}

void XTestPresser::Button(unsigned button, bool down) {
    auto* display = static_cast<Display*>(display_);
    // X numbers the buttons from 1 (left); a click takes a down call, then an up call.
    XTestFakeButtonEvent(display, button, down ? True : False, 0);
    XFlush(display);
}

void XTestPresser::MovePointer(int x, int y) {
    auto* display = static_cast<Display*>(display_);
    // Screen -1 is the one the pointer is on; x and y are absolute.
    XTestFakeMotionEvent(display, -1, x, y, 0);
    XFlush(display);
}

} // namespace TestSupport
