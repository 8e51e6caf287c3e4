// Story::AVGAdapter: the story scene "AVG" — the stage the story's tasks drive: background and
// cover, standing characters with focus, CGs, rain, the dialogue box with its typewriter reveal and
// advance (Space, Enter, a click), the choice panel, fast-forward (F: time scale 8) and skip (Esc).
// The stage (background, CGs, characters, rain) is filmed by the story's camera, whose
// post-processing the hue and post-processing commands drive; the dialogue box, the choices and
// the history lie over it on a canvas of their own, sharp and ungraded. The music and the ambience
// are two looping streaming players; sounds go through the sound-effect service.
#pragma once

#include "src/AVG/Tasks/AVGStage.h"
#include "src/AVG/Tasks/AVGTask.h"
#include "src/AVG/Tasks/AVGTaskMachine.h"
#include "src/General/ResourceManager/TextureManager.h"

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Bloom;
class Camera;
class ChromaticAberration;
class ColorGrading;
class DepthOfField;
class PostProcessVolume;
class Vignette;
class Image;
class Label;
class Button;
class CanvasGroup;
class GameObject;
class ScrollRect;
} // namespace Engine
namespace GraphicComponents {
class RainController;
}
namespace Sonvare::Audio {
class JuceAudioSourcePlayer;
}
namespace Sonvare::Service {
class PlayerManager;
}

namespace Story {

class AVGAdapter : public Engine::Behaviour, public AVG::AVGStage {
public:
    static constexpr float FastForwardScale = 8;

    // Registers the scene "AVG": builds the stage and starts the story the loader holds.
    static void RegisterScene();
    static AVGAdapter* Instance;
    // The audio service the story's two tracks are made on (none: the story plays silent).
    static std::function<Sonvare::Service::PlayerManager*()>& Players();
    // The bytes of an audio file by URI ("resources:///BGM/theme"); none for a missing one. By
    // default through the resource manager, kept until the scene changes.
    static std::function<std::optional<std::vector<std::uint8_t>>(const std::string& uri)>& ReadAudio();
    // The fades of the music commands, on the scaled clock.
    static constexpr float MusicFade = 0.25f;
    // The focus distance at and above which depth of field leaves the picture sharp.
    static constexpr float SharpFocusDistance = 10;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // AVGStage.
    void LoadDialog(AVG::AVGDialogTask& task, Done done, bool interactable) override;
    void HideDialog(Done done) override;
    bool IsDialogVisible() const override { return dialogVisible_; }
    void UpdatePosition(const std::vector<std::string>& characters) override;
    void UpdateEmotion(const std::string& character, const std::string& emotion) override;
    void Popup(const std::string& question, const std::vector<AVG::AVGChoiceItemData>& items,
               std::function<void(const std::string&)> choose) override;
    void Scene(const AVG::AVGSceneTask& task, Done done) override;
    void Cover(const AVG::AVGCoverTask& task, Done done) override;
    void Camera(const AVG::AVGCameraTask& task, Done done) override;
    void CGLifeCycle(const AVG::AVGCGLifeCycleTask& task) override;
    void CG(const AVG::AVGCGTask& task, Done done) override;
    void Hue(const AVG::AVGHueTask& task, Done done) override;
    void PostProcess(const AVG::AVGPostProcessTask& task, Done done) override;
    void Weather(const AVG::AVGWeatherTask& task) override;
    void Music(const AVG::AVGMusicTask& task, Done done) override;
    void Volume(const AVG::AVGVolumeTask& task, Done done) override;
    double Snd(const std::string& target) override;

    bool FastForward() const { return fastForward_; }
    void SetFastForward(bool on);
    // The dialogue history, one row per line of the box.
    const std::vector<AVG::AVGHistoryItem>& History() const { return history_; }
    // The history overlay (H or its button opens it, H, Esc or its button closes it): it fades in
    // and slides up over 0.25 s on unscaled time; requests during a transition are ignored.
    void OpenHistoryView();
    void CloseHistoryView();
    bool IsHistoryOpen() const;
    // The post-processing setting a command names ("depth", "brightness", "saturation",
    // "vignette", "glitch", "bloom"), as the scene's volume holds it now.
    float PostProcessing(const std::string& command) const;
    // The colour filter the hue sets drive.
    Engine::Color HueFilter() const;
    float RainIntensity() const;

    // Scene objects, set by the builder.
    Engine::Image* Background = nullptr;
    Engine::Image* OldBackground = nullptr;
    Engine::Image* CoverImage = nullptr;
    Engine::GameObject* CharacterLayer = nullptr;
    Engine::GameObject* CGLayer = nullptr;
    Engine::GameObject* DialogPanel = nullptr;
    Engine::Image* NameBar = nullptr;
    Engine::Label* Name = nullptr;
    Engine::Label* Text = nullptr;
    Engine::Label* Arrow = nullptr;
    Engine::GameObject* ChoicePanel = nullptr;
    Engine::Label* Problem = nullptr;
    std::vector<Engine::Button*> ChoiceButtons;
    Engine::Label* StatusLabel = nullptr;
    Engine::CanvasGroup* HistoryCanvas = nullptr;
    Engine::ScrollRect* HistoryListView = nullptr;

    // The stage's camera, its post-processing volume and the volume's five effect settings.
    Engine::Camera* StageCamera = nullptr;
    Engine::PostProcessVolume* PostProcessVolume = nullptr;
    Engine::ColorGrading* ColorGrading = nullptr;
    Engine::DepthOfField* DepthOfField = nullptr;
    Engine::Vignette* Vignette = nullptr;
    Engine::Bloom* Bloom = nullptr;
    Engine::ChromaticAberration* ChromaticAberration = nullptr;
    GraphicComponents::RainController* Rain = nullptr;
    // The music and ambience players (none without an audio service) and their current levels.
    std::unique_ptr<Sonvare::Audio::JuceAudioSourcePlayer> BGM;
    std::unique_ptr<Sonvare::Audio::JuceAudioSourcePlayer> BGS;
    float CurrentBGMVolume = 1;
    float CurrentBGSVolume = 1;

    static std::string GetCharacterName(const AVG::AVGDialogTask& task);

private:
    struct Tween {
        float duration = 0;
        float elapsed = 0;
        bool unscaled = false;
        std::function<void(float)> step; // progress 0..1
        std::function<void()> done;
        // The image the tween moves; its tweens end (done called) when the image goes away.
        const void* owner = nullptr;
    };
    struct StageCharacter {
        std::string ID;
        std::string Emotion;
        Engine::Image* Render = nullptr;
    };
    void Play(float duration, std::function<void(float)> step, std::function<void()> done = {}, bool unscaled = false,
              const void* owner = nullptr);
    // Ends the tweens of an image about to be destroyed: their done callbacks run, their steps no more.
    void Release(const void* owner);
    void After(float seconds, std::function<void()> done, bool unscaled = false);
    void ShowPicture(Engine::Image* image, const std::string& key, const std::string& asset, bool nativeSize = true);
    void ApplyEmotion(StageCharacter& character, const std::string& emotion);
    void SetFocus(const std::string& id);
    void ResetFocus();
    void RevealNext();
    void RenderText();
    void ClearLine();
    void Fail(const std::exception& e);
    void AddHistoryRows();
    // Each frame: every effect runs only while it changes the picture.
    void SwitchEffects();
    void CreateTracks();
    void DisposeTracks();
    Sonvare::Audio::JuceAudioSourcePlayer* Track(const std::string& target, const char* unknown) const;
    // A fade of a track's volume on the scaled clock (quadratic ease-in); it ends with the track.
    void FadeTrack(Sonvare::Audio::JuceAudioSourcePlayer* player, float to, std::function<void()> done);

    AVG::AVGTaskManager manager_;
    General::TextureManager textures_;
    std::vector<Tween> tweens_;
    std::vector<StageCharacter> stage_;
    std::map<std::string, Engine::Image*> cgs_;
    std::vector<AVG::AVGHistoryItem> history_;
    std::string lastSpeaker_;

    // The dialogue line.
    const AVG::AVGDialogData* units_ = nullptr;
    std::string speaker_;
    Done lineDone_;
    bool interactable_ = true;
    int playStatus_ = 2; // 0 revealing, 1 shown, 2 idle
    int revealed_ = 0;
    float nextRevealIn_ = 0;
    float keepTick_ = 0;
    bool dialogVisible_ = false;
    bool blockInput_ = false;

    bool fastForward_ = false;
    float scaleBefore_ = 1;
    bool started_ = false;
    bool openingHistory_ = false;
    std::size_t historyRows_ = 0; // history items already shown as rows
};

} // namespace Story
