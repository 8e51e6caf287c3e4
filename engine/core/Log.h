// Engine::Log: the engine's log with levels, a message event and stderr output.
#pragma once

#include "engine/core/Event.h"

#include <fmt/format.h>

#include <exception>
#include <string>
#include <string_view>

namespace Engine {

// Severity of a log message, in the engine's order.
enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

// The name of a level as written to stderr ("Error", "Warning", ...).
std::string_view ToString(LogType type);

// The subscription list of log messages; safe to use from any thread.
// Handlers run on the logging thread, one message at a time.
class LogMessageEvent {
public:
    using Handler = std::function<void(const std::string&, const std::string&, LogType)>;
    SubscriptionId Subscribe(Handler handler);
    void Unsubscribe(SubscriptionId id);
};

// The process-wide log. Every message goes to stderr (unless muted) and to
// MessageReceived; messages may come from any thread, handlers run on the
// thread that logged.
class Log {
public:
    // Fired for every message with (message, stack trace, level).
    static LogMessageEvent& MessageReceived();

    static void Write(LogType type, std::string_view message);
    static void Info(std::string_view message) { Write(LogType::Log, message); }
    static void Warning(std::string_view message) { Write(LogType::Warning, message); }
    static void Error(std::string_view message) { Write(LogType::Error, message); }
    static void Assert(std::string_view message) { Write(LogType::Assert, message); }
    // Logs an exception with its type-erased message.
    static void Exception(const std::exception& e);
    static void Exception(std::exception_ptr e);

    template <typename... T>
    static void Info(fmt::format_string<T...> f, T&&... args) { Info(fmt::format(f, std::forward<T>(args)...)); }
    template <typename... T>
    static void Warning(fmt::format_string<T...> f, T&&... args) { Warning(fmt::format(f, std::forward<T>(args)...)); }
    template <typename... T>
    static void Error(fmt::format_string<T...> f, T&&... args) { Error(fmt::format(f, std::forward<T>(args)...)); }

    // Lowest level written to stderr; Log by default, Error under ORVANE_LOG=quiet.
    static void SetStderrEnabled(bool enabled);
    static bool StderrEnabled();
};

// A short stack trace of the calling thread, one frame a line: the function
// (demangled), and its source file and line where debug information has them
// (else the module), read with libdw (StackTrace.cpp).
std::string CaptureStackTrace(int skipFrames = 1);

} // namespace Engine
