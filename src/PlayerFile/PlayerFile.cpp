// PlayerFile::PlayerFile: loading, replacing and writing the save, and its named marks and flags.
#include "src/PlayerFile/PlayerFile.h"

#include "src/Integration/Cirrova.h"
#include "engine/tasks/FrameAwaitables.h"

#include "src/GameLock/GameLockSources.h"
#include "src/PlayerFile/PlayerFileScoreManager.h"
#include "src/PlayerFile/PlayerFileUpgrade.h"
#include "src/Ranking/Reality.h"
#include "src/Storage/StorageItems.h"
#include "src/Storage/VexStore.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <ctime>
#include <unordered_set>

namespace PlayerFile {

namespace {

// Holds the one loaded save and keeps it in step with the key-value store. Initialize picks the
// stored text, the deprecated text or a fresh model and passes it to SetInstance, which cleans,
// upgrades and stores a copy before making it current. The named accessors then work on that
// model, and the setters for marks, story flags and progress write the whole save back after each
// change. Before a save is loaded, these accessors throw.
std::shared_ptr<Model::PlayerFileModel>& Current() {
    static std::shared_ptr<Model::PlayerFileModel> current;
    return current;
}

// Turns access before Initialize into a logic_error instead of a null dereference. The reference
// is good only while this save stays current, so fetch it anew after a wait or a replacement.
Model::PlayerFileModel& Require() {
    auto& c = Current();
    if (!c) throw std::logic_error("the save file is not loaded");
    return *c;
}

// Takes the model as a parameter, not from Current, so SetInstance can store a new save before it
// becomes the current one. UpdateAt is stamped first so that the serialized text carries it.
void Write(Model::PlayerFileModel& model) {
    model.UpdateAt = PlayerFile::FormatLocalTime(std::chrono::system_clock::now());
    Storage::VexStore::SaveStore().SetString(PlayerFile::PLAYER_FILE_KEY_V2, model.Serialize());
}

// Unlock conditions read marks and merged best records of the current save.
class CurrentSaveSource : public GameLock::SaveSource {
public:
    // Current is tested first because PlayerFile::HasMark throws without a save; here that case
    // simply means the mark is not set.
    bool HasMark(std::string_view mark) const override { return Current() && PlayerFile::HasMark(mark); }
    std::optional<GameLock::ChartRecord> GetRecord(std::string_view chartId) const override {
        auto manager = PlayerFileScoreManager::Instance();
        if (!manager) return std::nullopt;
        auto r = manager->GetRecord(chartId);
        if (!r) return std::nullopt;
        GameLock::ChartRecord out;
        out.BestLevel = static_cast<std::int32_t>(r->BestLevel);
        out.BestScore = r->BestScore;
        for (auto s : r->AchievedStatus) out.AchievedStatus.push_back(static_cast<std::int32_t>(s));
        return out;
    }
};

} // namespace

NewerSaveVersionException::NewerSaveVersionException()
    : std::runtime_error("The current game save is from <color=red>a newer version</color> and cannot be loaded; "
                         "doing so may result in data corruption.") {}

// Keeps the first record of each chart and the order of the rest: ids a, b, a become a, b. A
// record without an id throws midway and can leave the list half filtered, so run it on a copy.
void DistinctSongRecord(Model::SongRecordList& list) {
    std::unordered_set<std::string> seen;
    std::erase_if(list, [&](const std::shared_ptr<Model::SongRecord>& r) {
        if (!r->BeatmapID) throw std::invalid_argument("song record without a chart id");
        return !seen.insert(*r->BeatmapID).second;
    });
}

std::shared_ptr<Model::PlayerFileModel> PlayerFile::Instance() { return Current(); }

void PlayerFile::SetInstance(const Model::PlayerFileModel& model) {
    // Work on a copy: nothing of a failing save may reach the current one or the store.
    auto copy = model.Clone();
    DistinctSongRecord(*copy->SongRecordsV2);
    DistinctSongRecord(*copy->SongRecordsV3);
    auto manager = std::make_shared<PlayerFileScoreManager>(copy->SongRecordsV2, copy->SongRecordsV3);
    // Checked before the upgrade and the write, so a save from a newer version leaves both the
    // store and the current save untouched.
    if (copy->SaveVersionCode > LATEST_VERSION_CODE) throw NewerSaveVersionException();
    if (copy->SaveVersionCode != LATEST_VERSION_CODE) {
        // The version is raised only after Upgrade returns; if it throws, the copy is dropped and
        // the stored save keeps its old version.
        PlayerFileUpgrade::Upgrade(*copy);
        copy->SaveVersionCode = LATEST_VERSION_CODE;
    }
    // Runs for every accepted save, also for one already at the latest version.
    PlayerFileUpgrade::CheckCurrentGrades(*copy);
    // Writing comes before the switch: if serializing or storing throws, the former save stays
    // current.
    Write(*copy);
    Current() = copy;
    // The manager gets the list pointers of the new save, so it has to be initialized again at
    // each replacement.
    PlayerFileScoreManager::Initialize(copy->SongRecordsV2, copy->SongRecordsV3);
    GameLock::InstallSave(std::make_shared<CurrentSaveSource>());
    Engine::Log::Info("The player file is replaced.");
    // Raised last, so listeners already find the new save, score manager and unlock source in
    // place.
    OnPlayerFileReplaced().Invoke();
}

void PlayerFile::Initialize() {
    auto& store = Storage::VexStore::SaveStore();
    const std::string text = store.GetString(PLAYER_FILE_KEY_V2, "");
    // An empty string stands for a missing save, which is why clearing the deprecated key below is
    // enough to retire it.
    if (!text.empty()) {
        SetInstance(*Model::PlayerFileModel::Deserialize(text));
        return;
    }
    const std::string old = store.GetString(PLAYER_FILE_KEY_DEPRECATED, "");
    if (old.empty()) {
        Model::PlayerFileModel fresh;
        fresh.SaveVersionCode = LATEST_VERSION_CODE;
        SetInstance(fresh);
        return;
    }
    SetInstance(*Model::PlayerFileModel::Deserialize(old));
    // SetInstance has by now stored the save under the new key. Had it thrown, the old text would
    // still be there for the next start.
    store.SetString(PLAYER_FILE_KEY_DEPRECATED, "");
    Save();
}

void PlayerFile::Save() { Write(Require()); }

// A mark that was never set and one set to false both read as false.
bool PlayerFile::HasMark(std::string_view name) {
    for (const auto& m : Require().MarkRecords)
        if (m.MarkName == name) return m.Mark;
    return false;
}

// Updates the mark or adds it, then writes the whole save, so setting many marks costs one full
// write each.
void PlayerFile::SetMark(std::string_view name, bool data) {
    auto& marks = Require().MarkRecords;
    auto it = std::find_if(marks.begin(), marks.end(), [&](const auto& m) { return m.MarkName == name; });
    if (it == marks.end())
        marks.push_back({std::string(name), data});
    else
        it->Mark = data;
    Save();
}

// An empty result means either that no such flag exists or that the flag is stored without a
// value. Entries without a name are passed over.
std::optional<std::string> PlayerFile::GetStoryFlag(std::string_view name) {
    for (const auto& f : Require().StoryFlags)
        if (f.Flag && *f.Flag == name) return f.Value;
    return std::nullopt;
}

// Passing nullopt empties the flag's value but keeps its entry.
void PlayerFile::SetStoryFlag(std::string_view name, std::optional<std::string> data) {
    auto& flags = Require().StoryFlags;
    auto it = std::find_if(flags.begin(), flags.end(), [&](const auto& f) { return f.Flag && *f.Flag == name; });
    if (it == flags.end())
        flags.push_back({std::string(name), std::move(data)});
    else
        it->Value = std::move(data);
    Save();
}

double PlayerFile::GetImmerseProgress(std::string_view tag) {
    for (const auto& p : Require().ImmerseProgresses)
        if (p.Tag == tag) return p.Value;
    return 0;
}

double PlayerFile::PushImmerseProgress(std::string_view tag, double delta) {
    auto& list = Require().ImmerseProgresses;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.Tag == tag; });
    if (it == list.end()) {
        list.push_back({std::string(tag), 0.0});
        // push_back may have moved the elements, so the iterator is taken again.
        it = list.end() - 1;
    }
    // Progress stays within 0 to 1: 0.9 plus 0.25 is stored as 1, and a negative delta stops at 0.
    // The caller gets the clamped value back.
    it->Value = std::clamp(it->Value + delta, 0.0, 1.0);
    const double value = it->Value;
    Save();
    return value;
}

// Episode, tip and reveal states are ordinary marks under built names: key "3" becomes
// "episode_3_read". Changing a pattern would orphan the marks already saved.
bool PlayerFile::HasReadEpisode(std::string_view key) { return HasMark(fmt::format("episode_{}_read", key)); }
void PlayerFile::ReadEpisode(std::string_view key, bool read) { SetMark(fmt::format("episode_{}_read", key), read); }
bool PlayerFile::HasReadTip(std::string_view tipID) { return HasMark(fmt::format("tip_{}_read", tipID)); }
void PlayerFile::ReadTip(std::string_view tipID) { SetMark(fmt::format("tip_{}_read", tipID), true); }
bool PlayerFile::HasUnlockTip(std::string_view) { return true; }
void PlayerFile::UnlockTip(std::string_view tipID) { SetMark(fmt::format("tip_{}_unlock", tipID), true); }
bool PlayerFile::IsSongRevealed(std::string_view songID) { return HasMark(fmt::format("{}-Reveal", songID)); }

// Not a pure getter: each call recalculates from the save and refreshes the stored cache value.
double PlayerFile::GetCurrentReality() {
    const double value = Ranking::RealityCalculator::Reality(Require());
    Storage::StorageItems::SetRealityCache(value);
    return value;
}

Engine::Task<> PlayerFile::UpdateProfileFromOnlineAsync(Engine::CancellationToken token) {
    const Integration::UserResponse user = co_await Integration::Cirrova::Client().GetCurrentUser(token);
    // The answer may complete on a worker; the save is touched on the main thread only.
    co_await Engine::SwitchToMainThread(token);
    // Fetched only after both waits, since the save may have been replaced in the meantime. The
    // new names change memory only and reach the store with the next write.
    auto& save = Require();
    save.Username = user.Nickname;
    save.Nickname = user.Nickname;
    save.UserID = user.Zone + user.Uid;
    OnNickNameUpdated().Invoke();
}

void PlayerFile::NotifyNickNameChange() { OnNickNameUpdated().Invoke(); }

// The local static is built on first use, so other static objects can subscribe without depending
// on initialization order.
Engine::Event<>& PlayerFile::OnPlayerFileReplaced() {
    static Engine::Event<> e;
    return e;
}

Engine::Event<>& PlayerFile::OnNickNameUpdated() {
    static Engine::Event<> e;
    return e;
}

// Builds an ISO 8601 style local time with up to seven fraction digits and the UTC offset.
std::string PlayerFile::FormatLocalTime(std::chrono::system_clock::time_point t) {
    const std::time_t secs = std::chrono::system_clock::to_time_t(t);
    std::tm local{};
    localtime_r(&secs, &local);
    // The part below a second in steps of 100 ns: 0.1234 s gives 1234000, printed as ".1234000"
    // and trimmed to ".1234". A whole second gets no fraction at all.
    auto ticks = (std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count() % 1000000000) / 100;
    // Times before 1970 leave a negative remainder; -3 becomes 9999997, which fits the seven
    // digits.
    if (ticks < 0) ticks += 10000000;
    std::string fraction;
    if (ticks != 0) {
        fraction = fmt::format(".{:07d}", ticks);
        while (fraction.back() == '0') fraction.pop_back();
    }
    const long offset = local.tm_gmtoff;
    const char sign = offset < 0 ? '-' : '+';
    // The sign is split off so the divisions work on a positive number: -12600 seconds gives
    // "-03:30".
    const long a = offset < 0 ? -offset : offset;
    return fmt::format("{:04d}-{:02d}-{:02d}T{:02d}:{:02d}:{:02d}{}{}{:02d}:{:02d}", local.tm_year + 1900,
                       local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, fraction, sign,
                       a / 3600, (a % 3600) / 60);
}

// Drops the save in memory and gives the score manager empty lists. The store and the installed
// unlock source stay, which is one case where the source finds no current save.
void PlayerFile::ResetForTesting() {
    Current().reset();
    PlayerFileScoreManager::Initialize(std::make_shared<Model::SongRecordList>(),
                                       std::make_shared<Model::SongRecordList>());
}

} // namespace PlayerFile
