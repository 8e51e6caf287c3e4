// AVG::AVGTaskMachine and AVGTaskManager: machines run task lists one after another, polling a
// waiting task once per frame; the manager of the story scene steps every machine once per frame.
#pragma once

#include "src/AVG/Tasks/AVGTask.h"

#include <functional>
#include <memory>
#include <vector>

namespace AVG {

class AVGTaskMachine {
public:
    enum class TaskStatus { Running = 0, Waiting = 1, Terminated = 2 };

    AVGTaskMachine(AVGTaskList tasks, std::function<void()> callback, AVGTask* invoker)
        : Tasks(std::move(tasks)), Callback(std::move(callback)), Invoker(invoker) {}

    void UpdateTaskStatus();
    void Terminate();

    AVGTaskList Tasks;
    TaskStatus Status = TaskStatus::Running;
    std::function<void()> Callback;
    AVGTask* Invoker = nullptr;
    int cur = -1;
};

class AVGTaskManager {
public:
    AVGTaskManager();
    ~AVGTaskManager();
    AVGTaskManager(const AVGTaskManager&) = delete;
    AVGTaskManager& operator=(const AVGTaskManager&) = delete;

    // The manager of the running story scene (the latest one constructed and not yet destroyed).
    static AVGTaskManager* Instance();

    void LaunchTaskMachine(AVGTaskList tasks, std::function<void()> callback, AVGTask* invoker);
    // One pass: every machine stepped in launch order (machines launched during the pass
    // included), then the ended ones removed. A task's failure propagates out of the pass.
    void Update();

    const std::vector<std::shared_ptr<AVGTaskMachine>>& TaskMachines() const { return machines_; }

private:
    std::vector<std::shared_ptr<AVGTaskMachine>> machines_;
    AVGTaskManager* previous_;
};

} // namespace AVG
