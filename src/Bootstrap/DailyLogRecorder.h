// Bootstrap::DailyLogRecorder: every engine log message appended to the day's file "yy-MM-dd.txt" in
// the logs folder, secrets redacted.
#pragma once

#include <filesystem>
#include <string>

namespace Bootstrap {

struct DailyLogRecorder {
    // Starts appending into folder (created when missing); again: the new folder from now on.
    static void Start(std::filesystem::path folder);
    static void Stop();
    // The file name of a local date: "yy-MM-dd.txt".
    static std::string FileName(int year, int month, int day);
};

} // namespace Bootstrap
