// The boot task queue: frame polling, failure reactions, retry and offline.
#include "src/Bootstrap/Startup/BootstrapTask.h"

#include "engine/core/Log.h"
#include "engine/tasks/FrameAwaitables.h"

namespace Bootstrap {

namespace {
BootstrapTaskManager* current = nullptr;
}

Engine::Task<> BootstrapTask::HandleException() {
    throw NotImplementedException();
    co_return;
}

void BootstrapTask::ReportError(std::exception_ptr error) {
    Exception = std::move(error);
    IsFaulted = true;
}

Engine::Task<> BootstrapTask::ReportError() {
    if (Exception) {
        Engine::Log::Exception(Exception);
    }
    co_await HandleException();
}

void BootstrapTask::Reset() {
    Exception = nullptr;
    Progress = 0;
    IsFinished = false;
    IsFaulted = false;
}

BootstrapTaskManager::BootstrapTaskManager(std::deque<std::shared_ptr<BootstrapTask>> queue,
                                           IBootstrapLoadingView& view)
    : queue_(std::move(queue)), view_(view) {
    current = this;
}

BootstrapTaskManager::~BootstrapTaskManager() {
    if (current == this) {
        current = nullptr;
    }
}

BootstrapTaskManager* BootstrapTaskManager::Instance() { return current; }

void BootstrapTaskManager::InsertAfterCurrentTask(std::shared_ptr<BootstrapTask> task) {
    queue_.push_front(std::move(task));
}

void BootstrapTaskManager::AppendTask(std::shared_ptr<BootstrapTask> task) { queue_.push_back(std::move(task)); }

Engine::Task<> BootstrapTaskManager::ExecuteAllTasks() {
    state_ = BootstrapState::Running;
    while (!queue_.empty()) {
        std::shared_ptr<BootstrapTask> task = std::move(queue_.front());
        queue_.pop_front();
        view_.SetTitle(task->Title());
        task->Execute().Forget();
        while (true) {
            if (task->IsFinished) {
                break;
            }
            if (task->IsFaulted) {
                co_await task->ReportError();
                break;
            }
            view_.SetProgress(task->Progress);
            co_await Engine::NextFrame();
        }
    }
    state_ = BootstrapState::Finished;
    view_.Finish();
}

Engine::Task<> BootstrapTaskManager::RetryLater(std::shared_ptr<BootstrapTask> task) {
    task->Reset();
    InsertAfterCurrentTask(std::move(task));
    co_await Engine::Delay(500, Engine::DelayType::UnscaledDeltaTime);
}

} // namespace Bootstrap
