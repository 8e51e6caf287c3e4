// Sonvare::Util::RecursiveReaderWriterLock: many readers or one writer, re-entrant on each thread.
#pragma once

#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <unordered_map>

namespace Sonvare::Util {

// Taking a lock in an order that would deadlock: the write lock while holding only the read lock.
class LockRecursionException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Releasing a lock the calling thread does not hold.
class SynchronizationLockException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The lock of one song player: the read lock is shared by any number of threads, the write lock is
// exclusive. A thread may take either again while it holds it, and may take the read lock while it
// holds the write lock; asking for the write lock while holding only the read lock raises
// LockRecursionException instead of deadlocking. Waiting writers go first: new readers wait behind
// them, except threads that already read (so a recursive read never waits on a writer it blocks).
class RecursiveReaderWriterLock {
public:
    void EnterReadLock();
    void ExitReadLock();
    void EnterWriteLock();
    void ExitWriteLock();

    bool IsReadLockHeld() const;
    bool IsWriteLockHeld() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::unordered_map<std::thread::id, int> readers_;
    std::thread::id writer_;
    int writeDepth_ = 0;
    int waitingWriters_ = 0;
};

// Holds the read lock for a scope.
class ReadLock {
public:
    explicit ReadLock(RecursiveReaderWriterLock& lock) : lock_(lock) { lock_.EnterReadLock(); }
    ~ReadLock() { lock_.ExitReadLock(); }
    ReadLock(const ReadLock&) = delete;
    ReadLock& operator=(const ReadLock&) = delete;

private:
    RecursiveReaderWriterLock& lock_;
};

// Holds the write lock for a scope.
class WriteLock {
public:
    explicit WriteLock(RecursiveReaderWriterLock& lock) : lock_(lock) { lock_.EnterWriteLock(); }
    ~WriteLock() { lock_.ExitWriteLock(); }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

private:
    RecursiveReaderWriterLock& lock_;
};

} // namespace Sonvare::Util
