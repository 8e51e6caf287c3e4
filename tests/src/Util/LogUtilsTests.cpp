// Debug log records: entries, redaction, the last record across stores and the upload off the
// main thread.
#include "src/Util/LogUtils.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/tasks/Tasks.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using Util::LogUtils;

// Runs the log recorder against a temporary folder, with an optional string in the fixture as its
// record store and a lambda, or nothing, as its uploader. SetUp starts the application and the
// task scheduler before it sets these hooks; TearDown stops recording and clears the hooks before
// it shuts the application down. The recording tests read the file back only after
// StopLogRecording. The upload tests get a task and step frames until it completes, so that work
// done on the thread pool can report its result.
class LogRecords : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Application::Initialize(Engine::ApplicationOptions{.VirtualClock = true});
        Engine::TaskScheduler::Install();
        LogUtils::SetLogsFolder(folder_.Path() / "logs");
        // Both lambdas capture the fixture, so TearDown has to replace the store before the
        // fixture is destroyed.
        LogUtils::SetRecordStore({[this] { return stored_; }, [this](const std::string& p) { stored_ = p; }});
        LogUtils::SetUploader({});
    }
    void TearDown() override {
        LogUtils::StopLogRecording();
        LogUtils::SetUploader({});
        LogUtils::SetRecordStore({});
        Engine::Application::Shutdown();
    }
    // Steps frames until the task is done (the thread pool works in real time).
    template <typename T> static void StepUntilDone(const Engine::Task<T>& task) {
        // The deadline uses the real steady clock because the application runs on a virtual one.
        // After ten seconds the loop ends without a result, so a caller has to check IsCompleted
        // itself.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!task.IsCompleted() && std::chrono::steady_clock::now() < giveUp) {
            Engine::Application::Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Takes the task over, since GetResult is called on an rvalue. The check is an EXPECT because
    // ASSERT needs a function that returns void. A faulted task throws its exception from here.
    template <typename T> static T Await(Engine::Task<T> task) {
        StepUntilDone(task);
        EXPECT_TRUE(task.IsCompleted());
        return std::move(task).GetResult();
    }
    TestSupport::TempFolder folder_{"util-logs"};
    // The secret store's "last_debug_log" of this test.
    std::optional<std::string> stored_;
};

TEST_F(LogRecords, EntriesCarryTypeMessageAndStackTracesForWarnings) {
    const std::string path = LogUtils::StartLogRecording();
    EXPECT_TRUE(LogUtils::Enabled());
    EXPECT_EQ(LogUtils::CurrentLogPath(), path);
    EXPECT_EQ(std::filesystem::path(path).parent_path(), folder_.Path() / "logs");
    const std::string name = std::filesystem::path(path).filename().string();
    // The name is 36 characters of stem and the four of ".log".
    EXPECT_EQ(name.size(), 36u + 4u);
    EXPECT_TRUE(name.ends_with(".log"));

    Engine::Log::Info("plain message");
    Engine::Log::Warning("careful now");
    // Both query values must be gone from the file while their names stay, which gives
    // "code=[REDACTED]&state=[REDACTED]".
    Engine::Log::Info("callback https://h/cb?code=s3cret&state=st4te done");
    LogUtils::StopLogRecording();
    EXPECT_FALSE(LogUtils::Enabled());
    Engine::Log::Info("after the stop");

    const std::string text = TestSupport::ReadFile(path);
    // The leading line break pins that the type tag starts a line of its own, below the entry's
    // time line.
    EXPECT_NE(text.find("\n[Log] plain message\n"), std::string::npos);
    const auto warning = text.find("\n[Warning] careful now\n");
    // Must stop the test here: substr below would throw on a start position of npos.
    ASSERT_NE(warning, std::string::npos);
    // The warning's entry has a stack trace before the next entry's time line.
    const auto next = text.find("\n[Log] callback", warning);
    const std::string warningEntry = text.substr(warning, next - warning);
    // A one-line trace would give exactly three line breaks: before "[Warning]", after the message
    // and after the trace. More than three therefore needs a trace of at least two lines.
    EXPECT_GT(std::count(warningEntry.begin(), warningEntry.end(), '\n'), 3) << warningEntry;
    EXPECT_EQ(text.find("s3cret"), std::string::npos);
    EXPECT_EQ(text.find("st4te"), std::string::npos);
    EXPECT_NE(text.find("code=[REDACTED]&state=[REDACTED]"), std::string::npos);
    EXPECT_EQ(text.find("after the stop"), std::string::npos);
}

TEST_F(LogRecords, TheEntryFormatKeepsStackTracesOnlyForErrorsWarningsAndExceptions) {
    using Engine::LogType;
    EXPECT_EQ(LogUtils::FormatEntry("T", LogType::Log, "m", "trace"), "T\n[Log] m\n");
    EXPECT_EQ(LogUtils::FormatEntry("T", LogType::Assert, "m", "trace"), "T\n[Assert] m\n");
    EXPECT_EQ(LogUtils::FormatEntry("T", LogType::Warning, "m", "trace"), "T\n[Warning] m\ntrace\n");
    EXPECT_EQ(LogUtils::FormatEntry("T", LogType::Error, "m", "t"), "T\n[Error] m\nt\n");
    // An empty trace still gets its line break, so the entry ends in two.
    EXPECT_EQ(LogUtils::FormatEntry("T", LogType::Exception, "m", ""), "T\n[Exception] m\n\n");
}

TEST_F(LogRecords, MessagesFromSeveralThreadsEachGetAWholeEntry) {
    const std::string path = LogUtils::StartLogRecording();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 50; ++i)
                Engine::Log::Info(fmt::format("thread {} line {}", t, i));
        });
    // All writers have to finish before recording stops, or their late messages would be missing
    // from the count.
    for (auto& thread : threads)
        thread.join();
    LogUtils::StopLogRecording();
    const std::string text = TestSupport::ReadFile(path);
    int entries = 0;
    // The bracket closes the type tag, so a message counts only when it directly follows its tag.
    // Four threads with 50 messages each give 200.
    for (auto at = text.find("] thread "); at != std::string::npos; at = text.find("] thread ", at + 1))
        ++entries;
    EXPECT_EQ(entries, 200);
}

TEST_F(LogRecords, UploadWithoutARecordSaysNoLogAvailable) {
    // No recording was started, so stored_ is empty. The uploader is empty too, yet the answer is
    // about the log: the record is looked up first.
    const auto outcome = Await(LogUtils::UploadLastRecord());
    EXPECT_FALSE(outcome.Succeeded);
    EXPECT_EQ(outcome.Title, "Failed");
    EXPECT_EQ(outcome.Content, "No log avaliable.");
}

TEST_F(LogRecords, UploadSendsTheLastRecordOffTheMainThreadAndReportsTheAnswer) {
    const std::string path = LogUtils::StartLogRecording();
    // Starting a recording already stores its path; stopping is not needed for that.
    EXPECT_EQ(stored_, path);
    Engine::Log::Info("to be uploaded");
    LogUtils::StopLogRecording();

    std::string sentPath, sentBody;
    std::thread::id sentOn;
    int status = 200;
    // The first hook gives the user id, the second sends. The id holds a slash to show that it is
    // escaped into a single path segment, "user%2F1". The sender captures the locals by reference,
    // so they must outlive the awaited task.
    LogUtils::SetUploader(
        {[] { return std::string("user/1"); },
         [&](std::string requestPath, std::string body) -> Engine::Task<LogUtils::HttpAnswer> {
             sentPath = std::move(requestPath);
             sentBody = std::move(body);
             sentOn = std::this_thread::get_id();
             co_return LogUtils::HttpAnswer{status, status == 200 ? "OK" : "NotFound", "gone"};
         }});
    auto outcome = Await(LogUtils::UploadLastRecord());
    EXPECT_TRUE(outcome.Succeeded);
    EXPECT_EQ(outcome.Title, "Success");
    EXPECT_EQ(outcome.Content, "Uploaded!");
    EXPECT_EQ(sentBody, TestSupport::ReadFile(path));
    EXPECT_NE(sentOn, std::this_thread::get_id());
    EXPECT_TRUE(sentPath.starts_with("/api/records/user%2F1/")) << sentPath;
    // Four slashes belong to the prefix checked above and one to the rest. An unescaped user id
    // would make it six.
    EXPECT_EQ(std::count(sentPath.begin(), sentPath.end(), '/'), 5);

    // The sender reads status by reference, so the same uploader now answers 404.
    status = 404;
    outcome = Await(LogUtils::UploadCurrentRecord());
    EXPECT_FALSE(outcome.Succeeded);
    EXPECT_EQ(outcome.Title, "Failed");
    // A failure shows the status text and the answer's body joined by a space; the success above
    // left the body out.
    EXPECT_EQ(outcome.Content, "NotFound gone");
}

TEST_F(LogRecords, UploadFailsClearlyWithoutAnHttpClientOrAFile) {
    // Leaves a finished record on disk while SetUp's empty uploader stays in place.
    const std::string path = LogUtils::StartLogRecording();
    LogUtils::StopLogRecording();
    auto outcome = Await(LogUtils::UploadCurrentRecord());
    EXPECT_FALSE(outcome.Succeeded);
    EXPECT_EQ(outcome.Title, "Failed");
    EXPECT_NE(outcome.Content.find("not available"), std::string::npos);

    std::filesystem::remove(path);
    // Await would throw from GetResult before the fault could be checked, so the task is stepped
    // here and asked afterwards. It faults although no uploader is set, so the file is read before
    // the absent uploader is reported.
    auto missing = LogUtils::UploadLastRecord();
    StepUntilDone(missing);
    EXPECT_TRUE(missing.IsFaulted());
    EXPECT_THROW(std::move(missing).GetResult(), std::filesystem::filesystem_error);
}

} // namespace
