// Debug log records: the log subscription, the entry format, the record store and the upload.
#include "src/Util/LogUtils.h"

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/tasks/FrameAwaitables.h"
#include "src/Format/CultureInfo.h"
#include "src/Util/Guid.h"
#include "src/Util/LogRedaction.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <mutex>
#include <system_error>

namespace Util {

namespace {

struct State {
    std::mutex mutex;
    std::optional<std::string> currentPath;
    bool enabled = false;
    std::optional<Engine::SubscriptionId> subscription;
    std::optional<std::filesystem::path> logsFolder;
    std::optional<std::string> rememberedPath;
    LogUtils::RecordStore store;
    LogUtils::Uploader uploader;
    // Serialises file appends of messages logged on several threads.
    std::mutex fileMutex;
};

State& Shared() {
    static State* state = new State;
    return *state;
}

void Remember(const std::string& path) {
    auto& s = Shared();
    std::function<void(const std::string&)> write;
    {
        std::lock_guard lock(s.mutex);
        s.rememberedPath = path;
        write = s.store.Write;
    }
    if (write)
        write(path);
}

std::optional<std::string> Remembered() {
    auto& s = Shared();
    std::function<std::optional<std::string>()> read;
    {
        std::lock_guard lock(s.mutex);
        if (!s.store.Read)
            return s.rememberedPath;
        read = s.store.Read;
    }
    return read();
}

void Append(const std::string& path, const std::string& message, const std::string& stackTrace,
            Engine::LogType type) {
    std::string trace = stackTrace;
    const bool wantsTrace = type == Engine::LogType::Error || type == Engine::LogType::Warning ||
                            type == Engine::LogType::Exception;
    if (wantsTrace && trace.empty()) {
        try {
            trace = Engine::CaptureStackTrace(3);
        } catch (...) {
        }
    }
    const std::string time = Format::CultureInfo::Current().FormatDateTime(Common::Util::DateTime::Now());
    const std::string entry = LogUtils::FormatEntry(time, type, LogRedaction::Redact(message), trace);
    std::lock_guard lock(Shared().fileMutex);
    std::ofstream file(path, std::ios::binary | std::ios::app);
    // A failed append cannot be logged (it would come back here); stderr keeps a trace of it.
    if (!(file << entry))
        std::fputs("debug log record: cannot append to the record file\n", stderr);
}

std::string ReadWholeFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::filesystem::filesystem_error("cannot read the log record", path,
                                                std::make_error_code(std::errc::no_such_file_or_directory));
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Every awaited task is held in a named variable: g++ 12 destroys temporaries of a co_await
// expression twice.
Engine::Task<LogUtils::UploadOutcome> Upload(std::string path) {
    LogUtils::Uploader uploader;
    {
        std::lock_guard lock(Shared().mutex);
        uploader = Shared().uploader;
    }
    auto read = Engine::RunOnThreadPool([path] { return ReadWholeFile(path); });
    std::string body = co_await std::move(read);
    if (!uploader.Post) {
        LogUtils::UploadOutcome unavailable{false, "Failed",
                                            "Log upload is not available: no HTTP client is installed."};
        co_return unavailable;
    }
    const std::string userId = uploader.UserId ? uploader.UserId() : std::string();
    std::string requestPath = LogUtils::RecordRequestPath(userId);
    auto send = Engine::RunOnThreadPool(
        [post = uploader.Post, requestPath = std::move(requestPath), body = std::move(body)]() mutable {
            return post(std::move(requestPath), std::move(body));
        });
    const LogUtils::HttpAnswer answer = co_await std::move(send);
    LogUtils::UploadOutcome outcome;
    if (answer.StatusCode >= 200 && answer.StatusCode < 300) {
        outcome = {true, "Success", "Uploaded!"};
    } else {
        outcome = {false, "Failed", answer.StatusName + " " + answer.StatusText};
    }
    co_return outcome;
}

} // namespace

std::optional<std::string> LogUtils::CurrentLogPath() {
    std::lock_guard lock(Shared().mutex);
    return Shared().currentPath;
}

bool LogUtils::Enabled() {
    std::lock_guard lock(Shared().mutex);
    return Shared().enabled;
}

std::string LogUtils::StartLogRecording() {
    StopLogRecording();
    const std::filesystem::path folder = LogsFolder();
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    const std::string path = (folder / (Guid::NewGuid() + ".log")).string();
    // The record exists from the start, so that an upload of a quiet recording sends it empty.
    std::ofstream(path, std::ios::binary | std::ios::app);
    {
        std::lock_guard lock(Shared().mutex);
        Shared().enabled = true;
        Shared().currentPath = path;
    }
    Remember(path);
    const auto id = Engine::Log::MessageReceived().Subscribe(
        [path](const std::string& message, const std::string& stackTrace, Engine::LogType type) {
            Append(path, message, stackTrace, type);
        });
    std::lock_guard lock(Shared().mutex);
    Shared().subscription = id;
    return path;
}

void LogUtils::StopLogRecording() {
    std::optional<Engine::SubscriptionId> id;
    {
        std::lock_guard lock(Shared().mutex);
        Shared().enabled = false;
        id = Shared().subscription;
        Shared().subscription.reset();
    }
    if (id)
        Engine::Log::MessageReceived().Unsubscribe(*id);
}

Engine::Task<LogUtils::UploadOutcome> LogUtils::UploadLastRecord() {
    const auto path = Remembered();
    if (!path || path->empty())
        return Engine::Task<UploadOutcome>::FromResult(UploadOutcome{false, "Failed", "No log avaliable."});
    return Upload(*path);
}

Engine::Task<LogUtils::UploadOutcome> LogUtils::UploadCurrentRecord() {
    return Upload(CurrentLogPath().value_or(std::string()));
}

std::string LogUtils::FormatEntry(std::string_view time, Engine::LogType type, std::string_view message,
                                  std::string_view stackTrace) {
    std::string entry =
        std::string(time) + "\n[" + std::string(Engine::ToString(type)) + "] " + std::string(message) + "\n";
    if (type == Engine::LogType::Error || type == Engine::LogType::Warning ||
        type == Engine::LogType::Exception)
        entry += std::string(stackTrace) + "\n";
    return entry;
}

std::filesystem::path LogUtils::LogsFolder() {
    {
        std::lock_guard lock(Shared().mutex);
        if (Shared().logsFolder)
            return *Shared().logsFolder;
    }
    return Engine::Platform::DataPath() / "logs";
}

void LogUtils::SetLogsFolder(std::filesystem::path folder) {
    std::lock_guard lock(Shared().mutex);
    Shared().logsFolder = std::move(folder);
}

void LogUtils::SetRecordStore(RecordStore store) {
    std::lock_guard lock(Shared().mutex);
    Shared().store = std::move(store);
}

void LogUtils::SetUploader(Uploader uploader) {
    std::lock_guard lock(Shared().mutex);
    Shared().uploader = std::move(uploader);
}

std::string LogUtils::RecordRequestPath(std::string_view userId) {
    // The id is a path segment: anything but unreserved characters is percent-encoded, so that
    // no id can reach another path of the service.
    std::string segment;
    for (const char c : userId) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '-' || c == '_' || c == '.' || c == '~') {
            segment += c;
        } else {
            static constexpr char Hex[] = "0123456789ABCDEF";
            segment += '%';
            segment += Hex[byte >> 4];
            segment += Hex[byte & 0x0F];
        }
    }
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    const auto millisecond = std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count() % 1000;
    return "/api/records/" + segment + "/" + std::to_string(millisecond) + "/" + Guid::NewGuid();
}

} // namespace Util
