// Model::PlayerFileModel: the player's save document (identity, best records, marks, flags,
// progress, preferences) and its one-line JSON form.
#pragma once

#include "src/Util/GameRules/GameRuleTypes.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Model {

using Util::GameRules::SummaryLevel;
using Util::GameRules::SummaryStatus;

// Which score version a merged record stands for; records inside the save keep Undefined.
enum class ScoreVersion : std::int32_t { Undefined = 0, V2 = 1, V3 = 2 };

// The best result of one chart.
struct SongRecord {
    std::optional<std::string> BeatmapID;
    std::int64_t BestScore = 0;
    double BestAccuracy = 0;
    SummaryLevel BestLevel = SummaryLevel::F;
    std::vector<SummaryStatus> AchievedStatus; // each status at most once
    ScoreVersion Version = ScoreVersion::Undefined; // not stored
};

// A list of records shared by the save and its record index (the same objects in both).
using SongRecordList = std::vector<std::shared_ptr<SongRecord>>;

struct MarkRecord {
    std::string MarkName;
    bool Mark = false;
};

struct ImmerseProgress {
    std::string Tag;
    double Value = 0; // 0..1
};

struct StoryFlag {
    std::optional<std::string> Flag;
    std::optional<std::string> Value;
};

struct AgreementRecord {
    std::optional<std::string> ID;
    std::optional<std::string> AcceptTime;
    std::optional<std::string> AgreementUpdateTime;
    std::int32_t AgreementVersion = 0;
};

struct ChapterSelectPreference {
    std::optional<std::string> ChapterID;
    std::optional<std::string> LastSelectSongID;
    std::optional<std::string> LastSelectDifficulty;
    std::int32_t SongListSorting = 0; // Default 0 … Last 7
    bool ReverseSongListSorting = false;
};

struct CharacterFormPreference {
    std::optional<std::string> CharacterID;
    std::optional<std::string> FormID;
};

// The save document. Members are written in declaration order; SongRecordsV2 is written as
// "SongRecords".
struct PlayerFileModel {
    PlayerFileModel(); // a fresh save: new UserUUID, "Guest" names, "PGUESTUSR", empty lists

    std::string UserUUID;
    // Local time of the last save, ISO 8601 with the UTC offset; kept as written.
    std::optional<std::string> UpdateAt;
    std::int32_t SaveVersionCode = 0;
    std::string Username = "Guest";
    std::string Nickname = "Guest";
    std::string UserID = "PGUESTUSR";
    std::shared_ptr<SongRecordList> SongRecordsV2 = std::make_shared<SongRecordList>();
    std::shared_ptr<SongRecordList> SongRecordsV3 = std::make_shared<SongRecordList>();
    std::vector<MarkRecord> MarkRecords;
    std::vector<ImmerseProgress> ImmerseProgresses;
    std::vector<AgreementRecord> Agreements;
    std::optional<std::string> LastSelectChapterID;
    std::optional<std::string> LastReadChapterID;
    std::vector<ChapterSelectPreference> ChapterSelectPreferences;
    std::optional<std::string> CurrentCharacter;
    std::vector<CharacterFormPreference> CharacterFormPreferences;
    std::vector<StoryFlag> StoryFlags;

    // The unindented JSON document.
    std::string Serialize() const;
    // Reads a document: unknown members are ignored, absent ones keep the fresh-save defaults, a
    // null list reads as empty. The JSON literal null throws PlayerFileFormatException
    // ("PlayerFileModel could not be deserialized"); text that is not JSON or does not fit throws
    // the JSON reader's error (a std::runtime_error-derived PlayerFileFormatException with its text).
    static std::shared_ptr<PlayerFileModel> Deserialize(const std::string& text);
    // A deep copy (new record objects).
    std::shared_ptr<PlayerFileModel> Clone() const;
};

class PlayerFileFormatException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace Model
