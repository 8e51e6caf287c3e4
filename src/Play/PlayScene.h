// Play::PlayDirector and the scene "PlayScene": the launched chart parsed, its song decoded, and the play run, drawn and heard on the engine's frames.
#pragma once

#include "engine/core/Component.h"
#include "src/Audio/AudioTimeUpdater.h"
#include "src/Audio/SndPlayer.h"
#include "src/Play/PlaySession.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Corvik::Beatmaps {
class BeatmapModel;
}
namespace Sonvare::Audio {
class JuceAudioSourcePlayer;
class JuceAudioBuffer;
class JuceKSOSourcePlayer;
}
namespace Audio {
class FullSongDecode;
}
namespace Judgements {
class PlayFeedback;
}
namespace Charts {
class BeatmapResPack;
}
namespace Engine {
class GameObject;
class SpriteRenderer;
}
namespace Anomalies {
class AnomaliesManager;
}


namespace Play {

class PlayView;
class HudView;
class PlayOverlay;
class PlayBackView;
class NoteSpriteThemeController;
class PlayDirector;

// What the play scene needs of the application around it; set once by its owner.
struct PlaySceneServices {
    // Shows a failure to the player (an error box); the scene is left afterwards.
    std::function<void(const std::string& message)> ShowError;
    // Leaves the play scene (back to the previous scene).
    std::function<void()> Leave;
    // The session of the scene has been built (the mode hosts of the play start here), and the
    // scene is about to end (before the session goes).
    std::function<void(PlayDirector&)> SessionStarted;
    std::function<void(PlayDirector&)> SceneEnding;

    static PlaySceneServices& Current();
};

// The play scene's driver. Awake: the launched pack (BeatmapLauncher::CurrentResPack) is loaded
// and its chart parsed, the song decoded whole on a worker (the wait ends with the error box and
// leaves the scene when the decode failed), the hit sounds prepared, the session, the field view
// and the HUD built. Each frame: the session's live frame (Escape pauses), the feedback, the view.
class PlayDirector final : public Engine::Behaviour {
public:
    PlayDirector();
    ~PlayDirector() override;

    // The scene's note theme controllers (set by the scene before the director wakes; none by
    // default): off while a field is built, then on and applied to the new notes.
    std::vector<NoteSpriteThemeController*> NoteThemeControllers;
    // The picture behind the field of a chart whose catalogue entry asks for the immersive
    // background (ImmersivePlayBackground) instead of its illustration (set by the scene).
    std::string ImmersivePlayBgUri;

    PlaySession* Session() { return session_.get(); }
    // The song of the play (the decoded song's player and its buffer), or null before the start.
    Sonvare::Audio::JuceAudioSourcePlayer* SongPlayer() { return songPlayer_.get(); }
    const Sonvare::Audio::JuceAudioBuffer* SongBuffer() const { return songBuffer_.get(); }
    // The result music (the default summary clip, "Music/ResultLoop"), or null when it could not
    // be decoded.
    Sonvare::Audio::JuceAudioSourcePlayer* ResultMusic() { return resultPlayer_.get(); }
    // A cleared chart's anomaly's own result music once decoded (it plays from the anomaly's
    // position), or null.
    Sonvare::Audio::JuceAudioSourcePlayer* OverrideMusic() { return overridePlayer_.get(); }
    // Whether the chart's theme brings its own Exact effects.
    bool CustomHitEffects() const;
    // Exact hits show the custom effect pools (a special chart switches them during the play).
    void SetCustomHitEffects(bool on);
    PlayOverlay* Overlay() { return overlay_.get(); }
    // The replay's dots and key caps, or null when no replay plays.
    PlayBackView* PlayBack() { return playBackView_.get(); }
    // The picture behind the field, or null when the chart has none, and the URI it came from.
    Engine::GameObject* SkyBoxObject() const { return skyBox_; }
    const std::string& SkyBoxUri() const { return skyBoxUri_; }
    // The background dimming (the gameplay setting BackgroundDim), or null when it is 0.
    Engine::SpriteRenderer* Brightness() const { return brightness_; }
    // The firework of a cleared play while it shows, else null.
    Engine::GameObject* Firework() const { return firework_; }
    // The chart's anomaly driver (scene object "AnomaliesManager"), or null before the start.
    Anomalies::AnomaliesManager* AnomaliesDriver() const { return anomalies_; }
    // The failure that stopped the play's start, if any.
    const std::optional<std::string>& Failure() const { return failure_; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    // Losing the window's focus, and minimising it, pause a running play (once its music has
    // begun); either lets go of every held input.
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;

private:
    void Fail(const std::string& message);
    // The main camera turned 180 degrees and moved to z = 50 under Mirror (else z = -50).
    void ApplyMirror();
    // The chart's illustration behind the field, cropped to the screen and darkened unless the
    // chart's theme is Light; over it the player's background dimming.
    void LoadSkybox(const Charts::BeatmapResPack& pack);
    // The firework of a cleared play, for as long as the session shows it.
    void UpdateFirework();
    // A field is about to be built: the window title's loading state, the note theme controllers
    // off. / The field is built: the controllers on and applied to its notes.
    void DisableNoteThemes();
    void ApplyNoteThemes();
    // The anomaly engine of the scene: the screen filters on the camera, the resources
    // ("AnomalyResources" with "PostProcess" under it, and the camera as "Camera"), the driver, and
    // its provider prepared for the chart before the field is built.
    void PrepareAnomalies();
    // The anomaly's result music: decoded whole on a worker, played from its position once there.
    void StartOverrideMusic(std::shared_ptr<const std::vector<std::uint8_t>> clip, float position);
    void UpdateOverrideMusic();

    std::optional<std::string> failure_;
    std::shared_ptr<Corvik::Beatmaps::BeatmapModel> chart_;
    std::unique_ptr<Sonvare::Audio::JuceAudioBuffer> songBuffer_;
    std::unique_ptr<Sonvare::Audio::JuceAudioSourcePlayer> songPlayer_;
    std::unique_ptr<Audio::ISongPlayer> song_;
    std::unique_ptr<Sonvare::Audio::JuceAudioBuffer> resultBuffer_;
    std::unique_ptr<Sonvare::Audio::JuceAudioSourcePlayer> resultPlayer_;
    std::unique_ptr<Audio::ISongPlayer> resultMusic_;
    std::shared_ptr<Sonvare::Audio::JuceKSOSourcePlayer> overrideKso_;
    std::unique_ptr<Audio::FullSongDecode> overrideDecode_;
    float overrideStart_ = 0;
    std::unique_ptr<Sonvare::Audio::JuceAudioBuffer> overrideBuffer_;
    std::unique_ptr<Sonvare::Audio::JuceAudioSourcePlayer> overridePlayer_;
    std::unique_ptr<Audio::ISongPlayer> overrideMusic_;
    Audio::EngineTimeSource time_;
    std::unique_ptr<Judgements::PlayFeedback> feedback_;
    // The sound service of this play when the application has none.
    std::unique_ptr<Audio::SndPlayer> ownSnd_;
    std::unique_ptr<PlaySession> session_;
    std::unique_ptr<PlayView> view_;
    std::unique_ptr<HudView> hud_;
    std::unique_ptr<PlayOverlay> overlay_;
    std::unique_ptr<PlayBackView> playBackView_;
    Engine::GameObject* skyBox_ = nullptr;
    std::string skyBoxUri_;
    Engine::SpriteRenderer* brightness_ = nullptr;
    Engine::GameObject* firework_ = nullptr;
    Anomalies::AnomaliesManager* anomalies_ = nullptr;
};

// The player's play settings from the live configuration: the gameplay settings and the stored
// offset of the current output device (milliseconds).
Charts::PlaySettings ReadPlaySettings();

// The per-frame clock guard: while the song source is not loaded, the song stands stopped at 0,
// the clock's start is the engine's current time and the music counts as not started, so the
// lead-in begins only once the song can play. Returns whether it held the clock.
bool HoldClockUntilSourceLoaded(bool sourceLoaded, Audio::ISongPlayer& song, const Audio::ITimeSource& time);

// Registers the scene "PlayScene" (a camera over the play area and the director) and the
// play-loading template "PlayLoading".
void RegisterPlayScene();

// Launches a chart of the catalogue by id and loads "PlayScene" (the chart launch's services,
// Charts::LaunchServices, must be set: catalogue, chart bytes, audio).
void LaunchForTest(const std::string& chartId);

} // namespace Play
