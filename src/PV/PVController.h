// PV::PVController: plays a promotional clip (content "<clip>-android") with its soundtrack
// ("<clip>-audio"), then launches the chart: when the clip ends or after 3 s in which the
// soundtrack did not play (a clip that never prepares, a missing soundtrack), once the soundtrack
// is silent. Without a clip (reveal mode) it shows the song reveal and launches one second after it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Engine {
class VideoPlayer;
class RawImage;
} // namespace Engine

namespace PV {

// The soundtrack player (a libSonvare source player in the game: SonvareSoundtrack).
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

// What the scene calls outside itself; Current() starts with the game's own services.
struct PVServices {
    std::function<std::unique_ptr<IPVSoundtrack>()> MakeSoundtrack;
    // Launches the chart into "PlayScene" with "MainScene" to return to.
    std::function<void(const std::string& chartId)> LaunchGameplay;
    std::function<void(const std::string& sound)> PlayInterfaceSound;
    // The id of the chart of the song of chartID whose difficulty is difficulty; none when the
    // catalogue has no such chart.
    std::function<std::optional<std::string>(const std::string& chartID, const std::string& difficulty)>
        FindChart;
    // Switches to "PVScene" with "MainScene" to return to, behind the black loading screen.
    std::function<void()> RunPVScene;
    // Shows the song reveal of the chart and calls done after it.
    std::function<void(const std::string& chartId, std::function<void()> done)> ShowReveal;

    static PVServices Defaults();
    static PVServices& Current();
};

class PVController : public Engine::Behaviour {
public:
    static constexpr float SilenceLimit = 3.0f;
    static constexpr float RevealDelay = 1.0f;
    static constexpr const char* LaunchSound = "UI_Buttons_Pack2\\Button_28_Pack2";
    static constexpr const char* SceneName = "PVScene";

    // The clip's content path without its "-android" / "-audio" ending ("PV/DuvorudIzo"); none
    // selects reveal mode.
    static inline std::optional<std::string> TargetVideoClip;
    static inline std::string TargetChart;

    // Chooses the clip and the chart (the song of chartID at difficulty) and switches to the scene.
    static void StartPV(const std::string& clip, const std::string& chartID, const std::string& difficulty);
    // The same with the song reveal instead of a clip.
    static void StartReveal(const std::string& chartID, const std::string& difficulty);

    // Shows the picture; set before the object wakes.
    Engine::RawImage* Target = nullptr;

    void StartGame();
    bool Ready() const { return ready_; }
    bool VideoDone() const { return videoDone_; }
    bool Loaded() const { return loaded_; }
    Engine::VideoPlayer* Player() const { return player_; }
    IPVSoundtrack* Music() const { return music_.get(); }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    static void Start(std::optional<std::string> clip, const std::string& chartID,
                      const std::string& difficulty);

    Engine::VideoPlayer* player_ = nullptr;
    std::unique_ptr<IPVSoundtrack> music_;
    Engine::SubscriptionId loopPoint_{};
    bool ready_ = false, videoDone_ = false, loaded_ = false;
    float musicAwaitTime_ = 0;
    // Reveal mode: seconds until the launch once the reveal is over (negative: not yet).
    float revealCountdown_ = -1;
};

} // namespace PV
