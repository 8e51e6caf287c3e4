// Bootstrap::DailyLogRecorder: every engine log message appended to the day's file "yy-MM-dd.txt" in
// the logs folder, secrets redacted; errors and exceptions a second time with a stack trace.
#pragma once

#include "engine/core/Log.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace Bootstrap {

// The files of one logs folder. A write that fails is dropped silently (nothing is logged about it,
// so the log never feeds on its own failure); a day's file stops growing at Cap bytes, after one
// marker line.
class DailyLogFile {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    static constexpr std::uintmax_t DefaultCap = 64ull * 1024 * 1024;
    static constexpr std::string_view CapMarker = "\n[The log of this day reached its size limit; later entries are dropped.]";

    explicit DailyLogFile(std::filesystem::path folder, Clock clock = {}, std::uintmax_t cap = DefaultCap);

    // One message as the log handler receives it: one entry; errors and exceptions a second entry
    // with the stack trace (captured here when the message had none).
    void Record(std::string_view message, std::string_view stackTrace, Engine::LogType type);
    // "\n{yyyy-MM-dd HH:mm:ss} {Type}\n{message}\n{stack trace}" at local time t.
    static std::string FormatEntry(std::chrono::system_clock::time_point t, Engine::LogType type,
                                   std::string_view message, std::string_view stackTrace);
    // The file of the local day of t.
    std::filesystem::path PathAt(std::chrono::system_clock::time_point t) const;
    enum class Written { Yes, Failed, Capped };
    // Appends one entry (the cap marker instead when it would pass the day's cap).
    Written Append(Engine::LogType type, std::string_view message, std::string_view stackTrace);
    // Failed writes so far (for the diagnostics of a test; never logged).
    int Failures() const { return failures_; }

private:
    std::filesystem::path folder_;
    Clock clock_;
    std::uintmax_t cap_;
    std::mutex lock_;
    // Bytes per file as far as known, and whether the cap marker is written.
    std::map<std::filesystem::path, std::uintmax_t> sizes_;
    std::map<std::filesystem::path, bool> capped_;
    int failures_ = 0;
};

struct DailyLogRecorder {
    // Starts appending into folder (created when missing); again: the new folder from now on.
    static void Start(std::filesystem::path folder);
    static void Stop();
    // The file name of a local date: "yy-MM-dd.txt".
    static std::string FileName(int year, int month, int day);
};

} // namespace Bootstrap
