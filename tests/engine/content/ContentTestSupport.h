// Helpers shared by the content tests: the fixture content, fresh folders, log capture and tasks.
#pragma once

#include "engine/core/Log.h"
#include "engine/tasks/Task.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace Engine::Testing {

// The small content tree of tests/fixtures/content.
inline std::filesystem::path FixtureContent() {
    return std::filesystem::path(ORVANE_TEST_SOURCE_DIR) / "fixtures" / "content";
}

// An empty folder for the running test under the test output folder.
inline std::filesystem::path FreshTestFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
        if (c == '/')
            c = '_';
    const std::filesystem::path folder = std::filesystem::path(ORVANE_TEST_OUTPUT_DIR) / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Collects errors and warnings logged while it lives.
class LogCapture {
public:
    LogCapture() {
        id_ = Log::MessageReceived().Subscribe(
            [this](const std::string& message, const std::string&, LogType type) {
                if (type == LogType::Warning || type == LogType::Error)
                    messages_ += message + "\n";
            });
    }
    ~LogCapture() { Log::MessageReceived().Unsubscribe(id_); }
    const std::string& Messages() const { return messages_; }

private:
    SubscriptionId id_ = 0;
    std::string messages_;
};

// True when task has ended with an exception of type E (a cancellation counts as one).
template <typename E, typename T>
bool FailedWith(const Task<T>& task) {
    if (!task.IsCompleted() || task.IsCompletedSuccessfully())
        return false;
    try {
        std::rethrow_exception(task.Exception());
    } catch (const E&) {
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace Engine::Testing
