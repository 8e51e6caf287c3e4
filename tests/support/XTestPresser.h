// TestSupport::XTestPresser: a second X client that presses keys through XTest, as a player's keyboard would.
#pragma once

#include <memory>

namespace TestSupport {

class XTestPresser {
public:
    // Connects to the display; nullptr when there is none or it lacks XTest.
    static std::unique_ptr<XTestPresser> Open();
    ~XTestPresser();
    // Presses or releases the key of the letter A; returns once the request is sent.
    void Key(bool down);
    // Moves the pointer to a screen position (so the window under it gets keys without a window manager).
    void MovePointer(int x, int y);

private:
    XTestPresser() = default;
    void* display_ = nullptr;
    unsigned keycode_ = 0;
};

} // namespace TestSupport
