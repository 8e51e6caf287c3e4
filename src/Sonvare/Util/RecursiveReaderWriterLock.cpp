// The reader-writer lock's bookkeeping of readers per thread, the writer and waiting writers.
#include "src/Sonvare/Util/RecursiveReaderWriterLock.h"

namespace Sonvare::Util {

// Tracks read holds per thread, one writer with its depth, and the number of waiting writers, all
// under one mutex. Blocked threads share one condition variable, signalled when a thread gives up
// its last hold. A thread that already reads or writes skips the wait here, since it would be
// waiting for itself. Each enter needs its exit on the same thread.
void RecursiveReaderWriterLock::EnterReadLock() {
    const auto self = std::this_thread::get_id();
    std::unique_lock lock(mutex_);
    if (writer_ == self || readers_.contains(self)) {
        ++readers_[self];
        return;
    }
    changed_.wait(lock, [&] { return writeDepth_ == 0 && waitingWriters_ == 0; });
    ++readers_[self];
}

void RecursiveReaderWriterLock::ExitReadLock() {
    const auto self = std::this_thread::get_id();
    std::lock_guard lock(mutex_);
    const auto it = readers_.find(self);
    if (it == readers_.end())
        throw SynchronizationLockException("read lock released by a thread that does not hold it");
    if (--it->second == 0) {
        readers_.erase(it);
        changed_.notify_all();
    }
}

void RecursiveReaderWriterLock::EnterWriteLock() {
    const auto self = std::this_thread::get_id();
    std::unique_lock lock(mutex_);
    // Tested before the reader check, so a writer that also took the read lock can still re-enter.
    if (writer_ == self) {
        ++writeDepth_;
        return;
    }
    if (readers_.contains(self))
        throw LockRecursionException("write lock asked for while holding the read lock");
    // Counted before waiting, so that new readers hold back and cannot starve this writer.
    ++waitingWriters_;
    changed_.wait(lock, [&] { return writeDepth_ == 0 && readers_.empty(); });
    --waitingWriters_;
    writer_ = self;
    writeDepth_ = 1;
}

void RecursiveReaderWriterLock::ExitWriteLock() {
    std::lock_guard lock(mutex_);
    if (writer_ != std::this_thread::get_id())
        throw SynchronizationLockException("write lock released by a thread that does not hold it");
    if (--writeDepth_ == 0) {
        // A default thread id matches no running thread, so it stands for no writer.
        writer_ = std::thread::id();
        changed_.notify_all();
    }
}

bool RecursiveReaderWriterLock::IsReadLockHeld() const {
    std::lock_guard lock(mutex_);
    return readers_.contains(std::this_thread::get_id());
}

bool RecursiveReaderWriterLock::IsWriteLockHeld() const {
    std::lock_guard lock(mutex_);
    return writer_ == std::this_thread::get_id();
}

} // namespace Sonvare::Util
