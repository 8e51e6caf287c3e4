// AVG::AVGTask and its 21 kinds: what a parsed story is made of. A task starts its effect in
// Invoke and reports through GetSignal whether it has finished; ResetTask makes it ready to run
// again. Presentation tasks reach the scene through AVGStage; flow tasks launch child machines on
// AVGTaskManager.
#pragma once

#include "src/AVG/Script/ConditionData.h"
#include "src/AVG/Text/RichTextParser.h"

#include "engine/core/Clock.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace AVG {

// Defines the task objects a story is built from, with one polling contract for all of them:
// Invoke starts a task, GetSignal is asked whether it is done, and ResetTask prepares another run.
// By default the answer is the finished flag; some kinds override GetSignal to answer from their
// own state or to report completion at once. The if, question and background kinds hold lists of
// further tasks, so a story forms a tree of shared pointers.
struct AVGTaskMachineSignal {
    bool Finished = false;
};

class AVGTask;
using AVGTaskList = std::vector<std::shared_ptr<AVGTask>>;

// The const Type member rules out assignment, and tasks are handled through shared pointers, which
// keeps the derived kind intact. The virtual destructor lets them be deleted through this base.
class AVGTask {
public:
    explicit AVGTask(std::string type, bool waits) : Type(std::move(type)), waitForComplete_(waits) {}
    virtual ~AVGTask() = default;

    bool WaitForComplete() const { return waitForComplete_; }
    // Replaces the default that each kind passes to the constructor, so the wait flag belongs to
    // the single task and not to its Type.
    void SetWaitForComplete(bool value) { waitForComplete_ = value; }
    const std::optional<std::string>& TaskID() const { return taskID_; }
    void SetTaskID(std::optional<std::string> id) { taskID_ = std::move(id); }

    // Returns nothing: completion is visible only through GetSignal, whether the effect ends
    // within the call or much later.
    virtual void Invoke() = 0;
    // Clears only the base flag. A kind with further state to renew has to override this or renew
    // that state in Invoke.
    virtual void ResetTask() { finished = false; }
    // Not const, so an override may update its own state while it is being polled.
    virtual AVGTaskMachineSignal GetSignal() { return {finished}; }

    // The fixed tag of the kind ("say", "cam", …).
    const std::string Type;
    // Unless GetSignal is overridden, a task stays unfinished until something sets this flag.
    bool finished = false;

private:
    bool waitForComplete_;
    std::optional<std::string> taskID_;
};

// One typewriter unit: one code point of a segment, or the empty text for a pause.
struct AVGDialogData {
    // The shared members point to constant data, so many units can refer to one copy of their
    // markup. Char is a string because one code point may take several bytes in UTF-8.
    struct Character {
        std::shared_ptr<const std::vector<TextAction>> Parameters;
        std::shared_ptr<const std::string> RichTextParameter;
        std::shared_ptr<const std::string> RichTextClosure;
        std::string Char;
    };
    std::vector<Character> Characters;

    // Throws RichTextException for markup the dialogue cannot show.
    static AVGDialogData Parse(std::string_view text);
};

struct AVGHistoryItem {
    std::string Character;
    std::string Line;
    bool IsFirstLine = false;
};

class AVGDialogTask : public AVGTask {
public:
    AVGDialogTask() : AVGTask("say", true) {}
    void Invoke() override;
    std::string Character;
    std::optional<std::string> AliasID;
    std::string Emotion;
    std::string TextID;
    bool IsNameHidden = false;
    AVGDialogData DialogData;
    std::string SourceText;
    bool Interactable = true;
};

class AVGHideDialogTask : public AVGTask {
public:
    AVGHideDialogTask() : AVGTask("hide_dialog", true) {}
    void Invoke() override;
};

// Has its own GetSignal but inherits ResetTask, so a reset clears finished and leaves invokedAt_
// as it was.
class AVGCharacterTask : public AVGTask {
public:
    static constexpr double MoveSeconds = 1.5;
    AVGCharacterTask() : AVGTask("chara", true) {}
    void Invoke() override;
    AVGTaskMachineSignal GetSignal() override;
    std::vector<std::string> Characters;

private:
    double invokedAt_ = 0;
};

// GetSignal is true even before Invoke, so turning WaitForComplete on for this kind adds no delay.
// With no state to renew, ResetTask is empty.
class AVGEmotionTask : public AVGTask {
public:
    AVGEmotionTask() : AVGTask("emotion", false) {}
    void Invoke() override;
    void ResetTask() override {}
    AVGTaskMachineSignal GetSignal() override { return {true}; }
    std::string Character;
    std::string Emotion;
};

class AVGSceneTask : public AVGTask {
public:
    AVGSceneTask() : AVGTask("scene", true) {}
    void Invoke() override;
    std::string Target;
    std::int32_t Animation = 0;
};

class AVGCoverTask : public AVGTask {
public:
    AVGCoverTask() : AVGTask("cover", true) {}
    void Invoke() override;
    std::string Target;
    float Duration = 0;
};

class AVGCameraTask : public AVGTask {
public:
    AVGCameraTask() : AVGTask("cam", true) {}
    void Invoke() override;
    std::string Target;
    float Value = 0;
    float Duration = 0;
};

// Waits by default and relies on the base flag, yet AVGStage::CGLifeCycle takes no done callback,
// unlike the stage call for AVGCGTask. Completion therefore cannot arrive through such a callback.
class AVGCGLifeCycleTask : public AVGTask {
public:
    AVGCGLifeCycleTask() : AVGTask("cg_life_cycle", true) {}
    void Invoke() override;
    std::string ID;
    std::string Path;
    std::string Action;
};

class AVGCGTask : public AVGTask {
public:
    AVGCGTask() : AVGTask("cg", true) {}
    void Invoke() override;
    std::string ID;
    std::string Target;
    float Value = 0;
    float Duration = 0;
};

class AVGHueTask : public AVGTask {
public:
    AVGHueTask() : AVGTask("hue", true) {}
    void Invoke() override;
    std::string Target;
    float Duration = 0;
};

class AVGPostProcessTask : public AVGTask {
public:
    AVGPostProcessTask() : AVGTask("postprocess", true) {}
    void Invoke() override;
    std::string Target;
    float Value = 0;
    float Duration = 0;
};

// Reports completion at once, matching AVGStage::Weather, which takes no done callback.
class AVGWeatherTask : public AVGTask {
public:
    AVGWeatherTask() : AVGTask("weather", false) {}
    void Invoke() override;
    void ResetTask() override {}
    AVGTaskMachineSignal GetSignal() override { return {true}; }
    std::string Weather;
    float Intensity = 1;
};

class AVGMusicTask : public AVGTask {
public:
    AVGMusicTask() : AVGTask("music", true) {}
    void Invoke() override;
    std::string Target;
    std::optional<std::string> AudioFile;
};

class AVGVolumeTask : public AVGTask {
public:
    AVGVolumeTask() : AVGTask("volume", true) {}
    void Invoke() override;
    std::string Target;
    float Value = 0;
};

// Completion comes from this class's own GetSignal, and the private clock and length are the extra
// state that the ResetTask override can reach. AVGStage::Snd supplies a length in seconds, with 0
// for a sound that cannot play.
class AVGSndTask : public AVGTask {
public:
    AVGSndTask() : AVGTask("snd", true) {}
    void Invoke() override;
    void ResetTask() override;
    AVGTaskMachineSignal GetSignal() override;
    std::string Target;

private:
    Engine::Stopwatch watch_;
    double length_ = 0;
};

// ResetTask leaves the clock alone, so whatever a second run needs fresh has to be set up by
// Invoke.
class AVGWaitTask : public AVGTask {
public:
    AVGWaitTask() : AVGTask("wait", true) {}
    void Invoke() override;
    void ResetTask() override {}
    AVGTaskMachineSignal GetSignal() override;
    float Duration = 0;

private:
    Engine::Stopwatch watch_;
};

class AVGMarkTask : public AVGTask {
public:
    AVGMarkTask() : AVGTask("mark", false) {}
    void Invoke() override;
    void ResetTask() override {}
    AVGTaskMachineSignal GetSignal() override { return {true}; }
    std::string Flag;
    std::string Value;
};

// Uses the base GetSignal, so the task counts as running until OnFinishTasks is called. Nested
// tasks keep finished flags of their own, which clearing this task's flag alone would not touch.
class AVGIfTask : public AVGTask {
public:
    AVGIfTask() : AVGTask("if", true) {}
    void Invoke() override;
    void ResetTask() override;
    void ResetTasks();
    void OnFinishTasks() { finished = true; }
    AVGTaskList TruePart;
    AVGTaskList FalsePart;
    // Not optional: a default one has an empty ConditionType, for which GetConditionValue returns
    // false.
    ConditionData Condition;
};

class AVGQuestionTask : public AVGTask {
public:
    AVGQuestionTask() : AVGTask("question", true) {}
    void Invoke() override;
    void ResetTask() override;
    void ResetTasks();
    std::string TextID;
    std::string Question;
    // Kept complete: AVGCondition::OfferedChoices returns a filtered copy, so conditions can give
    // another result the next time the question is asked.
    std::vector<AVGChoiceItemData> Choices;
    // Holds one list per key, so answers that share a key also share their tasks.
    std::map<std::string, AVGTaskList> ChoiceTask;
};

// Does not wait by default but, unlike the other kinds with that default, keeps the base
// GetSignal. It therefore reports its real finished state, and a caller that turns waiting on is
// held until the flag is set.
class AVGBackgroundTask : public AVGTask {
public:
    AVGBackgroundTask() : AVGTask("task", false) {}
    void Invoke() override;
    void ResetTask() override;
    void ResetTasks();
    void OnFinishTasks();
    AVGTaskList Tasks;
    std::int32_t LoopCount = 0;
    bool Terminated = false;
    std::int32_t looped = 0;

private:
    void Launch();
};

// Target is text and not a pointer, so this task neither owns the task it names nor keeps it
// alive.
class AVGTerminateTaskTask : public AVGTask {
public:
    AVGTerminateTaskTask() : AVGTask("break", false) {}
    void Invoke() override;
    void ResetTask() override {}
    AVGTaskMachineSignal GetSignal() override { return {true}; }
    std::string Target;
};

} // namespace AVG
