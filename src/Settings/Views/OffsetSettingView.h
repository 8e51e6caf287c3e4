// Settings::OffsetSettingView and SettingAudioMuter: the offset calibration element of the offset page.
#pragma once

#include "src/Settings/Utils/OffsetCalibration.h"
#include "src/Settings/Views/SettingViews.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {
class Image;
class RectTransform;
class Transform;
struct InputEvent;
} // namespace Engine
namespace Sonvare::Audio {
class IJuceAudioPlayer;
class JuceAudioSourcePlayer;
} // namespace Sonvare::Audio

namespace Settings {

// Mutes every registered player but one and the sound-effect players, and restores them.
struct SettingAudioMuter {
    static void Mute(const Sonvare::Audio::IJuceAudioPlayer* except);
    static void Recover();

private:
    // (player, its registration, its mute flag before).
    static inline std::vector<std::tuple<Sonvare::Audio::IJuceAudioPlayer*, std::uint64_t, bool>> saved_;
};

// Loops the click track, drops a marker for each tap or key press and shows how far it lay from
// the nearest click with the working offset; the offset is typed, stepped by 5 ms, or taken from
// the measured mean lag of the taps, and stored for the current output device (clamped to
// -800..800 ms: the input shows the value stored).
class OffsetSettingView : public SettingElementView {
public:
    static inline OffsetSettingView* Instance = nullptr;
    static constexpr float TrackLength = 2.0f;

    std::unique_ptr<Sonvare::Audio::JuceAudioSourcePlayer> OffsetAudio;
    Engine::GameObject* Indicator = nullptr;
    Engine::Label* DeviceType = nullptr;
    Engine::Label* DeviceName = nullptr;
    Engine::Label* LastTryTitle = nullptr;
    Engine::Label* SongTitle = nullptr;
    Engine::Label* NoneText = nullptr;
    Engine::Label* MeasuredText = nullptr;
    Engine::InputField* OffsetInput = nullptr;
    // The click lane: a left-button press on it is a tap, as a touch is.
    Engine::RectTransform* TapArea = nullptr;
    Engine::Transform* BiasList = nullptr;
    // The dot that runs along the lane with the click track, and the four click marks.
    Engine::RectTransform* Beat = nullptr;
    std::vector<Engine::Image*> Clicks;
    std::vector<Engine::Button*> Buttons;
    bool initialized = false;
    float offset = 0;
    OffsetCalibration measured;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Initialize(const std::any& data, const std::string& title,
                    const std::vector<std::any>& args) override;
    Engine::GameObject* NavigationTarget() const override;

    void Minus();
    void Plus();
    void UpdateOffsetValue();
    // The working offset becomes the measured mean lag (stored through UpdateOffsetValue); the taps are
    // forgotten.
    void ApplyMeasured();
    // A tap now: the hit sound, the measurement and a marker.
    void OnTap();
    // A tap whose input event is stamped at this engine-clock instant: placed at the click track's
    // time at that instant, whenever the frame handles it.
    void OnTapAt(std::int64_t timestamp);
    // The output device changed: show it and its own offset.
    void RefreshAppearance();

    // A looping 2 s click track (16-bit WAV, clicks at 0, 0.5, 1.0 and 1.5 s).
    static std::vector<std::uint8_t> ClickTrack();

    // Where the beat is on the loop now, seconds with the offset applied (as a tap now would lie).
    float BeatPosition() const;

private:
    void ShowMeasurement();
    void MoveBeat();
    void TapAtTrackTime(float time);
    // Whether the event is a tap: a key press (not while the offset is being typed), the primary
    // touch, or a left-button press on the tap area.
    bool IsTap(const Engine::InputEvent& event, bool touchTaken) const;
    bool typing_ = false;
    struct Marker {
        Engine::GameObject* object;
        float age;
    };
    std::vector<Marker> markers_;
};

// The catalogue's "OffsetAdjuster" template.
SettingElementView* BuildOffsetAdjuster(Engine::Transform* parent);

} // namespace Settings
