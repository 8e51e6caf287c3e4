// Anomalies::ProviderServices: what the song providers ask of the play scene and the scenes above
// the anomaly engine (the play interface, the result clip, particle templates, the wait for the
// song's end and the promotional-video reveal). The composed program installs them; until then a
// request does nothing (a clip or template answers none).
#pragma once

#include "src/Anomalies/IAnomaliesProvider.h"
#include "src/Common/Model/Theme.h"

#include "engine/core/Math.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace Engine {
class GameObject;
class Texture2D;
}
namespace Corvik::Images {
class Veximg;
}

namespace Anomalies {

// A track a provider plays by itself (the closing music of a play), on the music volume.
class ProviderTrack {
public:
    virtual ~ProviderTrack() = default;
    // Plays from position (seconds), looped or not.
    virtual void Start(float position, bool loop) = 0;
    virtual void Stop() = 0;
    // Eases the volume to the music preset's over seconds.
    virtual void FadeToPresetVolume(float seconds) = 0;
    // Idempotent; a disposed track ignores every call.
    virtual void Dispose() = 0;
};

struct ProviderServices {
    // The play interface hidden ("HidePlayUI") or shown ("ShowPlayUI") from the state's start.
    std::function<void(bool visible)> SetPlayUIVisible;
    // Raw song bytes of a resource URI ("resources:///Anomalies/…"); throws when it is missing.
    std::function<SongResource(const std::string& uri)> LoadClip;
    // A new instance in the play scene of a scene template (particles); throws when it is missing.
    std::function<Engine::GameObject*(const std::string& uri)> InstantiateTemplate;
    // Waits while the song plays, then delaySeconds more, then runs the action.
    std::function<void(float delaySeconds, std::function<void()> action)> WaitForMusicDone;
    // The song-reveal animation of the promotional-video scene, then the chart's play.
    std::function<void(const std::string& chartID, const std::string& difficulty)> StartReveal;

    // How a sound plays: with the sound-effect or the music volume.
    enum class SoundPreset { SoundEffect, Music, UI };
    // Plays a named sound of the game's sound bank.
    std::function<void(const std::string& name, SoundPreset preset)> PlaySound;
    // The song player's pitch (1 when unknown), and setting it.
    std::function<float()> SongPitch;
    std::function<void(float pitch)> SetSongPitch;
    // Leaves the play through the cut-scene for a chart's play behind a loading animation, with the
    // scene "<return>" leads back to.
    std::function<void(const std::string& chartID, const std::string& loading, const std::string& previous)>
        TransferToChart;

    // The playing song's length in seconds (0 when unknown).
    std::function<float()> SongLength;
    // Goes back to the start-up scene behind the black loading animation.
    std::function<void()> ReturnToStartup;

    // Switches to a scene behind the black loading animation, with no previous scene.
    std::function<void(const std::string& scene)> RunSceneBlack;
    // Launches a chart's play behind a loading template; leaving it returns to returnScene.
    std::function<void(const std::string& chartID, const std::string& loading, const std::string& returnScene)>
        LaunchChart;

    // The play's UI theme switched to Dark.
    std::function<void()> SetThemeDark;
    // The promotional video of a clip, then the chart's play of that difficulty; leaving it
    // returns to returnScene.
    std::function<void(const std::string& clip, const std::string& chartID, const std::string& difficulty,
                       const std::string& returnScene)>
        StartPV;

    // A picture of the content ("resources:///Anomalies/…"); throws when it is missing.
    std::function<std::shared_ptr<Corvik::Images::Veximg>(const std::string& uri)> LoadVeximg;

    // A track of raw song bytes ("resources:///Anomalies/…") at gain 0, stopped; throws when missing.
    std::function<std::shared_ptr<ProviderTrack>(const std::string& uri)> LoadTrack;

    // The texture behind the field now (none when the chart has no picture).
    std::function<std::shared_ptr<Engine::Texture2D>()> SkyBoxTexture;
    // A picture cropped to the play camera's proportions, as the chart's own is.
    std::function<std::shared_ptr<Engine::Texture2D>(Corvik::Images::Veximg& picture)> CreateSkyBoxTexture;
    // Shows the texture behind the field.
    std::function<void(const std::shared_ptr<Engine::Texture2D>& texture)> SetSkyBox;

    // The side-story stages' hold on the play scene and the scenes around it.
    // Whether the song-selection screen is alive (its modifier panel asks about a provider).
    std::function<bool()> SongSelectionAlive;
    // The sweet-dream mode's current character: its id and form.
    std::function<std::pair<std::string, std::string>()> SweetDreamCharacter;
    // The HUD's title line (the chart's title, two blanks and the difficulty) read, and replaced
    // in a colour of its own (none: the HUD's).
    std::function<std::string()> PlayTitle;
    std::function<void(const std::string& text, std::optional<Engine::Color> colour)> SetPlayTitle;
    // The HUD's combo title in place of the play status's ("": the play status's again).
    std::function<void(const std::string& text)> SetComboCaption;
    // The display handlers of the HUD (none: the play's own value): the progress bar's value given
    // the normal progress, the score, the accuracy (0..1) and the combo shown.
    std::function<void(std::function<float(float)>)> SetProgressBarValHandler;
    std::function<void(std::function<std::int64_t()>)> SetScoreValueHandler;
    std::function<void(std::function<float()>)> SetAccValHandler;
    std::function<void(std::function<std::int32_t()>)> SetComboCountHandler;
    // The song clock starts now, without its lead-in, resynchronised to the song player.
    std::function<void()> SkipLeadIn;
    // Carries the play, captured as it is and without a loading screen, into the chart's play.
    std::function<void(const std::string& chartID)> CarryIntoChart;
    // A song's display title (as the song list shows it); "" for an unknown song.
    std::function<std::string(const std::string& songID)> SongTitle;
    // The sakura hit effects: their pools made for the play scene, and switched on or off (on: every
    // hit but a fracture shows a sakura effect, holds their own).
    std::function<void()> PrepareSakuraHitEffects;
    std::function<void(bool on)> SetSakuraHitEffects;
    // The next title screen opens the story episode instead of its own menu.
    std::function<void(const std::string& episode)> OpenEpisodeOnTitle;
    // The play's UI theme switched to another.
    std::function<void(Common::Model::Theme theme)> SetTheme;
    // Exact hits show the custom effect pools (CustomSparkle, CustomHold) or the standard ones.
    std::function<void(bool on)> SetCustomHitEffects;

    static ProviderServices& Current();
};

} // namespace Anomalies
