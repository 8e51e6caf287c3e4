// The chart-to-anomaly table.
#include "src/Anomalies/AnomaliesDeterminer.h"

#include "src/Charts/BeatmapLoader.h"
#include "src/Corvik/Beatmaps/BeatmapModel.h"
#include "src/General/Catalogue/BeatmapUtils.h"

#include <array>
#include <initializer_list>
#include <map>
#include <vector>

namespace Anomalies {

namespace {

// Picks the anomaly provider for a chart in two steps: a fixed table turns the chart's id, its
// song's id or its song's tag into a provider name, and a registry turns that name into an object
// through a factory. The steps are separate, so a name can be found while no factory is registered
// for it; creation then yields null, just as for a chart without anomalies. Factories therefore
// have to be registered before a chart's provider is created.
enum class Key { Chart, Song, Tag };

// One rule: it holds when the subject chosen by key equals any of the values. The views point at
// string literals, which live as long as the program.
struct Row {
    Key key;
    std::vector<std::string_view> values;
    std::string_view provider;
};

// Order is priority, since the first matching row wins. A chart listed for
// "SundownAnomaliesProvider" whose song has the tag "electrode_core" gets "ElectrodeCoreAP",
// because that tag row stands higher.
const std::vector<Row>& Table() {
    static const std::vector<Row> rows{
        {Key::Chart,
         {"9a55b865-0860-41b9-9f78-bc5209bc9f44", "217898b1-4806-401f-adf5-740e9d72b66e",
          "375f0d93-82e2-4350-9b46-98c3dd836305", "9953eae4-4f60-4cfe-a8c3-9ada13a4b1ca"},
         "YuNvAnomaliesProvider"},
        {Key::Chart, {"364be32e-f685-4efb-80b5-64281c93939d"}, "WelcomeToOrvaneAnomaliesProvider"},
        {Key::Chart,
         {"04d821ff-493a-421d-83a5-a61a59b2d3d3", "4144b702-77bd-4ff4-9ba0-aa7c70b2bab5",
          "63b8512d-ac16-4026-bfee-1317d860ab82", "d742e989-92c4-4474-87ef-57b218d0fc41"},
         "DuvorudIzoAnomaliesProvider"},
        {Key::Chart,
         {"e69b4e77-ccb2-4694-ba88-7209ed097783", "acdab435-5aa3-45de-a815-9dbb7cd13130",
          "858f698c-4bd9-40f0-aa8b-793021e0c550"},
         "RainCityAnomaliesProvider"},
        {Key::Chart, {"1104f25d-2493-4bc7-9172-b262d36488ac"}, "OiiaiAnomaliesProvider"},
        {Key::Tag, {"electrode_core"}, "ElectrodeCoreAP"},
        {Key::Chart, {"606be389-ad01-41e3-a1ba-e7b355d16948"}, "SundownAnomaliesProvider"},
        {Key::Song, {"937552ea-7ef7-4e96-b124-31a465770909"}, "ZodedIrazozAP"},
        {Key::Song, {"36336809-430d-47cf-b8d8-dd224ad308c0"}, "SheerIceTorrentAP"},
        {Key::Tag, {"RainWorld"}, "RainWorldAnomaliesProvider"},
        {Key::Chart,
         {"ed40cd1b-2741-415a-be81-6fcc63db4044", "0785d07e-50e1-4e3f-b1aa-01fa43d0c2f6",
          "68fbf0eb-f43a-4497-afb1-8282176aed97"},
         "HyperMemoriesAP"},
        {Key::Chart,
         {"ac138fef-ad0b-4d0d-883c-453e6fe11d37", "c18f27b6-2d4e-4631-82b1-4ede237874df",
          "269efa5f-8b69-4a71-be24-7abe57372b3f", "6252f7c4-8eae-4b59-a22f-9f142f904029"},
         "ContrastyAngelesAP"},
        {Key::Chart,
         {"dd163ba4-a1fa-4fc7-ba45-91561c824cc8", "a5a9a7e4-3030-4bb3-9eef-04e58a0fbdb4",
          "80df6e22-69c3-4983-a712-adeebb47fb2b", "9acd5289-bc81-49fb-afc8-7b0631e60e60"},
         "ZidazodaveveAP"},
        {Key::Song, {"a470dc4f-3a76-48fc-b29a-aacd9220de91"}, "BrightenedDemoniosAnomalyProvider"},
        {Key::Song, {"6321c34d-d176-4850-a27d-0595efd01d20"}, "FireworkRainAP"},
        {Key::Song, {"c41460e1-0352-4b89-bcd7-b49c90a20e82"}, "InnocentWhiteAP"},
        {Key::Chart, {"bb5b7628-87b1-4e1c-8e07-8bacadf6f2b1"}, "FirstAnniversaryAP"},
        {Key::Song, {"3d466b94-8503-4b93-b39c-cd149c4fb760"}, "ShuuNoHazamaAP"},
        {Key::Song, {"b5ec2591-4038-4ecd-9cbc-cdd75c76de44"}, "MeltovtNecrosysAP"},
        {Key::Song, {"2ec0d732-d2e1-4ed8-b2c4-acab52f9cbd7"}, "DovezevureAP"},
        {Key::Song, {"b53e0804-5d14-4548-b445-481f0266f7b9"}, "ReiAP"},
        {Key::Song, {"6245eb46-b353-42fa-acac-e98040e80279"}, "TalesOfMiseryAP"},
        {Key::Chart, {"cc508ca6-5d5f-4222-a4a9-3a8cfbaac03e"}, "AlgebraAnomaliesProvider"},
        {Key::Chart, {"37a83db5-935f-4f73-8a7b-9d3fdd27e602"}, "RainbowFlavourAP"},
    };
    return rows;
}

// Created on first use, so registration also works from the initialisers of other static objects.
// The transparent std::less<> allows lookup by string_view without building a std::string.
std::map<std::string, AnomaliesDeterminer::ProviderFactory, std::less<>>& Providers() {
    static std::map<std::string, AnomaliesDeterminer::ProviderFactory, std::less<>> providers;
    return providers;
}

} // namespace

// Compares exactly, including upper and lower case. With an unlisted chart, an empty song id and
// the tag "RainWorld", the chart rows fail, the song rows are skipped, "electrode_core" differs,
// and the "RainWorld" row gives "RainWorldAnomaliesProvider". The returned view stays valid, as it
// refers to a literal in the table.
std::optional<std::string_view> AnomaliesDeterminer::FindProviderName(std::string_view chartID,
                                                                       std::string_view songID,
                                                                       std::string_view immerseTag) {
    for (const Row& row : Table()) {
        const std::string_view subject = row.key == Key::Chart ? chartID : row.key == Key::Song ? songID : immerseTag;
        // An empty subject means the value is unknown, so it must not match a row.
        if (subject.empty()) {
            continue;
        }
        for (const std::string_view value : row.values) {
            if (value == subject) {
                return row.provider;
            }
        }
    }
    return std::nullopt;
}

std::shared_ptr<IAnomaliesProvider> AnomaliesDeterminer::CreateAnomaliesByChart(const std::string& chartID) {
    std::string songID, tag;
    try {
        // A null song leaves both strings empty, with the same effect as the exception caught
        // below: song and tag rows are passed over.
        if (const auto song = General::Catalogue::BeatmapUtils::GetSongByChartID(chartID)) {
            songID = song->SongID;
            tag = song->ImmerseTag;
        }
    } catch (const std::exception&) {
        // A chart outside the catalogue: only the chart-id rows can hold.
    }
    const auto name = FindProviderName(chartID, songID, tag);
    if (!name) {
        return nullptr;
    }
    const auto it = Providers().find(*name);
    // The second test covers a name registered with an empty std::function, which would throw if
    // called.
    return it != Providers().end() && it->second ? it->second() : nullptr;
}

// Gives null while no chart is set as playing.
std::shared_ptr<IAnomaliesProvider> AnomaliesDeterminer::CreateAnomaliesByCurrentChart() {
    const auto* chart = Charts::BeatmapLoader::Playing;
    return chart != nullptr ? CreateAnomaliesByChart(chart->BeatmapUID) : nullptr;
}

// Registering a name again replaces its factory. The name has to match the table's provider text
// exactly, or the lookup will not reach it.
void AnomaliesDeterminer::RegisterProvider(std::string name, ProviderFactory factory) {
    Providers()[std::move(name)] = std::move(factory);
}

// Tells whether the name has an entry, not whether its factory is callable.
bool AnomaliesDeterminer::IsRegistered(std::string_view name) { return Providers().contains(name); }

} // namespace Anomalies
