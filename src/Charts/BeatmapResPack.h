// Charts::BeatmapResPack and the chart launch: the description of the play about to start, and how it starts.
#pragma once

#include "src/Charts/BeatmapNative.h"
#include "src/Common/Model/Theme.h"
#include "src/Corvik/Beatmaps/BeatmapModel.h"
#include "src/Sonvare/Model/KsoAudio.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Sonvare::Audio {
class JuceKSOSourcePlayer;
}

namespace Charts {

// The catalogue's record of one chart, as far as the launch reads it; the song catalogue fills it.
struct LaunchChart {
    struct Meta {
        std::string Title;
        std::string Composer;
        std::string Illustrator;
        std::string AudioUri;
        std::string IllustrationUri;
        std::string SquareArtworkUri;
        bool ImmersivePlayBackground = false;
    };
    std::string BeatmapID;
    std::string BeatmapUri;
    std::string Difficulty;
    // The difficulty value text of the catalogue.
    std::string DifficultyValue;
    std::string Beatmapper;
    Common::Model::Theme UITheme = Common::Model::Theme::Dark;
    Meta MetaData;
};

// What the launch needs of the application framework and the start-up work (resource loading,
// the song catalogue, the title policy, the scene switch). The play scene's owner sets them once.
struct LaunchServices {
    // The bytes of a chart text asset by URI; none for a missing resource.
    std::function<std::optional<std::vector<std::uint8_t>>(const std::string& uri)> LoadChartBytes;
    // A song audio asset by URI; null for a missing resource.
    std::function<std::shared_ptr<Sonvare::Model::KsoAudio>(const std::string& uri)> LoadAudio;
    // The catalogue record of a chart id; throws for an id the catalogue lacks.
    std::function<LaunchChart(const std::string& chartId)> GetChartInfo;
    // A song player over a clip's bytes, initial gain 0.
    std::function<std::shared_ptr<Sonvare::Audio::JuceKSOSourcePlayer>(const Sonvare::Model::KsoAudioClip&)>
        CreatePlayer;
    // The song title under the configured title policy (the catalogue title when not set).
    std::function<std::string(const LaunchChart::Meta&)> SongTitle;
    // The screen, settings, save and language values of the parse environment.
    std::function<ParseEnvironmentSource()> EnvironmentSource;
    // Loads a storyboard picture of the chart under key (Data lower-cased) from a content path
    // "StoryBoards/<chart id>/<Data>"; false when there is none.
    std::function<bool(const std::string& key, const std::string& path)> LoadStoryboardPicture;
    // The scene switch: scene, previous scene, loading template.
    std::function<void(const std::string&, const std::optional<std::string>&, const std::string&)> RunScene;

    static LaunchServices& Current();
};

// The content path of a storyboard picture named by chart text: "StoryBoards/<chartId>/<data>",
// or none when either part could leave that folder (empty, absolute, a drive or URI prefix, a
// "." or ".." component, an empty component, a percent escape, a control character); a backslash separates folders
// as a slash does.
std::optional<std::string> StoryBoardPicturePath(std::string_view chartId, std::string_view data);

// The running play's description: the chart bytes as launched, the audio asset, the parse
// environment and the parsed chart, and a copy of the catalogue record. Kept in
// BeatmapLoader::CurrentResPack for the whole play.
class BeatmapResPack {
public:
    BeatmapResPack(const LaunchChart& chart, std::vector<std::uint8_t> data, bool isCompressedData,
                   std::optional<std::string> audioState);

    std::shared_ptr<Sonvare::Model::KsoAudio> AudioClip;
    std::shared_ptr<Corvik::Beatmaps::BeatmapModel> ChartModel;
    ParseEnvironment ChartEnv;
    Common::Model::Theme UITheme = Common::Model::Theme::Dark;
    std::vector<std::uint8_t> ChartData;
    bool IsChartDataCompressed = true;
    bool ImmersivePlayBackground = false;
    std::optional<std::string> AudioState;
    LaunchChart BindingLevel;

    // The clip to play: the one of AudioState when there is one (an empty text counts), else
    // the asset's own choice.
    const Sonvare::Model::KsoAudioClip& GetAudioClip() const;
    // Loads the audio asset, builds the environment, parses the chart (always as compressed
    // bytes), lets the catalogue override the chart's own metadata and loads the pictures of the
    // chart's Picture storyboard objects (a path that would leave the chart's folder loads nothing). Missing audio raises
    // "audio asset not found: <uri>"; a parse failure "Failed to load beatmap".
    void Load();
};

// The chart launch (the static members of BeatmapLoader that start a play).
struct BeatmapLauncher {
    // The pack of the last launch; never cleared.
    static inline std::shared_ptr<BeatmapResPack> CurrentResPack;
    // The song player the caller hands to the play, or none.
    static inline std::shared_ptr<Sonvare::Audio::JuceKSOSourcePlayer> HandedOverPlayer;

    // Loads the chart bytes of level.BeatmapUri and launches with them; playerState is the audio
    // state the given player's recording was chosen in (none: the asset's choice at load).
    static void LaunchGameplay(const LaunchChart& level, const std::optional<std::string>& previousScene,
                               const std::optional<std::string>& loadingTemplate,
                               std::shared_ptr<Sonvare::Audio::JuceKSOSourcePlayer> player,
                               const std::optional<std::string>& playerState = std::nullopt);
    // By chart id; never hands over a player.
    static void LaunchGameplay(const std::string& chartId, const std::optional<std::string>& previousScene,
                               const std::optional<std::string>& loadingTemplate);
    // Loads the chart and its audio, picks the clip of audioState (the asset's own choice for
    // none or empty) and hands a new player over it to the play.
    static void LaunchGameplay(const LaunchChart& level, const std::optional<std::string>& previousScene,
                               const std::optional<std::string>& loadingTemplate,
                               const std::optional<std::string>& audioState);
    // The core: stores the pack and the player, and switches to "PlayScene" when a loading
    // template is given (otherwise the caller changes scenes itself).
    static void LaunchGameplay(const LaunchChart& level, const std::optional<std::string>& previousScene,
                               const std::optional<std::string>& loadingTemplate, std::vector<std::uint8_t> chartData,
                               bool isChartDataCompressed,
                               std::shared_ptr<Sonvare::Audio::JuceKSOSourcePlayer> player,
                               const std::optional<std::string>& audioState);
};

} // namespace Charts
