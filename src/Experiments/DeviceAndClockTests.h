// Experiments: developer test scenes for audio devices, a sprite on a mesh, a soft mask and the
// audio clocks. No game flow opens them; the developer menu does.
#pragma once

#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/tasks/CancellationToken.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Dropdown;
class InputField;
class Label;
class LineRenderer;
class Material;
class Mesh;
class MeshFilter;
class MeshRenderer;
class RectTransform;
class Shader;
class Sprite;
} // namespace Engine

namespace Sonvare::Audio {
class JuceAudioSourcePlayer;
class JuceKSOSourcePlayer;
} // namespace Sonvare::Audio

namespace Experiments {

// What the device-change handler reads and changes of the output: the real device manager in the
// scene, a table in tests.
class IOutputDevicePort {
public:
    virtual ~IOutputDevicePort() = default;
    // The current device's name and type.
    virtual std::string CurrentName() = 0;
    virtual std::string CurrentType() = 0;
    // The name of the default device of a type (blank type: the first type), from a fresh device
    // manager.
    virtual std::string DefaultName(const std::string& type) = 0;
    virtual void SwitchTo(const std::string& name) = 0;
};

// Follows the system's default output device: on each device change without a manual choice it
// switches to the default device, at most five attempts in a row.
class AudioDeviceSwitchTest : public Engine::Behaviour {
public:
    static constexpr int Attempts = 5;

    Engine::Dropdown* Types = nullptr;
    Engine::Dropdown* Names = nullptr;
    // The song, in the KSO format.
    std::string Clip = "Fool/Drop";
    bool DecodeFullSong = false;
    std::map<std::string, std::vector<std::string>> DeviceTypes;
    std::vector<std::string> TypeOrder;
    std::string TargetType;
    std::string TargetDevice;
    int Counter = Attempts;

    AudioDeviceSwitchTest();
    ~AudioDeviceSwitchTest() override;
    void Awake() override;
    void OnDestroy() override;

    void RefreshDeviceList();
    void RefreshNameList();
    void SetDevice();
    // A device change (the scene posts the native callback to the main thread).
    void OnDeviceChanged(IOutputDevicePort& port);

private:
    std::unique_ptr<Sonvare::Audio::JuceKSOSourcePlayer> player_;
    std::optional<Engine::CancellationTokenSource> wake_;
    Engine::SubscriptionId listener_ = 0;
};

// A sprite drawn on a mesh whose two vertices are moved at random.
class MeshExperiments : public Engine::Behaviour {
public:
    Engine::MeshFilter* Filter = nullptr;
    Engine::MeshRenderer* Render = nullptr;
    std::shared_ptr<Engine::Sprite> Sprite;
    std::shared_ptr<Engine::Shader> Shader;
    std::shared_ptr<Engine::Material> Material;
    std::shared_ptr<Engine::Mesh> Mesh;

    void Awake() override;
    // Vertex 1 gets y = -r, vertex 3 gets y = r', both at random in [0, 2).
    void SetVerticles();
};

// A soft mask moved in from the left.
class SoftMaskTest : public Engine::Behaviour {
public:
    Engine::RectTransform* Mask = nullptr;
    void TryMove();
};

// The audio clock against a stopwatch, with a correction that follows the mean deviation.
class TimeSyncTest : public Engine::Behaviour {
public:
    static constexpr int Samples = 30;

    Engine::Label* Info = nullptr;
    Engine::InputField* Input = nullptr;
    Sonvare::Audio::JuceAudioSourcePlayer* audio = nullptr;
    // The player the scene made for the test (disposed with it).
    std::unique_ptr<Sonvare::Audio::JuceAudioSourcePlayer> Owned;

    TimeSyncTest();
    ~TimeSyncTest() override;
    // Start: plays from the input's time.
    void OnTouch();
    void SetDSP() {}
    void LateUpdate() override;
    void OnDestroy() override;

    // One frame's step on the player's state, the player's time and the two stopwatches'
    // milliseconds; Restart calls go through the stopwatches below (tests read the fields).
    void Step(bool playing, bool loaded, float playerTime);
    std::string InfoText(float playerTime) const;

    float time1 = 0, time2 = 0, time3 = 0, time4 = 0, time5 = 0, time6 = 0, time7 = 0, time8 = 0;
    float t = 0;
    int count = 0;
    bool testing = false;
    bool started = false;
    Engine::Stopwatch watch1;
    Engine::Stopwatch watch2;
};

// A graph of the song clock's mean drift over the last 30 samples.
class TimeUpdateTest : public Engine::Behaviour {
public:
    static constexpr int DotCount = 30;

    Engine::LineRenderer* Line = nullptr;
    Engine::LineRenderer* Line2 = nullptr;

    void Awake() override;
    void Update() override;
    // One sample of the drift (the clock's sum and count) at the player's time.
    void Sample(float playerTime, float deSyncTime, std::int32_t detectCount);

    int next = 0;
    // Every point is in use: a new one scrolls the others left.
    bool full = false;
    float lastTime = 0;
};

// Registers the five scenes with the developer menu's scene switcher.
void RegisterDeviceAndClockScenes();

} // namespace Experiments
