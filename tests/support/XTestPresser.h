// TestSupport::XTestPresser: a second X client that presses keys and mouse buttons through XTest,
// as a player's keyboard and mouse would.
#pragma once

#include <memory>

namespace TestSupport {

class XTestPresser {
public:
    // Connects to the display (DISPLAY when displayName is null); nullptr when there is none or it
    // lacks XTest.
    static std::unique_ptr<XTestPresser> Open(const char* displayName = nullptr);
    ~XTestPresser();
    // Presses or releases the key of the letter A; returns once the request is sent.
    void Key(bool down);
    // Presses or releases the key of an X keysym (XK_Return, XK_Escape, …); false when the
    // keyboard map has no key for it.
    bool KeySym(unsigned long keysym, bool down);
    // Presses or releases a mouse button (1 left, 2 middle, 3 right) where the pointer is.
    void Button(unsigned button, bool down);
    // Moves the pointer to a screen position (so the window under it gets keys without a window manager).
    void MovePointer(int x, int y);

private:
    XTestPresser() = default;
    void* display_ = nullptr;
    unsigned keycode_ = 0;
};

} // namespace TestSupport
