// The play scene: loading the launched chart and song, then the play on the engine's frames.
#include "src/Play/PlayScene.h"

#include "src/Play/AnomalySceneObjects.h"

#include "engine/content/Assets.h"
#include "engine/core/Application.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/postprocessing/PostProcessLayer.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIFactory.h"
#include "src/Corvik/Images/Veximg.h"
#include "src/Corvik/Storage/Model/ScoreModel.h"
#include "src/Translation/LanguageManager.h"
#include "src/General/ResourceManager/ResUtils.h"
#include "src/Audio/DeviceSettings/AudioConfigurationExtension.h"
#include "src/Audio/FullSongDecode.h"

#include <algorithm>
#include "src/Audio/RenderLatencyTracker.h"
#include "src/Judgements/TouchJID.h"
#include "src/Audio/HitSoundLead.h"
#include "src/Audio/SndPlayer.h"
#include "src/Charts/BeatmapLoader.h"
#include "src/Charts/BeatmapResPack.h"
#include "src/Charts/GameSettings.h"
#include "src/Anomalies/AnomaliesManager.h"
#include "src/Anomalies/Filters/FilterManager.h"
#include "src/Configurations/ConfigurationDaemon.h"
#include "src/Configurations/ConfigurationModelExtension.h"
#include "src/Judgements/PlayFeedback.h"
#include "src/Modifiers/ModifierManager.h"
#include "src/PlatformControl/Window/WindowTitleManager.h"
#include "src/Play/EffectPools.h"
#include "src/Play/PlayBackView.h"
#include "src/Play/PlayLoadScreen.h"
#include "src/Play/SkyBox.h"
#include "src/Play/ThemeControllers.h"
#include "src/Util/InputUtils.h"
#include "src/Play/PlayOverlay.h"
#include "src/Play/PlayView.h"
#include "src/Sonvare/Audio/JuceAudioBuffer.h"
#include "src/Sonvare/Audio/JuceDeviceManager.h"
#include "src/Sonvare/Audio/JuceAudioSourcePlayer.h"
#include "src/Sonvare/Audio/JuceKSOSourcePlayer.h"
#include "src/Sonvare/Service/PlayerManager.h"

#include <optional>
#include <utility>

namespace Play {

namespace {

// Height of the visible field in world units. The camera, play area, HUD, sky box and dimming all
// take their size from it, with the width as this times Aspect().
constexpr float kWorldHeight = 10.0f;
// The result music of a cleared play.
constexpr const char* kDefaultSummaryClip = "Music/ResultLoop";
// The immersive background: the night city of the title.
constexpr const char* kImmersivePlayBgUri = "resources:///Title/Night/Background";

// The 16:9 fallback covers a window that reports no size and avoids a division by zero. At 1920 x
// 1080 the ratio is 1.78, so the field is about 17.8 units wide.
float Aspect() {
    const int w = Engine::Platform::ScreenWidth();
    const int h = Engine::Platform::ScreenHeight();
    return w > 0 && h > 0 ? static_cast<float>(w) / static_cast<float>(h) : 16.0f / 9.0f;
}

} // namespace

// Handed to the session as a function, not as a value, so each call reads the configuration as it
// is at that moment.
Charts::PlaySettings ReadPlaySettings() {
    using Configurations::ConfigurationModelExtension;
    auto& config = Configurations::VexCfg::Config();
    const auto& gameplay = config.GameplaySetting;
    Charts::PlaySettings settings;
    settings.NoteFlowSpeed = ConfigurationModelExtension::GetNoteFlowSpeed(gameplay);
    settings.NoteSize = ConfigurationModelExtension::GetNoteSize(gameplay);
    settings.DeviceOffsetMilliseconds =
        Audio::DeviceSettings::AudioConfigurationExtension::GetCurrentDeviceOffset(config.AudioSetting);
    settings.EnableHitBiasIndicator = gameplay.EnableHitBiasIndicator;
    settings.DisableHitSound = gameplay.DisableHitSound;
    settings.EnableAdLibEffect = gameplay.EnableAdLibEffect;
    settings.HitSoundSetID = gameplay.HitSoundSetID;
    {
        const int fps = Engine::Application::TargetFrameRate();
        const double refresh = Engine::Platform::RefreshRate();
        // The frame length comes from the frame cap if there is one, else from the display's
        // refresh rate, else from 60 Hz. A cap of 120 gives 8.3 ms; no cap on a 60 Hz display
        // gives 16.7 ms.
        const double frame = fps > 0 ? 1.0 / fps : refresh > 0 ? 1.0 / refresh : 1.0 / 60.0;
        // Stays empty when the query throws; the lead is then worked out without device data and
        // the play goes on.
        std::optional<Sonvare::Model::AudioIODeviceInfo> device;
        try {
            device = Sonvare::Service::PlayerManager::Instance().DeviceMgr().GetCurrentAudioDeviceInfo();
        } catch (const std::exception& e) {
            Engine::Log::Warning("no output device information for the hit sounds' lead: {}", e.what());
        }
        settings.HitSoundLeadSeconds = Audio::HitSoundLeadSeconds(config.AudioSetting.HitSoundLead, frame, device);
    }
    settings.HighlightChord = gameplay.HighlightChord;
    settings.AutoFPS = ConfigurationModelExtension::IsAutoFPS(config.VideoSetting);
    return settings;
}

// Returns true while the clock is held. Each held call rewinds the song to 0 and moves StartTime
// to now, so time spent waiting for the source is not counted as play time.
bool HoldClockUntilSourceLoaded(bool sourceLoaded, Audio::ISongPlayer& song, const Audio::ITimeSource& time) {
    if (sourceLoaded) {
        return false;
    }
    song.SetTime(0);
    Audio::AudioTimeUpdater::StartTime = time.EngineTime();
    Audio::AudioTimeUpdater::Started = false;
    song.Pause();
    return true;
}

// One shared instance, made on first use. Its callbacks may be empty, so the callers here test
// each one before calling it.
PlaySceneServices& PlaySceneServices::Current() {
    static PlaySceneServices services;
    return services;
}

PlayDirector::PlayDirector() = default;

// Reads the modifier cache, so ModifierManager::SetCache must have run first. Without a main
// camera it does nothing.
void PlayDirector::ApplyMirror() {
    Engine::Camera* camera = Engine::Camera::Main();
    if (camera == nullptr) {
        return;
    }
    // Mirror: the camera looks at the field from behind, so left and right swap.
    const bool mirror = Modifiers::ModifierManager::Cache(Modifiers::Modifier::Mirror);
    auto* t = camera->GetGameObject()->GetTransform();
    const Engine::Vector3 angles = t->LocalEulerAngles();
    // Turning by 180 degrees and moving from z = -50 to z = 50 go together: with only one of them
    // the camera would look away from the field.
    t->SetLocalEulerAngles({angles.x, mirror ? 180.0f : 0.0f, angles.z});
    const Engine::Vector3 at = t->LocalPosition();
    t->SetLocalPosition({at.x, at.y, mirror ? 50.0f : -50.0f});
}
PlayDirector::~PlayDirector() = default;

// Records and logs the message, shows the error and then leaves. It does not end the caller, so
// Awake has to return after each call.
void PlayDirector::Fail(const std::string& message) {
    failure_ = message;
    Engine::Log::Error("the play cannot start: " + message);
    const auto& services = PlaySceneServices::Current();
    if (services.ShowError) {
        services.ShowError(message);
    }
    if (services.Leave) {
        services.Leave();
    }
}

// Builds the play in dependency order: chart, theme and modifiers, decoded song, sounds and
// effects, anomalies, session, then the views on top of the session. It blocks until the song is
// decoded. A failure before the session is made leaves session_ null, and Update then does
// nothing.
void PlayDirector::Awake() {
    const auto pack = Charts::BeatmapLauncher::CurrentResPack;
    if (!pack) {
        Fail("no chart was launched");
        return;
    }
    // The song list's preview player when it handed one over (its full decode may already run on
    // the preview's thread), else a player over the pack's clip.
    std::shared_ptr<Sonvare::Audio::JuceKSOSourcePlayer> kso =
        std::exchange(Charts::BeatmapLauncher::HandedOverPlayer, nullptr);
    // The exchange above has emptied the launcher's slot, so this director alone answers for the
    // handed-over player and disposes of it on every failure below.
    try {
        pack->Load();
        chart_ = pack->ChartModel;
        if (!kso) {
            kso = Sonvare::Audio::JuceKSOSourcePlayer::CreateFromBytes(
                Sonvare::Service::PlayerManager::Instance(), pack->GetAudioClip().GetRawBytes(), 0.0f);
        }
        kso->SetTag(Sonvare::Model::AudioTag::GamePlay);
    } catch (const std::exception& e) {
        if (kso) {
            kso->Dispose();
        }
        Fail(e.what());
        return;
    }
    // A raw pointer into chart_, which is why OnDestroy sets it back to null.
    Charts::BeatmapLoader::Playing = chart_.get();
    BaseThemeController::Current = pack->UITheme;
    BaseThemeController::ResetTheme();
    // The cache has to be filled before ApplyMirror and the later Mirror and AutoPlay checks,
    // which read it and not the modifiers themselves.
    Modifiers::ModifierManager::SetCache();
    ApplyMirror();
    // The result music of a cleared play, decoded whole beside the song (a play without it is
    // still a play).
    std::shared_ptr<Sonvare::Audio::JuceKSOSourcePlayer> summary;
    if (const auto clip = Engine::Resources::Load<Engine::BinaryAsset>(kDefaultSummaryClip)) {
        try {
            summary = Sonvare::Audio::JuceKSOSourcePlayer::CreateFromBytes(Sonvare::Service::PlayerManager::Instance(),
                                                                        clip->Bytes(), 0.0f);
        } catch (const std::exception& e) {
            Engine::Log::Error(std::string("no result music: ") + e.what());
        }
    }
    std::optional<Audio::FullSongDecode> summaryDecode;
    if (summary) {
        // Started before the song's own decode, so the two can run side by side; its result is
        // waited for further down.
        summaryDecode.emplace(summary);
    }
    {
        // The whole song, decoded before the play starts.
        Audio::FullSongDecode decode(kso);
        // Waits for the whole song. A failed song ends the play, while failed result music is only
        // logged.
        if (decode.Wait() == Audio::FullSongDecode::State::Failed) {
            kso->Dispose();
            Fail(decode.Error());
            return;
        }
    }
    try {
        // Detach splits the decoded song into a source player and its sample buffer. Both are kept
        // as members because the play needs the player and the anomaly filters read the samples.
        auto pair = kso->Detach();
        songPlayer_ = pair.TakeSourcePlayer();
        songBuffer_ = pair.TakeBuffer();
    } catch (const std::exception& e) {
        kso->Dispose();
        Fail(e.what());
        return;
    }
    // The preview (when the player was the song list's) ends with its player.
    kso->Dispose();
    songPlayer_->SetTag(Sonvare::Model::AudioTag::GamePlay);
    songPlayer_->SetLoop(false);
    // The wrapper refers to songPlayer_ without owning it, so it has to be destroyed first, as
    // OnDestroy does.
    song_ = std::make_unique<Audio::JuceSongPlayer>(*songPlayer_);
    if (summaryDecode) {
        // On any failure here resultMusic_ stays null, and the session is given a null
        // ResultMusic.
        if (summaryDecode->Wait() == Audio::FullSongDecode::State::Decoded) {
            try {
                auto pair = summary->Detach();
                resultPlayer_ = pair.TakeSourcePlayer();
                resultBuffer_ = pair.TakeBuffer();
                resultPlayer_->SetLoop(false);
                resultMusic_ = std::make_unique<Audio::JuceSongPlayer>(*resultPlayer_);
            } catch (const std::exception& e) {
                Engine::Log::Error(std::string("no result music: ") + e.what());
            }
        } else {
            Engine::Log::Error("no result music: " + summaryDecode->Error());
        }
        // The decode works on the summary player, so it has to be gone before that player is
        // disposed of.
        summaryDecode.reset();
        summary->Dispose();
    }

    // A sound player is made only if the program has none yet. A set ownSnd_ then marks it as this
    // director's, and OnDestroy clears the shared instance only in that case.
    if (Audio::SndPlayer::Instance() == nullptr) {
        // The built-in sounds ("resources:///Snd/<name>") from the content folder.
        ownSnd_ = std::make_unique<Audio::SndPlayer>(
            Sonvare::Service::PlayerManager::Instance(),
            [](const std::string& uri) -> std::optional<std::vector<std::uint8_t>> {
                const std::string scheme = "resources:///";
                if (uri.rfind(scheme, 0) != 0) {
                    return std::nullopt;
                }
                const auto asset = Engine::Resources::Load<Engine::TextAsset>(uri.substr(scheme.size()));
                if (!asset) {
                    return std::nullopt;
                }
                const auto bytes = asset->Bytes();
                return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
            });
        Audio::SndPlayer::SetInstance(ownSnd_.get());
    }
    try {
        Judgements::PrepareSoundEffects(*Audio::SndPlayer::Instance());
    } catch (const std::exception& e) {
        // Hits then try again when played (and log when they cannot).
        Engine::Log::Error(std::string("hit sounds not prepared: ") + e.what());
    }
    // The hit-effect pools, with the theme's own Exact effects when it has them.
    EffectPools::RegisterAnimations();
    bool customSkin = false;
    try {
        // If this throws, customSkin keeps its false and the built-in effects are used.
        customSkin = EffectPools::PrepareAnimations(BaseThemeController::Current);
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("the theme's hit effects are not usable: ") + e.what());
    }
    // Must exist before the session, whose field callbacks below use it without a test.
    feedback_ = std::make_unique<Judgements::PlayFeedback>();
    feedback_->HasCustomSkin = customSkin;
    PlaySession::Options options;
    // The session gets plain pointers to the clock, the song and the result music, all owned here.
    // They have to outlive it, so OnDestroy drops the session before them.
    options.LiveTime = &time_;
    options.LiveSong = song_.get();
    options.ResultMusic = resultMusic_.get();
    options.PlayOverrideMusic = [this](std::shared_ptr<const std::vector<std::uint8_t>> clip, float position) {
        StartOverrideMusic(std::move(clip), position);
    };
    options.Pack = pack;
    options.ReadSettings = ReadPlaySettings;
    options.TimeSavingRetryPolicy = Configurations::VexCfg::Config().GameplaySetting.TimeSavingRetryPolicy;
    // Copied once at this point; a change to the setting after the session is built does not reach
    // it through these options.
    options.DontSkipChart = Charts::GameSettings::DontSkipChart;
    options.PlaySound = [](std::string_view name) {
        // The player is looked up at each sound, so a call after the instance was cleared is
        // silent and touches no dead pointer.
        if (auto* snd = Audio::SndPlayer::Instance()) {
            snd->Play(name, Sonvare::Model::VolumePreset::UIVolume, -1.0f);
        }
    };
    // The overlay and the HUD are created after the session, so states announced while it is being
    // constructed go nowhere. The overlay's constructor therefore starts the enter fade itself.
    options.PlayState = [this](PlaySession::Animator animator, std::string_view state) {
        if (overlay_) {
            overlay_->OnState(animator, state);
        }
        // The play UI hides with the pause and comes back with the countdown's end; the enter
        // animation of a (re)built field brings it in whatever it was before.
        if (hud_ && animator == PlaySession::Animator::Summary &&
            (state == "HidePlayUI" || state == "ShowPlayUI" || state == "PlayEnterAni")) {
            hud_->SetVisible(state != "HidePlayUI");
        }
    };
    options.PlayUIShown = [this](bool visible) {
        if (hud_) {
            hud_->SetVisible(visible);
        }
    };
    options.FieldRebuilding = [this] { DisableNoteThemes(); };
    // The view is dropped before the field it was built on goes away. The note themes are switched
    // off by hand here because DisableNoteThemes would also set the window title to loading.
    options.FieldTearingDown = [this] {
        view_.reset();
        for (NoteSpriteThemeController* controller : NoteThemeControllers) {
            controller->Enable = false;
        }
    };
    // Runs after a retry has built a new field: old effects are recycled, a new view is made on
    // the new field, the note themes are applied to it, and then the anomalies are reset.
    options.FieldRebuilt = [this] {
        feedback_->RecycleAllAnimations();
        EffectPools::RecycleAllAnimations(feedback_->HasCustomSkin);
        view_ = std::make_unique<PlayView>(session_->Core().Field(), chart_.get());
        ApplyNoteThemes();
        if (anomalies_ != nullptr) {
            anomalies_->Reset();
        }
    };
    // A replay: the recorded input through its simulated device, shown as dots or key caps.
    auto& playBack = PlayBackHandler::Instance();
    // Taking the device moves its ownership here and then into the session. It is null for a
    // normal play.
    std::unique_ptr<Judgements::PlayBackJID> replay = playBack.IsEnabled ? playBack.TakeSimulatedDevice() : nullptr;
    // The plain pointer is saved before the move below empties `replay`. It stays valid as long as
    // the session does, so playBackView_ has to go before session_.
    Judgements::PlayBackJID* replayDevice = replay.get();
    // The constructor below builds the first field, so the themes are switched off just as they
    // are before a rebuild.
    DisableNoteThemes();
    try {
        PrepareAnomalies();
    } catch (const std::exception& e) {
        Fail(e.what());
        return;
    }
    // Needs chart_, feedback_ and the players from above. It holds the options' callbacks, which
    // capture this director.
    session_ = std::make_unique<PlaySession>(*chart_, std::move(options), std::move(replay));
    // Called before the view, HUD and overlay exist, so a handler can rely on the session but not
    // on those three.
    if (const auto& started = PlaySceneServices::Current().SessionStarted)
        started(*this);
    if (replayDevice != nullptr) {
        // Fallback place for the key caps, by the same formula as the scene's pivot: at 16:9 it is
        // about (7.7, -4, -1).
        Engine::Vector3 pivot{kWorldHeight * Aspect() / 2 - 1.2f, -kWorldHeight / 2 + 1.0f, -1};
        for (auto* object : Engine::AllGameObjects()) {
            // Both name and tag must match, and the first such object wins.
            if (object->Name() == "KeyboardPlayBackPivot" && object->CompareTag("Pivot")) {
                pivot = object->GetTransform()->Position();
                break;
            }
        }
        playBackView_ = std::make_unique<PlayBackView>(*replayDevice, pivot);
    }
    // Makes the view for the first field; later fields get theirs in FieldRebuilt.
    view_ = std::make_unique<PlayView>(session_->Core().Field(), chart_.get());
    ApplyNoteThemes();
    // The view is tested on each effect because it is null between the teardown of a field and the
    // next rebuild.
    feedback_->EffectShown = [this](const Judgements::ShownEffect& effect) {
        if (view_) {
            view_->ShowEffect(effect);
        }
    };
    feedback_->BallShown = [this](const Judgements::EarlyLateBall& ball) {
        if (view_) {
            view_->ShowBall(ball, hud_->ComboY());
        }
        // Early balls stand left of the combo (right under Mirror).
        const bool mirror = Modifiers::ModifierManager::Cache(Modifiers::Modifier::Mirror);
        // An immersive play shows no early/late indicator.
        if (!Anomalies::AnomaliesManager::ImmerseMode) {
            // The comparison works as an exclusive or: a ball at X = -1 counts as left in a normal
            // play and as right under Mirror.
            hud_->ShowEarlyLate((ball.X < 0) != mirror, ball.Colour);
        }
    };
    std::string title = chart_->Title + "  " + chart_->Difficulty;
    if (replayDevice != nullptr) {
        // A replay without a record still gets the replay mark, with an empty name.
        const std::string nick = playBack.PlayingRecord ? playBack.PlayingRecord->Username : std::string();
        title = Translation::Lang::Get("playback.gameplay.mark", "nick", nick) + "    " + title;
    }
    hud_ = std::make_unique<HudView>(*session_, std::move(title), kWorldHeight * Aspect(), kWorldHeight);
    PlayOverlay::Actions actions;
    actions.Resume = [this] { session_->ContinuePlay(); };
    actions.Retry = [this] { session_->NormalRetry(); };
    // The way back is looked up when the button is clicked, so a handler set later still counts
    // and an empty one does nothing.
    actions.Quit = [] {
        if (const auto& back = ResultHandOver::Current().Back) {
            back();
        }
    };
    overlay_ = std::make_unique<PlayOverlay>(*session_, std::move(actions));
    // A click on the overlay's controls (the pause button) is no touch of the field.
    if (auto* keyboard = dynamic_cast<Judgements::KeyboardJID*>(&session_->Core().Inputs().Device())) {
        // The cast gives null for any other kind of device, which then gets no filter. The null
        // test inside matters during OnDestroy, where the overlay goes before the session that
        // holds the device.
        keyboard->Mouse().Filter = [this](Engine::Vector2 position) {
            return overlay_ != nullptr && overlay_->IsOverControl(position);
        };
    }
    LoadSkybox(*pack);
    // After the chart and the skybox: the provider's filters and script.
    try {
        anomalies_->Initialize();
    } catch (const std::exception& e) {
        Fail(std::string("the chart's anomaly could not start: ") + e.what());
        return;
    }
    // With pausing forbidden in the session, OnApplicationPause has to stop and restart the song
    // itself in this mode.
    if (Anomalies::AnomaliesManager::ImmerseMode) {
        session_->ForbidPause();
    }
}

// Runs before the session exists. It gives the camera its filter components, gathers the objects
// an anomaly may use, and hands them to a new manager. The filter callbacks look at the members
// when called, not now.
void PlayDirector::PrepareAnomalies() {
    Engine::Camera* camera = Engine::Camera::Main();
    Engine::GameObject* cameraObject = camera != nullptr ? camera->GetGameObject() : nullptr;
    auto* filters = cameraObject != nullptr ? cameraObject->GetComponent<Anomalies::Filters::FilterManager>() : nullptr;
    // Components already on the camera are kept, so neither the filter manager nor the
    // post-process layer is added twice.
    if (cameraObject != nullptr && filters == nullptr) {
        filters = cameraObject->AddComponent<Anomalies::Filters::FilterManager>();
        // Off until a post-process filter switches it on.
        if (cameraObject->GetComponent<Engine::PostProcessLayer>() == nullptr) {
            cameraObject->AddComponent<Engine::PostProcessLayer>()->SetEnabled(false);
        }
    }
    if (filters != nullptr) {
        // The span points straight into the first channel of songBuffer_ and copies nothing, so it
        // is good only while that buffer lives. With no buffer, no channel or an exception the
        // caller gets an empty span.
        filters->SongSamples = [this]() -> std::span<const float> {
            if (!songBuffer_) {
                return {};
            }
            try {
                const auto& channels = songBuffer_->Samples();
                return channels.empty() ? std::span<const float>() : std::span<const float>(channels.front());
            } catch (const std::exception&) {
                return {};
            }
        };
        // Reports 0 when there is no player or its length cannot be read.
        filters->SongLength = [this] {
            try {
                return songPlayer_ ? songPlayer_->Length() : 0.0f;
            } catch (const std::exception&) {
                return 0.0f;
            }
        };
    }
    auto* holder = Engine::GameObject::Create("AnomalyResources");
    auto* volume = Engine::GameObject::Create("PostProcess");
    volume->GetTransform()->SetParent(holder->GetTransform());
    anomalies_ = Engine::GameObject::Create("AnomaliesManager")->AddComponent<Anomalies::AnomaliesManager>();
    anomalies_->ResourcesTransform = holder;
    if (cameraObject != nullptr) {
        // This assignment replaces the list, so it has to come before the objects appended below.
        anomalies_->OuterResources = {cameraObject};
    }
    for (Engine::GameObject* object : CreateAnomalySceneObjects(camera)) {
        anomalies_->OuterResources.push_back(object);
    }
    // The full-screen raw image an anomaly lays its own camera's picture over the play with
    // (inactive until one does).
    Engine::Canvas* overlay = Engine::UIFactory::CreateCanvas("AnomalyOverlay");
    // Lies below the play overlay, whose canvas has order 1000, so the pause panel and the black
    // screen still cover an anomaly's picture.
    overlay->SetSortingOrder(50);
    auto* renderImage = Engine::GameObject::CreateUI("RenderImage", overlay->GetGameObject()->GetTransform());
    Engine::RectTransform* imageRect = renderImage->GetRectTransform();
    imageRect->SetAnchorMin({0, 0});
    imageRect->SetAnchorMax({1, 1});
    imageRect->SetSizeDelta({0, 0});
    auto* raw = renderImage->AddComponent<Engine::RawImage>();
    raw->SetColor({0, 0, 0, 0});
    raw->SetRaycastTarget(false);
    renderImage->SetActive(false);
    anomalies_->OuterResources.push_back(renderImage);
    // Comes last, once the manager has its resource holder and the full list of outer objects.
    anomalies_->Prepare();
}

// Only starts the decode, so the result screen does not stall; UpdateOverrideMusic polls it and
// begins playback. If the player cannot be created, both members stay empty and a later call may
// try again.
void PlayDirector::StartOverrideMusic(std::shared_ptr<const std::vector<std::uint8_t>> clip, float position) {
    if (overrideKso_ || overridePlayer_ || !clip) {
        return; // one result screen per play
    }
    try {
        overrideKso_ = Sonvare::Audio::JuceKSOSourcePlayer::CreateFromBytes(Sonvare::Service::PlayerManager::Instance(),
                                                                          *clip, 0.0f);
        overrideKso_->SetTag(Sonvare::Model::AudioTag::GamePlay);
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("the anomaly's result music cannot be played: ") + e.what());
        overrideKso_.reset();
        return;
    }
    // The position is kept because there is no player to seek until the decode has finished.
    overrideStart_ = position;
    overrideDecode_ = std::make_unique<Audio::FullSongDecode>(overrideKso_);
}

// Called once a frame. It does nothing without a pending decode, and whatever the outcome it
// clears the decode at the end, so the work is finished only once.
void PlayDirector::UpdateOverrideMusic() {
    if (!overrideDecode_) {
        return;
    }
    const auto state = overrideDecode_->Poll();
    if (state == Audio::FullSongDecode::State::Running) {
        return;
    }
    if (state == Audio::FullSongDecode::State::Failed) {
        Engine::Log::Error("the anomaly's result music cannot be played: " + overrideDecode_->Error());
    } else {
        try {
            auto pair = overrideKso_->Detach();
            overridePlayer_ = pair.TakeSourcePlayer();
            overrideBuffer_ = pair.TakeBuffer();
            overridePlayer_->SetLoop(false);
            overrideMusic_ = std::make_unique<Audio::JuceSongPlayer>(*overridePlayer_);
            // A start beyond the end is held at the end: 95 s in a clip of 60 s becomes 60 s.
            overrideMusic_->SetTime(std::min(overrideStart_, overrideMusic_->Length()));
            overrideMusic_->Play(true);
        } catch (const std::exception& e) {
            Engine::Log::Error(std::string("the anomaly's result music cannot be played: ") + e.what());
        }
    }
    // Reached after success and failure alike. The decode is dropped before the player it works on
    // is disposed of.
    overrideDecode_.reset();
    overrideKso_->Dispose();
    overrideKso_.reset();
}

// Only losing the focus matters to the session; regaining it does not resume anything here.
void PlayDirector::OnApplicationFocus(bool focused) {
    if (!focused && session_) {
        session_->OnFocusLost();
    }
}

void PlayDirector::OnApplicationPause(bool paused) {
    if (!session_) {
        return;
    }
    // The input is told about both directions, pause and return, before the mode decides what
    // happens to the song.
    session_->Core().Inputs().OnApplicationPause();
    // An immersive play cannot be paused: the song waits with the application instead.
    if (Anomalies::AnomaliesManager::ImmerseMode && song_) {
        if (paused) {
            song_->Pause();
        } else {
            song_->Play(true);
        }
        return;
    }
    session_->OnApplicationPause(paused);
}

// False until Awake has made the feedback object. The flag also decides which effects are recycled
// when a field is rebuilt.
bool PlayDirector::CustomHitEffects() const { return feedback_ && feedback_->HasCustomSkin; }

void PlayDirector::SetCustomHitEffects(bool on) {
    if (feedback_) {
        feedback_->HasCustomSkin = on;
    }
}

void PlayDirector::DisableNoteThemes() {
    // A field is being built: the window's title says the play is loading.
    PlatformControl::WindowTitleManager::Instance().SetTitleState(PlatformControl::WindowTitleState::StartPlayLoading);
    for (NoteSpriteThemeController* controller : NoteThemeControllers) {
        controller->Enable = false;
    }
}

// Undoes DisableNoteThemes and sets the theme at once. It is called after the view has been made,
// for the first field and for each rebuilt one.
void PlayDirector::ApplyNoteThemes() {
    for (NoteSpriteThemeController* controller : NoteThemeControllers) {
        controller->Enable = true;
        controller->SetTheme();
    }
}

// Compares what the session wants with what exists, so the object is made once when the firework
// begins and destroyed once when it ends; frames in between change nothing.
void PlayDirector::UpdateFirework() {
    // A cleared play's firework: one burst at the world origin, gone with its 3 s.
    if (session_->FireworkShown() && firework_ == nullptr) {
        firework_ = Engine::GameObject::Create("Firework");
        firework_->GetTransform()->SetPosition({0, 0, -2});
        auto* p = firework_->AddComponent<Engine::ParticleSystem>();
        p->Main().looping = false;
        p->Main().playOnAwake = false;
        p->Main().startLifetime = Engine::MinMaxFloat{1.6f};
        p->Main().startSpeed = Engine::MinMaxFloat{5.0f};
        p->Main().startSize = Engine::MinMaxFloat{0.16f};
        p->Main().startColor = Engine::MinMaxColor{Engine::Color{1.0f, 0.9f, 0.5f, 1}};
        p->Main().simulationSpace = Engine::ParticleSimulationSpace::World;
        p->Emission().rateOverTime = 0;
        p->Shape().shapeType = Engine::ParticleShapeType::Circle;
        p->Shape().radius = 0.2f;
        p->OverLifetime().enabled = true;
        p->OverLifetime().endColor = {1.0f, 0.5f, 0.8f, 0};
        p->OverLifetime().endSize = 0.05f;
        // The rate is zero and looping is off, so these 120 particles are the whole burst. At 5
        // units per second for 1.6 s they travel about 8 units.
        p->Emit(120);
    } else if (!session_->FireworkShown() && firework_ != nullptr) {
        Engine::Object::Destroy(firework_);
        firework_ = nullptr;
    }
}

void PlayDirector::LoadSkybox(const Charts::BeatmapResPack& pack) {
    // The immersive background is taken only if the pack asks for it and a URI is set; otherwise
    // the chart's illustration is used.
    const std::string& uri = pack.ImmersivePlayBackground && !ImmersivePlayBgUri.empty()
                                 ? ImmersivePlayBgUri
                                 : pack.BindingLevel.MetaData.IllustrationUri;
    // Without a picture the dimming layer below is left out too, whereas a picture that fails to
    // load is logged and the dimming still follows.
    if (uri.empty()) {
        return;
    }
    try {
        const auto source = General::ResUtils::LoadVeximg(uri)->CreateRGBA32Texture2DUnmanaged();
        const float width = kWorldHeight * Aspect();
        const auto texture = SkyBox::CreateSkyBoxTexture(*source, static_cast<float>(Engine::Platform::ScreenWidth()),
                                                         static_cast<float>(Engine::Platform::ScreenHeight()),
                                                         pack.UITheme == Common::Model::Theme::Light);
        auto* object = Engine::GameObject::Create("SkyBox");
        auto* renderer = object->AddComponent<Engine::SpriteRenderer>();
        const auto sprite = Engine::Sprite::Create(texture);
        renderer->SetSprite(sprite);
        // Far below the rest, with the dimming layer one step above it at -4999.
        renderer->SetSortingOrder(-5000);
        const Engine::Rect r = sprite->GetRect();
        const float ppu = sprite->PixelsPerUnit();
        // Behind the field from either side (Mirror looks from behind).
        const bool mirror = Modifiers::ModifierManager::Cache(Modifiers::Modifier::Mirror);
        // The camera stands at z = -50, or at 50 under Mirror, so the picture goes 20 units beyond
        // the field on the opposite side.
        object->GetTransform()->SetPosition({0, 0, mirror ? -20.0f : 20.0f});
        // Seen from behind the picture would read mirrored: it faces the camera either way.
        object->GetTransform()->SetLocalEulerAngles({0, mirror ? 180.0f : 0.0f, 0});
        // A sprite's natural size is its pixels divided by the pixels per unit. A picture 1920
        // wide at 100 per unit is 19.2 units, so filling 17.8 units needs a scale of about 0.93;
        // the height is scaled on its own.
        object->GetTransform()->SetLocalScale({width / (r.width / ppu), kWorldHeight / (r.height / ppu), 1});
        // Set after the steps that can throw, so these two members describe a sky box that was
        // really built.
        skyBox_ = object;
        skyBoxUri_ = uri;
    } catch (const std::exception& e) {
        Engine::Log::Warning("no sky box picture: {}", e.what());
    }
    // The player's background dimming, between the picture and the field.
    const float dim = Configurations::ConfigurationModelExtension::GetBackgroundDim(
        Configurations::VexCfg::Config().GameplaySetting);
    if (dim > 0.0f) {
        auto* object = Engine::GameObject::Create("Brightness");
        auto* renderer = object->AddComponent<Engine::SpriteRenderer>();
        const auto sprite = Engine::Sprite::Create(Engine::Texture2D::WhiteTexture());
        renderer->SetSprite(sprite);
        // The white texture is tinted black and its alpha is the dimming: 0.6 lets 40 percent of
        // the picture through.
        renderer->SetColor({0, 0, 0, dim});
        renderer->SetSortingOrder(-4999);
        const Engine::Rect r = sprite->GetRect();
        const float ppu = sprite->PixelsPerUnit();
        const bool mirror = Modifiers::ModifierManager::Cache(Modifiers::Modifier::Mirror);
        // One unit nearer the camera than the picture. It needs no turn under Mirror, since a
        // plain colour reads the same from behind.
        object->GetTransform()->SetPosition({0, 0, mirror ? -19.0f : 19.0f});
        // The extra tenth makes the layer 11 units high over a field of 10, so no bright edge
        // shows around it.
        object->GetTransform()->SetLocalScale(
            {kWorldHeight * Aspect() * 1.1f / (r.width / ppu), kWorldHeight * 1.1f / (r.height / ppu), 1});
        brightness_ = renderer;
    }
}

// One frame of the play: the clock is held if needed, input is read, the session advances, and
// only then do feedback, view, HUD and overlay show the new state.
void PlayDirector::Update() {
    if (!session_) {
        return;
    }
    // The lead-in begins only once the song can play.
    HoldClockUntilSourceLoaded(songPlayer_->SourceLoaded(), *song_, time_);
    // Read once, because the same key release is used both to resume and to pass on to the
    // session.
    const bool escape = Engine::Input::GetKeyUp(Engine::KeyCode::Escape);
    // Under AutoPlay a press while the play runs says so.
    if (Modifiers::ModifierManager::Cache(Modifiers::Modifier::AutoPlay) &&
        session_->Result().Status == Judgements::ResultStatus::None && Util::InputUtils::IsAnyProducedThisFrame()) {
        overlay_->ShowAutoPlayWarning();
    }
    // Escape on the pause screen resumes.
    if (escape && session_->PauseShown()) {
        session_->ContinuePlay();
    }
    // If the resume above has just begun a countdown, this Escape is held back, so one key release
    // cannot both resume and pause again.
    session_->LiveFrame(Engine::Time::DeltaTime(), escape && !session_->CountdownActive());
    UpdateOverrideMusic();
    feedback_->Update(Engine::Time::DeltaTime());
    if (view_) {
        view_->Sync(); // none once the field is torn down after the chart
    }
    hud_->Sync();
    overlay_->Sync(Engine::Time::DeltaTime());
    BaseThemeController::UpdateThemes();
    UpdateFirework();
    if (playBackView_) {
        playBackView_->Update(Engine::Time::DeltaTime());
    }
}

// Takes things down from users to owners: first whatever refers to the session, then the session,
// then the players and buffers it pointed to. Members Awake never reached are null, and resetting
// them does nothing.
void PlayDirector::OnDestroy() {
    if (session_) {
        // Announced while everything is still alive, and only if a session was ever made.
        if (const auto& ending = PlaySceneServices::Current().SceneEnding)
            ending(*this);
    }
    // The filters read the song this director owns.
    if (auto* filters = Anomalies::Filters::FilterManager::Instance()) {
        filters->SongSamples = nullptr;
        filters->SongLength = nullptr;
    }
    if (feedback_) {
        // Both callbacks capture this director and use the view and the HUD, which are about to
        // go.
        feedback_->EffectShown = nullptr;
        feedback_->BallShown = nullptr;
    }
    // The overlay, HUD and replay view refer to the session or its device, and the view to its
    // field, so all four go before session_.
    overlay_.reset();
    playBackView_.reset();
    hud_.reset();
    view_.reset();
    EffectPools::DisposeResources();
    session_.reset();
    feedback_.reset();
    if (ownSnd_) {
        // The shared pointer is cleared before the player is deleted, so a lookup finds null and
        // not a dead object.
        Audio::SndPlayer::SetInstance(nullptr);
        ownSnd_.reset();
    }
    // Wrapper, source player and buffer go in this order, because each one uses the next; the
    // result and override music below follow it too.
    song_.reset();
    songPlayer_.reset();
    songBuffer_.reset();
    resultMusic_.reset();
    resultPlayer_.reset();
    resultBuffer_.reset();
    overrideDecode_.reset(); // cancels and waits for its worker
    // Still set only when the scene ends before the override music has finished decoding.
    if (overrideKso_) {
        overrideKso_->Dispose();
        overrideKso_.reset();
    }
    overrideMusic_.reset();
    overridePlayer_.reset();
    overrideBuffer_.reset();
    Charts::BeatmapLoader::Playing = nullptr;
}

// Only registers. The scene's objects are made by the callback each time "PlayScene" is loaded.
void RegisterPlayScene() {
    RegisterPlayLoadingTemplate();
    Engine::SceneManager::RegisterScene("PlayScene", [](Engine::Scene) {
        auto* go = Engine::GameObject::Create("Camera"); // an anomaly resource under this name
        go->SetTag("MainCamera");
        // The same distance ApplyMirror uses without Mirror; the two places have to agree.
        go->GetTransform()->SetPosition({0, 0, -50});
        auto* camera = go->AddComponent<Engine::Camera>();
        // Its render time joins the song clock's latency window.
        go->AddComponent<Audio::RenderLatencyTracker>();
        camera->SetOrthographic(true);
        // The orthographic size is half the visible height, so 5 shows the full 10 units.
        camera->SetOrthographicSize(kWorldHeight / 2);
        camera->SetClearFlags(Engine::CameraClearFlags::SolidColor);
        camera->SetBackgroundColor({0.02f, 0.03f, 0.06f, 1});
        // Set before the director wakes, because its Awake builds the session and the first field.
        Charts::GameSettings::SetPlayArea(kWorldHeight * Aspect(), kWorldHeight, Engine::Platform::ScreenWidth(),
                                          Engine::Platform::ScreenHeight(), 0.0f);
        // Where a replay's key caps line up (the last pressed here, earlier ones to its left).
        auto* pivot = Engine::GameObject::Create("KeyboardPlayBackPivot");
        pivot->SetTag("Pivot");
        pivot->GetTransform()->SetPosition({kWorldHeight * Aspect() / 2 - 1.2f, -kWorldHeight / 2 + 1.0f, -1});
        // The note theme controllers reach the director before it wakes.
        auto* themes = Engine::GameObject::Create("NoteThemes");
        auto* loader = Engine::GameObject::Create("BeatmapLoader");
        // The object is inactive while the director is added and given its fields, since Awake
        // already needs both the controllers and the background URI.
        loader->SetActive(false);
        auto* director = loader->AddComponent<PlayDirector>();
        director->NoteThemeControllers = CreateNoteThemeControllers(*themes);
        director->ImmersivePlayBgUri = kImmersivePlayBgUri;
        // This wakes the director, so the camera, play area and pivot above must already be in
        // place.
        loader->SetActive(true);
    });
}

// Goes straight to the play without the loading screen. The launch comes first because the
// director's Awake takes its chart from the launcher.
void LaunchForTest(const std::string& chartId) {
    Charts::BeatmapLauncher::LaunchGameplay(chartId, std::nullopt, std::nullopt);
    Engine::SceneManager::LoadScene("PlayScene");
}

} // namespace Play
