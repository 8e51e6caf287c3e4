// Corvik::Window::CorvikWindow: the game window's title through libCorvik.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace Corvik::Window {

// Window title changes. libCorvik does not know the engine's window: the game installs a title
// handler (the SDL window's SDL_SetWindowTitle) with SetTitleHandler, and libCorvik calls it.
class CorvikWindow {
public:
    // Applies a title; returns false when it could not be applied.
    using TitleHandler = std::function<bool(const std::string& title)>;

    // Registers the handler with libCorvik (an empty one removes it).
    static void SetTitleHandler(TitleHandler handler);
    // CorvikChangeTitle; a failure (no handler, a handler that refused) only logs
    // "fail to change window title" at information level.
    static void ChangeTitle(std::string_view newTitle);
};

} // namespace Corvik::Window
