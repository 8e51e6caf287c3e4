// Components::…: scene components with a per-frame chore: the blurred backdrop rendered only when
// a picture behind it changes, and the rain-world journey's button shown only on its episode.
#pragma once

#include "engine/core/Component.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class BlurSource;
class Camera;
class Image;
class Sprite;
} // namespace Engine

namespace Components {

// Keeps a translucent blur still: the capture camera is on and the blur renders only from a change
// of a watched image's sprite (and on the first frame) until the next fixed-rate step.
class BlurPerformanceSaver : public Engine::Behaviour {
public:
    Engine::Camera* CaptureCamera = nullptr;
    Engine::BlurSource* Source = nullptr;
    std::vector<Engine::Image*> Images;

    // Whether a blur is being rendered (between a change and the next fixed-rate step).
    bool Blurring() const { return blurring_; }

protected:
    void Awake() override;
    void FixedUpdate() override;
    void Update() override;

private:
    void BlurOnce();

    std::vector<std::shared_ptr<Engine::Sprite>> spriteCache_;
    bool blurring_ = false;
};

// Shows Button only while the story view shows the rain-world journey's bridge episode; its click
// starts the rain-world route: the anomaly switched on, the save marked, the story chart launched
// behind its loading screen, the route's sound.
class RainWorld2Button : public Engine::Behaviour {
public:
    static constexpr const char* Episode = "story.rainworld2.journey_bridge";
    static constexpr const char* Chart = "6a647130-01de-4cf2-ba7a-a6065f043465";
    static constexpr const char* Mark = "rain_world2";
    static constexpr const char* LoadingTemplate = "VeziZodarUdevedi";
    static constexpr const char* Sound = "rainworld_start";

    // What the button needs of the story view, the special modes and the chart launcher.
    struct Services {
        // The key of the story view's current episode, or none.
        std::function<std::optional<std::string>()> CurrentEpisodeKey;
        // Switches the rain-world anomaly on.
        std::function<void()> EnableAnomaly;
        // Launches the chart with no scene to return to, behind the loading template.
        std::function<void(const std::string& chartId, const std::string& loadingTemplate)> LaunchGameplay;
        // Plays a sound at the music volume preset's own volume.
        std::function<void(const std::string& sound)> PlayMusicSound;
        static Services Defaults();
        static Services& Current();
    };

    Engine::GameObject* Button = nullptr;
    void OnClick();

protected:
    void Update() override;
};

} // namespace Components
