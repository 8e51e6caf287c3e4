// A recording stage for headless story runs, and a fake frame clock driving the task manager.
#pragma once

#include "src/AVG/Tasks/AVGStage.h"
#include "src/AVG/Tasks/AVGTask.h"
#include "src/AVG/Tasks/AVGTaskMachine.h"

#include "engine/core/Clock.h"
#include "engine/core/Time.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace StoryTest {

// Dialogue lines and hides wait for the test to complete them; effects finish at once; the
// choice panel records what it offers and waits for Choose.
class FakeStage : public AVG::AVGStage {
public:
    FakeStage() { SetInstance(this); }
    ~FakeStage() override { SetInstance(nullptr); }

    void LoadDialog(AVG::AVGDialogTask& task, Done done, bool) override {
        log.push_back("say:" + task.SourceText);
        visible = true;
        dialogDone = std::move(done);
    }
    void HideDialog(Done done) override {
        log.push_back("hide");
        hideDone = std::move(done);
    }
    bool IsDialogVisible() const override { return visible; }
    void UpdatePosition(const std::vector<std::string>& c) override { log.push_back("chara:" + std::to_string(c.size())); }
    void UpdateEmotion(const std::string& c, const std::string& e) override { log.push_back("emotion:" + c + "=" + e); }
    void Popup(const std::string&, const std::vector<AVG::AVGChoiceItemData>& items,
               std::function<void(const std::string&)> choose) override {
        std::string ids;
        for (const auto& item : AVG::AVGCondition::OfferedChoices(items))
            ids += item.ChoiceID;
        log.push_back("popup:" + ids);
        chooser = std::move(choose);
    }
    void Scene(const AVG::AVGSceneTask&, Done done) override { done(); }
    void Cover(const AVG::AVGCoverTask&, Done done) override { done(); }
    void Camera(const AVG::AVGCameraTask&, Done done) override { done(); }
    void CGLifeCycle(const AVG::AVGCGLifeCycleTask&) override {}
    void CG(const AVG::AVGCGTask&, Done done) override { done(); }
    void Hue(const AVG::AVGHueTask& task, Done done) override {
        if (task.Target == "bogus")
            throw std::runtime_error("unknown hue set: bogus");
        log.push_back("hue:" + task.Target);
        done();
    }
    void PostProcess(const AVG::AVGPostProcessTask&, Done done) override { done(); }
    void Weather(const AVG::AVGWeatherTask&) override {}
    void Music(const AVG::AVGMusicTask&, Done done) override { done(); }
    void Volume(const AVG::AVGVolumeTask&, Done done) override { done(); }
    double Snd(const std::string& target) override {
        log.push_back("snd:" + target);
        return 0;
    }

    // The player reads the line: the box calls back.
    void FinishDialog() {
        auto done = std::move(dialogDone);
        dialogDone = nullptr;
        if (done)
            done();
    }
    void FinishHide() {
        visible = false;
        auto done = std::move(hideDone);
        hideDone = nullptr;
        if (done)
            done();
    }
    void Choose(const std::string& id) {
        auto choose = std::move(chooser);
        chooser = nullptr;
        if (choose)
            choose(id);
    }

    std::vector<std::string> log;
    bool visible = false;
    Done dialogDone, hideDone;
    std::function<void(const std::string&)> chooser;
};

// Frames of a fixed real length on the virtual engine clock; time scale as set on Engine::Time.
class FakeFrames {
public:
    FakeFrames() {
        Engine::Time::Reset();
        Engine::Clock::UseVirtualClock(true);
        Engine::Time::SetMaximumDeltaTime(10);
    }
    ~FakeFrames() {
        Engine::Clock::UseVirtualClock(false);
        Engine::Time::Reset();
    }
    void Step(AVG::AVGTaskManager& manager, double seconds = 1.0 / 60) {
        Engine::Clock::AdvanceVirtual(static_cast<std::int64_t>(seconds * 1e9));
        Engine::Time::BeginFrame(seconds);
        manager.Update();
    }
};

} // namespace StoryTest
