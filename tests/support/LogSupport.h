// Collects what the engine log says while a test runs.
#pragma once

#include "engine/core/Log.h"

#include <mutex>
#include <string>

namespace TestSupport {

// Collects the warnings and errors logged while it lives, one per line.
class LogCapture {
public:
    LogCapture() {
        id_ = Engine::Log::MessageReceived().Subscribe(
            [this](const std::string& message, const std::string&, Engine::LogType type) {
                if (type == Engine::LogType::Warning || type == Engine::LogType::Error) {
                    std::lock_guard lock(mutex_);
                    messages_ += message + "\n";
                }
            });
    }
    ~LogCapture() { Engine::Log::MessageReceived().Unsubscribe(id_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    // A copy: messages may arrive from other threads while a test reads them.
    std::string Messages() const {
        std::lock_guard lock(mutex_);
        return messages_;
    }

private:
    Engine::SubscriptionId id_ = 0;
    mutable std::mutex mutex_;
    std::string messages_;
};

} // namespace TestSupport
