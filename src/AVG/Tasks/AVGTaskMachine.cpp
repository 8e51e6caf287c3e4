// Task machines and their manager.
#include "src/AVG/Tasks/AVGTaskMachine.h"

#include <algorithm>

namespace AVG {

// Runs story task lists step by step and keeps the machines that run them. Update steps each
// machine: a waiting machine polls its current task, then invokes the following tasks in one go
// until one asks to be waited for or the list ends. Terminate marks the end first and then runs
// the callback, which may launch further machines into the list being walked. Ended machines stay
// in that list until the pass is over.
void AVGTaskMachine::UpdateTaskStatus() {
    for (;;) {
        if (Status == TaskStatus::Terminated)
            return;
        if (Status == TaskStatus::Waiting) {
            if (!Tasks[static_cast<std::size_t>(cur)]->GetSignal().Finished)
                return;
            Status = TaskStatus::Running;
        }
        // cur starts at -1, so the first step invokes task 0; an empty list ends at once, because
        // 0 >= 0.
        ++cur;
        if (cur >= static_cast<int>(Tasks.size())) {
            Terminate();
            return;
        }
        // Hold the task: its Invoke may end this machine.
        const std::shared_ptr<AVGTask> task = Tasks[static_cast<std::size_t>(cur)];
        task->Invoke();
        if (Status == TaskStatus::Terminated)
            return;
        if (task->WaitForComplete()) {
            Status = TaskStatus::Waiting;
            return;
        }
    }
}

void AVGTaskMachine::Terminate() {
    Status = TaskStatus::Terminated;
    if (Callback) {
        // The callback may launch machines or leave the scene; call a copy.
        const auto callback = Callback;
        callback();
    }
}

namespace {
AVGTaskManager*& CurrentManager() {
    static AVGTaskManager* manager = nullptr;
    return manager;
}
} // namespace

AVGTaskManager::AVGTaskManager() : previous_(CurrentManager()) {
    CurrentManager() = this;
}

AVGTaskManager::~AVGTaskManager() {
    if (CurrentManager() == this)
        CurrentManager() = previous_;
}

AVGTaskManager* AVGTaskManager::Instance() {
    return CurrentManager();
}

void AVGTaskManager::LaunchTaskMachine(AVGTaskList tasks, std::function<void()> callback, AVGTask* invoker) {
    machines_.push_back(std::make_shared<AVGTaskMachine>(std::move(tasks), std::move(callback), invoker));
}

void AVGTaskManager::Update() {
    // Indexing survives a push_back made during the pass, which could invalidate iterators.
    for (std::size_t i = 0; i < machines_.size(); ++i) {
        const auto machine = machines_[i];
        machine->UpdateTaskStatus();
    }
    std::erase_if(machines_, [](const auto& m) { return m->Status == AVGTaskMachine::TaskStatus::Terminated; });
}

} // namespace AVG
