// The single-instance file lock between two processes, its release and its failures.
#include "src/Bootstrap/MutexDaemon/OrvaneSingletonMutex.h"

#include "tests/support/TestSupport.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using Bootstrap::OrvaneSingletonFileLock;

// Whether a fresh process gets the guard on path: its exit status 0 (yes) or 1 (no).
bool OtherProcessAcquires(const std::string& path) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        OrvaneSingletonFileLock lock(path);
        ::_exit(lock.TryAcquire() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(SingletonFileLock, SecondProcessIsRefusedUntilTheFirstReleases) {
    TestSupport::TempFolder folder("orvane-lock");
    const std::string path = folder / ".lock";
    OrvaneSingletonFileLock first(path);
    ASSERT_TRUE(first.TryAcquire());
    EXPECT_FALSE(OtherProcessAcquires(path));
    OrvaneSingletonFileLock second(path); // a second guard in this process is another holder too
    EXPECT_FALSE(second.TryAcquire());
    first.Dispose();
    first.Dispose();
    EXPECT_TRUE(std::filesystem::exists(path)) << "the lock file stays";
    EXPECT_TRUE(OtherProcessAcquires(path));
    EXPECT_TRUE(second.TryAcquire());
}

TEST(SingletonFileLock, AHolderThatEndsWithoutDisposingFreesTheLock) {
    TestSupport::TempFolder folder("orvane-lock");
    const std::string path = folder / ".lock";
    const pid_t pid = ::fork();
    if (pid == 0) {
        OrvaneSingletonFileLock lock(path);
        if (lock.TryAcquire())
            ::_exit(0); // no Dispose: the process just ends
        ::_exit(1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    OrvaneSingletonFileLock lock(path);
    EXPECT_TRUE(lock.TryAcquire());
}

TEST(SingletonFileLock, UnopenableFileAndTheFactoryRefuse) {
    OrvaneSingletonFileLock lock("/nonexistent-folder/.lock");
    EXPECT_FALSE(lock.TryAcquire());
    EXPECT_THROW(Bootstrap::OrvaneSingletonMutexFactory::MakeSingletonMutex(),
                 Bootstrap::NotSupportedException);
}

} // namespace
