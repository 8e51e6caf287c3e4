// Bootstrap::BootstrapTask and BootstrapTaskManager: the loading screen's queue of boot tasks.
#pragma once

#include "engine/tasks/Task.h"

#include <deque>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Bootstrap {

// Raised by a task that can fail but has no reaction to its failure.
class NotImplementedException : public std::logic_error {
public:
    NotImplementedException() : std::logic_error("The method or operation is not implemented.") {}
};

// One unit of start-up work. It reports through its flags: Progress while it runs, IsFinished
// when done, IsFaulted (with Exception) when it failed. Main thread.
class BootstrapTask : public std::enable_shared_from_this<BootstrapTask> {
public:
    virtual ~BootstrapTask() = default;

    // The localised title shown while it runs.
    virtual std::string Title() const = 0;
    // Starts the work; the queue does not await it and watches the flags instead.
    virtual Engine::Task<> Execute() = 0;
    // The reaction to a failure (a retry/offline question); the base throws NotImplementedException.
    virtual Engine::Task<> HandleException();

    // For the task: records the failure.
    void ReportError(std::exception_ptr error);
    // For the queue: logs the failure, then awaits HandleException.
    Engine::Task<> ReportError();
    // Clears the flags and the progress for another run.
    void Reset();

    float Progress = 0;
    bool IsFinished = false;
    bool IsFaulted = false;
    std::exception_ptr Exception;
};

// What the loading screen shows of the queue.
class IBootstrapLoadingView {
public:
    virtual ~IBootstrapLoadingView() = default;
    virtual void SetTitle(const std::string& title) = 0;
    // The progress bar's fill, 0 to 1.
    virtual void SetProgress(float progress) = 0;
    // The queue is done: show what comes after loading (the finish animation).
    virtual void Finish() = 0;
};

// The queue's state over the run.
enum class BootstrapState { NotStarted = 0, Running = 1, Finished = 2 };

// Runs the boot tasks one after another, polling the running task once per frame. A failed task's
// HandleException decides: RetryLater puts it back at the head of the queue (it runs again after
// 500 ms), returning without it goes on with the next task (offline).
class BootstrapTaskManager {
public:
    BootstrapTaskManager(std::deque<std::shared_ptr<BootstrapTask>> queue, IBootstrapLoadingView& view);
    ~BootstrapTaskManager();

    // The manager of the loading screen now running (null when none).
    static BootstrapTaskManager* Instance();

    BootstrapState State() const { return state_; }
    // Puts task at the head of the queue, so that it runs next.
    void InsertAfterCurrentTask(std::shared_ptr<BootstrapTask> task);
    void AppendTask(std::shared_ptr<BootstrapTask> task);
    std::size_t QueuedCount() const { return queue_.size(); }

    // Runs the queue to its end: Running, each task in turn, then the view's Finish and Finished.
    Engine::Task<> ExecuteAllTasks();

    // The retry answer of a failure dialog: resets task, puts it at the head of the queue and
    // waits 500 ms (frames on the main thread).
    Engine::Task<> RetryLater(std::shared_ptr<BootstrapTask> task);

private:
    std::deque<std::shared_ptr<BootstrapTask>> queue_;
    IBootstrapLoadingView& view_;
    BootstrapState state_ = BootstrapState::NotStarted;
};

// The one question a failed network task asks (a message box with buttons); answers the index of
// the pressed button.
class IBootFailurePrompt {
public:
    virtual ~IBootFailurePrompt() = default;
    virtual Engine::Task<int> Ask(std::string title, std::string content, std::vector<std::string> buttonKeys) = 0;
};

// A boot task that needs the network. Its failure asks "general.error" with the task's content
// key, a line break and the failure text, offering "General.Retry" (0: the task runs again after
// 500 ms) and "general.offline.mode" (any other answer: loading goes on without it, OnOffline runs).
// The task must be held by a shared_ptr (the queue's).
class NetworkBootstrapTask : public BootstrapTask {
public:
    // allMessages: the failure text lists the messages of the error and of every error nested in it.
    NetworkBootstrapTask(std::string titleKey, std::string contentKey, std::shared_ptr<IBootFailurePrompt> prompt,
                         bool allMessages);

    std::string Title() const override;
    Engine::Task<> HandleException() override;

    // The failure text of error: its message, or every message of the nesting one per line.
    static std::string FailureText(const std::exception_ptr& error, bool allMessages);

protected:
    // Runs when the player chooses to go on offline.
    virtual void OnOffline() {}

private:
    std::string titleKey_;
    std::string contentKey_;
    std::shared_ptr<IBootFailurePrompt> prompt_;
    bool allMessages_;
};

} // namespace Bootstrap
