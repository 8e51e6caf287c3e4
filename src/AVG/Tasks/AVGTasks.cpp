// What each task kind does when its machine invokes it.
#include "src/AVG/Tasks/AVGStage.h"
#include "src/AVG/Tasks/AVGTask.h"
#include "src/AVG/Tasks/AVGTaskMachine.h"

#include "src/AVG/Script/StoryServices.h"
#include "src/Format/Utf8.h"

#include "engine/core/Time.h"

#include <stdexcept>

namespace AVG {

namespace {

// Carries out story tasks by passing them to the current stage, by timing them, or by launching
// nested task lists on the current manager. Invoke starts the work, and the machine then polls
// GetSignal for those tasks it has to wait for. Stage effects report their end through a callback
// that sets finished, while movement, sound and wait tasks compare elapsed time with a length.
// Stage effects that report back count as finished at once when there is no stage, so a list can
// still run to its end. Block tasks reset their children before running them again, because
// finished flags outlive a run.
AVGStage*& CurrentStage() {
    static AVGStage* stage = nullptr;
    return stage;
}

AVGTaskManager& Manager() {
    AVGTaskManager* manager = AVGTaskManager::Instance();
    if (!manager)
        throw std::logic_error("a story task ran without a task manager");
    return *manager;
}

// The task's completion callback: sets finished on the task.
AVGStage::Done Finisher(AVGTask& task) {
    // The lambda holds a reference, so the task must still be alive when the stage calls back.
    return [&task] { task.finished = true; };
}

} // namespace

AVGStage* AVGStage::Instance() {
    return CurrentStage();
}

void AVGStage::SetInstance(AVGStage* stage) {
    CurrentStage() = stage;
}

AVGDialogData AVGDialogData::Parse(std::string_view text) {
    RichTextParser parser;
    parser.ParseText(text);
    AVGDialogData data;
    for (auto& segment : parser.ConvertToSegments()) {
        auto parameters = std::make_shared<const std::vector<TextAction>>(std::move(segment.Parameters));
        auto opening = std::make_shared<const std::string>(std::move(segment.RichTextParameter));
        auto closing = std::make_shared<const std::string>(std::move(segment.RichTextClosure));
        // Only pauses arrive with empty text, as the parser makes no node for an empty run. They
        // become an entry without a glyph that still carries the action, so the pause keeps its
        // place among the characters.
        if (segment.Segment.empty()) {
            data.Characters.push_back({parameters, opening, closing, {}});
            continue;
        }
        const std::string_view s = segment.Segment;
        for (std::size_t i = 0; i < s.size();) {
            const std::size_t start = i;
            // NextCodePoint moves i past one code point, so each entry gets whole UTF-8 sequences:
            // "é" is one entry of two bytes. All entries of a segment share the same action and
            // tag objects.
            Format::Utf8::NextCodePoint(s, i);
            data.Characters.push_back({parameters, opening, closing, std::string(s.substr(start, i - start))});
        }
    }
    return data;
}

void AVGDialogTask::Invoke() {
    if (auto* stage = AVGStage::Instance())
        stage->LoadDialog(*this, Finisher(*this), Interactable);
    else
        finished = true;
}

void AVGHideDialogTask::Invoke() {
    if (auto* stage = AVGStage::Instance())
        stage->HideDialog(Finisher(*this));
    else
        finished = true;
}

void AVGCharacterTask::Invoke() {
    if (auto* stage = AVGStage::Instance())
        stage->UpdatePosition(Characters);
    // The stage gives no completion callback for movement, so the end is worked out from this time
    // stamp.
    invokedAt_ = Engine::Time::TimeAsDouble();
}

AVGTaskMachineSignal AVGCharacterTask::GetSignal() {
    // Finishing happens lazily, when the machine polls; once set, finished stays true until the
    // task is reset.
    if (!finished && Engine::Time::TimeAsDouble() - invokedAt_ >= MoveSeconds)
        finished = true;
    return {finished};
}

void AVGEmotionTask::Invoke() {
    if (auto* stage = AVGStage::Instance())
        stage->UpdateEmotion(Character, Emotion);
}

// Defines Invoke for tasks whose stage call takes the task and a completion callback; the second
// argument names the stage method.
#define AVG_STAGE_EFFECT(Class, Call)                                                                                  \
    void Class::Invoke() {                                                                                             \
        if (auto* stage = AVGStage::Instance())                                                                        \
            stage->Call(*this, Finisher(*this));                                                                       \
        else                                                                                                           \
            finished = true;                                                                                           \
    }
AVG_STAGE_EFFECT(AVGSceneTask, Scene)
AVG_STAGE_EFFECT(AVGCoverTask, Cover)
AVG_STAGE_EFFECT(AVGCameraTask, Camera)
AVG_STAGE_EFFECT(AVGCGTask, CG)
AVG_STAGE_EFFECT(AVGHueTask, Hue)
AVG_STAGE_EFFECT(AVGPostProcessTask, PostProcess)
AVG_STAGE_EFFECT(AVGMusicTask, Music)
AVG_STAGE_EFFECT(AVGVolumeTask, Volume)
#undef AVG_STAGE_EFFECT

void AVGCGLifeCycleTask::Invoke() {
    if (auto* stage = AVGStage::Instance())
        stage->CGLifeCycle(*this);
    finished = true;
}

void AVGWeatherTask::Invoke() {
    if (auto* stage = AVGStage::Instance())
        stage->Weather(*this);
}

void AVGSndTask::Invoke() {
    watch_.Restart();
    // Without a stage the length stays 0, so the first poll already reports the sound as finished.
    length_ = 0;
    if (auto* stage = AVGStage::Instance())
        length_ = stage->Snd(Target);
}

void AVGSndTask::ResetTask() {
    watch_.Restart();
    length_ = 0;
}

AVGTaskMachineSignal AVGSndTask::GetSignal() {
    return {watch_.ElapsedSeconds() >= length_};
}

void AVGWaitTask::Invoke() {
    watch_.Restart();
}

AVGTaskMachineSignal AVGWaitTask::GetSignal() {
    const double elapsed = watch_.ElapsedMilliseconds() / 1000.0;
    // The scale read at this poll applies to the whole elapsed time. A Duration of 3 at scale 2 is
    // over after 1.5 seconds on the watch; at scale 0 a positive Duration does not end.
    return {Duration <= Engine::Time::TimeScale() * elapsed};
}

void AVGMarkTask::Invoke() {
    // The save file's flag setter adds the flag and saves the file.
    if (const auto& set = StoryServices::Current().SetStoryFlag)
        set(Flag, Value);
}

void AVGIfTask::ResetTasks() {
    for (const auto& task : TruePart)
        task->ResetTask();
    for (const auto& task : FalsePart)
        task->ResetTask();
}

void AVGIfTask::ResetTask() {
    finished = false;
    ResetTasks();
}

void AVGIfTask::Invoke() {
    // The same task objects run again when an enclosing block loops, so flags left from an earlier
    // run must be cleared first.
    ResetTasks();
    const bool holds = AVGCondition::GetConditionValue(Condition);
    // The chosen part runs on a machine of its own. An empty part still ends properly, since a
    // machine with no tasks runs its callback on its first step.
    Manager().LaunchTaskMachine(holds ? TruePart : FalsePart, [this] { OnFinishTasks(); }, this);
}

void AVGQuestionTask::ResetTasks() {
    for (const auto& [id, tasks] : ChoiceTask)
        for (const auto& task : tasks)
            task->ResetTask();
}

void AVGQuestionTask::ResetTask() {
    finished = false;
    ResetTasks();
}

void AVGQuestionTask::Invoke() {
    AVGStage* stage = AVGStage::Instance();
    if (!stage) {
        finished = true;
        return;
    }
    if (stage->IsDialogVisible()) {
        // The popup waits until the dialog is hidden: this call only asks for that and enters
        // Invoke again from the callback, which then finds no visible dialog and goes on to Popup.
        stage->HideDialog([this] { Invoke(); });
        return;
    }
    stage->Popup(Question, Choices, [this](const std::string& id) {
        const auto block = ChoiceTask.find(id);
        // An id without a block launches an empty list, so the question still finishes through the
        // same callback. The invoker is null, which keeps these machines out of reach of a
        // terminate task.
        Manager().LaunchTaskMachine(block == ChoiceTask.end() ? AVGTaskList{} : block->second,
                                    [this] { finished = true; }, nullptr);
    });
}

void AVGBackgroundTask::ResetTasks() {
    for (const auto& task : Tasks)
        task->ResetTask();
}

void AVGBackgroundTask::ResetTask() {
    Terminated = false;
    finished = false;
    looped = 0;
    ResetTasks();
}

void AVGBackgroundTask::Launch() {
    Manager().LaunchTaskMachine(Tasks, [this] { OnFinishTasks(); }, this);
}

void AVGBackgroundTask::Invoke() {
    ResetTasks();
    Launch();
}

void AVGBackgroundTask::OnFinishTasks() {
    ++looped;
    // The count is checked after a run, so the tasks run at least once even with a LoopCount of 0.
    // With 3, runs one and two relaunch and the third finishes; -1 repeats until Terminated is
    // set.
    if ((looped >= LoopCount && LoopCount != -1) || Terminated) {
        finished = true;
        return;
    }
    ResetTasks();
    Launch();
}

void AVGTerminateTaskTask::Invoke() {
    // A snapshot: the callbacks below may launch machines.
    std::vector<std::shared_ptr<AVGTaskMachine>> targets;
    for (const auto& machine : Manager().TaskMachines())
        if (machine->Invoker && machine->Invoker->TaskID() && *machine->Invoker->TaskID() == Target)
            targets.push_back(machine);
    for (const auto& machine : targets) {
        // An ended machine stays in the manager's list until the pass is over, and a callback run
        // earlier in this loop may have ended this one. Terminating it again would run its
        // callback twice.
        if (machine->Status == AVGTaskMachine::TaskStatus::Terminated)
            continue;
        // The flag must be set before Terminate, whose callback reaches OnFinishTasks; there it
        // makes the block finish instead of launching its next loop.
        if (auto* block = dynamic_cast<AVGBackgroundTask*>(machine->Invoker))
            block->Terminated = true;
        machine->Terminate();
    }
}

} // namespace AVG
