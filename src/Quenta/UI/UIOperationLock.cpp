// The UI operation lock's semaphore.
#include "src/Quenta/UI/UIOperationLock.h"

namespace Quenta {

// Hands out the single slot without waiting: TryEnter takes it and returns a Releaser, whose
// Dispose gives it back through Release.
bool UIOperationLock::Semaphore::TryTake() {
    std::lock_guard lock(mutex_);
    if (count_ == 0)
        return false;
    --count_;
    return true;
}

void UIOperationLock::Semaphore::Release() {
    std::lock_guard lock(mutex_);
    if (count_ >= 1)
        throw SemaphoreFullException();
    ++count_;
}

std::optional<UIOperationLock::Releaser> UIOperationLock::TryEnter() {
    if (!sem_->TryTake())
        return std::nullopt;
    return Releaser(sem_);
}

// A failure while taking the slot travels inside the returned task, so callers meet it when
// awaiting.
Engine::Task<std::optional<UIOperationLock::Releaser>> UIOperationLock::TryEnterAsync() {
    try {
        return Engine::Task<std::optional<Releaser>>::FromResult(TryEnter());
    } catch (...) {
        return Engine::Task<std::optional<Releaser>>::FromException(std::current_exception());
    }
}

} // namespace Quenta
