// Entry points of the library itself: version, last error, window title, graphics-API version.
#include "native/corvik/api/CorvikCore.h"
#include "native/corvik/core/Boundary.h"

#include <mutex>

using namespace Corvik::Native;

namespace {

// The window-title handler the game registered.
struct TitleHandler {
    // Guards handler and ctx together, so a title change never pairs one registration's handler
    // with another's ctx.
    std::mutex mutex;
    CorvikWindowTitleHandler handler = nullptr;
    void* ctx = nullptr;
};

TitleHandler& Title() {
    // Built on the first call, which C++ makes thread-safe.
    static TitleHandler title;
    return title;
}

} // namespace

int64_t CorvikGetVersion(int32_t* major, int32_t* minor, int32_t* patch) {
    return Guard([&] {
        *Out(major, "major") = CORVIK_VERSION_MAJOR;
        *Out(minor, "minor") = CORVIK_VERSION_MINOR;
        *Out(patch, "patch") = CORVIK_VERSION_PATCH;
    });
}

// A failure here leaves the stored text as it is, so a caller can retry with a larger buffer. For
// the text "abc", needed becomes 4 and the result is 3.
int64_t CorvikGetLastError(char* buffer, uint64_t bufferSize, uint64_t* needed) {
    // Not through Guard: that would clear the text it is asked for.
    try {
        const std::string text = LastError();
        return CopyToBuffer(text, buffer, bufferSize, needed);
    } catch (const Error& e) {
        return e.Status();
    } catch (...) {
        return CORVIK_E_FAILURE;
    }
}

int64_t CorvikGetLiveObjectCount(int64_t* count) {
    return Guard([&] { *Out(count, "count") = Object::LiveCount(); });
}

int64_t CorvikWindowSetTitleHandler(CorvikWindowTitleHandler handler, void* ctx) {
    return Guard([&] {
        auto& title = Title();
        std::lock_guard lock(title.mutex);
        title.handler = handler;
        title.ctx = ctx;
    });
}

int64_t CorvikChangeTitle(const char* title) {
    return Guard([&]() -> int64_t {
        auto& registered = Title();
        // The lock is held while the handler runs, so the handler must not set a handler or change
        // the title on the same thread.
        std::lock_guard lock(registered.mutex);
        if (registered.handler == nullptr) {
            Fail(CORVIK_E_NOT_SUPPORTED, "no window-title handler registered");
        }
        // Turns a null title into an empty text, so the handler gets a valid pointer, good for the
        // length of the call.
        const std::string text(TextIn(title));
        const int64_t status = registered.handler(registered.ctx, text.c_str());
        // The handler's own negative status becomes the status of this call.
        if (status < 0) {
            Fail(status, "window-title handler failed");
        }
        return status;
    });
}

int64_t CorvikVulkanGetVulkanVersion(int32_t* variant, int32_t* major, int32_t* minor, int32_t* patch) {
    return Guard([&] {
        // A null pointer is reported before the missing support; no value is written in either
        // case.
        Out(variant, "variant");
        Out(major, "major");
        Out(minor, "minor");
        Out(patch, "patch");
        Fail(CORVIK_E_NOT_SUPPORTED, "this build renders through OpenGL, not Vulkan");
    });
}
