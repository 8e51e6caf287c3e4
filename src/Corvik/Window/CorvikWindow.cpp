// The game window's title through libCorvik.
#include "src/Corvik/Window/CorvikWindow.h"

#include "engine/core/Log.h"
#include "src/Common/Native/StringExtension.h"
#include "src/Corvik/Binding/BindingC.h"
#include "src/Corvik/Util/ExitCodeUtil.h"

#include <mutex>

namespace Corvik::Window {

namespace {

// Changes the window title through libCorvik and lets a C++ handler carry it out. The handler sits
// in one process-wide slot guarded by this mutex, and CallHandler is the C function that reaches
// it.
std::mutex handlerMutex;
CorvikWindow::TitleHandler installedHandler;

std::int64_t CallHandler(void*, const char* title) noexcept {
    try {
        CorvikWindow::TitleHandler handler;
        {
            std::lock_guard lock(handlerMutex);
            // Copied so that the handler runs without the lock and may itself call
            // SetTitleHandler.
            handler = installedHandler;
        }
        // No handler or a false answer both report failure.
        return handler && handler(title != nullptr ? title : "") ? 0 : CORVIK_E_FAILURE;
    } catch (const std::exception& e) {
        Engine::Log::Exception(e);
        return CORVIK_E_FAILURE;
    }
}

} // namespace

void CorvikWindow::SetTitleHandler(TitleHandler handler) {
    // Read before the move, which leaves handler in an unspecified state.
    const bool installed = static_cast<bool>(handler);
    {
        std::lock_guard lock(handlerMutex);
        installedHandler = std::move(handler);
    }
    Util::ExitCodeUtil::ThrowIfFailed(
        Binding::BindingC::WindowSetTitleHandler(installed ? &CallHandler : nullptr, nullptr));
}

void CorvikWindow::ChangeTitle(std::string_view newTitle) {
    const auto title = Common::Native::StringExtension::CStr(newTitle);
    // A failure is only logged, so callers do not learn of it.
    if (Binding::BindingC::ChangeTitle(title.data()) < 0) {
        Engine::Log::Info("fail to change window title");
    }
}

} // namespace Corvik::Window
