// The chart launch and the loading of its pack.
#include "src/Charts/BeatmapResPack.h"

#include "engine/core/Log.h"
#include "src/Charts/BeatmapModelExtension.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace Charts {

namespace {

// Starts a play from a catalogue record and turns its packed bytes into a parsed chart. The
// LaunchGameplay overloads that are given less gather the rest, by catalogue lookup or by loading
// bytes and audio, and end in the one that takes chart bytes, which stores pack and player in
// static members. The launch itself does not parse: Load does that on the pack, in the order
// audio, environment, model, pictures. Outside work goes through the hooks of LaunchServices; an
// unset hook for chart bytes or audio ends in the same exception as a missing resource.
std::vector<std::uint8_t> ChartBytes(const LaunchChart& level) {
    const auto& load = LaunchServices::Current().LoadChartBytes;
    std::optional<std::vector<std::uint8_t>> bytes;
    if (load) {
        bytes = load(level.BeatmapUri);
    }
    if (!bytes) {
        throw std::runtime_error("chart data not found: " + level.BeatmapUri);
    }
    // The move is explicit because *bytes is the optional's content, not a local variable, so a
    // plain return would copy the chart.
    return std::move(*bytes);
}

std::shared_ptr<Sonvare::Model::KsoAudio> Audio(const std::string& uri) {
    const auto& load = LaunchServices::Current().LoadAudio;
    auto audio = load ? load(uri) : nullptr;
    if (!audio) {
        throw std::runtime_error("audio asset not found: " + uri);
    }
    return audio;
}

} // namespace

LaunchServices& LaunchServices::Current() {
    // Built on the first call, so hooks can be set during static initialisation too; references to
    // them stay valid while the program runs.
    static LaunchServices services;
    return services;
}

// Stores values only. AudioClip and ChartModel stay null, and UITheme stays Dark, until Load runs.
BeatmapResPack::BeatmapResPack(const LaunchChart& chart, std::vector<std::uint8_t> data, bool isCompressedData,
                               std::optional<std::string> audioState)
    : ChartData(std::move(data)), IsChartDataCompressed(isCompressedData),
      ImmersivePlayBackground(chart.MetaData.ImmersivePlayBackground), AudioState(std::move(audioState)),
      BindingLevel(chart) {}

const Sonvare::Model::KsoAudioClip& BeatmapResPack::GetAudioClip() const {
    // Dereferences AudioClip unchecked, so Load must have succeeded in fetching the audio first.
    return AudioState ? AudioClip->GetClipByStateID(*AudioState) : AudioClip->Get();
}

void BeatmapResPack::Load() {
    // The audio comes first because the environment below needs the asset's own state when the
    // launch named none.
    AudioClip = Audio(BindingLevel.MetaData.AudioUri);
    const auto& services = LaunchServices::Current();
    const ParseEnvironmentSource source = services.EnvironmentSource ? services.EnvironmentSource() : ParseEnvironmentSource{};
    const std::string state = AudioState ? *AudioState : AudioClip->GetState();
    if (!state.empty())
        Engine::Log::Info("Song audio {} plays its \"{}\" recording", BindingLevel.MetaData.AudioUri, state);
    ChartEnv = BeatmapNative::GenerateEnv(source, AudioState ? AudioState : std::optional(AudioClip->GetState()));
    // The model is filled through a local pointer and published as ChartModel only when complete;
    // if parsing throws, ChartModel keeps its former value, though AudioClip and ChartEnv are
    // already replaced.
    auto model = std::make_shared<Corvik::Beatmaps::BeatmapModel>(BeatmapNative::LoadFromPackedBeatmap(ChartData, ChartEnv));
    const auto& meta = BindingLevel.MetaData;
    model->Illustrator = meta.Illustrator;
    model->Composer = meta.Composer;
    model->Beatmapper = BindingLevel.Beatmapper;
    model->Title = services.SongTitle ? services.SongTitle(meta) : meta.Title;
    model->Difficulty = BindingLevel.Difficulty;
    model->UITheme = BindingLevel.UITheme;
    model->DifficultyValue = BeatmapMetaExtension::DifficultyValueF64(BindingLevel.DifficultyValue);
    model->BeatmapUID = BindingLevel.BeatmapID;
    ChartModel = std::move(model);
    UITheme = BindingLevel.UITheme;
    // Pictures are optional: without the hook the pack is already complete at this point.
    if (!services.LoadStoryboardPicture) {
        return;
    }
    for (const auto& object : ChartModel->StoryBoardObjects) {
        if (object.Type != Corvik::Beatmaps::StoryBoardType::Picture) {
            continue;
        }
        const auto path = StoryBoardPicturePath(BindingLevel.BeatmapID, object.Data);
        if (!path) {
            Engine::Log::Warning("storyboard picture outside the chart's folder ignored: " + object.Data);
            continue;
        }
        // Only the key is lower-cased; the path keeps the chart's spelling. For chart "abc", Data
        // "BG/Sky.PNG" gives key "bg/sky.png" and path "StoryBoards/abc/BG/Sky.PNG". The lambda
        // takes unsigned char because std::tolower is undefined for negative values.
        std::string key = object.Data;
        std::transform(key.begin(), key.end(), key.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        // The result is ignored, so a picture that cannot be loaded does not stop the others.
        services.LoadStoryboardPicture(key, *path);
    }
}

std::optional<std::string> StoryBoardPicturePath(std::string_view chartId, std::string_view data) {
    const auto confined = [](std::string_view text, bool allowFolders) -> std::optional<std::string> {
        if (text.empty() || text.front() == '/' || text.front() == '\\') {
            return std::nullopt;
        }
        std::string out;
        std::string component;
        // Ends one component; run at each separator and once after the loop, so "a//b", "a/../b"
        // and "a/" are all refused, while "a\b.png" becomes "a/b.png".
        const auto close = [&]() {
            if (component.empty() || component == "." || component == "..") {
                return false;
            }
            out += component;
            component.clear();
            return true;
        };
        for (const char c : text) {
            // Without the cast, bytes from 0x80 up would be negative where char is signed, and
            // non-ASCII names would be refused as control characters.
            if (static_cast<unsigned char>(c) < 0x20 || c == ':' || c == '%' || c == 0x7f) {
                return std::nullopt;
            }
            if (c == '/' || c == '\\') {
                if (!allowFolders || !close()) {
                    return std::nullopt;
                }
                out += '/';
            } else {
                component += c;
            }
        }
        if (!close()) {
            return std::nullopt;
        }
        return out;
    };
    // The id must be a single component, so any separator in it refuses the whole path; only the
    // picture name may contain folders.
    const auto id = confined(chartId, false);
    const auto name = confined(data, true);
    if (!id || !name) {
        return std::nullopt;
    }
    return "StoryBoards/" + *id + "/" + *name;
}

void BeatmapLauncher::LaunchGameplay(const LaunchChart& level, const std::optional<std::string>& previousScene,
                                     const std::optional<std::string>& loadingTemplate,
                                     std::shared_ptr<Sonvare::Audio::JuceKSOSourcePlayer> player,
                                     const std::optional<std::string>& playerState) {
    // The bytes are loaded before the core overload runs, so a missing chart throws with the
    // previous pack still in place.
    LaunchGameplay(level, previousScene, loadingTemplate, ChartBytes(level), true, std::move(player), playerState);
}

void BeatmapLauncher::LaunchGameplay(const std::string& chartId, const std::optional<std::string>& previousScene,
                                     const std::optional<std::string>& loadingTemplate) {
    const auto& find = LaunchServices::Current().GetChartInfo;
    if (!find) {
        throw std::runtime_error("no song catalogue to find chart " + chartId);
    }
    // The empty pointer is written with its type to select the overload taking a player, not the
    // one taking an audio state.
    LaunchGameplay(find(chartId), previousScene, loadingTemplate,
                   std::shared_ptr<Sonvare::Audio::JuceKSOSourcePlayer>());
}

void BeatmapLauncher::LaunchGameplay(const LaunchChart& level, const std::optional<std::string>& previousScene,
                                     const std::optional<std::string>& loadingTemplate,
                                     const std::optional<std::string>& audioState) {
    std::vector<std::uint8_t> chart = ChartBytes(level);
    const auto audio = Audio(level.MetaData.AudioUri);
    const auto& clip = audioState && !audioState->empty() ? audio->GetClipByStateID(*audioState) : audio->Get();
    const auto& create = LaunchServices::Current().CreatePlayer;
    // Without a CreatePlayer hook the launch goes on with a null player.
    auto player = create ? create(clip) : nullptr;
    LaunchGameplay(level, previousScene, loadingTemplate, std::move(chart), true, std::move(player), audioState);
}

void BeatmapLauncher::LaunchGameplay(const LaunchChart& level, const std::optional<std::string>& previousScene,
                                     const std::optional<std::string>& loadingTemplate,
                                     std::vector<std::uint8_t> chartData, bool isChartDataCompressed,
                                     std::shared_ptr<Sonvare::Audio::JuceKSOSourcePlayer> player,
                                     const std::optional<std::string>& audioState) {
    auto pack = std::make_shared<BeatmapResPack>(level, std::move(chartData), isChartDataCompressed, audioState);
    // Pack and player are stored before the scene switch so that the new scene can find them. A
    // null player also replaces the one left from an earlier launch.
    CurrentResPack = std::move(pack);
    HandedOverPlayer = std::move(player);
    if (loadingTemplate) {
        const auto& run = LaunchServices::Current().RunScene;
        if (!run) {
            throw std::runtime_error("no scene switch to start the play");
        }
        run("PlayScene", previousScene, *loadingTemplate);
    }
}

} // namespace Charts
