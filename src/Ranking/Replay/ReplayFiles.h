// Ranking::Replay replay files: ReplayModel (the two compressed records and the score's JSON),
// packed as an ASAR archive with "input-trace", "hit-objects" and "meta" at its root, and the
// replay links a score record keeps ("orvanedocument://data/records/<GUID>", "cirrova://replay/<id>").
#pragma once

#include <filesystem>

#include "src/Corvik/Storage/Model/ScoreModel.h"

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Ranking::Replay {

struct ReplayModel {
    std::vector<std::uint8_t> InputTraceData;
    std::vector<std::uint8_t> HitObjectsRecords;
    std::vector<std::uint8_t> Meta; // UTF-8 JSON of the score record

    // "Failed to parse meta" for the JSON null; the JSON reader's error for malformed text.
    Corvik::Storage::Model::ScoreModel ParseMeta() const;
    void SetMeta(const Corvik::Storage::Model::ScoreModel& score);
};

enum class ReplayType : std::int32_t { LocalFilePath = 0, OnlineHeadId = 1 };

struct ReplayFileDescription {
    ReplayType Type = ReplayType::LocalFilePath;
    std::string Url; // a file path, or the cloud replay id with its query
};

// An argument error naming its argument ("InputData").
class ReplayArgumentException : public std::invalid_argument {
public:
    ReplayArgumentException(const std::string& message, std::string paramName)
        : std::invalid_argument(message), ParamName(std::move(paramName)) {}
    std::string ParamName;
};

class ReplayInvalidOperationException : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

struct ReplayFiles {
    static constexpr const char* LocalScheme = "orvanedocument";
    static constexpr const char* LocalPrefix = "orvanedocument://data/records/";
    static constexpr const char* CloudPrefix = "cirrova://replay/";

    // The archive bytes of a replay.
    static std::vector<std::uint8_t> Pack(const ReplayModel& replay);
    // Writes the archive as "<fileName>.asar" in the "Orvane/scores-pack" cache folder and returns
    // its path. fileName must be a GUID (no path can be formed from it).
    static std::string PackReplay(const ReplayModel& replay, const std::string& fileName);
    // Stores the archive at path: written to a temporary file in path's own folder, flushed to
    // disk and renamed over path (never a rename across file systems, and a replay already at
    // path stays whole until the new one replaces it).
    static void StoreReplay(const ReplayModel& replay, const std::filesystem::path& path);
    // Reads a replay file held in memory; a missing entry throws AsarEntryNotFoundException.
    static ReplayModel UnpackReplay(const std::vector<std::uint8_t>& packed);

    // Whether text is a GUID in its 36-character hyphenated form (either case).
    static bool IsGuid(std::string_view text);
    // Whether text can be a cloud replay id: 1 to 128 letters, digits, '-' and '_'.
    static bool IsReplayId(std::string_view text);

    // Resolves a replay link. Local links name only a GUID file in storagePath/data/records; any
    // other local path is refused ("Invalid InputData URI"). A cloud link is taken only while
    // signed in, with a valid id and a query of URL-safe characters.
    static ReplayFileDescription ParseReplayTypeAndUrl(const std::string& inputData, const std::string& storagePath,
                                                       bool isLogin);
    // The same with the storage folder of the platform, signed out (no cloud client yet).
    static ReplayFileDescription ParseReplayTypeAndUrl(const Corvik::Storage::Model::ScoreModel& score);
    // The local file path; a cloud link throws "Online replay loading is not allowed.".
    static std::string GetReplayFilePath(const Corvik::Storage::Model::ScoreModel& score);
    // The bytes of the replay file (local only while there is no cloud client).
    static std::vector<std::uint8_t> ReadReplayFile(const Corvik::Storage::Model::ScoreModel& score, bool allowOnline);
    static ReplayModel LoadReplayFile(const Corvik::Storage::Model::ScoreModel& score, bool allowOnline);

    static bool IsReplayAvailable(const Corvik::Storage::Model::ScoreModel& score, std::string_view expectedChartHash,
                                  bool isLogin = false);
    static bool IsReplayAvailableLocal(const Corvik::Storage::Model::ScoreModel& score);
};

} // namespace Ranking::Replay
