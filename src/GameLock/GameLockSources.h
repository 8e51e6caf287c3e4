// GameLock::GameLockSources: what unlock conditions read from the save file and the song catalogue.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace GameLock {

struct GameLockConfigGroup;

// A chart's merged best record as the conditions need it.
struct ChartRecord {
    std::int32_t BestLevel = 7; // grade value (GradeValue), lower is better
    std::int64_t BestScore = 0;
    std::vector<std::int32_t> AchievedStatus; // status values (StatusValue)
};

// The save file's side: marks and best records. The default answers "no mark, no record" — what a
// player without a save file has.
class SaveSource {
public:
    virtual ~SaveSource() = default;
    virtual bool HasMark(std::string_view mark) const;
    virtual std::optional<ChartRecord> GetRecord(std::string_view chartId) const;
};

// The catalogue's side: which chart a group belongs to and the charts of a song. The default knows
// no charts.
class CatalogueSource {
public:
    virtual ~CatalogueSource() = default;
    // The chart whose unlock group is exactly this object, or none.
    virtual std::optional<std::string> ChartOfGroup(const GameLockConfigGroup& group) const;
    // The song of a chart, or none for an unknown chart.
    virtual std::optional<std::string> SongOfChart(std::string_view chartId) const;
    // The chart ids of a song in catalogue order (empty for an unknown song).
    virtual std::vector<std::string> ChartsOfSong(std::string_view songId) const;
    // A chart's difficulty name and its unlock group (may be null), or none for an unknown chart.
    virtual std::optional<std::string> DifficultyOfChart(std::string_view chartId) const;
    virtual std::shared_ptr<const GameLockConfigGroup> GroupOfChart(std::string_view chartId) const;
    // The song ids of the first chapter with this id, in catalogue order (empty for none).
    virtual std::vector<std::string> SongsOfChapter(std::string_view chapterId) const;
    // A song's own unlock group (may be null).
    virtual std::shared_ptr<const GameLockConfigGroup> GroupOfSong(std::string_view songId) const;
};

// The online side: the inventory in use and the remote game configuration. The default has neither
// (offline, nothing loaded).
class OnlineSource {
public:
    virtual ~OnlineSource() = default;
    // The item ids of the inventory in use — the cached online one when the service is enabled and
    // signed in, otherwise the offline one — or none when that inventory has no data.
    virtual std::optional<std::vector<std::string>> InventoryItemIds() const;
    // A value of the remote game configuration (e.g. "EventAprilFool2026"), or none before it loads.
    virtual std::optional<std::string> GameConfigValue(std::string_view key) const;
};

// The sources in use. Install replaces one (nullptr restores the default); set them up at start-up
// before conditions are asked; a reader keeps the source it got alive while it uses it.
std::shared_ptr<const SaveSource> Save();
std::shared_ptr<const CatalogueSource> Catalogue();
std::shared_ptr<const OnlineSource> Online();
void InstallSave(std::shared_ptr<const SaveSource> source);
void InstallCatalogue(std::shared_ptr<const CatalogueSource> source);
void InstallOnline(std::shared_ptr<const OnlineSource> source);

} // namespace GameLock
