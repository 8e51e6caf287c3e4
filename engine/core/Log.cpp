// Log output and the message event.
#include "engine/core/Log.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace Engine {

namespace {
// Sends each message to stderr, unless muted, and then to the subscribed handlers on the thread
// that logged it. The level shortcuts and both exception overloads log through Write, which takes
// one mutex for the print and another for the handler list. Output to stderr starts enabled unless
// ORVANE_LOG is exactly "quiet", and can be switched at run time.
std::atomic<bool> g_stderr{[] {
    const char* v = std::getenv("ORVANE_LOG");
    return !(v && std::string_view(v) == "quiet");
}()};
std::mutex g_writeMutex;
// Guards the handler list; recursive so that a handler may log.
std::recursive_mutex g_eventMutex;
Event<const std::string&, const std::string&, LogType>& Handlers() {
    // One list serves every LogMessageEvent, which has no state of its own.
    static Event<const std::string&, const std::string&, LogType> event;
    return event;
}
} // namespace

SubscriptionId LogMessageEvent::Subscribe(Handler handler) {
    std::lock_guard lock(g_eventMutex);
    return Handlers().Subscribe(std::move(handler));
}

void LogMessageEvent::Unsubscribe(SubscriptionId id) {
    std::lock_guard lock(g_eventMutex);
    Handlers().Unsubscribe(id);
}

std::string_view ToString(LogType type) {
    switch (type) {
    case LogType::Error: return "Error";
    case LogType::Assert: return "Assert";
    case LogType::Warning: return "Warning";
    case LogType::Log: return "Log";
    case LogType::Exception: return "Exception";
    }
    return "Log";
}

LogMessageEvent& Log::MessageReceived() {
    static LogMessageEvent event;
    return event;
}

void Log::SetStderrEnabled(bool enabled) { g_stderr = enabled; }
bool Log::StderrEnabled() { return g_stderr; }

void Log::Write(LogType type, std::string_view message) {
    std::string text(message);
    std::string trace;
    // Warning and Log messages reach the handlers with an empty trace, which spares them the
    // capture.
    if (type == LogType::Error || type == LogType::Exception || type == LogType::Assert)
        trace = CaptureStackTrace(2);
    if (g_stderr) {
        // Released before the handlers run: this mutex is not recursive, so a handler that logs
        // would deadlock if it were still held.
        std::lock_guard lock(g_writeMutex);
        fmt::print(stderr, "[{}] {}\n", ToString(type), text);
    }
    std::lock_guard lock(g_eventMutex);
    Handlers().Invoke(text, trace, type);
}

void Log::Exception(const std::exception& e) { Write(LogType::Exception, e.what()); }

void Log::Exception(std::exception_ptr e) {
    try {
        // A null pointer logs nothing; rethrowing it would be undefined behaviour.
        if (e)
            std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        Exception(ex);
    } catch (...) {
        Write(LogType::Exception, "unknown exception");
    }
}

namespace Detail {
void ReportHandlerException(std::exception_ptr error) noexcept {
    // A log handler that throws would be called again by its own report: report that one on
    // stderr only.
    thread_local bool reporting = false;
    try {
        // True only while this thread is inside the Log::Exception call below. That outer call
        // clears the flag, so this branch returns without touching it.
        if (reporting) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "[Exception] in a log handler: %s\n", e.what());
            } catch (...) {
                std::fprintf(stderr, "[Exception] unknown, in a log handler\n");
            }
            return;
        }
        reporting = true;
        Log::Exception(error);
        reporting = false;
    } catch (...) {
        reporting = false;
    }
}
} // namespace Detail

} // namespace Engine
