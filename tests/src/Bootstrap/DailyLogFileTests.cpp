// The daily log file on an injected clock: the entry's form, errors written twice (the second time
// with a stack trace), midnight rollover, the day's size cap with its marker, and write failures
// that are dropped without feeding the log.
#include "src/Bootstrap/DailyLogRecorder.h"

#include "engine/core/Log.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>

namespace {

using Bootstrap::DailyLogFile;
using Clock = std::chrono::system_clock;

// A local wall-clock time.
Clock::time_point Local(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    // std::tm counts years from 1900 and months from 0, so 2026-12-28 is stored as tm_year 126 and
    // tm_mon 11.
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    // A negative value makes mktime work out itself whether daylight saving applies on that date.
    // A fixed 0 or 1 could shift the result by an hour in some time zones.
    t.tm_isdst = -1;
    return Clock::from_time_t(std::mktime(&t));
}

// Each test gets a fresh folder and a clock that stands still two seconds before midnight. The
// clock reads now_ on every call, so assigning now_ moves time for a DailyLogFile that already
// exists.
class DailyLogFileTest : public ::testing::Test {
protected:
    std::filesystem::path folder_ = TestSupport::FreshTestFolder();
    Clock::time_point now_ = Local(2026, 12, 28, 23, 59, 58);
    DailyLogFile::Clock clock_ = [this] { return now_; };
    std::string File(const char* name) { return TestSupport::ReadFile(folder_ / name); }
};

TEST_F(DailyLogFileTest, EntriesAndTheirForm) {
    DailyLogFile file(folder_, clock_);
    const struct {
        Engine::LogType type;
        const char* message;
        const char* trace;
        const char* expected; // what the record adds to the file
    } cases[] = {
        {Engine::LogType::Log, "hello", "", "\n2026-12-28 23:59:58 Log\nhello\n"},
        {Engine::LogType::Warning, "careful", "at w()", "\n2026-12-28 23:59:58 Warning\ncareful\nat w()"},
        {Engine::LogType::Assert, "two\nlines", "", "\n2026-12-28 23:59:58 Assert\ntwo\nlines\n"},
        // Errors and exceptions a second time, with their trace.
        {Engine::LogType::Error, "broken", "at f()",
         "\n2026-12-28 23:59:58 Error\nbroken\nat f()\n2026-12-28 23:59:58 Error\nbroken\nat f()"},
        {Engine::LogType::Exception, "thrown", "at g()",
         "\n2026-12-28 23:59:58 Exception\nthrown\nat g()\n2026-12-28 23:59:58 Exception\nthrown\nat g()"},
    };
    std::string expected;
    // One file object takes all the cases and the expected text grows with them, so each check
    // also proves that earlier entries stay as they were. A trace ends without a newline; the
    // newline that opens the next entry separates the two.
    for (const auto& c : cases) {
        file.Record(c.message, c.trace, c.type);
        expected += c.expected;
        EXPECT_EQ(File("26-12-28.txt"), expected) << c.message;
    }
}

TEST_F(DailyLogFileTest, AnErrorWithoutATraceGetsOneTheSecondTime) {
    DailyLogFile file(folder_, clock_);
    file.Record("no trace", "", Engine::LogType::Error);
    const std::string text = File("26-12-28.txt");
    const std::string first = "\n2026-12-28 23:59:58 Error\nno trace\n";
    // rfind with position 0 can match only at the start, so this is a "starts with" test. The
    // clock stands still, so the second entry must open with the same bytes, and whatever follows
    // them is the trace.
    ASSERT_EQ(text.rfind(first, 0), 0u) << text;
    const std::string second = text.substr(first.size());
    ASSERT_EQ(second.rfind(first, 0), 0u) << "the second entry: " << second;
    EXPECT_GT(second.size(), first.size()) << "the captured stack is written";
}

TEST_F(DailyLogFileTest, MidnightStartsTheNextDaysFileAndLeavesTheOldOne) {
    DailyLogFile file(folder_, clock_);
    file.Record("before", "", Engine::LogType::Log);
    const std::string before = File("26-12-28.txt");
    // Three seconds later by the clock, the same object has to pick the new file name by itself.
    now_ = Local(2026, 12, 29, 0, 0, 1);
    file.Record("after", "", Engine::LogType::Log);
    EXPECT_EQ(File("26-12-28.txt"), before);
    EXPECT_EQ(File("26-12-29.txt"), "\n2026-12-29 00:00:01 Log\nafter\n");
    now_ = Local(2027, 1, 1, 0, 0, 0);
    file.Record("new year", "", Engine::LogType::Log);
    EXPECT_TRUE(std::filesystem::exists(folder_ / "27-01-01.txt"));
}

TEST_F(DailyLogFileTest, ADaysFileStopsAtItsCapAfterOneMarker) {
    const std::string entry = DailyLogFile::FormatEntry(now_, Engine::LogType::Log, "0123456789", "");
    // An entry here is 36 bytes, so the cap is 108 plus the marker's length. Three entries and the
    // marker fill it exactly, which shows that room for the marker is held back from the entries.
    const std::uintmax_t cap = entry.size() * 3 + DailyLogFile::CapMarker.size();
    {
        DailyLogFile file(folder_, clock_, cap);
        // The first three records fit, the fourth brings the marker, and the other six must leave
        // the file unchanged.
        for (int i = 0; i < 10; ++i) {
            file.Record("0123456789", "", Engine::LogType::Log);
        }
    }
    const std::string text = File("26-12-28.txt");
    EXPECT_EQ(text, entry + entry + entry + std::string(DailyLogFile::CapMarker));
    EXPECT_LE(text.size(), cap);
    // A later run finds the day's file full and adds nothing; the next day starts afresh.
    DailyLogFile again(folder_, clock_, cap);
    // This object has written nothing yet, so it can tell that the day is full only from the file
    // on disk.
    EXPECT_EQ(again.Append(Engine::LogType::Log, "more", ""), DailyLogFile::Written::Capped);
    EXPECT_EQ(File("26-12-28.txt"), text);
    now_ = Local(2026, 12, 29, 8, 0, 0);
    EXPECT_EQ(again.Append(Engine::LogType::Log, "more", ""), DailyLogFile::Written::Yes);
}

TEST_F(DailyLogFileTest, WriteFailuresAreDroppedWithoutLogging) {
    // The day's file is a folder: nothing can be appended to it.
    std::filesystem::create_directories(folder_ / "26-12-28.txt");
    int logged = 0;
    // Subscribed before the record is made, so a failure reported through the log would be
    // counted.
    const auto subscription = Engine::Log::MessageReceived().Subscribe(
        [&](const std::string&, const std::string&, Engine::LogType) { ++logged; });
    DailyLogFile file(folder_, clock_);
    EXPECT_NO_THROW(file.Record("lost", "at f()", Engine::LogType::Error));
    // The handler holds a reference to the local counter, so it must be gone before the test
    // returns.
    Engine::Log::MessageReceived().Unsubscribe(subscription);
    EXPECT_EQ(logged, 0);
    EXPECT_EQ(file.Failures(), 3) << "the entry, its second form and the one retry";
}

TEST(DailyLogRecorderTest, AFailingFolderDoesNotLoopThroughTheLog) {
    // The recorder's folder is a file: every append fails, and logging goes on.
    const auto folder = TestSupport::FreshTestFolder();
    const auto blocked = folder / "blocked";
    { std::ofstream(blocked) << "x"; }
    // The setting outlives this test, so it is switched back on after the hundred expected errors.
    Engine::Log::SetStderrEnabled(false);
    Bootstrap::DailyLogRecorder::Start(blocked);
    for (int i = 0; i < 100; ++i) {
        Engine::Log::Error("error {}", i);
    }
    Bootstrap::DailyLogRecorder::Stop();
    Engine::Log::SetStderrEnabled(true);
    // The file standing in the folder's place must keep its content: no append may fall through to
    // it.
    EXPECT_EQ(TestSupport::ReadFile(blocked), "x");
}

} // namespace
