// AVG::AVGStage: the story scene's presentation as the tasks reach it — the dialogue box, the
// character stage, the choice panel, the stage effects and the story's audio. The story scene
// installs its stage while it runs; without one, presentation tasks finish at once.
#pragma once

#include "src/AVG/Script/ConditionData.h"

#include <functional>
#include <string>
#include <vector>

namespace AVG {

class AVGDialogTask;
class AVGSceneTask;
class AVGCoverTask;
class AVGCameraTask;
class AVGCGLifeCycleTask;
class AVGCGTask;
class AVGHueTask;
class AVGPostProcessTask;
class AVGWeatherTask;
class AVGMusicTask;
class AVGVolumeTask;

class AVGStage {
public:
    using Done = std::function<void()>;
    virtual ~AVGStage() = default;

    // Dialogue box.
    virtual void LoadDialog(AVGDialogTask& task, Done done, bool interactable) = 0;
    virtual void HideDialog(Done done) = 0;
    virtual bool IsDialogVisible() const = 0;
    // Character stage.
    virtual void UpdatePosition(const std::vector<std::string>& characters) = 0;
    virtual void UpdateEmotion(const std::string& character, const std::string& emotion) = 0;
    // Choice panel: shows the answers whose conditions hold; choose receives the chosen id.
    virtual void Popup(const std::string& question, const std::vector<AVGChoiceItemData>& items,
                       std::function<void(const std::string&)> choose) = 0;
    // Stage effects; done runs when the effect has played (a failure throws from the call).
    virtual void Scene(const AVGSceneTask& task, Done done) = 0;
    virtual void Cover(const AVGCoverTask& task, Done done) = 0;
    virtual void Camera(const AVGCameraTask& task, Done done) = 0;
    virtual void CGLifeCycle(const AVGCGLifeCycleTask& task) = 0;
    virtual void CG(const AVGCGTask& task, Done done) = 0;
    virtual void Hue(const AVGHueTask& task, Done done) = 0;
    virtual void PostProcess(const AVGPostProcessTask& task, Done done) = 0;
    virtual void Weather(const AVGWeatherTask& task) = 0;
    // Audio; Snd returns the sound's length in seconds (0 when it cannot play).
    virtual void Music(const AVGMusicTask& task, Done done) = 0;
    virtual void Volume(const AVGVolumeTask& task, Done done) = 0;
    virtual double Snd(const std::string& target) = 0;

    static AVGStage* Instance();
    static void SetInstance(AVGStage* stage);
};

} // namespace AVG
