// The daily log file.
#include "src/Bootstrap/DailyLogRecorder.h"

#include "src/Util/LogRedaction.h"

#include <fmt/format.h>

#include <ctime>
#include <fstream>
#include <memory>

namespace Bootstrap {

namespace {

std::tm LocalTime(std::chrono::system_clock::time_point t) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(t);
    std::tm local{};
    localtime_r(&seconds, &local);
    return local;
}

// Set while this thread is inside the handler: a message logged from within is not recorded again.
thread_local bool inHandler = false;

struct Recorder {
    std::mutex lock;
    std::shared_ptr<DailyLogFile> file;
    Engine::SubscriptionId subscription = 0;
};

Recorder& State() {
    static Recorder recorder;
    return recorder;
}

void Handle(const std::string& message, const std::string& stackTrace, Engine::LogType type) {
    if (inHandler) {
        return;
    }
    inHandler = true;
    std::shared_ptr<DailyLogFile> file;
    {
        std::lock_guard guard(State().lock);
        file = State().file;
    }
    try {
        if (file) {
            file->Record(::Util::LogRedaction::Redact(message), ::Util::LogRedaction::Redact(stackTrace), type);
        }
    } catch (...) {
        // A failure of the log file is never reported through the log that calls this handler.
    }
    inHandler = false;
}

} // namespace

DailyLogFile::DailyLogFile(std::filesystem::path folder, Clock clock, std::uintmax_t cap)
    : folder_(std::move(folder)), clock_(clock ? std::move(clock) : Clock([] { return std::chrono::system_clock::now(); })),
      cap_(cap) {}

std::string DailyLogFile::FormatEntry(std::chrono::system_clock::time_point t, Engine::LogType type,
                                      std::string_view message, std::string_view stackTrace) {
    const std::tm local = LocalTime(t);
    return fmt::format("\n{:04}-{:02}-{:02} {:02}:{:02}:{:02} {}\n{}\n{}", local.tm_year + 1900, local.tm_mon + 1,
                       local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, Engine::ToString(type), message,
                       stackTrace);
}

std::filesystem::path DailyLogFile::PathAt(std::chrono::system_clock::time_point t) const {
    const std::tm local = LocalTime(t);
    return folder_ / DailyLogRecorder::FileName(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

DailyLogFile::Written DailyLogFile::Append(Engine::LogType type, std::string_view message, std::string_view stackTrace) {
    const auto now = clock_();
    const std::string entry = FormatEntry(now, type, message, stackTrace);
    const std::filesystem::path path = PathAt(now);
    std::lock_guard guard(lock_);
    auto known = sizes_.find(path);
    if (known == sizes_.end()) {
        std::error_code error;
        const auto size = std::filesystem::file_size(path, error);
        known = sizes_.emplace(path, error ? 0 : size).first;
        // A file left at its cap by an earlier run keeps its marker.
        capped_[path] = !error && size >= cap_;
    }
    if (capped_[path]) {
        return Written::Capped;
    }
    const bool overCap = known->second + entry.size() + CapMarker.size() > cap_;
    const std::string_view text = overCap ? CapMarker : std::string_view(entry);
    std::ofstream out(path, std::ios::app | std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    if (!out) {
        ++failures_;
        return Written::Failed;
    }
    known->second += text.size();
    if (overCap) {
        capped_[path] = true;
        return Written::Capped;
    }
    return Written::Yes;
}

void DailyLogFile::Record(std::string_view message, std::string_view stackTrace, Engine::LogType type) {
    Append(type, message, stackTrace);
    if (type != Engine::LogType::Error && type != Engine::LogType::Exception) {
        return;
    }
    const std::string trace = stackTrace.empty() ? Engine::CaptureStackTrace(2) : std::string(stackTrace);
    // The second entry is tried once more when it fails; a failure of that try is dropped.
    if (Append(type, message, trace) == Written::Failed) {
        Append(type, message, trace);
    }
}

std::string DailyLogRecorder::FileName(int year, int month, int day) {
    return fmt::format("{:02}-{:02}-{:02}.txt", year % 100, month, day);
}

void DailyLogRecorder::Start(std::filesystem::path folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    Recorder& recorder = State();
    {
        std::lock_guard guard(recorder.lock);
        recorder.file = std::make_shared<DailyLogFile>(std::move(folder));
    }
    if (recorder.subscription == 0)
        recorder.subscription = Engine::Log::MessageReceived().Subscribe(Handle);
}

void DailyLogRecorder::Stop() {
    Recorder& recorder = State();
    if (recorder.subscription != 0) {
        Engine::Log::MessageReceived().Unsubscribe(recorder.subscription);
        recorder.subscription = 0;
    }
    std::lock_guard guard(recorder.lock);
    recorder.file.reset();
}

} // namespace Bootstrap
