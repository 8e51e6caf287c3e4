// The boot task queue: frame polling, failure reactions, retry and offline.
#include "src/Bootstrap/Startup/BootstrapTask.h"

#include "engine/core/Log.h"
#include "engine/tasks/FrameAwaitables.h"
#include "src/Translation/LanguageManager.h"

namespace Bootstrap {

namespace {
// Drives the boot tasks by polling their flags once per frame, and turns a fault into a question
// for the player. The manager takes a task off the queue and starts it without awaiting it; on a
// fault it awaits the task's own reaction. That reaction finds the manager through this pointer
// and may put the task back at the front before the queue moves on.
BootstrapTaskManager* current = nullptr;
}

Engine::Task<> BootstrapTask::HandleException() {
    throw NotImplementedException();
    // Never reached, but it makes the function a coroutine, so the exception travels through the
    // returned task.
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

// Without this a retried task would still show its old fault at the first poll.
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
    // A newer manager may have replaced this one, and its registration must survive.
    if (current == this) {
        current = nullptr;
    }
}

BootstrapTaskManager* BootstrapTaskManager::Instance() { return current; }

void BootstrapTaskManager::InsertAfterCurrentTask(std::shared_ptr<BootstrapTask> task) {
    // The running task has already left the queue, so the front is the next slot. Of two tasks
    // inserted this way, the later one runs first.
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
        // A task must end by setting one of the two flags, since the loop has no other way out.
        // One that is already done at the first poll costs no frame here.
        while (true) {
            if (task->IsFinished) {
                break;
            }
            if (task->IsFaulted) {
                // Waits for the player's answer and, on a retry, for the delay too. If the
                // reaction throws, the exception leaves the queue and Finish is not called.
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
    // The task is queued again before the delay, but the queue is still awaiting this coroutine
    // and takes it only afterwards.
    task->Reset();
    InsertAfterCurrentTask(std::move(task));
    co_await Engine::Delay(500, Engine::DelayType::UnscaledDeltaTime);
}

NetworkBootstrapTask::NetworkBootstrapTask(std::string titleKey, std::string contentKey,
                                           std::shared_ptr<IBootFailurePrompt> prompt, bool allMessages)
    : titleKey_(std::move(titleKey)), contentKey_(std::move(contentKey)), prompt_(std::move(prompt)),
      allMessages_(allMessages) {}

std::string NetworkBootstrapTask::Title() const { return Translation::Lang::Get(titleKey_); }

// For an error A nesting B nesting C the result is "A\nB\nC" with allMessages and "A" without; a
// null error gives an empty text.
std::string NetworkBootstrapTask::FailureText(const std::exception_ptr& error, bool allMessages) {
    std::string text;
    std::exception_ptr current = error;
    while (current) {
        std::exception_ptr nested;
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& e) {
            text += (text.empty() ? "" : "\n") + std::string(e.what());
            if (!allMessages) {
                break;
            }
            try {
                // Does nothing when e carries no nested error, so nested stays null and the loop
                // ends.
                std::rethrow_if_nested(e);
            } catch (...) {
                nested = std::current_exception();
            }
        } catch (...) {
            // An exception of another type has no message or nesting to read, so the chain stops
            // here.
            text += (text.empty() ? "" : "\n") + std::string("Unknown error");
        }
        current = nested;
    }
    return text;
}

Engine::Task<> NetworkBootstrapTask::HandleException() {
    using Translation::Lang;
    const std::string content = Lang::Get(contentKey_) + "\n" + FailureText(Exception, allMessages_);
    std::vector<std::string> buttons{"General.Retry", "general.offline.mode"};
    Engine::Task<int> question = prompt_->Ask(Lang::Get("general.error"), content, std::move(buttons));
    const int answer = co_await std::move(question);
    if (answer == 0) {
        // Needs a living manager: Instance is null outside the loading screen.
        co_await BootstrapTaskManager::Instance()->RetryLater(shared_from_this());
        co_return;
    }
    OnOffline();
}

} // namespace Bootstrap
