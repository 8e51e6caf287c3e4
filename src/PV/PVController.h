// PV::PVController: plays a promotional clip (content "PV/<name>-android") with its soundtrack
// ("PV/<name>-audio"), then launches the chart: when the clip ends or after 3 s in which the
// soundtrack did not play (a clip that never prepares, a missing soundtrack), once the soundtrack
// is silent.
#pragma once

#include "engine/core/Component.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Engine {
class VideoPlayer;
class RawImage;
} // namespace Engine

namespace PV {

// The soundtrack player (a libSonvare source player in the game).
class IPVSoundtrack {
public:
    virtual ~IPVSoundtrack() = default;
    // Loads the content sound at path ("PV/<name>-audio"); false when there is none.
    virtual bool Load(const std::string& path) = 0;
    // From the start.
    virtual void Play() = 0;
    virtual void Stop() = 0;
    virtual bool IsPlaying() const = 0;
};

// What the scene calls outside itself.
struct PVServices {
    std::function<std::unique_ptr<IPVSoundtrack>()> MakeSoundtrack;
    // Launches the chart into "PlayScene" with "MainScene" to return to.
    std::function<void(const std::string& chartId)> LaunchGameplay;
    std::function<void(const std::string& sound)> PlayInterfaceSound;
    static PVServices& Current();
};

class PVController : public Engine::Behaviour {
public:
    static constexpr float SilenceLimit = 3.0f;
    static constexpr const char* LaunchSound = "UI_Buttons_Pack2\\Button_28_Pack2";

    static inline std::optional<std::string> TargetVideoClip;
    static inline std::string TargetChart;

    // Shows the picture; set before the object wakes.
    Engine::RawImage* Target = nullptr;

    void StartGame();
    bool Ready() const { return ready_; }
    bool VideoDone() const { return videoDone_; }
    bool Loaded() const { return loaded_; }
    Engine::VideoPlayer* Player() const { return player_; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    Engine::VideoPlayer* player_ = nullptr;
    std::unique_ptr<IPVSoundtrack> music_;
    bool ready_ = false, videoDone_ = false, loaded_ = false;
    float musicAwaitTime_ = 0;
};

} // namespace PV
