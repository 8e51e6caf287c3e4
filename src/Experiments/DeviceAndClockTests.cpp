// The developer scenes for audio devices, a sprite on a mesh, a soft mask and the audio clocks.
#include "src/Experiments/DeviceAndClockTests.h"

#include "engine/content/Assets.h"
#include "engine/content/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UIFactory.h"
#include "src/Audio/AudioTimeUpdater.h"
#include "src/Charts/GameSettings.h"
#include "src/General/MainThreadDispatcher.h"
#include "src/Sonvare/Audio/JuceAudioSourcePlayer.h"
#include "src/Sonvare/Audio/JuceDeviceManager.h"
#include "src/Sonvare/Audio/JuceKSOSourcePlayer.h"
#include "src/Sonvare/Service/PlayerManager.h"
#include "src/Tweska/CodeGen/EngineMembers.h"
#include "src/Tweska/DSL/DSL.h"

#include <fmt/format.h>

#include <cmath>
#include <random>
#include <string_view>

namespace Experiments {

namespace {

// Empty text counts as blank too.
bool Blank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// Milliseconds of a time in seconds, rounded half to even.
double RoundedMilliseconds(double seconds) {
    // In the default rounding mode 2.5 ms becomes 2 and 3.5 ms becomes 4.
    const double ms = std::nearbyint(seconds * 1000.0);
    return ms == 0 ? 0.0 : ms; // no "-0"
}

// The output device of the process's player manager.
class PlayerManagerPort final : public IOutputDevicePort {
public:
    std::string CurrentName() override { return Current().Name; }
    std::string CurrentType() override { return Current().TypeName; }
    std::string DefaultName(const std::string& type) override {
        // Asks a newly made device manager, so that the type chosen for the question doesn't
        // change the manager that is playing.
        auto probe = Sonvare::Service::PlayerManager::Instance().MakeDeviceMgr();
        if (!Blank(type))
            probe->SetCurrentOutputDeviceType(type);
        const auto info = probe->GetCurrentAudioDeviceInfo();
        return info ? info->Name : std::string();
    }
    void SwitchTo(const std::string& name) override {
        Sonvare::Service::PlayerManager::Instance().DeviceMgr().SetCurrentOutputDeviceName(name);
    }

private:
    static Sonvare::Model::AudioIODeviceInfo Current() {
        const auto info = Sonvare::Service::PlayerManager::Instance().DeviceMgr().GetCurrentAudioDeviceInfo();
        // Without a current device the caller gets a default-made info instead of an exception.
        return info ? *info : Sonvare::Model::AudioIODeviceInfo{};
    }
};

} // namespace

// --- AudioDeviceSwitchTest ---

AudioDeviceSwitchTest::AudioDeviceSwitchTest() = default;
AudioDeviceSwitchTest::~AudioDeviceSwitchTest() = default;

// Starts the song, then watches for device changes. A song that fails to load or play is only
// logged; the listener is registered all the same.
void AudioDeviceSwitchTest::Awake() {
    wake_.emplace();
    const Engine::CancellationToken token = wake_->Token();
    try {
        auto& manager = Sonvare::Service::PlayerManager::Instance();
        const auto clip = Engine::Resources::Load<Engine::BinaryAsset>(Clip);
        if (!clip)
            throw std::runtime_error("no song clip " + Clip);
        player_ = manager.CreateJuceKSOSourcePlayerFromBytes(clip->Bytes(), 1.0f);
        player_->DecodePreview(token);
        if (DecodeFullSong)
            player_->DecodeFullSong(token);
        Sonvare::Audio::JuceKSOSourcePlayer::BeginPlayback(*player_);
    } catch (const std::exception& e) {
        Engine::Log::Error("the device test's song does not play: {}", e.what());
    }
    Counter = Attempts;
    // The change is handled later, through the dispatcher, and this component may be gone by then.
    // The callback therefore holds a Ref and checks what Get returns instead of capturing this.
    Engine::Ref<AudioDeviceSwitchTest> self = this;
    listener_ = Sonvare::Service::PlayerManager::Instance().AddOnChangeListenerCallback([self] {
        General::MainThreadDispatcher::Dispatch([self] {
            if (AudioDeviceSwitchTest* test = self.Get()) {
                PlayerManagerPort port;
                test->OnDeviceChanged(port);
            }
        });
    });
}

void AudioDeviceSwitchTest::OnDestroy() {
    // The listener goes first, so the callback is deregistered before the player is disposed of.
    // An id of 0 means that none was registered.
    if (listener_ != 0)
        Sonvare::Service::PlayerManager::Instance().RemoveOnChangeListenerCallback(listener_);
    listener_ = 0;
    wake_.reset();
    if (player_)
        player_->Dispose();
    player_.reset();
}

// Fills both dropdowns from the device manager's types. The entries of Types and TypeOrder have
// the same order, which lets RefreshNameList use the dropdown's value as an index into TypeOrder.
void AudioDeviceSwitchTest::RefreshDeviceList() {
    if (Types) {
        Types->SetValueWithoutNotify(-1);
        Types->ClearOptions();
    }
    if (Names) {
        Names->SetValueWithoutNotify(-1);
        Names->ClearOptions();
    }
    DeviceTypes.clear();
    TypeOrder.clear();
    const auto types = Sonvare::Service::PlayerManager::Instance().DeviceMgr().GetAvailableDeviceTypes();
    if (types) {
        for (const auto& type : *types) {
            // Must be tested before the assignment below, which inserts the key. A type name
            // reported twice is listed once and keeps the device names of its last report.
            if (!DeviceTypes.contains(type.TypeName))
                TypeOrder.push_back(type.TypeName);
            DeviceTypes[type.TypeName] = type.DeviceNames;
        }
    }
    if (Types) {
        Types->AddOptions(TypeOrder);
        if (!TypeOrder.empty())
            Types->SetValueWithoutNotify(0);
    }
    // The value was set without a notification, so the names have to be refreshed by hand.
    RefreshNameList();
}

void AudioDeviceSwitchTest::RefreshNameList() {
    if (!Names || !Types)
        return;
    Names->ClearOptions();
    const int type = Types->Value();
    // Covers the -1 of a dropdown without a selection as well as an index past the list; the names
    // then stay empty.
    if (type < 0 || type >= static_cast<int>(TypeOrder.size()))
        return;
    Names->AddOptions(DeviceTypes[TypeOrder[static_cast<std::size_t>(type)]]);
    if (!Names->Options().empty())
        Names->SetValueWithoutNotify(0);
}

// Applies the selection by hand. A missing dropdown or a value outside its options gives an empty
// string.
void AudioDeviceSwitchTest::SetDevice() {
    auto selected = [](Engine::Dropdown* d) {
        return d && d->Value() >= 0 && d->Value() < static_cast<int>(d->Options().size())
                   ? d->Options()[static_cast<std::size_t>(d->Value())].text
                   : std::string();
    };
    // Both targets are stored before the device is touched, so a change notification caused by
    // this switch already finds the manual choice in OnDeviceChanged.
    TargetType = selected(Types);
    TargetDevice = selected(Names);
    auto& device = Sonvare::Service::PlayerManager::Instance().DeviceMgr();
    device.SetCurrentOutputDeviceType(TargetType);
    device.SetCurrentOutputDeviceName(TargetDevice);
}

// Follows the default device of the current type, with a limited number of tries. With Attempts at
// 3, three notifications in a row may switch (Counter 2, 1, 0); the fourth brings Counter to -1,
// refills it and does nothing, and the fifth may try again. This breaks up a chain in which each
// switch causes the next notification.
void AudioDeviceSwitchTest::OnDeviceChanged(IOutputDevicePort& port) {
    // A manual choice wins.
    if (!Blank(TargetType) && !Blank(TargetDevice))
        return;
    --Counter;
    if (Counter < 0) {
        Counter = Attempts;
        return;
    }
    try {
        const std::string name = port.CurrentName();
        const std::string type = port.CurrentType();
        const std::string defaultName = port.DefaultName(type);
        // Already on the default device: the goal is reached and the next change gets the full
        // number of tries.
        if (defaultName == name) {
            Counter = Attempts;
            return;
        }
        // An unknown default causes no switch, though the try is still used up.
        if (!Blank(defaultName)) {
            Engine::Log::Info("attempt to change output device, {}", Attempts - Counter);
            port.SwitchTo(defaultName);
        }
    } catch (const std::exception& e) {
        Engine::Log::Error("{}", e.what());
        Engine::Log::Exception(e);
    }
}

// --- MeshExperiments ---

void MeshExperiments::Awake() {
    if (!Sprite || !Filter || !Render)
        return;
    Material = std::make_shared<Engine::Material>(Shader ? Shader : Engine::Shader::Find("Shaders/Engine/Sprite"));
    Material->SetMainTexture(Sprite->GetTexture());
    // Scales by pixels divided by pixels per unit: a texture 200 pixels wide at 100 pixels per
    // unit gives an x scale of 2, so a mesh one unit wide takes on the texture's natural width.
    const float ppu = Sprite->PixelsPerUnit();
    const auto& texture = Sprite->GetTexture();
    Render->GetGameObject()->GetTransform()->SetLocalScale(
        {static_cast<float>(texture->Width()) / ppu, static_cast<float>(texture->Height()) / ppu, 1});
    Render->SetSharedMaterial(Material);
    Mesh = Filter->GetMesh();
    if (!Mesh)
        return;
    for (const Engine::Vector3& v : Mesh->Vertices())
        Engine::Log::Info("{},{}", v.x, v.y);
    SetVerticles();
}

// Moves two corners to random heights: vertex 1 to between -2 and 0, vertex 3 to between 0 and 2.
// Vertex 3 is written, hence the check for at least four. The generator is static, so repeated
// calls continue one random sequence instead of seeding anew.
void MeshExperiments::SetVerticles() {
    if (!Mesh || Mesh->Vertices().size() < 4)
        return;
    static std::mt19937 random{std::random_device{}()};
    std::uniform_real_distribution<float> up(0.0f, 2.0f);
    // Works on a copy of the vertices and hands it back whole through SetVertices.
    std::vector<Engine::Vector3> vertices = Mesh->Vertices();
    vertices[1].y = -up(random);
    vertices[3].y = up(random);
    Mesh->SetVertices(vertices);
}

// --- SoftMaskTest ---

void SoftMaskTest::TryMove() {
    // The frame rate is set even when there is no mask to move.
    Engine::Application::SetTargetFrameRate(120);
    if (!Mask)
        return;
    namespace DSL = Tweska::DSL;
    using Tweska::Members::RectTransform;
    // No duration: the move completes as it starts, a quarter second from now.
    const auto animator =
        0.25f + DSL::VQuadOut(Mask, RectTransform::AnchoredPosition, Engine::Vector2{-1000, 0}, Engine::Vector2{0, 0});
    animator.Play();
}

// --- TimeSyncTest ---

TimeSyncTest::TimeSyncTest() = default;
TimeSyncTest::~TimeSyncTest() = default;

// Starts a measurement at the typed time. The text is parsed before anything else changes, so a
// bad entry leaves a running measurement untouched; std::stof throws for empty text, text without
// a leading number and a value out of range.
void TimeSyncTest::OnTouch() {
    float t0 = 0;
    try {
        t0 = Input ? std::stof(Input->Text()) : 0.0f;
    } catch (const std::exception&) {
        Engine::Log::Error("not a time: {}", Input ? Input->Text() : std::string());
        return;
    }
    if (audio) {
        audio->SetTime(t0);
        audio->Play(true);
    }
    // Reads the position back from the player, since it may differ from the time asked for.
    time1 = audio ? audio->Time() : t0;
    time4 = 0;
    // Until playback is seen, watch1 measures the preparation time that Step stores in time3.
    watch1.Restart();
    time6 = t0;
    watch2.Restart();
    count = 0;
    time7 = time8 = 0;
    // Sends Step back to waiting for playback, where it takes new base values.
    testing = false;
    started = true;
}

void TimeSyncTest::OnDestroy() {
    // The plain pointer is cleared before the owned player is disposed of, so it can't be used to
    // reach a disposed player.
    audio = nullptr;
    if (Owned)
        Owned->Dispose();
    Owned.reset();
}

void TimeSyncTest::LateUpdate() {
    if (!started)
        return;
    const float now = audio ? audio->Time() : 0.0f;
    Step(audio && audio->IsPlaying(), audio && audio->SourceLoaded(), now);
    if (Info)
        Info->SetText(InfoText(now));
}

// Compares the player's clock with a stopwatch in two phases. Until the player is both loaded and
// playing it only waits; the first such call takes the base time and restarts both watches. After
// that, each change of the player's time is one sample.
void TimeSyncTest::Step(bool playing, bool loaded, float playerTime) {
    if (!testing) {
        if (playing && loaded) {
            testing = true;
            time2 = playerTime;
            time3 = static_cast<float>(watch1.ElapsedMilliseconds());
            // time6 stays as the base for the whole run, while t follows the last player time
            // seen. watch2 restarts with them so that both clocks count from the same moment.
            time6 = t = playerTime;
            watch1.Restart();
            watch2.Restart();
        }
        return;
    }
    // The player's time can stand still over several frames. Skipping those makes time4 the
    // interval between two refreshes of the audio clock, not between two frames.
    if (std::abs(playerTime - t) <= 0.0001f)
        return;
    time4 = static_cast<float>(watch1.ElapsedMilliseconds());
    t = playerTime;
    watch1.Restart();
    ++count;
    // The drift in seconds, positive when the audio is ahead. With base 10, player time 10.52, 500
    // ms on watch2 and no correction yet, it is 0.02; a correction of 0.02 in time8 would bring it
    // to 0.
    time5 = t - static_cast<float>(watch2.ElapsedMilliseconds() / 1000.0) - time6 - time8;
    time7 += time5;
    if (count >= Samples) {
        // Moves a steady drift into the correction: a time7 of 0.5 over 100 samples averages 5 ms,
        // so time8 grows by 0.005 and a new window starts. An average that rounds to 0 ms resets
        // nothing; the window keeps growing and is tested again at every further sample.
        const double average = RoundedMilliseconds(time7 / static_cast<float>(count));
        if (average != 0) {
            time8 += static_cast<float>(average / 1000.0);
            Engine::Log::Info("偏差={}，重新校准：{}", average, time8);
            time7 = 0;
            count = 0;
        }
    }
}

std::string TimeSyncTest::InfoText(float playerTime) const {
    const double stopwatch = watch2.ElapsedSeconds();
    std::string text = fmt::format("初始时间: {}\n第一帧时间: {}\n当前时间: {}\n准备时间: {}ms\n时间刷新间隔时间：{}ms\n", time1,
                                   time2, playerTime, time3, time4);
    // The stopwatch time is the base plus the time elapsed on watch2, without the correction in
    // time8.
    text += fmt::format("计时器时间：{}\n音频偏差时间：{}ms\n", static_cast<float>(time6 + stopwatch),
                        RoundedMilliseconds(time5));
    // count is 0 before the first sample and again right after a recalibration, so the division
    // needs this guard.
    const double mean = count > 0 ? RoundedMilliseconds(time7 / static_cast<float>(count)) : 0.0;
    text += fmt::format("平均音频偏差时间：{}ms\n偏差统计：{}/{}", mean, RoundedMilliseconds(time7), count);
    return text;
}

// --- TimeUpdateTest ---

void TimeUpdateTest::Awake() {
    // Takes the visible world size from two opposite viewport corners and derives the factors from
    // a 1920 by 1080 layout: a view 19.2 units wide gives a horizontal factor of 0.01. Without a
    // main camera the settings keep their values, and the dots below use them.
    if (const Engine::Camera* camera = Engine::Camera::Main()) {
        const Engine::Vector3 lo = camera->ViewportToWorldPoint({0, 0, 0});
        const Engine::Vector3 hi = camera->ViewportToWorldPoint({1, 1, 1});
        const float width = std::abs(hi.x - lo.x), height = std::abs(hi.y - lo.y);
        Charts::GameSettings::ScreenWidth = width;
        Charts::GameSettings::ScreenHeight = height;
        Charts::GameSettings::HorizontalFactor = width / 1920.0f;
        Charts::GameSettings::VerticalFactor = height / 1080.0f;
    }
    for (Engine::LineRenderer* line : {Line, Line2}) {
        if (!line)
            continue;
        line->SetPositionCount(DotCount);
        for (int i = 0; i < DotCount; ++i) {
            // Spreads the dots evenly from -960 to 960 layout units: the first index gives -960,
            // the last 960. The cast keeps the division from being an integer one.
            const float x = (static_cast<float>(i) / (DotCount - 1) * 1920.0f - 960.0f) *
                            Charts::GameSettings::HorizontalFactor;
            line->SetPosition(i, {x, 0, 0});
        }
    }
}

void TimeUpdateTest::Update() {
    const Audio::ISongPlayer* player = Audio::AudioTimeUpdater::Audio();
    if (player)
        Sample(player->Time(), Audio::AudioTimeUpdater::DeSyncTime(), Audio::AudioTimeUpdater::SyncDetectCount());
}

// Draws the average desync as a scrolling graph on Line. Dots fill from left to right; once the
// last one is written, next stays there and every new sample first shifts the older heights.
void TimeUpdateTest::Sample(float playerTime, float deSyncTime, std::int32_t detectCount) {
    if (!Line)
        return;
    // A sample needs a player time that moved by at least 1 ms. The lower limit on detectCount
    // also keeps the division below away from zero.
    if (std::abs(playerTime - lastTime) >= 0.001f && detectCount > 18) {
        lastTime = playerTime;
        if (full) {
            // Only the heights move, one dot to the left; each x stays. Going upwards reads every
            // neighbour before it is overwritten.
            for (int i = 0; i + 1 < DotCount; ++i) {
                Engine::Vector3 p = Line->GetPosition(i);
                p.y = Line->GetPosition(i + 1).y;
                Line->SetPosition(i, p);
            }
        }
        Engine::Vector3 p = Line->GetPosition(next);
        // An average of 0.01 s reaches 540 layout units, half the layout's height. A deSyncTime of
        // 0.1 over 20 detections averages 0.005 s and gives 270, which the vertical factor turns
        // into world units.
        p.y = deSyncTime / static_cast<float>(detectCount) / 0.01f * 540.0f * Charts::GameSettings::VerticalFactor;
        Line->SetPosition(next, p);
        if (next < DotCount - 1)
            ++next;
        else
            full = true;
    }
}

} // namespace Experiments
