// The debug page and its actions.
#include "src/Settings/Pages/DebugPage.h"

#include "engine/core/Log.h"
#include "src/General/Catalogue/BeatmapUtils.h"
#include "src/Notifications/Notifications.h"
#include "src/PlatformControl/PlatformPathUtil.h"
#include "src/PlayerFile/PlayerFile.h"
#include "src/PlayerFile/PlayerFileScoreManager.h"
#include "src/Storage/StorageItems.h"
#include "src/Storage/VexStore.h"
#include "src/UI/MessageBox.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>

namespace Settings {

namespace {

using B = SettingsBoostrapper;
using Model::SummaryLevel;
using Model::SummaryStatus;
using PlayerFile::PlayerFileScoreManager;
using Outcome = DebugPage::Outcome;
using Save = PlayerFile::PlayerFile;

// Gives developers buttons that rewrite the loaded save: grade repairs, progress resets, and a
// switch between the normal save and one where every chart is rated R. GetConfigs builds the page
// and wraps each action in Action, which turns its Outcome, or an exception, into a message box.
// The actions change the save in memory and then call Save::Save, while the mode flag lives in the
// secret store, apart from the save. The chapter actions share one dropdown index, which selects a
// row of progressConfigs.
constexpr const char* RSaveKey = "RSave";
constexpr const char* Reopen = "Reopen the song list ui to take effect.";

// The local shared pointer ends with this call, so the reference is good only while the save
// instance is held elsewhere. Fetch it anew after SetInstance. With no save loaded the exception
// ends up in the button's "Failed" box.
Model::PlayerFileModel& CurrentSave() {
    auto save = Save::Instance();
    if (!save) {
        throw std::logic_error("no save is loaded");
    }
    return *save;
}

PlayerFileScoreManager& Scores() {
    auto scores = PlayerFileScoreManager::Instance();
    if (!scores) {
        throw std::logic_error("no save is loaded");
    }
    return *scores;
}

// Leaves score, accuracy and grade for the caller to fill: AllGetR sets them directly,
// ResetPlayRecord through GiveFullR.
std::shared_ptr<Model::SongRecord> NewRecord(const std::string& chartID, std::vector<SummaryStatus> statuses) {
    auto record = std::make_shared<Model::SongRecord>();
    record->BeatmapID = chartID;
    record->AchievedStatus = std::move(statuses);
    record->Version = Model::ScoreVersion::V3;
    return record;
}

void GiveFullR(Model::SongRecord& record) {
    record.BestScore = 1010000;
    record.BestAccuracy = 1.0;
    record.BestLevel = SummaryLevel::R;
    // Checked first so that running the action again does not add the status twice; other statuses
    // such as FirstTry stay.
    if (std::find(record.AchievedStatus.begin(), record.AchievedStatus.end(), SummaryStatus::RhythmOfRain) ==
        record.AchievedStatus.end()) {
        record.AchievedStatus.push_back(SummaryStatus::RhythmOfRain);
    }
}

void Show(const Outcome& outcome) {
    UI::MessageBox::Show(outcome.Title, outcome.Content);
}

// Runs an action from a button: its box, or the failure's.
std::function<void()> Action(std::function<Outcome()> action) {
    // The closure owns the action, since the button runs it long after GetConfigs has returned.
    // Catching here keeps a failed action from throwing into the UI code that calls the button.
    return [action = std::move(action)] {
        try {
            Show(action());
        } catch (const std::exception& e) {
            Engine::Log::Exception(e);
            Show({"Failed", e.what()});
        }
    };
}

// With difficulties, "rei-" becomes "rei-Drizzle", "rei-Sprinkle", "rei-Cloudburst" and
// "rei-Clear", in the order of difficultyNames. The spelling must match the marks in the save
// exactly.
std::vector<std::string> Marks(const std::string& prefix, bool withDifficulties) {
    std::vector<std::string> marks;
    if (!withDifficulties) {
        return {prefix};
    }
    for (const auto& name : DebugPage::difficultyNames()) {
        marks.push_back(prefix + name);
    }
    return marks;
}

// Takes the first list by value, so a temporary is moved in and extended. Two prefixes with four
// difficulties each give the prologue its eight marks.
std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

const std::array<std::string, 4>& DebugPage::difficultyNames() {
    static const std::array<std::string, 4> names{"Drizzle", "Sprinkle", "Cloudburst", "Clear"};
    return names;
}

// Built on the first call, which also builds difficultyNames in time through Marks. The two Rain
// World rows share a story tag and a chapter id: their exclude lists separate the songs for play
// records, but story and immersion actions do the same for either row. A new row also needs a
// wider clamp in the dropdown of GetConfigs.
const std::array<DebugPage::ProgressConfig, 5>& DebugPage::progressConfigs() {
    static const std::array<ProgressConfig, 5> configs{{
        {"序章 | Prologue", "0", "Chapter0", Concat(Marks("DuvorudIzo-", true), Marks("RainCity-", true)), {}},
        {"第一章 | Main Chapter 1", "chapter1", "Chapter1",
         Concat(Marks("zidazodaveve-", true), Marks("contrasty_angels-", true)), {}},
        {"雨世界1 | Rain World 1", "RainWorld", "RainWorld", {"RainWorld"},
         {"d8a54732-d327-411e-ac48-06ae527676bb", "36336809-430d-47cf-b8d8-dd224ad308c0",
          "e50c2b51-1387-4796-b806-7a1776972004", "937552ea-7ef7-4e96-b124-31a465770909",
          "148ac5e6-74b5-42b8-ab3c-a75b2f09f22b", "fb9f9fe6-2726-4e58-a5a9-747d264885f7"}},
        {"雨世界2 | Rain World 2", "RainWorld", "RainWorld",
         {"industrial_complex", "sheer_ice_torrent", "rain_world2", "moonfall"},
         {"e4dbbd97-41a0-481a-b7b4-a57d912c794d", "70c13150-a2af-49cc-b228-8878c7bb1815",
          "a86fa5d1-a11c-4f0a-aa3a-e215baed8a6c", "a604ef85-d9fc-48a3-9c08-23d422cb1a77"}},
        {"支线一 | Side Story 1", "side1", "SideStory1", Marks("rei-", true), {}},
    }};
    return configs;
}

// Both directions of SwitchSaveMode use this path, so the override must not change between
// switching to Full R and back.
std::filesystem::path DebugPage::BackupPath() {
    if (!BackupPathOverride.empty()) {
        return BackupPathOverride;
    }
    return std::filesystem::path(PlatformControl::PlatformPathUtil::DevelopmentPath()) / "debug_normal_save.json";
}

// Works on the numeric grades, where a smaller number is a better grade and SS to C must be
// consecutive to match GradeThresholds. From the present grade it climbs while the score reaches
// the threshold, and returns the grade just below the first one missed. A at 900000 passes 750000
// and 850000, misses 950000 at SS, and ends at S.
int DebugPage::WalkGrade(int level, std::int64_t score) {
    // Grades outside SS to C have no threshold, so they are returned unchanged; this also keeps
    // the array index in range.
    if (level < static_cast<int>(SummaryLevel::SS) || level > static_cast<int>(SummaryLevel::C)) {
        return level;
    }
    while (true) {
        if (score < GradeThresholds[static_cast<std::size_t>(level - static_cast<int>(SummaryLevel::SS))]) {
            return level + 1;
        }
        // Noted before the decrement, because passing the SS threshold ends the climb one grade
        // above SS: S at 960000 passes 850000 and 950000 and gets that grade. Another round would
        // index before the array.
        const bool wasSS = level == static_cast<int>(SummaryLevel::SS);
        --level;
        if (wasSS) {
            return level;
        }
    }
}

Outcome DebugPage::ClearOffFieldBuffs() {
    Storage::StorageItems::SetCharacterOffFieldBuff(std::vector<std::string>{});
    return {"Buff Reset", "Success."};
}

Outcome DebugPage::ClearRevealMarks() {
    auto& marks = CurrentSave().MarkRecords;
    const auto revealed = [](const Model::MarkRecord& mark) {
        const std::string_view suffix = "-Reveal";
        // The length test must come first: for a shorter name the subtraction below would wrap
        // around. "Intro-Reveal" is removed, while "Reveal" is one character short and stays.
        return mark.MarkName.size() >= suffix.size() &&
               mark.MarkName.compare(mark.MarkName.size() - suffix.size(), suffix.size(), suffix) == 0;
    };
    // remove_if only moves the kept marks to the front; erase then drops the leftover tail.
    marks.erase(std::remove_if(marks.begin(), marks.end(), revealed), marks.end());
    Save::Save();
    return {"Flags Reset", Reopen};
}

Outcome DebugPage::UpgradeGradesV5() {
    for (auto& record : *CurrentSave().SongRecordsV3) {
        // Only the grade changes; score, accuracy and statuses stay as they are. The casts are
        // needed because WalkGrade counts in plain integers.
        record->BestLevel = static_cast<SummaryLevel>(WalkGrade(static_cast<int>(record->BestLevel), record->BestScore));
    }
    Save::Save();
    return {"Success", Reopen};
}

Outcome DebugPage::RepairGradesV3() {
    auto& scores = Scores();
    for (auto& record : scores.GetAllRecords()) {
        // The limit is exclusive: 1005000 is regraded, 1004999 is left alone.
        if (record->BestScore > 1004999) {
            record->BestLevel = SummaryLevel::M;
            // The version is set before the record is handed over as a V3 one.
            record->Version = Model::ScoreVersion::V3;
            scores.TryAddV3Record(record);
        }
    }
    Save::Save();
    return {"Success", Reopen};
}

// The flag is kept outside the save, so replacing the save instance does not change it. If it was
// never written, the mode is normal.
bool DebugPage::IsFullRMode() {
    return Storage::VexStore::SecretStore().GetBool(RSaveKey, false);
}

// Wipes all records of the loaded save, so SwitchSaveMode calls it only once the backup is
// written. It does not save by itself; the caller does.
void DebugPage::AllGetR() {
    // Fetched first, so that without a loaded save this throws before anything is cleared.
    auto& scores = Scores();
    scores.ClearAllRecord();
    for (const auto& id : General::Catalogue::BeatmapUtils::BeatmapIDs()) {
        auto record = NewRecord(id, {SummaryStatus::RhythmOfRain, SummaryStatus::FirstTry});
        record->BestScore = 1010000;
        record->BestAccuracy = 1.0;
        record->BestLevel = SummaryLevel::R;
        scores.TryAddV3Record(record);
    }
}

// Mode 1 switches to Full R; any other value takes the way back. Failures come out either as a
// "Failed" outcome or as an exception, which the Action wrapper shows in the same kind of box.
Outcome DebugPage::SwitchSaveMode(int mode) {
    auto& secrets = Storage::VexStore::SecretStore();
    const std::filesystem::path backup = BackupPath();
    if (mode == 1) {
        // Without this check a second switch would overwrite the normal save's backup with the
        // Full R save.
        if (IsFullRMode()) {
            return {"Nothing to do", "Currently already in special save mode."};
        }
        // The backup is written (and flushed) before the mode changes, so a failed backup changes nothing.
        std::filesystem::create_directories(backup.parent_path());
        {
            // Truncation replaces an older backup, and binary mode keeps the bytes exactly as
            // serialized. If the file cannot be opened, the stream is already in a failed state
            // and the check below catches it.
            std::ofstream out(backup, std::ios::binary | std::ios::trunc);
            out << CurrentSave().Serialize();
            // Buffered output may fail only when it reaches the file, so the stream is flushed
            // before its state is tested.
            out.flush();
            if (!out) {
                throw std::runtime_error("the normal save could not be backed up to " + backup.string());
            }
        }
        // Set before the records are replaced: if AllGetR throws halfway, the page already reports
        // Full R and the way back to the backup is open.
        secrets.SetBool(RSaveKey, true);
        AllGetR();
        Save::Save();
        return {"Success", std::string("All charts have received an R rating. You can revert to the normal save "
                                       "using another button.\n") +
                               Reopen};
    }
    if (!IsFullRMode()) {
        return {"Nothing to do", "No need to revert at the moment."};
    }
    // Read and check the backup first: a missing or unreadable one leaves the mode and the save as they are.
    std::ifstream in(backup, std::ios::binary);
    if (!in) {
        return {"Failed", "The normal save backup " + backup.string() +
                              " is missing; the Full R save is kept and can be reverted once it is back."};
    }
    std::ostringstream text;
    text << in.rdbuf();
    try {
        // Deserialize runs before SetInstance, so a parse error leaves the loaded save in place.
        Save::SetInstance(*Model::PlayerFileModel::Deserialize(text.str()));
    } catch (const std::exception& e) {
        return {"Failed", "The normal save backup could not be read (" + std::string(e.what()) +
                              "); the Full R save is kept."};
    }
    // Cleared only after the normal save is installed. The early returns above keep the flag, so
    // the switch can be tried again.
    secrets.SetBool(RSaveKey, false);
    return {"Success", "Reverted to the normal save, reopen the song list ui to take effect."};
}

Outcome DebugPage::SetSpecialProgress(const ProgressConfig& entry, bool done) {
    for (const auto& mark : entry.SpecialMarks) {
        // The same marks are set or cleared depending on done; the save is written once after the
        // loop.
        Save::SetMark(mark, done);
    }
    Save::Save();
    return {"Progress Reset", Reopen};
}

Outcome DebugPage::ResetReadProgress(const std::string& storyTag, bool read) {
    // StoryEpisodes is a hook that may be unset, and calling an empty std::function throws.
    if (StoryEpisodes) {
        for (const auto& episode : StoryEpisodes(storyTag)) {
            Save::ReadEpisode(episode, read);
        }
    }
    Save::Save();
    return {"Progress Reset", Reopen};
}

Outcome DebugPage::ResetImmersionProgress(const std::string& storyTag, bool read) {
    Save::PushImmerseProgress(storyTag, read ? 999 : -999);
    Save::Save();
    return {"Progress Reset", Reopen};
}

// Either deletes the records of every chart in the chapter or raises them to a full R, skipping
// the excluded songs. Charts are handled one at a time, but the save is written once, after all of
// them.
Outcome DebugPage::ResetPlayRecord(const std::string& chapterID, const std::vector<std::string>& excludeSongs,
                                   bool clear) {
    auto chapter = General::Catalogue::BeatmapUtils::GetChapter(chapterID);
    // An unknown chapter returns before the records are touched or the save is written.
    if (!chapter) {
        return {"Nothing to do", "The chapter " + chapterID + " is not in the catalogue."};
    }
    auto& scores = Scores();
    for (const auto& song : chapter->Songs) {
        if (std::find(excludeSongs.begin(), excludeSongs.end(), song->SongID) != excludeSongs.end()) {
            continue;
        }
        for (const auto& level : song->Levels) {
            const std::string& id = level.BeatmapID;
            if (clear) {
                // The id in a record is optional, so it is tested before it is compared; records
                // without one are kept.
                scores.RemoveAllRecord([&id](const Model::SongRecord& r) { return r.BeatmapID && *r.BeatmapID == id; });
                continue;
            }
            // A chart never played has nothing to raise, so a record is added first. Its score and
            // grade are still unset here; the pass over the stored lists fills them in.
            if (!scores.GetRecord(id)) {
                scores.TryAddV3Record(NewRecord(id, {SummaryStatus::FirstTry}));
            }
            // Every stored record of the chart gets the values, so the merged one reads them.
            for (auto* list : {CurrentSave().SongRecordsV2.get(), CurrentSave().SongRecordsV3.get()}) {
                for (auto& record : *list) {
                    if (record->BeatmapID && *record->BeatmapID == id) {
                        GiveFullR(*record);
                    }
                }
            }
        }
    }
    Save::Save();
    return {"Progress Reset", Reopen};
}

Outcome DebugPage::SendTestNotification() {
    Notifications::GameNotificationData data;
    data.Id = 9999;
    data.Title = "测试通知 | Test Notification";
    data.Body = "这是一条来自调试页面的测试通知。如果你看到了这条通知，说明通知功能工作正常。";
    // The outcome text also says two minutes, so change both together.
    data.FireTime = std::chrono::system_clock::now() + std::chrono::minutes(2);
    data.BadgeNumber = 1;
    if (auto* manager = Notifications::NotifyCenterManager::Instance()) {
        manager->ScheduleNotification(data);
    }
    return {"Notification Scheduled",
            "A test notification has been scheduled to appear in 2 minutes.\nPlease close the game and wait for it "
            "to appear."};
}

SettingElementConfigs DebugPage::GetConfigs() {
    // Read when a button is pressed, not when the page is built, so the actions follow the
    // dropdown's latest choice. It returns a copy of the row.
    const auto entry = [] { return progressConfigs()[static_cast<std::size_t>(resetDropdownIndex)]; };
    // The names keep the order of progressConfigs, since the dropdown's position is used directly
    // as the index into it.
    std::vector<std::string> chapters;
    for (const auto& config : progressConfigs()) {
        chapters.push_back(config.DisplayChapterName);
    }
    // The save-mode dropdown wraps its switch in Action and runs it at once, so choosing a mode
    // shows a box like a button does. Its getter reads the stored flag, so a failed switch still
    // reports the mode in force. The target chapter is clamped to 0 to 4 to stay within the five
    // rows.
    return {
        B::Button("清空角色离场效果 | Clear Character Off-field buff", Action(ClearOffFieldBuffs)),
        B::Button("重置歌曲亮相标记 | Clear Song Reveal Flags", Action(ClearRevealMarks)),
        B::Title("v5 存档升级修复 | v5 Save Upgrade Fix"),
        B::Button("升级成绩等级 | Upgrade Best Grades", Action(UpgradeGradesV5)),
        B::Title("v3 存档升级修复 | v3 Save Upgrade Fix"),
        B::Button("升级成绩等级 | Upgrade Best Grades", Action(RepairGradesV3)),
        B::Title("故事测试 | Story Testing"),
        B::Toggle(
            "无视故事解锁条件 | Ignore story unlock conditions", [] { return IgnoreStoryUnlockCondition; },
            [](const bool& v) { IgnoreStoryUnlockCondition = v; }, false),
        B::Title("测试模式 | Testing Mode"),
        B::Description("你可以在以下两种存档模式中切换，请注意：<color=red>全R模式的存档，将在切换回正常存档时被永久删除。</color>",
                       false),
        B::Description("You can switch between the following two save modes. Please note: <color=red>Saves in Full R "
                       "mode will be permanently deleted when switching back to Normal mode.</color>",
                       false),
        B::Dropdown(
            "当前存档模式 | Current Save Mode", [] { return IsFullRMode() ? 1 : 0; },
            [](const int& v) { Action([v] { return SwitchSaveMode(v); })(); }, 0,
            {"正常模式 | Normal Mode", "全 R 模式 | Full R Mode"}),
        B::Title("流程测试 | Progress Testing"),
        B::Description("以下功能均会直接覆盖当前存档中的部分数据。", false),
        B::Description("The following functions will directly overwrite some data in the current save file.", false),
        B::Dropdown(
            "目标章节 | Target Chapter", [] { return resetDropdownIndex; },
            [](const int& v) { resetDropdownIndex = std::clamp(v, 0, 4); }, 0, std::move(chapters)),
        B::Button("重置特殊流程进度 | Reset Special Progress", Action([entry] { return SetSpecialProgress(entry(), false); })),
        B::Button("一键完成特殊流程进度 | Complete Special Progress",
                  Action([entry] { return SetSpecialProgress(entry(), true); })),
        B::Button("重置剧情已读状态 | Reset Story Read State",
                  Action([entry] { return ResetReadProgress(entry().StoryTag, false); })),
        B::Button("一键已读剧情 | Complete Story Read State",
                  Action([entry] { return ResetReadProgress(entry().StoryTag, true); })),
        B::Button("重置沉浸度 | Reset Immersion Progress",
                  Action([entry] { return ResetImmersionProgress(entry().StoryTag, false); })),
        B::Button("满沉浸度 | Set to Max Immersion Progress",
                  Action([entry] { return ResetImmersionProgress(entry().StoryTag, true); })),
        B::Button("<color=red>【危险 | DANGER】</color> 删除游玩成绩 | Delete Play Records",
                  Action([entry] { return ResetPlayRecord(entry().ChapterID, entry().ExcludeSongs, true); })),
        B::Button("<color=red>【危险 | DANGER】</color> 全R游玩成绩 | Full R Play Records",
                  Action([entry] { return ResetPlayRecord(entry().ChapterID, entry().ExcludeSongs, false); })),
        B::Title("通知测试 | Notification Test"),
        B::Button("发送一条测试通知 | Send Test Notification", Action(SendTestNotification)),
    };
}

} // namespace Settings
