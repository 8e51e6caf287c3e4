// The shared typed keys of the secret store.
#include "src/Storage/StorageItems.h"

#include "src/Storage/VexStore.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <random>

namespace Storage {

namespace {

// Gives shared settings typed getters and setters over one secret store, each under a fixed key.
// Missing values read as a default or nullopt, and JSON that cannot be read is treated as missing
// for the values parsed here, except that the installation id then falls back to its raw text. The
// sync time is formatted and parsed by the pair of DateTimeOffset functions, which must change
// together. Changing a key string makes values saved under the old one unreachable.
constexpr std::string_view RealityCacheKey = "reality_cache";
constexpr std::string_view LastSaveSyncTimeKey = "last_save_sync_time";
constexpr std::string_view LastResolvedCloudSaveHashKey = "last_resolved_cloud_save_hash";
constexpr std::string_view StoreFrontCountryCodeKey = "StoreFront.CountryCode";
constexpr std::string_view InstallationIDKey = "general.installation_id";
constexpr std::string_view CharacterOffFieldBuffKey = "character.off_field.buff_list";
constexpr std::string_view EnableExperimentSettingsKey = "settings.experiments.enabled";
constexpr std::string_view LeaderboardModePreferenceKey = "preference.leaderboard.mode";

Corvik::Storage::KVStoreService& Secrets() { return VexStore::SecretStore(); }

// A JSON error while reading, such as a value of another type, counts as no value; other
// exceptions pass to the caller.
template <typename T> std::optional<T> GetJson(std::string_view key) {
    try {
        return Secrets().Get<std::optional<T>>(key);
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

} // namespace

// -1 is what callers get when nothing is stored.
double StorageItems::RealityCache() { return Secrets().GetDouble(RealityCacheKey, -1); }
void StorageItems::SetRealityCache(double value) { Secrets().Set(RealityCacheKey, value); }

std::string StorageItems::DateTimeOffsetToJson(const Common::Util::DateTimeOffset& value) {
    using namespace std::chrono;
    // floor rounds towards the past even before 1970, so the time of day left over is never
    // negative.
    const auto day = floor<days>(value.Clock);
    const year_month_day date{day};
    const hh_mm_ss<microseconds> time{value.Clock - day};
    std::string text = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", int(date.year()), unsigned(date.month()),
                                   unsigned(date.day()), time.hours().count(), time.minutes().count(),
                                   time.seconds().count());
    // Whole seconds carry no fraction. Otherwise six digits are padded with zeros on the left:
    // 1500 microseconds become .001500.
    if (time.subseconds().count() != 0) {
        text += fmt::format(".{:06}", time.subseconds().count());
    }
    const auto offset = value.Offset.count();
    // The sign is written apart and the parts come from the absolute value, so -330 minutes give
    // -05:30 and not a minus sign in both fields.
    text += fmt::format("{}{:02}:{:02}", offset < 0 ? '-' : '+', std::abs(offset) / 60, std::abs(offset) % 60);
    // dump adds the JSON quotes that DateTimeOffsetFromJson expects.
    return nlohmann::json(text).dump();
}

std::optional<Common::Util::DateTimeOffset> StorageItems::DateTimeOffsetFromJson(std::string_view json) {
    std::string text;
    try {
        // Valid JSON that is not a string also raises a json exception in get, so it ends as
        // nullopt like malformed text.
        text = nlohmann::json::parse(json).get<std::string>();
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
    // yyyy-MM-ddTHH:mm:ss, up to seven fraction digits, then Z or ±HH:mm; read by position.
    auto digits = [&text](std::size_t at, std::size_t count) -> std::optional<int> {
        // The length is checked first, so text that is too short yields nullopt instead of a read
        // past its end.
        if (at + count > text.size())
            return std::nullopt;
        int value = 0;
        for (std::size_t i = at; i < at + count; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return std::nullopt;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    auto at = [&text](std::size_t i, char c) { return i < text.size() && text[i] == c; };
    const auto year = digits(0, 4), month = digits(5, 2), dayOfMonth = digits(8, 2), hour = digits(11, 2),
               minute = digits(14, 2), second = digits(17, 2);
    if (!year || !month || !dayOfMonth || !hour || !minute || !second || !at(4, '-') || !at(7, '-') ||
        !at(10, 'T') || !at(13, ':') || !at(16, ':'))
        return std::nullopt;
    // The fixed part, through the seconds, fills positions 0 to 18.
    std::size_t next = 19;
    int micro = 0;
    if (at(next, '.')) {
        std::size_t end = ++next;
        // The limit of 8 lets the scan take one digit too many, so that the check below can tell
        // eight digits from seven and refuse them.
        while (end < text.size() && end - next < 8 && text[end] >= '0' && text[end] <= '9')
            ++end;
        if (end == next || end - next > 7)
            return std::nullopt;
        std::string fraction = text.substr(next, end - next);
        // Pads or cuts to microseconds: .5 becomes 500000, and .1234567 becomes 123456, dropping
        // the last digit without rounding.
        fraction.resize(6, '0');
        micro = std::stoi(fraction);
        next = end;
    }
    int offset = 0;
    // Both forms must end exactly at the end of the text, so trailing characters make the whole
    // value invalid.
    if (at(next, 'Z') && next + 1 == text.size()) {
        offset = 0;
    } else if ((at(next, '+') || at(next, '-')) && next + 6 == text.size() && at(next + 3, ':')) {
        const auto hours = digits(next + 1, 2), minutes = digits(next + 4, 2);
        if (!hours || !minutes)
            return std::nullopt;
        // The sign applies to hours and minutes together: -05:30 gives (5 * 60 + 30) * -1 = -330.
        offset = (*hours * 60 + *minutes) * (text[next] == '-' ? -1 : 1);
    } else {
        return std::nullopt;
    }
    // Only the digits were checked so far; a value that Make refuses with out_of_range, such as an
    // impossible date, becomes nullopt.
    try {
        return Common::Util::DateTimeOffset::Make(*year, *month, *dayOfMonth, *hour, *minute, *second, micro,
                                                  std::chrono::minutes(offset));
    } catch (const std::out_of_range&) {
        return std::nullopt;
    }
}

Common::Util::DateTimeOffset StorageItems::LastSaveSyncTime() {
    const auto text = Secrets().GetString(LastSaveSyncTimeKey);
    if (text) {
        if (auto value = DateTimeOffsetFromJson(*text)) {
            return *value;
        }
    }
    // A missing or unreadable time reads as the first day of year 1 at offset zero, so it sorts
    // before any real sync time.
    return Common::Util::DateTimeOffset::Make(1, 1, 1, 0, 0, 0, 0, std::chrono::minutes(0));
}
void StorageItems::SetLastSaveSyncTime(const Common::Util::DateTimeOffset& value) {
    // The text already carries its JSON quotes, so it goes in through SetString and comes back
    // through GetString for parsing.
    Secrets().SetString(LastSaveSyncTimeKey, DateTimeOffsetToJson(value));
}

std::optional<std::string> StorageItems::LastResolvedCloudSaveHash() {
    return GetJson<std::string>(LastResolvedCloudSaveHashKey);
}
void StorageItems::SetLastResolvedCloudSaveHash(const std::optional<std::string>& value) {
    Secrets().Set(LastResolvedCloudSaveHashKey, value);
}

std::optional<std::string> StorageItems::StoreFrontCountryCode() { return GetJson<std::string>(StoreFrontCountryCodeKey); }
void StorageItems::SetStoreFrontCountryCode(const std::optional<std::string>& value) {
    Secrets().Set(StoreFrontCountryCodeKey, value);
}

std::string StorageItems::NewGuid() {
    // One generator per thread, seeded on first use, so no lock is needed.
    thread_local std::mt19937_64 random{std::random_device{}()};
    const std::uint64_t high = random();
    const std::uint64_t low = random();
    // Version 4, variant 1 (RFC 4122).
    const std::uint64_t h = (high & 0xFFFFFFFFFFFF0FFFull) | 0x0000000000004000ull;
    // The masks fix the version digit and the top two variant bits and leave the rest random. If
    // both draws were zero, the third group would be 4000 and the fourth 8000.
    const std::uint64_t l = (low & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull;
    // The groups take 32, 16 and 16 bits from h, then 16 and 48 from l, which gives 32 hex digits.
    return fmt::format("{:08x}-{:04x}-{:04x}-{:04x}-{:012x}", h >> 32, (h >> 16) & 0xFFFF, h & 0xFFFF, l >> 48,
                       l & 0xFFFFFFFFFFFFull);
}

std::string StorageItems::InstallationID() {
    auto& store = Secrets();
    const auto stored = store.GetString(InstallationIDKey);
    // A value of nothing but whitespace counts as missing and is replaced by a new id.
    if (stored && stored->find_first_not_of(" \t\r\n") != std::string::npos) {
        // Stored as a JSON string; an older bare value is taken as it is.
        try {
            const auto json = nlohmann::json::parse(*stored);
            // JSON of another type falls through to the raw text: a stored 123 is returned as
            // "123".
            if (json.is_string()) {
                return json.get<std::string>();
            }
        } catch (const nlohmann::json::exception&) {
        }
        return *stored;
    }
    const std::string id = NewGuid();
    // Saved before it is returned, so later calls find the same id.
    store.Set(InstallationIDKey, id);
    return id;
}

std::optional<std::vector<std::string>> StorageItems::CharacterOffFieldBuff() {
    return GetJson<std::vector<std::string>>(CharacterOffFieldBuffKey);
}
void StorageItems::SetCharacterOffFieldBuff(const std::optional<std::vector<std::string>>& value) {
    Secrets().Set(CharacterOffFieldBuffKey, value);
}

bool StorageItems::EnableExperimentSettings() { return Secrets().GetBool(EnableExperimentSettingsKey, false); }
void StorageItems::SetEnableExperimentSettings(bool value) { Secrets().SetBool(EnableExperimentSettingsKey, value); }

// Page 0 is the default when no preference is stored.
std::int32_t StorageItems::LeaderboardModePreference() { return Secrets().GetInt(LeaderboardModePreferenceKey, 0); }
void StorageItems::SetLeaderboardModePreference(std::int32_t page) {
    Secrets().SetInt(LeaderboardModePreferenceKey, page);
}

} // namespace Storage
