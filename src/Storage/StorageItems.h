// Storage::StorageItems: the typed keys of the secret store that several parts of the game share.
#pragma once

#include "src/Common/Util/DateTime.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Storage {

// Each property reads and writes the secret store directly (VexStore::SecretStore).
struct StorageItems {
    // "reality_cache": the cached player rating; -1 when nothing is cached.
    static double RealityCache();
    static void SetRealityCache(double value);

    // "last_save_sync_time": JSON text "yyyy-MM-ddTHH:mm:ss[.ffffff]±hh:mm"; year 1, offset 0
    // when missing or unreadable.
    static Common::Util::DateTimeOffset LastSaveSyncTime();
    static void SetLastSaveSyncTime(const Common::Util::DateTimeOffset& value);

    // "last_resolved_cloud_save_hash" (JSON string); nothing when missing.
    static std::optional<std::string> LastResolvedCloudSaveHash();
    static void SetLastResolvedCloudSaveHash(const std::optional<std::string>& value);

    // "StoreFront.CountryCode" (JSON string); nothing when missing.
    static std::optional<std::string> StoreFrontCountryCode();
    static void SetStoreFrontCountryCode(const std::optional<std::string>& value);

    // "general.installation_id": this installation's GUID (8-4-4-4-12 lower-case hexadecimal),
    // made and stored (as a JSON string) on the first read. Every read, in this run and later
    // ones, answers the bare GUID; a value stored bare is read as it is.
    static std::string InstallationID();

    // "character.off_field.buff_list" (JSON array of texts); nothing when missing.
    static std::optional<std::vector<std::string>> CharacterOffFieldBuff();
    static void SetCharacterOffFieldBuff(const std::optional<std::vector<std::string>>& value);

    // "settings.experiments.enabled" ("True"/"False"); false when missing.
    static bool EnableExperimentSettings();
    static void SetEnableExperimentSettings(bool value);

    // "preference.leaderboard.mode": the ranking page as integer text (LocalLeaderBoard 0,
    // OnlineTouchLeaderBoard 1, OnlineKeyboardLeaderBoard 2, ShareLink 3); 0 when missing.
    static std::int32_t LeaderboardModePreference();
    static void SetLeaderboardModePreference(std::int32_t page);

    // The JSON text of a date-time with offset, and its reading (nothing when unreadable).
    static std::string DateTimeOffsetToJson(const Common::Util::DateTimeOffset& value);
    static std::optional<Common::Util::DateTimeOffset> DateTimeOffsetFromJson(std::string_view json);
    // A new random GUID text.
    static std::string NewGuid();
};

} // namespace Storage
