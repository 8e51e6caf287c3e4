// PlayerFile::PlayerFile: the player's save — loaded once at start-up from the save store under
// "PlayerFileV2", replaced when another save is taken over, written whole on every change.
#pragma once

#include "src/Model/PlayerFileModel.h"

#include "engine/core/Event.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace PlayerFile {

// A save document of a later format version.
class NewerSaveVersionException : public std::runtime_error {
public:
    NewerSaveVersionException();
};

// Main thread only (event subscriptions excepted).
class PlayerFile {
public:
    static constexpr std::int32_t LATEST_VERSION_CODE = 7;
    static constexpr const char* PLAYER_FILE_KEY_V2 = "PlayerFileV2";
    static constexpr const char* PLAYER_FILE_KEY_DEPRECATED = "PlayerFile";

    // The current save; null before Initialize.
    static std::shared_ptr<Model::PlayerFileModel> Instance();
    // Takes a save over: a copy of it is de-duplicated, checked and upgraded to the current
    // version, written, and only then made the current save (with a new record index), so a
    // failure (a newer version, a grade an upgrade can't read, a record without a chart id, a
    // store failure) leaves the current save and the stored document as they were. Raises
    // OnPlayerFileReplaced after a successful replacement.
    static void SetInstance(const Model::PlayerFileModel& model);
    // Loads the save from the save store (taking over the older key once); failures propagate.
    static void Initialize();
    // Stamps UpdateAt and writes the whole current save.
    static void Save();

    static bool HasMark(std::string_view name);
    static void SetMark(std::string_view name, bool data);
    static std::optional<std::string> GetStoryFlag(std::string_view name);
    static void SetStoryFlag(std::string_view name, std::optional<std::string> data);
    static double GetImmerseProgress(std::string_view tag);
    // Adds delta to the tag's progress, clamped to 0..1; saves; returns the new value.
    static double PushImmerseProgress(std::string_view tag, double delta);
    static bool HasReadEpisode(std::string_view episodeKey);
    static void ReadEpisode(std::string_view episodeKey, bool read);
    static bool HasReadTip(std::string_view tipID);
    static void ReadTip(std::string_view tipID);
    static bool HasUnlockTip(std::string_view tipID); // true for every tip
    static void UnlockTip(std::string_view tipID);
    static bool IsSongRevealed(std::string_view songID);
    // The Reality of the current save, also kept in the secret store's Reality cache.
    static double GetCurrentReality();
    static void NotifyNickNameChange();
    // Fetches the signed-in account and, back on the main thread, copies its nickname into
    // Username and Nickname and zone + uid into UserID, then raises OnNickNameUpdated. Does not
    // save. A failed request faults the task and leaves the save unchanged.
    static Engine::Task<> UpdateProfileFromOnlineAsync(Engine::CancellationToken token = {});

    static Engine::Event<>& OnPlayerFileReplaced();
    static Engine::Event<>& OnNickNameUpdated();

    // The local time as the save writes it: "2026-12-28T01:02:03.25+01:00".
    static std::string FormatLocalTime(std::chrono::system_clock::time_point t);

    // Tests: forget the current save.
    static void ResetForTesting();
};

// Removes later records of a chart id already met, keeping order. A record without a chart id
// throws std::invalid_argument.
void DistinctSongRecord(Model::SongRecordList& list);

} // namespace PlayerFile
