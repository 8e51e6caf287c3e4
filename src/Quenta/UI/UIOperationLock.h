// Quenta::UIOperationLock: refuses a second UI operation while one runs, instead of queueing it.
#pragma once

#include "engine/tasks/Task.h"

#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>

namespace Quenta {

// Raised when a slot is given back that is already free.
class SemaphoreFullException : public std::runtime_error {
public:
    SemaphoreFullException() : std::runtime_error("Adding the specified count to the semaphore would cause it to exceed its maximum count.") {}
};

// A one-slot semaphore; safe from any thread, and a slot taken on one thread may be given back on
// another.
class UIOperationLock {
public:
    class Semaphore {
    public:
        bool TryTake();
        // Throws SemaphoreFullException when the slot is free already.
        void Release();

    private:
        std::mutex mutex_;
        int count_ = 1;
    };

    // Gives the slot back once disposed; copies share the semaphore, so disposing two copies (or
    // one twice) over-releases and throws. A default-made releaser does nothing.
    class Releaser {
    public:
        Releaser() = default;
        explicit Releaser(std::shared_ptr<Semaphore> sem) : sem_(std::move(sem)) {}
        void Dispose() const {
            if (sem_)
                sem_->Release();
        }
        Engine::Task<> DisposeAsync() const {
            Dispose();
            return Engine::Task<>::CompletedTask();
        }

    private:
        std::shared_ptr<Semaphore> sem_;
    };

    // Takes the slot if free, without waiting.
    std::optional<Releaser> TryEnter();
    // The same, already completed.
    Engine::Task<std::optional<Releaser>> TryEnterAsync();

private:
    std::shared_ptr<Semaphore> sem_ = std::make_shared<Semaphore>();
};

} // namespace Quenta
