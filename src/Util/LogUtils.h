// Util::LogUtils: debug log recording of every engine log message into a file of its own, and the
// upload of such a record to the records service.
#pragma once

#include "engine/tasks/Task.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {
enum class LogType;
}

namespace Util {

class LogUtils {
public:
    // The record being written (or last written); none before the first recording.
    static std::optional<std::string> CurrentLogPath();
    // True while a recording runs.
    static bool Enabled();

    // Starts a recording into the new, empty file "<logs folder>/<new GUID>.log", remembers its path as the
    // last record and returns it. Every engine log message from now on appends one entry (the file is opened
    // and closed per entry, from whichever thread logged, one entry at a time); messages are redacted
    // (LogRedaction) before they are written. A running recording is stopped first.
    static std::string StartLogRecording();
    // Stops receiving log messages; the file and the remembered path stay.
    static void StopLogRecording();

    // The answer shown to the player after an upload, in a one-button box with "General.Confirm".
    struct UploadOutcome {
        bool Succeeded = false;
        std::string Title;
        std::string Content;
    };
    // Uploads the last remembered record: "Failed" / "No log avaliable." when none is
    // remembered. The file is read and sent off the main thread; the task completes on the main
    // thread. A record file that no longer exists faults the task with the file system's error.
    static Engine::Task<UploadOutcome> UploadLastRecord();
    // Uploads the file at CurrentLogPath (none recorded: as a missing file).
    static Engine::Task<UploadOutcome> UploadCurrentRecord();

    // One entry of a record: "{time}\n[{type}] {message}\n" and, for errors, warnings and
    // exceptions, the stack trace and a line break after it.
    static std::string FormatEntry(std::string_view time, Engine::LogType type, std::string_view message,
                                   std::string_view stackTrace);

    // The one folder of log files (records and error dumps): set by the platform paths at
    // start-up; the data folder's "logs" until then.
    static std::filesystem::path LogsFolder();
    static void SetLogsFolder(std::filesystem::path folder);

    // Where the path of the last record is kept across runs (the secret store's
    // "last_debug_log"); installed at start-up, kept in memory until then.
    struct RecordStore {
        std::function<std::optional<std::string>()> Read;
        std::function<void(const std::string&)> Write;
    };
    static void SetRecordStore(RecordStore store);

    // The HTTP answer an upload gets.
    struct HttpAnswer {
        int StatusCode = 0;
        // The status code's name ("NotFound") and the server's status text.
        std::string StatusName;
        std::string StatusText;
    };
    // How records are sent: the player's user id for the path, and a POST of a body to a path on
    // the records service (its host is the uploader's setting). Installed by the HTTP client at
    // start-up; without one every upload answers "Failed" and says so.
    struct Uploader {
        std::function<std::string()> UserId;
        std::function<Engine::Task<HttpAnswer>(std::string path, std::string body)> Post;
    };
    static void SetUploader(Uploader uploader);

    // "/api/records/{userId}/{milliseconds of the current second since 1970}/{new GUID}", the user
    // id percent-encoded as one path segment.
    static std::string RecordRequestPath(std::string_view userId);
};

} // namespace Util
