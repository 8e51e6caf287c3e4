// Helpers shared by the content tests: the fixture content, fresh folders, log capture and tasks.
#pragma once

#include "engine/core/Log.h"
#include "engine/tasks/Task.h"
#include "tests/support/LogSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace Engine::Testing {

// The small content tree of tests/fixtures/content.
inline std::filesystem::path FixtureContent() {
    return std::filesystem::path(ORVANE_TEST_SOURCE_DIR) / "fixtures" / "content";
}

using TestSupport::FreshTestFolder;
using TestSupport::LogCapture;
using TestSupport::ReadFile;
using TestSupport::WriteFile;

// True when task has ended with an exception of type E (a cancellation counts as one).
template <typename E, typename T> bool FailedWith(const Task<T>& task) {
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
