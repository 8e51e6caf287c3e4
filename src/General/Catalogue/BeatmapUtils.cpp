// The catalogue's state, its building from the chapters and its lookups.
#include "src/General/Catalogue/BeatmapUtils.h"

#include "src/Common/Util/InvariantNumber.h"
#include "src/GameLock/GameLockSources.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <map>
#include <set>
#include <unordered_map>

namespace General::Catalogue {

namespace {

// Hashes ids as text, so that lookups by a string_view make no string.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
};
// Lookup by std::string_view needs both the transparent hash and std::equal_to<>; with either one
// missing, find(view) would not compile.
template <class Value>
using ById = std::unordered_map<std::string, Value, TextHash, std::equal_to<>>;

// The whole catalogue; replaced as one by Initialize.
struct State {
    // Kept as handed in, empty pointers included, so code walking the list checks each entry.
    std::vector<std::shared_ptr<ChapterData>> chapters;
    std::vector<std::shared_ptr<const BeatmapObject>> songs; // registration order
    // The position of each song in songs. Songs are only ever appended, so a stored position stays
    // right.
    ById<std::size_t> songIndex;
    // The hash map below has no order of its own, so this list keeps the order of registration.
    // Each id in it has an entry in beatmaps.
    std::vector<std::string> chartOrder;
    ById<BeatmapUtils::BeatmapInfo> beatmaps;
    // Keyed by the group's address, not its content. Copies of a chart share the group, so they
    // lead to the same entry.
    std::map<const GameLock::GameLockConfigGroup*, std::string> unlockMap;
    // Parsed once when a chart is added; AddChart gives it the same keys as beatmaps.
    ById<double> difficulties;
    // Ids whose composer GetComposer hides, collected by Initialize from songs with HideComposer
    // set.
    std::set<std::string, std::less<>> confidentialCharts, confidentialSongs;

    void AddSong(std::shared_ptr<const BeatmapObject> song) {
        if (songIndex.contains(song->SongID))
            throw CatalogueDataException("An item with the same key has already been added. Key: " + song->SongID);
        // The size before the append is the index the song is about to get, so this must come
        // before push_back.
        songIndex.emplace(song->SongID, songs.size());
        songs.push_back(std::move(song));
    }
    void AddChart(const std::shared_ptr<const BeatmapObject>& song, const BeatmapObject::DifficultyObject& chart) {
        if (beatmaps.contains(chart.BeatmapID))
            throw CatalogueDataException("An item with the same key has already been added. Key: " +
                                         chart.BeatmapID);
        // Parsed before any table is touched: a malformed value throws while the chart is still in
        // none of them.
        const double value = BeatmapUtils::DifficultyValueF64(chart.DifficultyValue);
        beatmaps.emplace(chart.BeatmapID, BeatmapUtils::BeatmapInfo{song, chart});
        chartOrder.push_back(chart.BeatmapID);
        difficulties.emplace(chart.BeatmapID, value);
    }
};

// Starts with an empty state rather than a null pointer, so lookups made before Initialize simply
// find nothing.
std::shared_ptr<const State>& Current() {
    static std::shared_ptr<const State> state = std::make_shared<State>();
    return state;
}
// The reference is good only while that state is held; after a Replace the old state goes with its
// last owner.
const State& Now() { return *Current(); }

std::atomic<std::uint64_t>& TheGeneration() {
    static std::atomic<std::uint64_t> generation{0};
    return generation;
}

// Every replacement of the state goes through here, so that the generation names the state.
void Replace(std::shared_ptr<const State> next) {
    // The state goes in before the number rises, so a reader that acquires the new number also
    // finds the new state.
    Current() = std::move(next);
    TheGeneration().fetch_add(1, std::memory_order_release);
}

// Marked noreturn because callers go on to dereference their iterator right after the call,
// without an else branch.
[[noreturn]] void NotFound(std::string_view key) {
    throw CatalogueKeyNotFoundException("The given key '" + std::string(key) + "' was not present in the dictionary.");
}

// Returns a reference into the current state, so a caller that needs the record beyond the next
// replacement must copy it.
const BeatmapUtils::BeatmapInfo& Chart(std::string_view id) {
    const auto it = Now().beatmaps.find(id);
    if (it == Now().beatmaps.end())
        NotFound(id);
    return it->second;
}

// Two steps: the id gives a position and the position gives the song.
const std::shared_ptr<const BeatmapObject>& Song(std::string_view id) {
    const auto it = Now().songIndex.find(id);
    if (it == Now().songIndex.end())
        NotFound(id);
    return Now().songs[it->second];
}

// The catalogue as the unlock conditions see it.
class CatalogueView : public GameLock::CatalogueSource {
public:
    std::optional<std::string> ChartOfGroup(const GameLock::GameLockConfigGroup& group) const override {
        // Matched by address, so a separate group with equal content is not found.
        const auto it = Now().unlockMap.find(&group);
        return it == Now().unlockMap.end() ? std::nullopt : std::optional(it->second);
    }
    std::optional<std::string> SongOfChart(std::string_view chartId) const override {
        // Chart throws for an unknown id, so existence is asked first and an unknown chart becomes
        // an empty result. The other overrides guard their lookups in the same way.
        return BeatmapUtils::IsChartExist(chartId) ? std::optional(Chart(chartId).SongInfo->SongID) : std::nullopt;
    }
    std::vector<std::string> ChartsOfSong(std::string_view songId) const override {
        std::vector<std::string> ids;
        if (BeatmapUtils::IsSongExist(songId))
            for (const auto& level : Song(songId)->Levels)
                ids.push_back(level.BeatmapID);
        return ids;
    }
    std::optional<std::string> DifficultyOfChart(std::string_view chartId) const override {
        return BeatmapUtils::IsChartExist(chartId) ? std::optional(Chart(chartId).ChartInfo.Difficulty)
                                                   : std::nullopt;
    }
    std::shared_ptr<const GameLock::GameLockConfigGroup> GroupOfChart(std::string_view chartId) const override {
        // Null can mean either an unknown chart or a chart without an unlock group.
        return BeatmapUtils::IsChartExist(chartId) ? Chart(chartId).ChartInfo.UnlockConfig : nullptr;
    }
    std::vector<std::string> SongsOfChapter(std::string_view chapterId) const override;
    std::shared_ptr<const GameLock::GameLockConfigGroup> GroupOfSong(std::string_view songId) const override {
        return BeatmapUtils::IsSongExist(songId) ? Song(songId)->UnlockConfig : nullptr;
    }
};

// The first chapter with the id wins if several share it; null means there is none.
std::shared_ptr<ChapterData> FirstChapter(std::string_view id) {
    for (const auto& chapter : Now().chapters)
        if (chapter && chapter->ChapterID == id)
            return chapter;
    return nullptr;
}

// Defined down here because it needs FirstChapter. An unknown chapter gives an empty list, and
// empty song entries are skipped.
std::vector<std::string> CatalogueView::SongsOfChapter(std::string_view chapterId) const {
    std::vector<std::string> ids;
    if (const auto chapter = FirstChapter(chapterId))
        for (const auto& song : chapter->Songs)
            if (song)
                ids.push_back(song->SongID);
    return ids;
}

// Patching copies the state, so that readers holding the old one never see a change under them.
void Patch(const std::function<void(State&)>& change) {
    // The change works on a private copy. If it throws, for example on a duplicate id, Replace is
    // not reached and both the state and the generation stay as they were.
    auto next = std::make_shared<State>(Now());
    change(*next);
    Replace(std::move(next));
}

// The order matters: OrderAndFilterByGeneralDifficultyName returns charts in this sequence.
constexpr std::array<const char*, 5> GeneralNames = {"Drizzle", "Sprinkle", "Cloudburst", "Clear", "Special"};

} // namespace

void BeatmapUtils::Initialize(std::vector<std::shared_ptr<ChapterData>> chapters) {
    // Everything is built in a fresh state and published at the end, so an exception on the way
    // leaves the previous catalogue in use.
    auto next = std::make_shared<State>();
    next->chapters = std::move(chapters);
    std::shared_ptr<ChapterData> all;
    for (const auto& chapter : next->chapters)
        if (chapter && chapter->ChapterID == "All") {
            all = chapter;
            break;
        }
    if (!all)
        throw CatalogueDataException("no chapter \"All\" in the chapter data");
    // Only the songs of chapter "All" are registered. A song listed solely in another chapter can
    // be reached through that chapter but not by its id.
    for (const auto& song : all->Songs) {
        if (!song)
            throw CatalogueDataException("chapter \"All\" holds an empty song entry");
        next->AddSong(song);
        if (song->HideComposer)
            next->confidentialSongs.insert(song->SongID);
        for (const auto& chart : song->Levels) {
            if (song->HideComposer)
                next->confidentialCharts.insert(chart.BeatmapID);
            next->AddChart(song, chart);
            // emplace does not overwrite, so when several charts share one group, the first
            // registered chart is the one it leads to.
            if (chart.UnlockConfig)
                next->unlockMap.emplace(chart.UnlockConfig.get(), chart.BeatmapID);
        }
    }
    Replace(std::move(next));
    // Installed after the new state is in place. The view holds no data and reads the current
    // state on each call, so later patches show through it without another install.
    GameLock::InstallCatalogue(std::make_shared<CatalogueView>());
}

// Counts as a replacement too, so the generation rises. An installed view stays and then finds
// nothing.
void BeatmapUtils::Reset() { Replace(std::make_shared<State>()); }

// A caller that caches catalogue data can keep this number and compare it later: a different one
// means the state was replaced.
std::uint64_t BeatmapUtils::Generation() { return TheGeneration().load(std::memory_order_acquire); }

// A reference into the current state, not to be kept across Initialize, Reset or a patch.
const std::vector<std::shared_ptr<ChapterData>>& BeatmapUtils::Chapters() { return Now().chapters; }
std::shared_ptr<ChapterData> BeatmapUtils::All() { return FirstChapter("All"); }
std::shared_ptr<ChapterData> BeatmapUtils::DreamTape() { return FirstChapter("Single"); }
std::shared_ptr<ChapterData> BeatmapUtils::Garden() { return FirstChapter("Garden"); }
std::shared_ptr<ChapterData> BeatmapUtils::GetChapter(std::string_view chapterID) { return FirstChapter(chapterID); }

std::vector<std::string> BeatmapUtils::BeatmapIDs() { return Now().chartOrder; }
bool BeatmapUtils::IsSongExist(std::string_view songID) { return Now().songIndex.contains(songID); }
bool BeatmapUtils::IsChartExist(std::string_view chartID) { return Now().beatmaps.contains(chartID); }
bool BeatmapUtils::IsChartIDValid(std::string_view chartID) { return IsChartExist(chartID); }

// Throws for an unknown id, as do the lookups below that return a song or a chart's field;
// IsChartExist and IsSongExist are the checks that do not.
const BeatmapUtils::BeatmapInfo& BeatmapUtils::GetChartInfo(std::string_view chartID) { return Chart(chartID); }
std::shared_ptr<const BeatmapObject> BeatmapUtils::GetSongByChartID(std::string_view chartID) {
    return Chart(chartID).SongInfo;
}
std::string BeatmapUtils::ToSongID(std::string_view chartID) { return Chart(chartID).SongInfo->SongID; }
std::shared_ptr<const BeatmapObject> BeatmapUtils::GetSongInfo(std::string_view songID) { return Song(songID); }

double BeatmapUtils::GetDifficultyValue(std::string_view chartID) {
    const auto it = Now().difficulties.find(chartID);
    if (it == Now().difficulties.end())
        NotFound(chartID);
    return it->second;
}
std::string BeatmapUtils::GetDifficultyName(std::string_view chartID) { return Chart(chartID).ChartInfo.Difficulty; }
std::string BeatmapUtils::GetStoryProgressTag(std::string_view chartID) { return Chart(chartID).SongInfo->ImmerseTag; }

// Needs the very group object the catalogue holds, since the search goes by address. Unlike
// CatalogueView::ChartOfGroup, it throws when there is no match.
std::string BeatmapUtils::GetChartIDByUnlockCriteria(const GameLock::GameLockConfigGroup& criteria) {
    const auto it = Now().unlockMap.find(&criteria);
    if (it == Now().unlockMap.end())
        throw CatalogueKeyNotFoundException("The given unlock group was not present in the dictionary.");
    return it->second;
}

bool BeatmapUtils::IsSongUnlocked(std::string_view songID) {
    const auto& group = Song(songID)->UnlockConfig;
    // No group means no condition, so the song counts as unlocked. An unknown song id has already
    // thrown above.
    return !group || group->IsMeetRequirement(false);
}

bool BeatmapUtils::IsChartUnlocked(std::string_view chartID) {
    // Looks at the chart's own group alone; the song's group is a separate question for
    // IsSongUnlocked.
    const auto& group = Chart(chartID).ChartInfo.UnlockConfig;
    return !group || group->IsMeetRequirement(false);
}

std::vector<std::shared_ptr<const BeatmapObject>> BeatmapUtils::GetSongs() { return Now().songs; }

std::vector<BeatmapUtils::BeatmapInfo> BeatmapUtils::GetCharts() {
    std::vector<BeatmapInfo> charts;
    charts.reserve(Now().chartOrder.size());
    // Walks the ordered ids because beatmaps has no stable order. at cannot miss here, as AddChart
    // fills both together.
    for (const auto& id : Now().chartOrder)
        charts.push_back(Now().beatmaps.at(id));
    return charts;
}

std::string BeatmapUtils::GetComposer(const BeatmapObject::DifficultyObject& chart) {
    // Decided by the chart's id in the catalogue, so a chart that was never registered shows the
    // composer of its own metadata.
    return Now().confidentialCharts.contains(chart.BeatmapID) ? CONFIDENTIAL_COMPOSER : chart.MetaData.Composer;
}

std::string BeatmapUtils::GetComposer(const BeatmapObject& song) {
    return Now().confidentialSongs.contains(song.SongID) ? CONFIDENTIAL_COMPOSER : song.SharingMetaData.Composer;
}

std::optional<std::string> BeatmapUtils::GetEnforcedAudioState(const BeatmapObject::DifficultyObject& chart) {
    // The existence check must come first, because ToSongID throws for an unknown chart.
    if (IsChartExist(chart.BeatmapID) && ToSongID(chart.BeatmapID) == "2ec0d732-d2e1-4ed8-b2c4-acab52f9cbd7" &&
        chart.Difficulty.ends_with("_Story"))
        return "anomaly";
    return std::nullopt;
}

void BeatmapUtils::PatchNewSong(std::shared_ptr<BeatmapObject> song) {
    // Adds the song alone and does not walk its Levels; charts are registered one by one through
    // PatchNewChart.
    Patch([&song](State& s) { s.AddSong(std::move(song)); });
}

void BeatmapUtils::PatchNewChart(std::shared_ptr<BeatmapObject> song, const BeatmapObject::DifficultyObject& chart) {
    // Registers the chart with the given song but adds no entry for the song itself, so lookups by
    // song id depend on PatchNewSong.
    Patch([&](State& s) { s.AddChart(std::move(song), chart); });
}

double BeatmapUtils::DifficultyValueF64(const std::string& difficultyValue) {
    using Common::Util::NumberStyles;
    // Parsed by invariant rules, so the device's language has no influence: "15.9" gives 15.9
    // everywhere. Text that cannot be read throws instead of passing as 0.
    const auto value = Common::Util::InvariantNumber::ParseDouble(difficultyValue,
                                                                  NumberStyles::Float | NumberStyles::AllowThousands);
    if (!value)
        throw CatalogueDataException("The input string '" + difficultyValue + "' was not in a correct format.");
    return *value;
}

bool BeatmapObjectExtension::IsGeneralDifficulty(const BeatmapObject::DifficultyObject& chart) {
    // The whole name must match, including case, so "Special_Story" is not a general difficulty.
    return std::find(GeneralNames.begin(), GeneralNames.end(), chart.Difficulty) != GeneralNames.end();
}

std::vector<BeatmapObject::DifficultyObject>
BeatmapObjectExtension::OrderAndFilterByGeneralDifficultyName(const std::vector<BeatmapObject::DifficultyObject>* self) {
    if (!self)
        throw std::invalid_argument("Value cannot be null. (Parameter 'self')");
    std::vector<BeatmapObject::DifficultyObject> out;
    // Names form the outer loop, which sorts and filters at once: Special, Drizzle, Special_Story
    // comes out as Drizzle, Special. Charts with the same name keep their given order.
    for (const char* name : GeneralNames)
        for (const auto& chart : *self)
            if (chart.Difficulty == name)
                out.push_back(chart);
    return out;
}

namespace {

// The slot holds a callable from the start, so GetIllustration can call it without a check.
ChartIllustrationExtension::AudioStateReader& StateReader() {
    static ChartIllustrationExtension::AudioStateReader reader = [](const std::string&) { return std::string(); };
    return reader;
}

} // namespace

void ChartIllustrationExtension::SetAudioStateReader(AudioStateReader reader) {
    // An empty reader restores the default, because calling an empty std::function would throw.
    StateReader() = reader ? std::move(reader) : [](const std::string&) { return std::string(); };
}

std::string ChartIllustrationExtension::GetIllustration(const BeatmapMetaData& metaData, std::string_view songID,
                                                        const BeatmapObject::DifficultyObject& level,
                                                        bool acceptSquare,
                                                        const std::optional<std::string>& audioState) {
    // A lambda, so that the boss conditions are evaluated only for the two songs that ask for
    // them. Both bosses must be unlocked for the chart's difficulty.
    const auto bossesUnlocked = [&level] {
        return GameLock::GameLockConfig::IsBossUnlocked("zidazodaveve", level.Difficulty) &&
               GameLock::GameLockConfig::IsBossUnlocked("contrasty_angels", level.Difficulty);
    };
    // This song has its special picture until both bosses are unlocked; the next one has it only
    // from then on.
    if (songID == "89570ef1-4b3b-48fe-b791-7fd38736f9c9" && !bossesUnlocked())
        return "resources:///Anomalies/hyper_memories_before";
    if (songID == "e09f6870-7cec-4381-a500-dc2360c9a488" && bossesUnlocked())
        return "resources:///Anomalies/welcome_to_orvane_chapter1";
    if (songID == "d8a54732-d327-411e-ac48-06ae527676bb") {
        // A state given by the caller wins; the reader is asked only without one, and only for
        // this song. States other than "night" fall through to the normal pictures.
        const std::string state = audioState ? *audioState : StateReader()(metaData.AudioUri);
        if (state == "night")
            return "resources:///Anomalies/metropolis_night";
    }
    // The square picture is optional, so an empty address falls back to the ordinary illustration
    // even when a square one is accepted.
    if (acceptSquare && !metaData.SquareArtworkUri.empty())
        return metaData.SquareArtworkUri;
    return metaData.IllustrationUri;
}

} // namespace General::Catalogue
