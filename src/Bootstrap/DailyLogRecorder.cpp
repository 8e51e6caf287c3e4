// The daily log file.
#include "src/Bootstrap/DailyLogRecorder.h"

#include "engine/core/Log.h"
#include "src/Util/LogRedaction.h"
#include "src/Util/LogUtils.h"

#include <fmt/format.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <mutex>

namespace Bootstrap {

namespace {

struct Recorder {
    std::mutex lock;
    std::filesystem::path folder;
    Engine::SubscriptionId subscription = 0;
};

Recorder& State() {
    static Recorder recorder;
    return recorder;
}

void Append(const std::string& message, const std::string& stackTrace, Engine::LogType type) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const std::string time = fmt::format("{:02}:{:02}:{:02}", local.tm_hour, local.tm_min, local.tm_sec);
    const std::string entry =
        Util::LogUtils::FormatEntry(time, type, Util::LogRedaction::Redact(message), Util::LogRedaction::Redact(stackTrace));
    Recorder& recorder = State();
    std::lock_guard guard(recorder.lock);
    if (recorder.folder.empty())
        return;
    std::ofstream out(recorder.folder / DailyLogRecorder::FileName(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday),
                      std::ios::app | std::ios::binary);
    out << entry;
}

} // namespace

std::string DailyLogRecorder::FileName(int year, int month, int day) {
    return fmt::format("{:02}-{:02}-{:02}.txt", year % 100, month, day);
}

void DailyLogRecorder::Start(std::filesystem::path folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    Recorder& recorder = State();
    {
        std::lock_guard guard(recorder.lock);
        recorder.folder = std::move(folder);
    }
    if (recorder.subscription == 0)
        recorder.subscription = Engine::Log::MessageReceived().Subscribe(Append);
}

void DailyLogRecorder::Stop() {
    Recorder& recorder = State();
    if (recorder.subscription != 0) {
        Engine::Log::MessageReceived().Unsubscribe(recorder.subscription);
        recorder.subscription = 0;
    }
    std::lock_guard guard(recorder.lock);
    recorder.folder.clear();
}

} // namespace Bootstrap
