// General::Catalogue::BeatmapUtils: the process-wide index of every song and chart, built once from the chapters.
#pragma once

#include "src/General/Catalogue/BeatmapObject.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace General::Catalogue {

// A lookup by an id the catalogue does not hold.
class CatalogueKeyNotFoundException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Chapter data the catalogue refuses: a repeated song or chart id, a constant that is not a
// number, no chapter "All".
class CatalogueDataException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The catalogue. Initialize once on the main thread before the first scene; read-only after, so
// readers on any thread need no lock. Songs and charts enumerate in registration order.
class BeatmapUtils {
public:
    // One chart: its song (shared) and the copy of its record taken at registration.
    struct BeatmapInfo {
        std::shared_ptr<const BeatmapObject> SongInfo;
        BeatmapObject::DifficultyObject ChartInfo;
    };

    static constexpr const char* CONFIDENTIAL_COMPOSER = "[Ch2 Confidential]";

    // Indexes every song of the first chapter "All" (songs and charts in order; the confidential
    // marks of songs with HideComposer and of their charts; the parsed constants; each chart's
    // unlock group). Other chapters are kept as given; Embedded songs are not indexed. On a failure
    // (CatalogueDataException) the catalogue stays as it was. Also installs the catalogue as the
    // unlock conditions' catalogue source.
    static void Initialize(std::vector<std::shared_ptr<ChapterData>> chapters);
    // Empties the catalogue (for tests and tools).
    static void Reset();
    // A number that changes with every change of the catalogue (Initialize, Reset, the patches),
    // so that a reader keeping what it derived from the catalogue knows when to derive it again.
    static std::uint64_t Generation();

    static const std::vector<std::shared_ptr<ChapterData>>& Chapters();
    // The first chapter "All", "Single", "Garden", or the first with chapterID; nullptr when absent.
    static std::shared_ptr<ChapterData> All();
    static std::shared_ptr<ChapterData> DreamTape();
    static std::shared_ptr<ChapterData> Garden();
    static std::shared_ptr<ChapterData> GetChapter(std::string_view chapterID);

    static std::vector<std::string> BeatmapIDs();
    static bool IsSongExist(std::string_view songID);
    static bool IsChartExist(std::string_view chartID);
    static bool IsChartIDValid(std::string_view chartID);

    // Lookups by id; an unknown id raises CatalogueKeyNotFoundException.
    static const BeatmapInfo& GetChartInfo(std::string_view chartID);
    static std::shared_ptr<const BeatmapObject> GetSongByChartID(std::string_view chartID);
    static std::string ToSongID(std::string_view chartID);
    static std::shared_ptr<const BeatmapObject> GetSongInfo(std::string_view songID);
    static double GetDifficultyValue(std::string_view chartID);
    static std::string GetDifficultyName(std::string_view chartID);
    static std::string GetStoryProgressTag(std::string_view chartID);
    // The chart registered for exactly this group object.
    static std::string GetChartIDByUnlockCriteria(const GameLock::GameLockConfigGroup& criteria);
    // Whether the unlock group of the song / of the catalogue's copy of the chart is met (a song or
    // chart without a group is unlocked).
    static bool IsSongUnlocked(std::string_view songID);
    static bool IsChartUnlocked(std::string_view chartID);

    static std::vector<std::shared_ptr<const BeatmapObject>> GetSongs();
    static std::vector<BeatmapInfo> GetCharts();

    // The composer to show: CONFIDENTIAL_COMPOSER for confidential charts and songs.
    static std::string GetComposer(const BeatmapObject::DifficultyObject& chart);
    static std::string GetComposer(const BeatmapObject& song);
    // "anomaly" for the story charts of the anomaly song, else none.
    static std::optional<std::string> GetEnforcedAudioState(const BeatmapObject::DifficultyObject& chart);

    // Adds a song to the song index only / a chart and its constant only. A repeated id raises
    // CatalogueDataException.
    static void PatchNewSong(std::shared_ptr<BeatmapObject> song);
    static void PatchNewChart(std::shared_ptr<BeatmapObject> song, const BeatmapObject::DifficultyObject& chart);

    // The invariant reading of a chart constant ("10.3"); CatalogueDataException when it is no number.
    static double DifficultyValueF64(const std::string& difficultyValue);
};

// Operations on chart records.
struct BeatmapObjectExtension {
    // Whether Difficulty is exactly one of the five general names.
    static bool IsGeneralDifficulty(const BeatmapObject::DifficultyObject& chart);
    // The charts with a general difficulty name, ordered Drizzle … Special, equal names in input
    // order. A null list raises std::invalid_argument naming "self".
    static std::vector<BeatmapObject::DifficultyObject>
    OrderAndFilterByGeneralDifficultyName(const std::vector<BeatmapObject::DifficultyObject>* self);
};

// The illustration to show for a chart.
struct ChartIllustrationExtension {
    // Reads the audio state of the song audio at an URI (for the night picture of one song). The
    // default answers "" (our KSO songs have one state); the audio layer installs a real reader.
    using AudioStateReader = std::function<std::string(const std::string& audioUri)>;
    static void SetAudioStateReader(AudioStateReader reader);

    static std::string GetIllustration(const BeatmapMetaData& metaData, std::string_view songID,
                                       const BeatmapObject::DifficultyObject& level, bool acceptSquare = false,
                                       const std::optional<std::string>& audioState = std::nullopt);
};

} // namespace General::Catalogue
